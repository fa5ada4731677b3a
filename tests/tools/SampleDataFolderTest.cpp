// The sample server starts from the "*.data" files of its data folder: 100,000 records read
// from a file give the sums of their lines, and a folder with a record of a million values or
// a file cut off in the middle of a line is refused with one error line, crashing nothing.
#include "SampleDatabaseTesting.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

using SampleTesting::Answer;

const QString SampleFolder = u"tools/sample-data"_s;

// A file that cannot be opened reads as empty bytes, the same as an empty file. Opening without
// the Text flag keeps line ends as they are on disk, which matters because the tests count line
// feeds and cut off single bytes.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A copy of the sample data's "*.data" files in a folder of the test's own, where `change` may
// alter the text of sales.data.
bool copySampleData(const QString &folder, const std::function<void(QByteArray &)> &change)
{
    const QDir source(TestSupport::sourcePath(SampleFolder));
    for (const QString &name : source.entryList({u"*.data"_s}, QDir::Files)) {
        QByteArray bytes = readBytes(source.filePath(name));
        // The other files go over unaltered, so only sales.data differs from the sample. The
        // callback runs before the function returns, so it may capture the caller's locals by
        // reference.
        if (name == u"sales.data"_s)
            change(bytes);
        if (!writeBytes(QDir(folder).filePath(name), bytes))
            return false;
    }
    return true;
}

// Counts line feeds, so a last line without one is not included. For a text ending in a line feed
// this is the number, counted from 1, of its last line.
int lineCount(const QByteArray &bytes)
{
    return int(bytes.count('\n'));
}

TEST(SampleDataFolderTest, AHundredThousandRecordsReadFromAFileGiveTheSumsOfTheirLines)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    double revenue = 0;
    ASSERT_TRUE(copySampleData(folder.path(), [&revenue](QByteArray &bytes) {
        const char *cities[] = {"Hamburg", "kiel", "Munich", "Erfurt"};
        for (int record = 0; record < 100000; ++record) {
            // Values run from 1000 to 1976 and start over after 977 records. As whole numbers with
            // a total below 200 million they add up in a double without rounding.
            const int value = 1000 + record % 977;
            revenue += value;
            // Items in other letters than the dimension's are the same items.
            bytes += "record North | " + QByteArray(cities[record % 4]) + " | P" +
                     QByteArray::number(1 + record % 4) + " | 2026 | Q1 | 2026-0" +
                     QByteArray::number(1 + record % 3) + " | " + QByteArray::number(value) +
                     " | 10 | 1 | 5 | note\n";
        }
    }));
    QStringList errors;
    const std::shared_ptr<SampleDatabase> database =
        SampleDatabase::openFolder(folder.path(), errors);
    ASSERT_TRUE(database) << errors.join(u'\n').toStdString();
    EXPECT_TRUE(errors.isEmpty());

    TestServer server;
    ASSERT_TRUE(server.start());
    server.setFallback([database](const QStringList &lines) { return database->answer(lines); });
    const Answer answer = SampleTesting::Read(TestSupport::PostRequest(
        server, SampleTesting::Consolidate(
                    {u"DIMENSION=[City].[City].[]"_s, u"SUM=[Remark].[Remark].[Default]"_s,
                     u"COUNT=[Revenue].[Revenue].[Default]"_s,
                     u"SUM=[Revenue].[Revenue].[Default]"_s, u"FILTER=[City].[Kiel]"_s})));
    ASSERT_EQ(answer.output, QStringList{u"OK"_s});
    ASSERT_EQ(answer.table.RecordCount(), 1);
    // The file writes "kiel", but the answer shows the dimension's own spelling.
    EXPECT_EQ(answer.text(0, 0), u"Kiel"_s);
    EXPECT_EQ(answer.text(0, 1), u"note"_s);
    // Every fourth added record is Kiel's, 25,000 in all, and the sample's own Kiel records count
    // too, so the expected number comes from SQL.
    EXPECT_EQ(answer.number(0, 2),
              database->queryValue(u"SELECT COUNT(*) FROM \"Sales\" WHERE \"City\" = 'Kiel'"_s)
                  .toDouble());
    // The remark "note" sets the added records apart from the sample's own, so their sum must
    // match the total kept while writing them.
    EXPECT_DOUBLE_EQ(database
                         ->queryValue(u"SELECT SUM(\"Revenue\") FROM \"Sales\" WHERE "
                                      "\"Remark\" = 'note'"_s)
                         .toDouble(),
                     revenue);
    EXPECT_DOUBLE_EQ(
        answer.number(0, 3),
        database->queryValue(u"SELECT SUM(\"Revenue\") FROM \"Sales\" WHERE \"City\" = 'Kiel'"_s)
            .toDouble());
}

