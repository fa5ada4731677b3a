#pragma once

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

class TestServer;

// Helpers for tests that hold what the program writes or sends against a file kept beside the
// tests, byte for byte.
namespace TestSupport {

// A fixture rule that serves `text` as the stored worksheet `file` (GET FILE), a record a line.
QString StoredFileRule(const QString &file, const QString &text);

// The bodies of the requests the server received whose command is one of `commands`, in the
// order received: each body's lines ended by "\n" and each body followed by a line "----".
QString RequestTranscript(const TestServer &server, const QStringList &commands);

// Whether `actual` is the text of the golden file (a path below the source tree). On a
// difference the actual text is written under the same name to the test output folder.
::testing::AssertionResult MatchesGoldenFile(const QString &actual, const QString &relative);

} // namespace TestSupport
