/*
 * Checks the INI store TRegistryIni as a file on disk, as text in memory and as a source of typed
 * values. File tests open a store on a path in a temporary folder, use it inside a block and
 * compare the bytes after the block, because freeing the store is what saves it. Memory tests fill
 * a store with SetText or the Write methods and compare Text or the values read back. Tables of
 * rows cover number formats, damaged files and tab pages, mostly with defaults chosen so that a
 * fallback can be told from a real value.
 */
#include <gtest/gtest.h>

#include "RegistryIni.h"
#include "TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>

#include <clocale>
#include <cmath>
#include <functional>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// A missing file and an empty one both give an empty array, so tests that care about the
// difference check for existence separately.
QByteArray ReadBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Replaces the previous content, and closes the file on return, so a store opened next sees all
// the bytes. The assertions leave only this helper when they fail.
void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A store in memory only, filled from the given file text.
std::unique_ptr<TRegistryIni> StoreOf(const QByteArray &bytes)
{
    auto ini = std::make_unique<TRegistryIni>(QString());
    ini->SetText(bytes);
    return ini;
}

// Each test gets its own folder, which QTemporaryDir removes with its content when the fixture is
// destroyed.
class RegistryIniFile : public ::testing::Test
{
protected:
    QString PathOf(const QString &name) const { return FFolder.filePath(name); }

    QTemporaryDir FFolder;
};

} // namespace

TEST_F(RegistryIniFile, FreeingWritesTheWholeStoreInOrder)
{
    const QString path = PathOf(u"Settings.ini"_s);
    {
        TRegistryIni ini(path);
        ini.WriteString(u"Connection"_s, u"Host"_s, u"127.0.0.1"_s);
        ini.WriteInteger(u"Connection"_s, u"Port"_s, 8700);
        ini.WriteBool(u"Connection"_s, u"Tls"_s, false);
        ini.WriteFloat(u"Table1"_s, u"Width"_s, 64.5);
        // Goes back to a section after another one was begun: the key must join the first
        // [Connection] block instead of opening a second one.
        ini.WriteBool(u"Connection"_s, u"Phone"_s, true);
        // The backslashes must reach the file as they are, without escaping.
        ini.WriteString(u"Connection"_s, u"Worksheet"_s, u"App\\Sales\\Overview"_s);
        ini.WriteInteger(u"Frame"_s, u"Version"_s, -1);
        EXPECT_FALSE(QFile::exists(path)) << "nothing is written before the store is freed";
    }
    EXPECT_EQ(ReadBytes(path), R"([Connection]
Host=127.0.0.1
Port=8700
Tls=0
Phone=1
Worksheet=App\Sales\Overview

[Table1]
Width=64.5

[Frame]
Version=-1

)");
    // Only the file itself is left in the folder: the save went through a temporary file.
    EXPECT_EQ(QDir(FFolder.path()).entryList(QDir::Files), QStringList{u"Settings.ini"_s});
}

TEST_F(RegistryIniFile, SettingsFileMatchesGoldenFile)
{
    // Sections and keys are written in the golden file's order, since the store keeps the order of
    // first writing and the comparison is byte for byte.
    const QString path = PathOf(u"Settings.ini"_s);
    {
        TRegistryIni ini(path);
        const QString connection = u"Connection"_s;
        ini.WriteString(connection, u"Host"_s, u"127.0.0.1"_s);
        ini.WriteInteger(connection, u"Port"_s, 8700);
        ini.WriteBool(connection, u"Tls"_s, false);
        ini.WriteInteger(connection, u"Timeout"_s, 300);
        ini.WriteString(connection, u"User"_s, u"Sys"_s);
        ini.WriteString(connection, u"Password"_s, QString());
        ini.WriteBool(connection, u"SavePassword"_s, false);
        ini.WriteString(connection, u"Database"_s, u"Demo"_s);
        ini.WriteString(connection, u"Worksheet"_s, u"App\\Start"_s);
        ini.WriteBool(connection, u"Phone"_s, false);
        const QString recent = u"Recent0"_s;
        ini.WriteString(recent, u"Host"_s, u"server.example"_s);
        ini.WriteInteger(recent, u"Port"_s, 443);
        ini.WriteBool(recent, u"Tls"_s, true);
        ini.WriteInteger(recent, u"Timeout"_s, 60);
        ini.WriteString(recent, u"User"_s, u"Jürgen"_s);
        ini.WriteString(recent, u"Password"_s, u"c2VjcmV0"_s);
        ini.WriteBool(recent, u"SavePassword"_s, true);
        ini.WriteString(recent, u"Database"_s, u"Verkäufe"_s);
        ini.WriteString(recent, u"Worksheet"_s, QString());
        ini.WriteBool(recent, u"Phone"_s, false);
        const QString form = u"DesktopItemsFilterForm"_s;
        ini.WriteInteger(form, u"Top"_s, 120);
        ini.WriteInteger(form, u"Left"_s, 240);
        ini.WriteInteger(form, u"Height"_s, 480);
        ini.WriteInteger(form, u"Width"_s, 640);
        ini.WriteBool(form, u"Maximized"_s, false);
        ini.WriteInteger(u"TabControl"_s, u"Index"_s, 2);
    }
    const QByteArray golden =
        ReadBytes(TestSupport::sourcePath(u"tests/foundation/RegistryIni/Settings.ini"_s));
    // ReadBytes gives nothing for a file it cannot open, so a golden file that was not found is
    // reported here and not as a confusing difference below.
    ASSERT_FALSE(golden.isEmpty());
    EXPECT_EQ(ReadBytes(path), golden);

    // Reading the golden file and freeing the store gives the same bytes back.
    const QString copy = PathOf(u"Copy.ini"_s);
    // Works on a copy because freeing a store may write its file, and the golden file belongs to
    // the source tree.
    WriteBytes(copy, golden);
    {
        TRegistryIni ini(copy);
        EXPECT_EQ(ini.ReadString(u"recent0"_s, u"user"_s, {}), u"Jürgen"_s);
        EXPECT_EQ(ini.ReadInteger(u"Recent0"_s, u"Port"_s, 0), 443);
    }
    EXPECT_EQ(ReadBytes(copy), golden);
}

