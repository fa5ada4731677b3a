#include "SampleFileStore.h"

#include "ServerTestSupport.h"
#include "TestServer.h"
#include "TestSupport.h"

#include <QCryptographicHash>
#include <QDir>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

const QList<ReplyField> FileFields{
    {u"Kind"_s, u"String"_s}, {u"Name"_s, u"String"_s}, {u"File"_s, u"String"_s}};

QByteArray Ok()
{
    return ReplyWriter().output({u"OK"_s}).end().bytes();
}

QByteArray Error(const QString &message)
{
    return ReplyWriter().output({u"Error: "_s + message}).end().bytes();
}

QByteArray Exists(bool exists)
{
    return ReplyWriter()
        .output({u"OK"_s})
        .fields({{u"Exists"_s, u"Boolean"_s}})
        .records({{exists}})
        .end()
        .bytes();
}

QByteArray Text(const QStringList &lines)
{
    QList<ReplyRecord> records;
    for (const QString &line : lines)
        records.append({line});
    return ReplyWriter()
        .output({u"OK"_s})
        .fields({{u"Text"_s, u"String"_s}})
        .records(records)
        .end()
        .bytes();
}

// Folders ("D:name") and files ("F:name") as "SHOW FILES" lists them.
QByteArray Listing(const QStringList &entries)
{
    QList<ReplyRecord> records;
    for (const QString &entry : entries) {
        const QString name = entry.mid(2);
        records.append({entry.startsWith(u"D:"_s) ? u"Directory"_s : u"File"_s, name, name});
    }
    return ReplyWriter().output({u"OK"_s}).fields(FileFields).records(records).end().bytes();
}

// The demo's report files as listing entries, optionally followed by more.
QStringList ReportEntries(const QStringList &more = {})
{
    QStringList entries;
    for (const QString &name : TestSupport::DemoReportNames())
        entries.append(u"F:"_s + name);
    return entries + more;
}

QStringList Show(const QString &folder)
{
    return {u"SHOW FILES"_s, u"DIRECTORY="_s + folder, u"SUBDIRECTORIES=False"_s};
}

QStringList Check(const QString &file)
{
    return {u"CHECK FILE"_s, u"FILE="_s + file};
}

QStringList Get(const QString &file)
{
    return {u"GET FILE"_s, u"FILE=["_s + file + u']'};
}

QStringList Set(const QString &file, const QStringList &text)
{
    QStringList lines{u"SET FILE"_s, u"FILE=["_s + file + u']'};
    for (const QString &line : text)
        lines.append(u"TEXT="_s + line);
    return lines;
}

QStringList Rename(const QString &file, const QString &name)
{
    return {u"RENAME FILE"_s, u"FILE=["_s + file + u']', u"NAME=["_s + name + u']'};
}

QStringList Delete(const QString &file)
{
    return {u"DELETE FILE"_s, u"FILE=["_s + file + u']'};
}

// A hash of every file of the sample data folder, to see that nothing there is written.
QByteArray FolderHash()
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const QDir folder(TestSupport::sourcePath(u"tools/sample-data"_s));
    for (const QString &name : folder.entryList(QDir::Files, QDir::Name)) {
        hash.addData(name.toUtf8());
        hash.addData(TestSupport::readTextFile(folder.filePath(name)).toUtf8());
    }
    return hash.result();
}

// The sample server's worksheet files (tools/sample-data) with the store in front of the rules,
// asked over HTTP as the client asks.
class SampleFileStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Server.start()) << Server.errorString().toStdString();
        ASSERT_TRUE(
            TestSupport::LoadSampleFixtures(Server, {u"files"_s, u"worksheets"_s, u"mapchart"_s}));
        Server.setInterceptor([this](const QStringList &lines) { return Store.answer(lines); });
    }

    QByteArray Ask(const QStringList &lines) { return TestSupport::PostRequest(Server, lines); }

    // What the rules alone answer: the sample data as it was written.
    QByteArray FromRules(const QStringList &lines) const
    {
        return Server.ruleReply(lines).value().plainBody();
    }

    TestServer Server;
    SampleFileStore Store{[this](const QStringList &lines) { return Server.ruleReply(lines); }};
};

struct TStep
{
    QStringList Request;
    QByteArray Answer;
};

