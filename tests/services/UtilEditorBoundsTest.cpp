/*
 * Checks that an editor form gets back the place, size and tab kept for it in an ini file, and
 * that a visible form's values are written there. The section is named after the form's class and
 * the edited object's class, such as TEditorChartForm.TIntChart, which is why the small classes
 * here carry Q_OBJECT. The fixture points the global SettingsFileName at a file in a new temporary
 * folder, so a test starts with nothing stored. Tests fill that file, load or save a form, and
 * compare geometry, tab index or ini values.
 */
#include "UtilEditorBounds.h"
#include "RegistryIni.h"
#include "UtilGlobals.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// Editor forms and edited objects as the designer has them; only their class names matter.
class TEditorChartForm : public QWidget
{
    Q_OBJECT

public:
    TEditorChartForm()
    {
        // The designed place. Tests expect these numbers where nothing usable is stored, so a
        // change here must be carried into their expected values.
        setGeometry(40, 50, 300, 200);
        Tabs = new QTabWidget(this);
        // Three pages give the valid tab indexes 0 to 2; the test of a stored tab of 3 relies on
        // that count.
        for (const QString &page : {u"Data"_s, u"Look"_s, u"Axes"_s})
            Tabs->addTab(new QWidget, page);
    }
    QTabWidget *Tabs;
};

class TOtherChartForm : public QWidget
{
    Q_OBJECT
};

class TIntChart : public QObject
{
    Q_OBJECT
};

class UtilEditorBoundsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Folder.isValid());
        Saved = SettingsFileName;
        SettingsFileName = QDir(Folder.path()).filePath(u"Settings.ini"_s);
    }
    void TearDown() override { SettingsFileName = Saved; }

    // Stores a place well inside the screen.
    void Store(int tab)
    {
        TRegistryIni ini(SettingsFileName);
        const QString section = u"TEditorChartForm.TIntChart"_s;
        ini.WriteInteger(section, u"Top"_s, 100);
        ini.WriteInteger(section, u"Left"_s, 120);
        ini.WriteInteger(section, u"Height"_s, 240);
        ini.WriteInteger(section, u"Width"_s, 320);
        ini.WriteInteger(section, u"Tab"_s, tab);
    }

    QTemporaryDir Folder;
    QString Saved;
    TIntChart Chart;
};

TEST_F(UtilEditorBoundsTest, NothingStoredKeepsTheDesignedPlace)
{
    TEditorChartForm form;
    LoadEditorBoundsTab(&form, &Chart, form.Tabs);
    EXPECT_EQ(form.geometry(), QRect(40, 50, 300, 200));
    EXPECT_EQ(form.Tabs->currentIndex(), 0);
}

// An editor that has no place of its own, stored or designed, opens centred on the screen (no
// main window stands here).
TEST_F(UtilEditorBoundsTest, NothingStoredNorDesignedOpensCentred)
{
    TOtherChartForm form;
    form.resize(300, 200);
    LoadEditorBounds(&form, &Chart);
    EXPECT_EQ(form.geometry().center(),
              QGuiApplication::primaryScreen()->availableGeometry().center());
    EXPECT_EQ(form.size(), QSize(300, 200));
}

TEST_F(UtilEditorBoundsTest, SavesAVisibleFormOnly)
{
    TEditorChartForm form;
    SaveEditorBoundsTab(&form, &Chart, form.Tabs);
    // The form is still hidden, so the first save must not even create the file.
    EXPECT_FALSE(QFile::exists(SettingsFileName));
    form.show();
    form.Tabs->setCurrentIndex(2);
    form.move(70, 80);
    form.resize(310, 210);
    SaveEditorBoundsTab(&form, &Chart, form.Tabs);
    TOtherChartForm other;
    other.show();
    SaveEditorBounds(&other, &Chart);
    const TRegistryIni ini(SettingsFileName);
    const QString section = u"TEditorChartForm.TIntChart"_s;
    EXPECT_EQ(ini.ReadInteger(section, u"Top"_s, 0), 80);
    EXPECT_EQ(ini.ReadInteger(section, u"Left"_s, 0), 70);
    EXPECT_EQ(ini.ReadInteger(section, u"Height"_s, 0), 210);
    EXPECT_EQ(ini.ReadInteger(section, u"Width"_s, 0), 310);
    EXPECT_EQ(ini.ReadInteger(section, u"Tab"_s, 0), 2);
    // Without a tab widget the stored tab is -1; the default 0 shows that it was really written.
    EXPECT_EQ(ini.ReadInteger(u"TOtherChartForm.TIntChart"_s, u"Tab"_s, 0), -1);
}