TEST_F(RegistryIniFile, MissingFileGivesEmptyStoreAndIsCreated)
{
    // Two folder levels are missing, and saving has to create both.
    const QString path = PathOf(u"Missing/Sub/Settings.ini"_s);
    {
        TRegistryIni ini(path);
        EXPECT_FALSE(ini.SectionExists(u"Connection"_s));
        EXPECT_EQ(ini.ReadString(u"Connection"_s, u"Host"_s, u"default"_s), u"default"_s);
        EXPECT_EQ(ini.ReadInteger(u"Connection"_s, u"Port"_s, 8700), 8700);
        // Only this write may reach the file; the defaults handed out by the reads above must not
        // be stored.
        ini.WriteString(u"A"_s, u"B"_s, u"C"_s);
    }
    EXPECT_EQ(ReadBytes(path), "[A]\nB=C\n\n");
}

// Opening the settings only to read them, before any was written, leaves no empty file (nor its
// folder) behind; an emptied store of a file that exists still empties it.
TEST_F(RegistryIniFile, ReadingAMissingFileWritesNoEmptyFile)
{
    const QString path = PathOf(u"Missing/Settings.ini"_s);
    {
        TRegistryIni ini(path);
        EXPECT_EQ(ini.ReadBool(u"Grid"_s, u"Header"_s, true), true);
        // Having nothing to save counts as success, even though no file is made.
        EXPECT_TRUE(ini.UpdateFile());
    }
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_FALSE(QFileInfo::exists(PathOf(u"Missing"_s)));

    const QString existing = PathOf(u"Settings.ini"_s);
    WriteBytes(existing, "[Grid]\nHeader=0\n\n");
    {
        TRegistryIni ini(existing);
        // Erasing the only section leaves an empty store. As the file exists, it must be cut to
        // zero bytes, neither left alone nor deleted.
        ini.EraseSection(u"Grid"_s);
    }
    EXPECT_TRUE(QFileInfo::exists(existing));
    EXPECT_EQ(ReadBytes(existing), QByteArray());
}

TEST_F(RegistryIniFile, EveryUseRewritesTheFileCleanly)
{
    const QString path = PathOf(u"View"_s);
    // Mixes a byte order mark, a comment, Windows line ends, blanks around the key and a line
    // without an equals sign, none of which the store writes itself.
    WriteBytes(path, "\xEF\xBB\xBF; comment\r\n[Frame]\r\n  Version = 1  \r\njunk\r\n");
    {
        TRegistryIni ini(path);
        // The test only reads, yet the file changes on freeing, because its bytes differ from the
        // text the store would write. The default of -1 shows that the 1 came from the file.
        EXPECT_EQ(ini.ReadInteger(u"Frame"_s, u"Version"_s, -1), 1);
    }
    EXPECT_EQ(ReadBytes(path), "[Frame]\nVersion=1\n\n");
}

