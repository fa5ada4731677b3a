#include "CommandTable.h"
#include "ConnectionStream.h"

#include <QByteArrayView>
#include <QStringList>

#include <cstddef>
#include <cstdint>

// Feeds arbitrary bytes to the reply reader and reads back everything it produced.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QStringList output;
    QStringList statistic;
    TCommandTable table;
    QString error;
    const bool ok = TConnectionStream::Read(
        QByteArrayView(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)), output,
        statistic, table, &error);
    if (ok != error.isEmpty())
        __builtin_trap();
    for (int record = 0; record < table.RecordCount(); ++record) {
        for (int field = 0; field < table.FieldCount(); ++field) {
            const TVariant &value = table.Value(record, field);
            const QString text = value.ToText();
            // Whatever the input, a text keeps valid UTF-8: it comes back byte for byte.
            const QUtf8StringView bytes = value.Utf8View();
            if (value.IsString() && text.toUtf8() != QByteArrayView(bytes.data(), bytes.size()))
                __builtin_trap();
        }
    }
    // A refusal is kept as its message shows it: a few lines of a readable length, without a
    // line break or another control character in them.
    if (!output.isEmpty() && output.first() != QStringLiteral("OK")) {
        if (output.size() > TConnectionStream::RefusalLines + 1)
            __builtin_trap();
        for (const QString &line : std::as_const(output)) {
            if (line.size() > TConnectionStream::RefusalLineLength + 1)
                __builtin_trap();
            for (const QChar character : line) {
                if (character.category() == QChar::Other_Control)
                    __builtin_trap();
            }
        }
    }
    if (statistic.size() > TConnectionStream::StatisticLineLimit)
        __builtin_trap();
    for (const TField &field : table.Fields())
        (void)table.FindFieldIndex(field.Name);
    if (table.RecordCount() > 0 && table.RecordIndex() != table.RecordCount() - 1)
        __builtin_trap();

    // The table reads the next reply into the room of this one; a value taken out before stays.
    const TVariant last = table.Value(table.RecordCount() - 1, table.FieldCount() - 1);
    const QString lastText = last.ToText();
    const bool again = TConnectionStream::Read(
        QByteArrayView(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)), output,
        statistic, table);
    if (again != ok || last.ToText() != lastText)
        __builtin_trap();
    return 0;
}
