// Feeds arbitrary bytes as the reply to a tree's request, with and without sums below their
// items: every cell, font and direct value of the rows near both ends of whatever table the reply
// reader made is read, and no caption grows beyond its capped indent.
#include "CommandTable.h"
#include "ConnectionStream.h"
#include "FuzzSupport.h"
#include "IntTree.h"
#include "WorksheetClasses.h"

#include <QByteArrayView>

#include <cstdint>
#include <cstdlib>

namespace {

constexpr int InspectedRows = 1000;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    (void)argc;
    (void)argv;
    StartFuzzApplication("fuzz_treereply");
    RegisterWorksheetClasses();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QStringList output;
    QStringList statistic;
    TCommandTable table;
    QString error;
    (void)TConnectionStream::Read(
        QByteArrayView(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)), output,
        statistic, table, &error);
    for (const bool sumsBottom : {false, true}) {
        TIntTree tree;
        tree.SetSumsBottom(sumsBottom);
        tree.Init();
        tree.AddColumn(fkDouble, fcSum, QStringLiteral("Revenue"));
        tree.AddColumn(fkString, fcMax, QStringLiteral("Note"))->SetFieldCaption(QString());
        int field = 2;
        for (TIntTreeColumn *column : tree.Columns())
            column->FieldIndex = field++;
        tree.Command().Table() = table;
        tree.Bind();
        if (tree.RowCount() != table.RecordCount())
            std::abort();
        const QFont font;
        const QList<TIntTreeColumn *> columns = tree.Columns();
        const int rowCount = tree.RowCount();
        for (int row = -1; row <= rowCount; ++row) {
            // A reply of empty values can hold millions of records in a few bytes: the rows
            // near both ends show every way a row is read, and all of them would take the
            // fuzzer's whole time.
            if (row == InspectedRows && rowCount - InspectedRows > row)
                row = rowCount - InspectedRows;
            for (const TIntTreeColumn *column : columns) {
                const QString text = tree.CellText(column, tree.CellValue(column, row), row);
                if (column->Fixed() &&
                    text.size() > 64 * 3 + table.Value(tree.RecordOf(row), 2).ToText().size())
                    std::abort();
            }
            (void)tree.RowFont(font, row);
            (void)tree.DirectRecord(QStringLiteral("Revenue"), row);
        }
    }
    return 0;
}
