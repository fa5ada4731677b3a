// The sample server's reading of request text, and its answer over a small database: any body
// must give a reply (an error text at worst), never a crash.
#include "SampleDatabase.h"

#include <cstddef>
#include <cstdint>

namespace {

SampleDatabase &database()
{
    static SampleDatabase *instance = [] {
        SampleModel model;
        QStringList errors;
        model.read(QStringLiteral("dimension Region\nitem North\nitem South\n"
                                  "tree Areas\nsum All\nleaf North | All\nleaf South | All\n"
                                  "dimension Product\nitem P1\nitem P2\n"
                                  "table Sales\ndimensions Region | Product\n"
                                  "numbers Revenue | Cost\ntexts Remark\n"
                                  "calc Margin | Subtraction | Revenue | Cost\n"
                                  "calc Ratio | Percent | Cost | Revenue\n"
                                  "part P1 revenue | Revenue | Product | P1\n"
                                  "subtable North only | Region | North\n"
                                  "record North | P1 | 10 | 4 | a\nrecord South | P2 | 20 | 5 |\n"),
                   QStringLiteral("fuzz"), errors);
        model.check(errors);
        auto *created = new SampleDatabase;
        created->load(model);
        return created;
    }();
    return *instance;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    const SampleRequest request = parseSampleRequest(lines);
    (void)request.error.size();
    // Writes change the database; the fuzzer may write as it likes, the answers must hold.
    if (const std::optional<FixtureReply> reply = database().answer(lines))
        (void)reply->body();
    return 0;
}