// One way to damage sales.data. The expected message is worked out from the damaged text, since
// its line number depends on how long the sample file is.
struct BadFolderCase
{
    const char *name;
    std::function<void(QByteArray &)> change;
    std::function<QString(const QByteArray &)> error; // the one error line, from the changed text
};

TEST(SampleDataFolderTest, ABrokenDataFolderIsRefusedWithOneErrorLine)
{
    const BadFolderCase cases[] = {
        {"a record of a million values",
         [](QByteArray &bytes) {
             // The first value, North, is already in the line; the loop from 1 to 999,999 adds the
             // rest and makes a million, at four bytes each.
             QByteArray line = "record North";
             line.reserve(4 * 1000000);
             for (int value = 1; value < 1000000; ++value)
                 line += " | 1";
             bytes += line + '\n';
         },
         [](const QByteArray &bytes) {
             return u"sales.data:%1: a record of \"Sales\" needs 11 values, not 1000000"_s.arg(
                 lineCount(bytes));
         }},
        {"a file cut in the middle of a line",
         // The last line loses its line end and half of its last number.
         [](QByteArray &bytes) { bytes.chop(6); },
         [](const QByteArray &bytes) {
             // The cut line has no line feed and is not counted, hence the 1 added.
             return u"sales.data:%1: the file ends in the middle of a line"_s.arg(lineCount(bytes) +
                                                                                  1);
         }},
        {"a file cut within a character",
         [](QByteArray &bytes) { bytes += "record North | M\xc3"; },
         [](const QByteArray &bytes) {
             // 0xC3 opens a two-byte UTF-8 character whose second byte is absent. The line also
             // has no end, and that is what the message reports.
             return u"sales.data:%1: the file ends in the middle of a line"_s.arg(lineCount(bytes) +
                                                                                  1);
         }},
        {"a number too small for a ratio",
         [](QByteArray &bytes) {
             // The closing bar leaves the eleventh value, the remark, empty, so the count of
             // values is right and only 1e-200 is refused.
             bytes += "record North | Kiel | P1 | 2026 | Q1 | 2026-01 | 1e-200 | 1 | 1 | 1 |\n";
         },
         [](const QByteArray &bytes) {
             return u"sales.data:%1: \"1e-200\" is no number this server keeps: 0, or from 1e-100 "
                    "to below 1e100 in magnitude"_s.arg(lineCount(bytes));
         }},
        {"100,000 records, one naming an item with a line separator",
         [](QByteArray &bytes) {
             for (int record = 0; record < 100000; ++record) {
                 // The bytes E2 80 A8 are U+2028 in UTF-8. The literal is split because a hex
                 // escape takes in all hex digits that follow, and the "e" of "el" would become
                 // part of it.
                 bytes += "record North | " +
                          QByteArray(record == 50000 ? "Ki\xe2\x80\xa8"
                                                       "el"
                                                     : "Kiel") +
                          " | P1 | 2026 | Q1 | 2026-01 | 10 | 1 | 1 | 1 |\n";
             }
         },
         [](const QByteArray &bytes) {
             // Record 50000, counted from 0, is the 50,001st added line and has 49,999 lines after
             // it.
             return u"sales.data:%1: the item name \"Ki\u2028el\" holds U+2028, a control or "
                    "invisible format character or a line or paragraph separator, which the "
                    "client cannot send"_s.arg(lineCount(bytes) - 49999);
         }},
        {"records too large together",
         [](QByteArray &bytes) {
             // Each 6e99 is within the limit for a single number; only their sum, 1.2e100, passes
             // it. The message therefore names the figure and no line.
             for (int record = 0; record < 2; ++record)
                 bytes += "record North | Kiel | P1 | 2026 | Q1 | 2026-01 | 6e99 | 1 | 1 | 1 |\n";
         },
         [](const QByteArray &) {
             return u"Sales: the records of \"Revenue\" reach 1e100 together"_s;
         }}};
    for (const BadFolderCase &each : cases) {
        SCOPED_TRACE(each.name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(copySampleData(folder.path(), each.change));
        // Read back from the copy, as `change` worked on a buffer inside copySampleData.
        const QByteArray changed = readBytes(QDir(folder.path()).filePath(u"sales.data"_s));
        QStringList errors;
        EXPECT_FALSE(SampleDatabase::openFolder(folder.path(), errors));
        EXPECT_EQ(errors, QStringList{each.error(changed)});
    }
    // The sample data itself still starts.
    QStringList errors;
    EXPECT_TRUE(SampleDatabase::openFolder(TestSupport::sourcePath(SampleFolder), errors));
    EXPECT_TRUE(errors.isEmpty());
}

} // namespace
