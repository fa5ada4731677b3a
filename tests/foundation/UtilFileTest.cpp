#include "UtilFile.h"
#include "TestSupport.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Backslashes already present stay as they are, so converting a path twice gives the same result
// as converting it once.
TEST(PathSlashes, TurnsSlashesIntoBackslashes)
{
    EXPECT_EQ(PathSlashes(u"App/Sales/Overview"_s), u"App\\Sales\\Overview"_s);
    EXPECT_EQ(PathSlashes(u"App\\Sales"_s), u"App\\Sales"_s);
    EXPECT_EQ(PathSlashes(QString()), QString());
}

// One rule for every name the client sends as a file or folder name: what file systems refuse,
// what would break a request line, and control characters of any kind.
TEST(IsValidFileName, RefusesWhatBreaksPathsOrRequestLines)
{
    for (const QString &name :
         {u"Sales"_s, u"Sales 2024"_s, u"Umsatz \u00DCbersicht"_s, u"a.b-c_d"_s, u"(copy)"_s})
        EXPECT_TRUE(IsValidFileName(name)) << name.toStdString();
    for (const QString &name :
         {u"a\\b"_s, u"a/b"_s, u"a:b"_s, u"a*b"_s, u"a?b"_s, u"a\"b"_s, u"a<b"_s, u"a>b"_s,
          u"a|b"_s, u"a=b"_s, u"[a"_s, u"a]"_s, u"a\tb"_s, u"a\nb"_s, u"a\rb"_s, u"a\x7F."_s,
          u"a\u0085b"_s, u"a\u2028b"_s, u"a\u2029b"_s})
        EXPECT_FALSE(IsValidFileName(name)) << name.toStdString();
}

// "." and ".." name folders, and file systems take names of at most 255 bytes, whatever their
// number of characters.
TEST(IsValidFileName, RefusesDotsAndNamesLongerThanFileSystemsTake)
{
    // Length counts in UTF-8 bytes: 127 two-byte letters plus one "a" make 255 and pass, while 128
    // of them make 256 and fail despite being only 128 characters. Spaces around ".." do not
    // rescue it, yet three dots are an ordinary name.
    const struct
    {
        QString name;
        bool valid;
    } cases[] = {
        {u"."_s, false},
        {u".."_s, false},
        {u" .. "_s, false},
        {u"..."_s, true},
        {u".hidden"_s, true},
        {QString(MaxFileNameBytes, u'a'), true},
        {QString(MaxFileNameBytes + 1, u'a'), false},
        {QString(127, QChar(0x00E9)) + u'a', true},
        {QString(128, QChar(0x00E9)), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsValidFileName(c.name), c.valid) << c.name.toStdString();
}

struct ReadCase
{
    const char *name;
    QByteArray bytes;
    // A lone C3 at the end does not settle this by itself: "caf" plus C3 is read as Latin-1, but
    // after a complete two-byte character earlier in the file the same ending counts as cut UTF-8
    // and is refused.
    bool read;
    // Compared only when the read succeeds; a refused file must leave the caller's text alone.
    QString text;
};

// Every byte of a text file arrives: UTF-8 as it is, other bytes as Latin-1, a byte-order mark
// names the encoding, and only a UTF-8 file cut inside its last character is refused.
TEST(ReadTextFile, ReadsTheWholeFileOrSaysWhyNot)
{
    // The UTF-16 rows pass a length because QByteArray would otherwise stop at the first zero
    // byte. The first literal is split after \x9F since the following "e" is a hex digit and would
    // join the escape.
    const ReadCase cases[] = {
        {"utf8",
         QByteArray("Gr\xC3\xBC\xC3\x9F"
                    "e\nzwei"),
         true, u"Grüße\nzwei"_s},
        {"ascii", QByteArray("plain"), true, u"plain"_s},
        {"empty", QByteArray(), true, QString()},
        {"latin1", QByteArray("caf\xE9"), true, u"café"_s},
        {"latin1 lone lead byte", QByteArray("caf\xC3"), true, u"cafÃ"_s},
        {"latin1 in the middle", QByteArray("\xE9t\xE9 2024"), true, u"été 2024"_s},
        {"overlong is no utf8", QByteArray("\xC0\xAF"), true, u"À¯"_s},
        {"utf8 bom", QByteArray("\xEF\xBB\xBFna\xC3\xAFve"), true, u"naïve"_s},
        {"utf16le bom", QByteArray("\xFF\xFEo\0k\0", 6), true, u"ok"_s},
        {"utf16be bom", QByteArray("\xFE\xFF\0o\0k", 6), true, u"ok"_s},
        {"utf16 cut", QByteArray("\xFF\xFEo\0k", 5), false, QString()},
        {"utf8 cut", QByteArray("caf\xC3\xA9 cr\xC3"), false, QString()},
        {"utf8 cut in 3 bytes", QByteArray("\xE2\x82\xAC \xE2\x82"), false, QString()},
    };
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const ReadCase &c : cases) {
        SCOPED_TRACE(c.name);
        QFile file(folder.filePath(u"case.txt"_s));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        // Closing flushes the buffered bytes, so ReadTextFile finds them when it opens the path
        // itself.
        file.close();
        // A recognisable starting value shows whether a refused read has touched the output.
        QString text = u"before"_s;
        QString error;
        EXPECT_EQ(ReadTextFile(file.fileName(), text, error), c.read);
        if (c.read) {
            EXPECT_EQ(text, c.text);
            EXPECT_TRUE(error.isEmpty());
        } else {
            EXPECT_EQ(text, u"before"_s);
            EXPECT_EQ(error, u"The text file ends in the middle of a character."_s);
        }
    }
    QString text;
    QString error;
    EXPECT_FALSE(ReadTextFile(folder.filePath(u"missing.txt"_s), text, error));
    EXPECT_FALSE(error.isEmpty());
}