// A store that still matches its file leaves the file alone (no rewrite, no disk flush); any
// change, or a file that changed or went away meanwhile, writes it again.
TEST_F(RegistryIniFile, OnlyAChangedStoreRewritesTheFile)
{
    struct TCase
    {
        const char *Name;
        // Receives the store and its path, so a case can change either the values or the file
        // behind the store's back.
        std::function<void(TRegistryIni &, const QString &)> Use;
        // Judged by the modification time, since a rewrite with the same bytes would not show in
        // the content.
        bool Rewritten;
        QByteArray After;
    };
    // Exactly the text the store itself would produce, down to the final blank line; otherwise
    // even the reading case would cause a rewrite.
    const QByteArray clean = "[Frame]\nVersion=1\n\n";
    const std::vector<TCase> cases{
        {"read only",
         [](TRegistryIni &ini, const QString &) { ini.ReadInteger(u"Frame"_s, u"Version"_s, 0); },
         false, clean},
        {"same value written",
         [](TRegistryIni &ini, const QString &) { ini.WriteInteger(u"Frame"_s, u"Version"_s, 1); },
         false, clean},
        {"value changed",
         [](TRegistryIni &ini, const QString &) { ini.WriteInteger(u"Frame"_s, u"Version"_s, 2); },
         true, "[Frame]\nVersion=2\n\n"},
        {"file removed meanwhile", [](TRegistryIni &, const QString &path) { QFile::remove(path); },
         true, clean},
    };
    // Three days back, so a file written during the test cannot carry the same time by chance.
    const QDateTime old = QDateTime::currentDateTimeUtc().addDays(-3);
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        const QString path = PathOf(u"Unchanged.ini"_s);
        WriteBytes(path, clean);
        {
            // Opened a second time for the time stamp alone: ReadWrite keeps the content, and the
            // block closes the file before the store opens it.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
        }
        {
            TRegistryIni ini(path);
            c.Use(ini, path);
            EXPECT_TRUE(ini.UpdateFile());
            // The second call finds the file up to date and must still report success. Freeing the
            // store right after is one more occasion to save, which must not touch the file
            // either.
            EXPECT_TRUE(ini.UpdateFile());
        }
        EXPECT_EQ(ReadBytes(path), c.After);
        EXPECT_EQ(QFileInfo(path).lastModified() != old, c.Rewritten);
    }
}

TEST_F(RegistryIniFile, UpdateFileWritesAtOnceAndReportsSuccess)
{
    const QString path = PathOf(u"Settings.ini"_s);
    TRegistryIni ini(path);
    // The store is still alive when the bytes are compared, so they can only come from UpdateFile.
    ini.WriteInteger(u"S"_s, u"K"_s, 5);
    EXPECT_TRUE(ini.UpdateFile());
    EXPECT_EQ(ReadBytes(path), "[S]\nK=5\n\n");
    EXPECT_EQ(ini.FileName(), path);
}

TEST_F(RegistryIniFile, UnreadableFileIsNeverOverwritten)
{
    // A folder stands in for a file that exists but cannot be read.
    const QString path = PathOf(u"Settings.ini"_s);
    ASSERT_TRUE(QDir().mkpath(path));
    // Gives the folder some content, so that any attempt to replace or clear it would be noticed
    // at the end.
    ASSERT_TRUE(QDir().mkpath(QDir(path).filePath(u"keep"_s)));
    {
        TRegistryIni ini(path);
        EXPECT_FALSE(ini.SectionExists(u"Connection"_s));
        ini.WriteString(u"Connection"_s, u"Host"_s, u"x"_s);
        // The failed read must block saving, even though the store now holds a value. Freeing the
        // store at the end of the block has to hold back in the same way.
        EXPECT_FALSE(ini.UpdateFile());
    }
    EXPECT_TRUE(QFileInfo(path).isDir());
    EXPECT_TRUE(QFileInfo(QDir(path).filePath(u"keep"_s)).isDir());
}

TEST_F(RegistryIniFile, StoreWithoutFileNameWritesNothing)
{
    TRegistryIni ini{QString()};
    ini.WriteString(u"S"_s, u"K"_s, u"V"_s);
    // Without a file name there is nowhere to save, which is reported as false; the value stays
    // readable in memory.
    EXPECT_FALSE(ini.UpdateFile());
    EXPECT_EQ(ini.ReadString(u"S"_s, u"K"_s, {}), u"V"_s);
}