// Save under a new name, find it, reopen it, rename it, delete it; each answer in turn.
TEST_F(SampleFileStoreTest, SavedRenamedAndDeletedFilesChangeWhatTheServerAnswers)
{
    const QByteArray before = FolderHash();
    const QByteArray start = FromRules(Get(u"App\\Start"_s));
    const QByteArray regions = FromRules(Get(u"App\\Reports\\Regions"_s));
    const QStringList copy{u"object Copy: TIntFrame"_s, u"  Text = 'a=[b]'"_s, u"end"_s};
    const QList<TStep> steps{
        {Show(u"App"_s), Listing({u"D:Reports"_s, u"F:Start"_s})},
        {Check(u"App\\Copy"_s), Exists(false)},
        {Set(u"App\\Copy"_s, copy), Ok()},
        {Check(u"App\\Copy"_s), Exists(true)},
        {Check(u"App\\COPY"_s), Exists(true)},
        {Get(u"App\\Copy"_s), Text(copy)},
        {Show(u"App"_s), Listing({u"D:Reports"_s, u"F:Start"_s, u"F:Copy"_s})},
        // Saved again: the new text replaces the old.
        {Set(u"App\\Copy"_s, {u"end"_s}), Ok()},
        {Get(u"App\\Copy"_s), Text({u"end"_s})},
        {Set(u"App\\Copy"_s, copy), Ok()},
        // A rename keeps the text under the new name only.
        {Rename(u"App\\Copy"_s, u"Start"_s), Error(u"File \"App\\Start\" already exists."_s)},
        {Rename(u"App\\Copy"_s, u"Reports"_s), Error(u"File \"App\\Reports\" already exists."_s)},
        {Rename(u"App\\Copy"_s, u"Kept"_s), Ok()},
        {Check(u"App\\Copy"_s), Exists(false)},
        {Get(u"App\\Copy"_s), Error(u"File \"App\\Copy\" does not exist."_s)},
        {Get(u"App\\Kept"_s), Text(copy)},
        {Show(u"App"_s), Listing({u"D:Reports"_s, u"F:Start"_s, u"F:Kept"_s})},
        // A file of the sample data moves with its text.
        {Rename(u"App\\Start"_s, u"Begin"_s), Ok()},
        {Get(u"App\\Begin"_s), start},
        {Get(u"App\\Start"_s), Error(u"File \"App\\Start\" does not exist."_s)},
        {Show(u"App"_s), Listing({u"D:Reports"_s, u"F:Begin"_s, u"F:Kept"_s})},
        // A folder takes its files along, those of the sample data and those saved into it.
        {Set(u"App\\Reports\\Mine"_s, copy), Ok()},
        {Rename(u"App\\Reports"_s, u"Archive"_s), Ok()},
        {Show(u"App\\Archive"_s), Listing(ReportEntries({u"F:Mine"_s}))},
        {Get(u"App\\Archive\\Regions"_s), regions},
        {Get(u"App\\Archive\\Mine"_s), Text(copy)},
        {Check(u"App\\Archive\\Regions"_s), Exists(true)},
        {Check(u"App\\Reports\\Regions"_s), Exists(false)},
        {Show(u"App\\Reports"_s), Error(u"Directory \"App\\Reports\" does not exist."_s)},
        // Deleted files are gone for the rest of the run.
        {Delete(u"App\\Kept"_s), Ok()},
        {Delete(u"App\\Begin"_s), Ok()},
        {Delete(u"App\\Archive"_s), Ok()},
        {Show(u"App"_s), Listing({})},
        {Get(u"App\\Begin"_s), Error(u"File \"App\\Begin\" does not exist."_s)},
        {Check(u"App\\Archive\\Mine"_s), Exists(false)},
        // Saving a deleted name brings it back.
        {Set(u"App\\Start"_s, copy), Ok()},
        {Get(u"App\\Start"_s), Text(copy)},
        {Show(u"App"_s), Listing({u"F:Start"_s})},
    };
    for (const TStep &step : steps) {
        SCOPED_TRACE(step.Request.join(u" | "_s).toStdString());
        EXPECT_EQ(Ask(step.Request).toHex(' ').toStdString(), step.Answer.toHex(' ').toStdString());
    }
    EXPECT_EQ(FolderHash(), before);
}

// A refused request answers with one error line and changes nothing.
TEST_F(SampleFileStoreTest, RefusedRequestsChangeNothing)
{
    const QList<TStep> steps{
        {Set(u"App\\Empty"_s, {}), Error(u"No text for file \"App\\Empty\"."_s)},
        {Set(u"App\\Reports"_s, {u"end"_s}), Error(u"\"App\\Reports\" is a directory."_s)},
        {Rename(u"App\\Missing"_s, u"Other"_s), Error(u"File \"App\\Missing\" does not exist."_s)},
        {Rename(u"App\\Start"_s, u"Reports"_s), Error(u"File \"App\\Reports\" already exists."_s)},
        {Rename(u"App\\Start"_s, u"a\\b"_s), Error(u"Invalid file name \"a\\b\"."_s)},
        {Rename(u"App\\Start"_s, u" "_s), Error(u"Invalid file name \" \"."_s)},
        {Delete(u"App\\Missing"_s), Error(u"File \"App\\Missing\" does not exist."_s)},
        {Delete(u"App\\Reports\\Missing"_s),
         Error(u"File \"App\\Reports\\Missing\" does not exist."_s)},
    };
    for (const TStep &step : steps) {
        SCOPED_TRACE(step.Request.join(u" | "_s).toStdString());
        EXPECT_EQ(Ask(step.Request).toHex(' ').toStdString(), step.Answer.toHex(' ').toStdString());
    }
    EXPECT_EQ(Ask(Show(u"App"_s)), Listing({u"D:Reports"_s, u"F:Start"_s}));
    EXPECT_EQ(Ask(Show(u"App\\Reports"_s)), Listing(ReportEntries()));
    EXPECT_EQ(Ask(Check(u"App\\Empty"_s)), Exists(false));
    EXPECT_EQ(Ask(Get(u"App\\Start"_s)), FromRules(Get(u"App\\Start"_s)));
}

// Case-only renames keep the file; other commands still reach the rules.
TEST_F(SampleFileStoreTest, CaseOnlyRenameAndOtherCommands)
{
    EXPECT_EQ(Ask(Rename(u"App\\Start"_s, u"START"_s)), Ok());
    EXPECT_EQ(Ask(Show(u"App"_s)), Listing({u"D:Reports"_s, u"F:START"_s}));
    EXPECT_EQ(Ask(Get(u"App\\start"_s)), FromRules(Get(u"App\\Start"_s)));
    EXPECT_EQ(Ask({u"ALIVE"_s}),
              Error(u"This server has no answer to \"ALIVE\" with these lines."_s));
}

} // namespace