// The two empty cases differ: an empty left part adds no separator, while an empty right part
// still leaves a trailing backslash.
TEST(JoinPath, JoinsWithABackslash)
{
    EXPECT_EQ(JoinPath(u"App"_s, u"Sales"_s), u"App\\Sales"_s);
    EXPECT_EQ(JoinPath(QString(), u"Sales"_s), u"Sales"_s);
    EXPECT_EQ(JoinPath(u"App\\Sales"_s, QString()), u"App\\Sales\\"_s);
}

// Each test gets a fresh fixture and so its own root folder, which keeps files made by one test
// out of the listings of another.
class FolderTest : public ::testing::Test
{
protected:
    QString path(const QString &relative) const { return QDir(FRoot.path()).filePath(relative); }
    // Creates an empty file. The parent folder must exist, as QFile does not create it. A failed
    // assertion here leaves only this helper, not the calling test.
    void touch(const QString &relative) const
    {
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

private:
    QTemporaryDir FRoot;
};

TEST_F(FolderTest, ForceFolderMakesOneLevel)
{
    EXPECT_TRUE(ForceFolder(path(u"one"_s)));
    EXPECT_TRUE(QDir(path(u"one"_s)).exists());
    EXPECT_TRUE(ForceFolder(path(u"one"_s))); // already there
    // Two levels are missing here, so the call fails, and it must not leave the first one behind.
    EXPECT_FALSE(ForceFolder(path(u"two/three"_s)));
    EXPECT_FALSE(QDir(path(u"two"_s)).exists());
    EXPECT_FALSE(ForceFolder(QString()));
}

TEST_F(FolderTest, ListFilesOfAMissingFolder)
{
    // The stale entry proves that the list is emptied even when the call fails.
    QStringList list{u"stale"_s};
    EXPECT_FALSE(ListFiles(path(u"missing"_s), list));
    EXPECT_TRUE(list.isEmpty());
    EXPECT_FALSE(ListFiles(QString(), list));
}

TEST_F(FolderTest, ListFilesOfAnEmptyFolder)
{
    ASSERT_TRUE(ForceFolder(path(u"empty"_s)));
    QStringList list{u"stale"_s};
    EXPECT_TRUE(ListFiles(path(u"empty"_s), list));
    EXPECT_TRUE(list.isEmpty());
}

TEST_F(FolderTest, ListFilesGivesTheFileNamesOnly)
{
    ASSERT_TRUE(ForceFolder(path(u"views"_s)));
    ASSERT_TRUE(ForceFolder(path(u"views/sub"_s)));
    touch(u"views/Monthly sales"_s);
    touch(u"views/Überblick.txt"_s);
    touch(u"views/.hidden"_s);
    touch(u"views/sub/inner"_s);
    QStringList list;
    EXPECT_TRUE(ListFiles(path(u"views"_s), list));
    // Sorting makes the comparison independent of the order in which the folder is read.
    list.sort();
    EXPECT_EQ(list, (QStringList{u".hidden"_s, u"Monthly sales"_s, u"Überblick.txt"_s}));

    QStringList names;
    EXPECT_TRUE(FolderFileNames(path(u"views/sub"_s), names));
    EXPECT_EQ(names, QStringList{u"inner"_s});
}

struct ScreenCase
{
    const char *name;
    QRect bounds;
    QRect expected;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name in
// place of the raw bytes of the struct.
void PrintTo(const ScreenCase &c, std::ostream *os)
{
    *os << c.name;
}

// A desktop of 1920 x 1080 whose work area ends above a 40 pixel task bar.
const QRect Desktop(0, 0, 1920, 1080);
const QRect WorkArea(0, 0, 1920, 1040);

class KeepRectOnScreenTest : public ::testing::TestWithParam<ScreenCase>
{
};

TEST_P(KeepRectOnScreenTest, MovesWithoutResizing)
{
    EXPECT_EQ(KeepRectOnScreen(GetParam().bounds, WorkArea, Desktop), GetParam().expected);
}

// In below_task_bar the bottom would be 600 + 600 = 1200, past 1040, so y becomes 1040 - 600 =
// 440. On the right, 1920 - 800 gives x = 1120. A window too large to fit keeps its top or left
// edge visible: 1040 - 1500 is negative, so y stops at 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeepRectOnScreenTest,
    ::testing::Values(
        ScreenCase{"inside", QRect(100, 100, 800, 600), QRect(100, 100, 800, 600)},
        ScreenCase{"below_task_bar", QRect(100, 600, 800, 600), QRect(100, 440, 800, 600)},
        ScreenCase{"touching_work_area", QRect(100, 440, 800, 600), QRect(100, 440, 800, 600)},
        ScreenCase{"taller_than_screen", QRect(100, 100, 800, 1500), QRect(100, 0, 800, 1500)},
        ScreenCase{"above_desktop", QRect(100, -50, 800, 600), QRect(100, 0, 800, 600)},
        ScreenCase{"past_right_edge", QRect(1500, 100, 800, 600), QRect(1120, 100, 800, 600)},
        ScreenCase{"left_of_desktop", QRect(-300, 100, 800, 600), QRect(0, 100, 800, 600)},
        ScreenCase{"wider_than_desktop", QRect(200, 100, 2500, 600), QRect(0, 100, 2500, 600)},
        ScreenCase{"far_away", QRect(5000, 5000, 800, 600), QRect(1120, 440, 800, 600)}));

TEST(KeepRectOnScreen, SecondScreenToTheLeft)
{
    // Two screens side by side; the desktop starts left of the primary screen.
    const QRect desktop(-1280, 0, 3200, 1080);
    // The work area ends at 1000, so a height of 300 puts y at 700. Negative x is valid here:
    // -1500 moves to the left edge at -1280, not to 0.
    const QRect work(-1280, 0, 1280, 1000);
    EXPECT_EQ(KeepRectOnScreen(QRect(-1200, 900, 400, 300), work, desktop),
              QRect(-1200, 700, 400, 300));
    EXPECT_EQ(KeepRectOnScreen(QRect(-1500, 100, 400, 300), work, desktop),
              QRect(-1280, 100, 400, 300));
}

TEST(KeepFormOnScreen, MovesAWindowBackOntoTheScreen)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect available = screen->availableGeometry();
    QWidget form;
    form.resize(300, 200);
    // Only about 100 by 50 pixels of the 300 by 200 window start inside the available area.
    form.move(available.right() - 100, available.bottom() - 50);
    KeepFormOnScreen(&form);
    EXPECT_EQ(form.size(), QSize(300, 200));
    EXPECT_TRUE(screen->virtualGeometry().contains(form.frameGeometry()))
        << form.frameGeometry().x() << "," << form.frameGeometry().y();
    EXPECT_LE(form.frameGeometry().y() + form.frameGeometry().height(),
              available.y() + available.height());
}

