// Feeds arbitrary bytes to the reader of local text files (the text dialog's and the strings
// editor's Open). Besides never crashing: a file is read or refused with a message, never both;
// what is read as UTF-8 writes back to the same bytes, and a file without a byte-order mark that
// is read loses no byte (Latin-1 keeps every one).
#include "UtilFile.h"

#include <QStringConverter>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    QString text;
    QString error;
    const bool read = DecodeTextFile(bytes, text, error);
    if (read == !error.isEmpty())
        std::abort();
    if (!read || QStringConverter::encodingForData(bytes))
        return 0;
    if (text.toUtf8() != bytes && text.toLatin1() != bytes)
        std::abort();
    return 0;
}
