// The test server's fixture reader on arbitrary text: it must report errors, never crash, and
// every rule it accepts must write a reply.
#include "Fixtures.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const FixtureParseResult result = parseFixtures(text, QStringLiteral("fuzz"));
    for (const FixtureRule &rule : result.rules) {
        for (const FixtureReply &reply : rule.replies)
            (void)reply.body();
        (void)rule.matchesRequest({QStringLiteral("CONNECT"), QStringLiteral("Uid=1")});
    }
    for (const FixtureError &error : result.errors)
        (void)error.text();
    return 0;
}