TEST(RegistryIni, SectionsAndKeysIgnoreCaseAndKeepTheirFirstSpelling)
{
    TRegistryIni ini{QString()};
    ini.WriteString(u"Connection"_s, u"Host"_s, u"a"_s);
    // Replaces the value but not the spelling: the text below has Host=b under [Connection].
    ini.WriteString(u"CONNECTION"_s, u"HOST"_s, u"b"_s);
    ini.WriteString(u"connection"_s, u"Straße"_s, u"c"_s);
    EXPECT_EQ(ini.ReadString(u"cOnNeCtIoN"_s, u"host"_s, {}), u"b"_s);
    // Case is compared letter by letter, so ß does not match SS, while the next line finds the key
    // with the ß unchanged.
    EXPECT_EQ(ini.ReadString(u"Connection"_s, u"STRASSE"_s, u"none"_s), u"none"_s);
    EXPECT_EQ(ini.ReadString(u"Connection"_s, u"STRAßE"_s, {}), u"c"_s);
    EXPECT_TRUE(ini.SectionExists(u"CONNECTION"_s));
    EXPECT_EQ(ini.ReadSection(u"connection"_s), (QStringList{u"Host"_s, u"Straße"_s}));
    EXPECT_EQ(ini.Text(), u"[Connection]\nHost=b\nStraße=c\n\n"_s.toUtf8());
}

TEST(RegistryIni, RewritingAKeyKeepsItsPlace)
{
    TRegistryIni ini{QString()};
    ini.WriteInteger(u"S"_s, u"A"_s, 1);
    ini.WriteInteger(u"S"_s, u"B"_s, 2);
    // The lower-case name finds A, so its value goes from 1 to 3 in the first position, and no
    // third key appears.
    ini.WriteInteger(u"S"_s, u"a"_s, 3);
    EXPECT_EQ(ini.Text(), "[S]\nA=3\nB=2\n\n");
}

TEST(RegistryIni, EraseSectionRemovesOnlyThatSection)
{
    const auto ini = StoreOf("[Recent0]\nHost=a\n[Recent1]\nHost=b\n[Recent2]\nHost=c\n");
    ini->EraseSection(u"RECENT1"_s);
    // Erasing a section that does not exist must change nothing.
    ini->EraseSection(u"Recent7"_s);
    EXPECT_FALSE(ini->SectionExists(u"Recent1"_s));
    EXPECT_TRUE(ini->SectionExists(u"Recent2"_s));
    EXPECT_EQ(ini->ReadString(u"Recent2"_s, u"Host"_s, {}), u"c"_s);
    // An erased section loses its place: written again, it comes after [Recent2], not between the
    // other two.
    ini->WriteString(u"Recent1"_s, u"Host"_s, u"d"_s);
    EXPECT_EQ(ini->Text(), "[Recent0]\nHost=a\n\n[Recent2]\nHost=c\n\n[Recent1]\nHost=d\n\n");
    EXPECT_TRUE(ini->ReadSection(u"Recent5"_s).isEmpty());
}

TEST(RegistryIni, EmptyValueIsReadAsEmptyTextNotAsDefault)
{
    const auto ini = StoreOf("[Connection]\nPassword=\n");
    EXPECT_EQ(ini->ReadString(u"Connection"_s, u"Password"_s, u"x"_s), QString());
    // The key exists, but empty text is no number, so the integer read falls back to 7 while the
    // text read above does not give its default.
    EXPECT_EQ(ini->ReadInteger(u"Connection"_s, u"Password"_s, 7), 7);
}

TEST(RegistryIni, LineBreaksInValuesCannotBreakTheFile)
{
    TRegistryIni ini{QString()};
    // Each CR and each LF becomes one blank, so the CR LF after "one" leaves two. The blanks this
    // puts at the end of the key are trimmed, leaving Key.
    ini.WriteString(u"S\nT"_s, u"Key\r\n"_s, u"one\r\ntwo\n[Evil]\nx=y"_s);
    // Names the section with a plain blank and must land in the same one, so the cleaned name is
    // also the one used for lookup.
    ini.WriteString(u"S T"_s, u"Other"_s, u"v"_s);
    const QByteArray text = ini.Text();
    EXPECT_EQ(text, "[S T]\nKey=one  two [Evil] x=y\nOther=v\n\n");
    const auto back = StoreOf(text);
    // Read back, the bracketed part is still inside the value and does not start a section.
    EXPECT_FALSE(back->SectionExists(u"Evil"_s));
    EXPECT_EQ(back->ReadString(u"S T"_s, u"Key"_s, {}), u"one  two [Evil] x=y"_s);
}

// Stored is put unchanged between "K=" and the line end, so blanks and odd bytes reach the parser
// as written.
struct TIntegerRow
{
    const char *Stored;
    int Expected;
};

// GoogleTest finds this overload by argument type and uses it to show the row; without it a
// failure would print the raw bytes of the struct.
void PrintTo(const TIntegerRow &row, std::ostream *os)
{
    *os << '"' << row.Stored << '"';
}

class RegistryIniInteger : public ::testing::TestWithParam<TIntegerRow>
{
};