// The stored place is Left 120, Top 100. The first form takes it, and each later one lies 24
// pixels right of and below the one before: (120, 100), (144, 124), (168, 148).
TEST_F(UtilEditorBoundsTest, EditorsOfOneClassCascade)
{
    Store(1);
    TOtherChartForm stranger; // no editor: never cascaded against
    stranger.move(120, 100);
    stranger.resize(50, 50);
    stranger.show();
    TEditorChartForm first, second, third;
    QList<QPoint> places;
    for (TEditorChartForm *form : {&first, &second, &third}) {
        LoadEditorBoundsTab(form, &Chart, form->Tabs);
        form->show();
        places.append(form->pos());
        EXPECT_EQ(form->size(), QSize(320, 240));
        EXPECT_EQ(form->Tabs->currentIndex(), 1);
    }
    EXPECT_EQ(places, (QList<QPoint>{{120, 100}, {144, 124}, {168, 148}}));
}

TEST_F(UtilEditorBoundsTest, StoredTabOutOfRangeIsIgnored)
{
    Store(3);
    TEditorChartForm form;
    // Set away from 0 first, so that an ignored tab can be told from a fall back to the first
    // page.
    form.Tabs->setCurrentIndex(2);
    LoadEditorBoundsTab(&form, &Chart, form.Tabs);
    EXPECT_EQ(form.Tabs->currentIndex(), 2);
}

struct TStoredSize
{
    int Width;
    int Height;
    QSize Expected; // an empty size: the screen's free area in that direction
};

// A width or height of no pixels keeps the designed one; one beyond the screen is cut to the
// screen's free area, before the editor is shown.
TEST_F(UtilEditorBoundsTest, StoredSizesOfNoneOrBeyondTheScreenAreMended)
{
    const QSize room = QGuiApplication::primaryScreen()->availableGeometry().size();
    // Width and height are judged separately: -40 by 250 keeps the designed width 300 but takes
    // the stored height 250.
    const QList<TStoredSize> cases = {
        {0, 0, {300, 200}},
        {-40, 250, {300, 250}},
        {330, -1, {330, 200}},
        {100000, 260, {room.width(), 260}},
        {310, 100000, {310, room.height()}},
        {100000, 100000, room},
    };
    for (const TStoredSize &test : cases) {
        {
            // The block destroys the ini writer before the form loads. Both keys are rewritten
            // each round, so no case sees the sizes of the one before.
            TRegistryIni ini(SettingsFileName);
            ini.WriteInteger(u"TEditorChartForm.TIntChart"_s, u"Width"_s, test.Width);
            ini.WriteInteger(u"TEditorChartForm.TIntChart"_s, u"Height"_s, test.Height);
        }
        TEditorChartForm form;
        LoadEditorBounds(&form, &Chart);
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.size(), test.Expected) << test.Width << " x " << test.Height;
    }
}

TEST_F(UtilEditorBoundsTest, LostMonitorComesBackOnScreen)
{
    // Left alone is stored, far to the right of the screen; the check asks for the top left corner
    // to be back in view, not the whole form.
    TRegistryIni(SettingsFileName).WriteInteger(u"TEditorChartForm.TIntChart"_s, u"Left"_s, 30000);
    TEditorChartForm form;
    LoadEditorBounds(&form, &Chart);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_TRUE(screen.contains(form.geometry().topLeft())) << form.geometry().left();
}

} // namespace

#include "UtilEditorBoundsTest.moc"
