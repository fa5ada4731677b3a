// The sample server's reading of a data file (the "*.data" files of the folder a user gives it
// with --data): any bytes must give a model or errors naming their line, never a crash; what
// reads without errors must load into the database.
#include "SampleDatabase.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    SampleModel model;
    QStringList errors;
    model.readUtf8(QByteArrayView(data, qsizetype(size)), QStringLiteral("fuzz.data"), errors);
    model.check(errors);
    if (errors.isEmpty()) {
        SampleDatabase database;
        database.load(model);
    }
    return 0;
}