TEST_P(RegistryIniInteger, ReadsTheNumberOrTheDefault)
{
    const TIntegerRow row = GetParam();
    const auto ini = StoreOf(QByteArray("[S]\nK=") + row.Stored + "\n");
    // No row stores 42, so that result means the text was rejected.
    EXPECT_EQ(ini->ReadInteger(u"S"_s, u"K"_s, 42), row.Expected) << row.Stored;
}

// Accepted are decimal and 0x numbers with a sign and blanks around them; leading zeros stay
// decimal, so 007 is 7. Values past the int range give the default instead of wrapping: 2147483648
// is one too many, and 0x80000000 does not turn negative. Signs or prefixes given twice, blanks
// inside the number and trailing text are refused as a whole, so 12abc is not read as 12.
INSTANTIATE_TEST_SUITE_P(
    Values, RegistryIniInteger,
    ::testing::Values(TIntegerRow{"12", 12}, TIntegerRow{"  12  ", 12}, TIntegerRow{"-3", -3},
                      TIntegerRow{"+5", 5}, TIntegerRow{"0", 0}, TIntegerRow{"007", 7},
                      TIntegerRow{"0x1F", 31}, TIntegerRow{"0X1f", 31}, TIntegerRow{"-0x10", -16},
                      TIntegerRow{"2147483647", 2147483647},
                      TIntegerRow{"-2147483648", std::numeric_limits<int>::min()},
                      TIntegerRow{"2147483648", 42}, TIntegerRow{"0x80000000", 42},
                      TIntegerRow{"99999999999999999999", 42}, TIntegerRow{"", 42},
                      TIntegerRow{"abc", 42}, TIntegerRow{"1.5", 42}, TIntegerRow{"1e3", 42},
                      TIntegerRow{"12abc", 42}, TIntegerRow{"1 2", 42}, TIntegerRow{"--1", 42},
                      TIntegerRow{"- 1", 42}, TIntegerRow{"0x", 42}, TIntegerRow{"0x0x5", 42},
                      TIntegerRow{"$1F", 42}, TIntegerRow{"True", 42},
                      TIntegerRow{"\xd9\xa3", 42} /* Arabic-Indic digit three */));

// For stored numbers the default is the opposite of the expected result, so a read that fell back
// to it would fail.
struct TBoolRow
{
    const char *Stored;
    bool DefaultValue;
    bool Expected;
};

// The default is printed too, because the same stored text appears with both defaults.
void PrintTo(const TBoolRow &row, std::ostream *os)
{
    *os << '"' << row.Stored << "\" default " << row.DefaultValue;
}

class RegistryIniBool : public ::testing::TestWithParam<TBoolRow>
{
};

TEST_P(RegistryIniBool, AnyIntegerButZeroIsTrue)
{
    const TBoolRow row = GetParam();
    const auto ini = StoreOf(QByteArray("[S]\nK=") + row.Stored + "\n");
    EXPECT_EQ(ini->ReadBool(u"S"_s, u"K"_s, row.DefaultValue), row.Expected) << row.Stored;
}

// "True" and the empty value are listed with both defaults to show that neither has a meaning of
// its own: the result follows the default each time.
INSTANTIATE_TEST_SUITE_P(Values, RegistryIniBool,
                         ::testing::Values(TBoolRow{"1", false, true}, TBoolRow{"0", true, false},
                                           TBoolRow{"2", false, true}, TBoolRow{"-1", false, true},
                                           TBoolRow{"0x0", true, false},
                                           TBoolRow{"0x10", false, true},
                                           TBoolRow{"True", false, false},
                                           TBoolRow{"True", true, true},
                                           TBoolRow{"yes", false, false}, TBoolRow{"", true, true},
                                           TBoolRow{"", false, false}));

TEST(RegistryIni, MissingSectionOrKeyGivesTheDefault)
{
    // Section T is missing altogether, while S exists without the key L; both ways of missing must
    // end in the default.
    const auto ini = StoreOf("[S]\nK=1\n");
    EXPECT_TRUE(ini->ReadBool(u"T"_s, u"K"_s, true));
    EXPECT_FALSE(ini->ReadBool(u"S"_s, u"L"_s, false));
    EXPECT_EQ(ini->ReadFloat(u"S"_s, u"L"_s, 2.5), 2.5);
    EXPECT_EQ(ini->ReadString(u"T"_s, u"K"_s, u"d"_s), u"d"_s);
}

struct TFloatRow
{
    const char *Stored;
    double Expected;
};

void PrintTo(const TFloatRow &row, std::ostream *os)
{
    *os << '"' << row.Stored << '"';
}

class RegistryIniFloat : public ::testing::TestWithParam<TFloatRow>
{
};