TEST(KeepFormOnScreen, LeavesAWindowOnTheScreenAlone)
{
    QWidget form;
    form.setGeometry(QGuiApplication::primaryScreen()->availableGeometry().x() + 20,
                     QGuiApplication::primaryScreen()->availableGeometry().y() + 30, 200, 100);
    const QPoint before = form.pos();
    KeepFormOnScreen(&form);
    EXPECT_EQ(form.pos(), before);
    KeepFormOnScreen(nullptr);
}

// Receives the addresses that OpenUrl hands to the platform instead of a browser.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // Qt calls the handler by its slot name, so "open" must remain a slot taking one QUrl.
    UrlCatcher()
    {
        for (const QString &scheme : {u"http"_s, u"https"_s, u"mailto"_s})
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    // URL handlers apply to the whole process, so the schemes set in the constructor are released
    // here to keep later tests unaffected. Both lists must match.
    ~UrlCatcher() override
    {
        for (const QString &scheme : {u"http"_s, u"https"_s, u"mailto"_s})
            QDesktopServices::unsetUrlHandler(scheme);
    }
    QList<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened.append(url); }
};

TEST(OpenUrl, BlankAddressDoesNothing)
{
    UrlCatcher catcher;
    OpenUrl(QString());
    OpenUrl(u"   "_s);
    OpenUrl(u"\t\r\n"_s);
    EXPECT_TRUE(catcher.opened.isEmpty());
}

