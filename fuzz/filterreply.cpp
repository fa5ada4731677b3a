#include "AttributesFilterDialog.h"
#include "CommandTable.h"
#include "ConnectionStream.h"
#include "ItemsFilterDialog.h"
#include "TreeFilterDialog.h"

#include <QByteArrayView>
#include <QStringList>

#include <cstddef>
#include <cstdint>

// Feeds arbitrary bytes as a reply to the filter dialogs' list requests and reads the items, the
// tree nodes and the attribute names out of whatever table the reply reader made of them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QStringList output;
    QStringList statistic;
    TCommandTable table;
    QString error;
    (void)TConnectionStream::Read(
        QByteArrayView(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)), output,
        statistic, table, &error);

    for (const bool tableItems : {false, true}) {
        QList<TFilterItemRow> items;
        if (ReadItemsFilterReply(table, tableItems, items) && items.size() != table.RecordCount())
            __builtin_trap();
        for (const TFilterItemRow &item : std::as_const(items)) {
            if (item.Captions.size() != 10)
                __builtin_trap();
        }
    }
    QList<TFilterTreeRow> nodes;
    if (ReadTreeFilterReply(table, nodes) && nodes.size() != table.RecordCount())
        __builtin_trap();
    for (const TFilterTreeRow &node : std::as_const(nodes)) {
        if (node.Captions.size() != 10 || node.Level < -1000000 || node.Level > 1000000)
            __builtin_trap();
    }
    for (const QString &attribute : ReadAttributesReply(table)) {
        if (attribute != attribute.trimmed())
            __builtin_trap();
    }
    return 0;
}