TEST_P(RegistryIniFloat, ReadsTheFixedFormatOrTheDefault)
{
    const TFloatRow row = GetParam();
    const auto ini = StoreOf(QByteArray("[S]\nK=") + row.Stored + "\n");
    // Compared exactly, which works because the expected numbers, such as 0.5 and -2250, have
    // exact binary forms. No row stores -7.25, so it marks a refusal.
    EXPECT_EQ(ini->ReadFloat(u"S"_s, u"K"_s, -7.25), row.Expected) << row.Stored;
}

INSTANTIATE_TEST_SUITE_P(Values, RegistryIniFloat,
                         ::testing::Values(TFloatRow{"1.5", 1.5}, TFloatRow{" -2.25e3 ", -2250.0},
                                           TFloatRow{"12", 12.0}, TFloatRow{".5", 0.5},
                                           TFloatRow{"1,5", -7.25}, TFloatRow{"1.000,5", -7.25},
                                           TFloatRow{"1,000.5", -7.25}, TFloatRow{"abc", -7.25},
                                           TFloatRow{"", -7.25}, TFloatRow{"nan", -7.25},
                                           TFloatRow{"inf", -7.25}, TFloatRow{"1e999", -7.25}));

// Floats keep the "." format whatever the user's locale.
TEST(RegistryIni, FloatsUseTheFixedFormatUnderAGermanLocale)
{
    // A default-constructed QLocale takes the current default, so it must be created before
    // setDefault changes it.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Copied into a string because a later setlocale call may overwrite the buffer the pointer
    // refers to.
    const std::string previousC = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "de_DE.UTF-8"); // when the system has it; Qt's default is what counts
    // Makes sure the comma is really in force; otherwise the checks below would prove nothing.
    ASSERT_EQ(QLocale().decimalPoint(), u","_s);

    TRegistryIni ini{QString()};
    ini.WriteFloat(u"Table1"_s, u"Width"_s, 1234.5);
    ini.WriteFloat(u"Table1"_s, u"Small"_s, 0.1);
    ini.WriteFloat(u"Table1"_s, u"Big"_s, 1e20);
    ini.WriteFloat(u"Table1"_s, u"Negative"_s, -3.0);
    // Numbers take the shortest form that still reads back: 0.1 has no extra digits, -3.0 loses
    // its fraction and 1e20 gets an exponent.
    EXPECT_EQ(ini.Text(), "[Table1]\nWidth=1234.5\nSmall=0.1\nBig=1e+20\nNegative=-3\n\n");
    EXPECT_EQ(ini.ReadFloat(u"Table1"_s, u"Width"_s, 0), 1234.5);
    EXPECT_EQ(ini.ReadFloat(u"Table1"_s, u"Small"_s, 0), 0.1);
    EXPECT_EQ(ini.ReadFloat(u"Table1"_s, u"Big"_s, 0), 1e20);
    // Text in the German format is stored as it is but is not a number to ReadFloat, so the next
    // line expects the default 9.
    ini.WriteString(u"Table1"_s, u"German"_s, u"1234,5"_s);
    EXPECT_EQ(ini.ReadFloat(u"Table1"_s, u"German"_s, 9), 9);

    // Both locales are settings of the whole process and would otherwise carry over into later
    // tests.
    std::setlocale(LC_ALL, previousC.c_str());
    QLocale::setDefault(previous);
}

TEST(RegistryIni, FloatsReadBackExactly)
{
    TRegistryIni ini{QString()};
    // Includes a third, which no finite decimal hits exactly, and the smallest and largest
    // positive finite doubles.
    for (const double value :
         {0.0, -0.5, 1.0 / 3.0, 123456789.123456789, 5e-324, 1.7976931348623157e308}) {
        ini.WriteFloat(u"S"_s, u"K"_s, value);
        const auto back = StoreOf(ini.Text());
        // NaN equals nothing, not even itself, so falling back to the default fails for each value
        // in the list, 0.0 included.
        EXPECT_EQ(back->ReadFloat(u"S"_s, u"K"_s, std::nan("")), value);
    }
}

struct TBadInputRow
{
    const char *Name;
    // A byte array rather than a C string, so that a row can hold a NUL byte by giving its length.
    QByteArray Input;
    QByteArray Expected;
};

void PrintTo(const TBadInputRow &row, std::ostream *os)
{
    *os << row.Name;
}

class RegistryIniBadInput : public ::testing::TestWithParam<TBadInputRow>
{
};