TEST(OpenUrl, HandsTheTrimmedAddressToThePlatform)
{
    UrlCatcher catcher;
    OpenUrl(u"  https://www.example.com/info \n"_s);
    OpenUrl(u"www.example.com"_s);
    ASSERT_EQ(catcher.opened.size(), 2);
    EXPECT_EQ(catcher.opened.at(0), QUrl(u"https://www.example.com/info"_s));
    // Without a scheme QUrl would parse this text as a path with an empty host, so a filled host
    // shows that one was added. Which scheme it was is left open.
    EXPECT_EQ(catcher.opened.at(1).host(), u"www.example.com"_s);
}

// A template tool window that may refuse to close.
class ToolWindow : public QWidget, public IToolTemplate
{
    Q_OBJECT
    Q_INTERFACES(IToolTemplate)
public:
    explicit ToolWindow(bool refuse)
        : FRefuse(refuse)
    {
        // An accepted close also deletes the window, so instances must be created with new and
        // watched through a QPointer.
        setAttribute(Qt::WA_DeleteOnClose);
        // Starting as changed makes every close fail until ClearChanged has been called.
        FChanged = true;
    }
    void ClearChanged() override { FChanged = false; }
    bool changed() const { return FChanged; }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        // A window with changes would ask to save; it must have been told to forget them.
        if (FRefuse || FChanged)
            event->ignore();
        else
            event->accept();
    }

private:
    bool FRefuse;
    bool FChanged = false;
};

TEST(CloseToolWindows, ReturnsWithNoToolWindowOpen)
{
    QWidget other; // not a tool window: left alone
    other.show();
    CloseToolWindows();
    EXPECT_TRUE(other.isVisible());
}

TEST(CloseToolWindows, ClearsAndClosesEveryToolWindow)
{
    // Deletion after a close is deferred to the event loop, so null pointers below show that the
    // windows are gone, not just hidden, by the time CloseToolWindows returns.
    QPointer<ToolWindow> first = new ToolWindow(false);
    QPointer<ToolWindow> second = new ToolWindow(false);
    first->show();
    second->show();
    CloseToolWindows();
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second.isNull());
}

TEST(CloseToolWindows, GivesUpOnAWindowThatStays)
{
    QPointer<ToolWindow> stubborn = new ToolWindow(true);
    stubborn->show();
    CloseToolWindows(); // holds the caller for at most five seconds
    ASSERT_FALSE(stubborn.isNull());
    // The flag is cleared even though the window then refuses to close.
    EXPECT_FALSE(stubborn->changed());
    // The refused close never triggered the automatic deletion, so the test frees the window
    // itself.
    delete stubborn.data();
}

} // namespace

#include "UtilFileTest.moc"