// Whatever the file holds, it is read as far as it makes sense and written back clean.
TEST_P(RegistryIniBadInput, IsReadLenientlyAndWrittenBackClean)
{
    const TBadInputRow &row = GetParam();
    QTemporaryDir folder;
    const QString path = folder.filePath(u"Settings.ini"_s);
    WriteBytes(path, row.Input);
    {
        // Nothing is done with the store: opening it reads the file, and freeing it writes the
        // clean form.
        TRegistryIni ini(path);
    }
    EXPECT_EQ(ReadBytes(path), row.Expected) << row.Name;
    // The clean file is a fixed point.
    {
        TRegistryIni ini(path);
    }
    EXPECT_EQ(ReadBytes(path), row.Expected) << row.Name;
}

// When the same key comes twice in a file, the first value wins: k=1 stays although the later [a]
// has k=2, while its new key m joins the first section. Each byte that is not valid UTF-8 becomes
// one replacement character, so \xe9\x80 gives two. Lines before the first section are lost, but
// an empty section and a key with an empty name are kept. The NUL row gives its lengths, 10 in and
// 11 out, because a plain literal would end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Files, RegistryIniBadInput,
    ::testing::Values(
        TBadInputRow{"Empty", "", ""}, TBadInputRow{"OnlyBlankLines", "\n\r\n  \n", ""},
        TBadInputRow{"ByteOrderMark", "\xEF\xBB\xBF[A]\nk=v\n", "[A]\nk=v\n\n"},
        TBadInputRow{"WindowsAndOldMacLineEnds", "[A]\r\nk=v\r\n[B]\rx=1\r",
                     "[A]\nk=v\n\n[B]\nx=1\n\n"},
        TBadInputRow{"NotUtf8", "[A\xff]\nk\xc3=v\xe9\x80\n",
                     "[A\xef\xbf\xbd]\nk\xef\xbf\xbd=v\xef\xbf\xbd\xef\xbf\xbd\n\n"},
        TBadInputRow{"DuplicateSectionsJoinTheFirst", "[A]\nk=1\n[B]\nx=1\n[a]\nk=2\nm=3\n[A]\n",
                     "[A]\nk=1\nm=3\n\n[B]\nx=1\n\n"},
        TBadInputRow{"DuplicateKeysKeepTheFirst", "[A]\nk=1\nK=2\n", "[A]\nk=1\n\n"},
        TBadInputRow{"LinesWithoutEquals", "[A]\njust text\nk=v\n[broken\n", "[A]\nk=v\n\n"},
        TBadInputRow{"LinesBeforeAnySection", "k=v\nstray\n[A]\nx=1\n", "[A]\nx=1\n\n"},
        TBadInputRow{"CommentsAreDropped", "; top\n[A]\n;k=v\nx=1\n", "[A]\nx=1\n\n"},
        TBadInputRow{"BlanksAroundNamesAndValues", "  [ A ]  \n  k  =  v w  \n", "[A]\nk=v w\n\n"},
        TBadInputRow{"EqualsInValue", "[A]\nk=a=b\n=empty key\n", "[A]\nk=a=b\n=empty key\n\n"},
        TBadInputRow{"EmptySectionKept", "[A]\n[B]\nk=v\n", "[A]\n\n[B]\nk=v\n\n"},
        TBadInputRow{"NulBytes", QByteArray("[A]\nk=a\0b\n", 10),
                     QByteArray("[A]\nk=a\0b\n\n", 11)},
        TBadInputRow{"NoFinalLineBreak", "[A]\nk=v", "[A]\nk=v\n\n"}),
    [](const ::testing::TestParamInfo<TBadInputRow> &info) {
        // The name becomes part of the test's name, so row names must be unique and contain only
        // letters, digits and underscores.
        return std::string(info.param.Name);
    });

TEST(RegistryIni, ReadsTheDamagedFileAsFarAsItMakesSense)
{
    const auto ini =
        StoreOf("[Connection]\nHost=h\xff\nPort=80x\nTls\n[Connection]\nPort=81\nUser=u\n");
    EXPECT_EQ(ini->ReadString(u"Connection"_s, u"Host"_s, {}), u"h\uFFFD"_s);
    // The first Port wins even though 80x is no number; the later 81 is not tried, so the default
    // comes back.
    EXPECT_EQ(ini->ReadInteger(u"Connection"_s, u"Port"_s, 8700), 8700);
    EXPECT_FALSE(ini->ReadBool(u"Connection"_s, u"Tls"_s, false));
    EXPECT_EQ(ini->ReadString(u"Connection"_s, u"User"_s, {}), u"u"_s);
    // Tls had no equals sign and is not a key at all, whereas User from the repeated section has
    // joined the first one.
    EXPECT_EQ(ini->ReadSection(u"Connection"_s), (QStringList{u"Host"_s, u"Port"_s, u"User"_s}));
}

TEST(RegistryIni, SetTextReplacesTheWholeStore)
{
    TRegistryIni ini{QString()};
    ini.WriteString(u"Old"_s, u"K"_s, u"V"_s);
    ini.SetText("[New]\nK=W\n");
    // SetText does not merge: what was written before it is gone.
    EXPECT_FALSE(ini.SectionExists(u"Old"_s));
    EXPECT_EQ(ini.ReadString(u"New"_s, u"k"_s, {}), u"W"_s);
}

struct TTabRow
{
    const char *Name;
    const char *Stored; // nullptr: no key
    int PageCount;
    int Expected; // active page afterwards; the control starts on its last page
};

void PrintTo(const TTabRow &row, std::ostream *os)
{
    *os << row.Name;
}

class RegistryIniTab : public ::testing::TestWithParam<TTabRow>
{
protected:
    // A null Stored gives a section without the key, which is a different case from a key whose
    // value cannot be read.
    std::unique_ptr<TRegistryIni> Store() const
    {
        const TTabRow &row = GetParam();
        return StoreOf(row.Stored ? QByteArray("[TabControl]\nIndex=") + row.Stored + "\n"
                                  : QByteArray("[TabControl]\n"));
    }
};

TEST_P(RegistryIniTab, LoadActivatesAStoredPageInRange)
{
    const TTabRow &row = GetParam();
    QTabWidget tabs;
    for (int i = 0; i < row.PageCount; ++i)
        tabs.addTab(new QWidget, QString::number(i));
    // Starting on the last page tells two outcomes apart: an index out of range leaves that page
    // active, while a missing or unreadable one selects page 0. With no pages this asks for -1 and
    // the index stays -1.
    tabs.setCurrentIndex(row.PageCount - 1);
    Store()->LoadTabControl(u"TabControl"_s, u"Index"_s, &tabs);
    EXPECT_EQ(tabs.currentIndex(), row.Expected);
}

TEST_P(RegistryIniTab, LoadWorksOnATabBarAlike)
{
    const TTabRow &row = GetParam();
    QTabBar tabs;
    for (int i = 0; i < row.PageCount; ++i)
        tabs.addTab(QString::number(i));
    tabs.setCurrentIndex(row.PageCount - 1);
    // Uses other spellings of section and key than the stored text, so the lookup must ignore case
    // here as well.
    Store()->LoadTabControl(u"TABCONTROL"_s, u"index"_s, &tabs);
    EXPECT_EQ(tabs.currentIndex(), row.Expected);
}

// With three pages the valid indexes are 0 to 2, so 3 is the first one refused and 7 and -1 are
// refused alike; all three leave page 2 active.
INSTANTIATE_TEST_SUITE_P(
    Pages, RegistryIniTab,
    ::testing::Values(TTabRow{"InRange", "1", 3, 1}, TTabRow{"First", "0", 3, 0},
                      TTabRow{"Last", "2", 3, 2}, TTabRow{"TooHigh", "7", 3, 2},
                      TTabRow{"JustPastTheEnd", "3", 3, 2}, TTabRow{"Negative", "-1", 3, 2},
                      TTabRow{"MissingKeyGivesFirst", nullptr, 3, 0},
                      TTabRow{"NotANumberGivesFirst", "two", 3, 0}, TTabRow{"NoPages", "0", 0, -1}),
    [](const ::testing::TestParamInfo<TTabRow> &info) { return std::string(info.param.Name); });

TEST(RegistryIni, SaveTabControlWritesTheActivePage)
{
    TRegistryIni ini{QString()};
    QTabWidget tabs;
    // A control without pages has the current index -1, but 0 is what gets written.
    ini.SaveTabControl(u"Empty"_s, u"Index"_s, &tabs);
    for (int i = 0; i < 3; ++i)
        tabs.addTab(new QWidget, QString::number(i));
    tabs.setCurrentIndex(2);
    ini.SaveTabControl(u"TabControl"_s, u"Index"_s, &tabs);
    QTabBar bar;
    bar.addTab(u"a"_s);
    bar.addTab(u"b"_s);
    bar.setCurrentIndex(1);
    ini.SaveTabControl(u"TabControlDimensions"_s, u"Index"_s, &bar);
    // The casts choose between the overloads for tab widget and tab bar, which a bare nullptr
    // could not do. Saving a null control must leave no [Null] section in the text below, and
    // loading into one must do nothing.
    ini.SaveTabControl(u"Null"_s, u"Index"_s, static_cast<const QTabWidget *>(nullptr));
    ini.LoadTabControl(u"Null"_s, u"Index"_s, static_cast<QTabWidget *>(nullptr));
    EXPECT_EQ(ini.Text(),
              "[Empty]\nIndex=0\n\n[TabControl]\nIndex=2\n\n[TabControlDimensions]\nIndex=1\n\n");
}
