/*
 * Checks the map chart editor against a scripted server: which regions it lists, how points are
 * placed on the picture, and how values, colour ranges, filters and the template change the live
 * map. The first fixture builds a map by hand and opens the editor directly, the second puts the
 * map on a worksheet with the inspector beside it, and the last test loads a demo worksheet.
 * Editing acts on the map at once, so the tests read results from the map itself, from the
 * editor's lists, from the count of server requests and from the modified marks. Design mode, the
 * design tabs and the global connection are globals that have to be set before the editor opens
 * and reset afterwards.
 */
#include "EditorMapChart.h"

#include "ChartClasses.h"
#include "Connection.h"
#include "DataEditorTesting.h"
#include "EditorsRegistration.h"
#include "EditorString.h"
#include "EditorTesting.h"
#include "IntColorRange.h"
#include "IntFrame.h"
#include "IntItemsFilter.h"
#include "IntMapChart.h"
#include "IntMapChartArea.h"
#include "IntValueItem.h"
#include "MessageRecorder.h"
#include "ServerTestSupport.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilDesign.h"
#include "UtilGlobals.h"
#include "WidgetTestSupport.h"
#include "WorksheetClasses.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using TestSupport::RequestBody;
using TestSupport::WhenModal;

// The server's script. Regions come unsorted and without Atlantis, which the fixture adds to the
// map as an unknown point. The table has one dimension and two numbers, Revenue and Cost, and
// these two numbers fill the Number menu in that order. The consolidation rule answers the query
// of an active map with a single record.
const QString Fixtures = uR"(
rule SHOW ITEMS
  match DIMENSION=[Region]
  output OK
  field Item String
  record West
  record North
  record South
  record East

rule SHOW TABLE FIELDS
  match TABLE=[Sales]
  output OK
  field Kind String
  field Name String
  field Group String
  field Fixed Boolean
  record Dimension | Region | | False
  record Double | Revenue | | False
  record Double | Cost | | False

rule CONSOLIDATE RECORDS
  output OK
  field Region String
  field Revenue Double
  record North | 12
)"_s;

// Counts how often the code under test reports a change and does nothing for the other calls.
// FocusedFrame() returns null, so callers see no focused worksheet.
class TTabsDouble : public IDesignTabs
{
public:
    int Modified = 0;
    void AddModified() override { ++Modified; }
    void CheckTabs() override {}
    TIntFrame *FocusedFrame() const override { return nullptr; }
    void ShowPanelButtons(bool, bool) override {}
};

// Holds a map with one value, two areas and two colour ranges, connected to the scripted server.
// Tests change this map first if they need to and then call Open(), since the editor reads the map
// as it opens.
class EditorMapChartTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure inside a helper only leaves the helper; the wrapper makes SetUp stop as
        // well, before the map is built on a server that did not start.
        ASSERT_NO_FATAL_FAILURE(StartEditorServer(Server, Connection, Fixtures));
        SetDesignTabs(&Tabs);
        DesignMode = true;
        Map = new TIntMapChart(&Frame);
        Map->setObjectName(u"MapChart1"_s);
        Map->SetTable(u"Sales"_s);
        Map->SetReference(u"Region"_s);
        Map->AddValue(fkDouble, fcSum, u"Revenue"_s, QString());
        // Twenty by ten pixels: valid points run from 0 to 19 across and from 0 to 9 down, which
        // the test of the last column relies on.
        QImage picture(20, 10, QImage::Format_ARGB32);
        picture.fill(0xFF102031);
        Map->SetTemplatePicture(picture);
        Map->Areas()->AddEditItem(u"North"_s, 3, 4);
        Map->Areas()->AddEditItem(u"Atlantis"_s, 5, 5); // the server knows no such region
        // The first range becomes 0 to 100 and the second keeps 0 to 0, so the two can be told
        // apart in the list after a move or a deletion.
        TIntColorRange *range = Map->AddRange();
        range->SetMax(100);
        Map->AddRange();
        // Building the map may have counted as changes; from here the counter tells only what a
        // test does.
        Tabs.Modified = 0;
    }
    // The form is closed and the pending events are run while tabs, connection and design mode are
    // still set, because closing may need them. Only then are the globals reset, as they outlive
    // the fixture and must not point at its members. The settings file goes too, so that nothing
    // stored by one test reaches the next.
    void TearDown() override
    {
        if (Form)
            Form->close();
        QCoreApplication::processEvents();
        SetDesignTabs(nullptr);
        GlobalConnection = nullptr;
        DesignMode = false;
        QFile::remove(SettingsFileName);
    }

    // Opens the editor and finds its form among the top-level windows, since the result has to be
    // kept in Form for the other methods. With dragDrop the editor starts on the picture page. A
    // failed assertion leaves only this method, not the calling test.
    void Open(bool dragDrop = false)
    {
        OpenMapChartEditor(Map, dragDrop);
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *form = qobject_cast<TEditorMapChartForm *>(window))
                Form = form;
        ASSERT_NE(Form.data(), nullptr);
    }

    // Compares the name kept under UserRole and not the visible text, which gains " (Active)" once
    // the item has a point. A name that is not listed leaves the selection as it was.
    void SelectItem(const QString &name)
    {
        QListWidget *list = Form->ItemsPage()->List();
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->data(Qt::UserRole).toString() == name)
                list->setCurrentRow(i);
    }

    // Members are destroyed from the last to the first, so the frame and the map in it go before
    // the tabs, the connection and the server they work with.
    TestServer Server;
    TConnection Connection;
    TestSupport::MessageRecorder Messages{QMessageBox::No};
    TTabsDouble Tabs;
    TIntFrame Frame;
    // Created with Frame as its parent, which deletes it; the fixture must not.
    TIntMapChart *Map = nullptr;
    // A guarded pointer: it turns null when the form is deleted, which TearDown checks before
    // closing.
    QPointer<TEditorMapChartForm> Form;
};

TEST_F(EditorMapChartTest, OpeningListsTheItemsWithTheirPointsAndPrunesUnknownOnes)
{
    Open(true);
    EXPECT_EQ(Form->TabControl()->currentIndex(), 2); // the picture page after a drop
    // Kept in one local list, so that both iterators of the search and the end they are compared
    // with belong to the same list.
    const QList<RecordedRequest> requests = Server.requests();
    const auto items = std::find_if(requests.cbegin(), requests.cend(),
                                    [](const auto &r) { return r.body.startsWith("SHOW ITEMS"); });
    ASSERT_NE(items, requests.cend());
    EXPECT_EQ(items->body,
              RequestBody({u"SHOW ITEMS"_s, u"DIMENSION=[Region]"_s, u"MAXRECORDS=10000"_s}));
    // Sorted by name, although the server sends West first. Only North has a point on the map and
    // is marked active.
    EXPECT_EQ(ListTexts(Form->ItemsPage()->List()),
              (QStringList{u"East"_s, u"North (Active)"_s, u"South"_s, u"West"_s}));
    // Atlantis is not among the server's regions, so its area is gone and one of two remains.
    EXPECT_EQ(Map->Areas()->Count(), 1);
    EXPECT_EQ(Tabs.Modified, 1); // the pruned area changes what is stored
    EXPECT_EQ(ListTexts(Form->RangesPage()->List()),
              (QStringList{u"0.00 - 100.00"_s, u"0.00 - 0.00"_s}));
    EXPECT_EQ(ListTexts(Form->ValuesPage()->List()), QStringList{u"Revenue (Number)"_s});
    Form->show();
    for (int page = 0; page < Form->TabControl()->count(); ++page) {
        Form->TabControl()->setCurrentIndex(page);
        QCoreApplication::processEvents();
        TestSupport::saveScreenshot(Form, u"editor-mapchart-"_s +
                                              Form->TabControl()->widget(page)->objectName());
    }
    // A second opening brings the same editor forward.
    OpenMapChartEditor(Map, false);
    // Only visible editors are counted: opening the same map again must raise the first window and
    // not add a second.
    int editors = 0;
    for (QWidget *window : QApplication::topLevelWidgets())
        editors += qobject_cast<TEditorMapChartForm *>(window) && window->isVisible() ? 1 : 0;
    EXPECT_EQ(editors, 1);
}

TEST_F(EditorMapChartTest, AFailedItemRequestDeletesNoPoint)
{
    // Without rules the request for the items fails. An empty list after a failure must not be
    // read as "no region exists", or both points would be pruned, Atlantis and the good one alike.
    Server.clearRules();
    Open();
    EXPECT_EQ(Map->Areas()->Count(), 2);
    EXPECT_EQ(Form->ItemsPage()->List()->count(), 0);
}

TEST_F(EditorMapChartTest, APressOnTheLastPixelColumnPlacesThePointOneBeyondRemovesIt)
{
    Open();
    SelectItem(u"South"_s);
    // Coordinates are cut, not rounded: 19.7 and 9.2 give 19 and 9. Rounding would give 20, which
    // is already outside a picture twenty pixels wide.
    Form->PlacePoint(QPointF(19.7, 9.2));
    const int index = Map->Areas()->FindItem(u"South"_s);
    // FindItem gives -1 for an item without a point, which must not be used as an index below.
    ASSERT_GE(index, 0);
    EXPECT_EQ(Map->Areas()->Items(index)->X(), 19);
    EXPECT_EQ(Map->Areas()->Items(index)->Y(), 9);
    EXPECT_EQ(Form->ItemsPage()->List()->currentItem()->text(), u"South (Active)"_s);
    // The marker is drawn into the editor's image and not into the template, so the two differ
    // while the point exists and are equal again after its removal.
    EXPECT_NE(Form->EditorImage(), Map->TemplatePicture()); // the marker
    // The width itself is the first column outside, so this press takes the point away instead of
    // moving it.
    Form->PlacePoint(QPointF(20, 5));
    EXPECT_EQ(Map->Areas()->FindItem(u"South"_s), -1);
    EXPECT_EQ(Form->ItemsPage()->List()->currentItem()->text(), u"South"_s);
    EXPECT_EQ(Form->EditorImage(), Map->TemplatePicture());
    // A real press on the picture page.
    Form->show();
    // The page has to be the current one for the press to reach the image. South is still selected
    // and gets its point back.
    Form->TabControl()->setCurrentIndex(2);
    QTest::mouseClick(Form->Image(), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_GE(Map->Areas()->FindItem(u"South"_s), 0);
    // Placing, removing and pressing make three changes; the area pruned on opening counts as
    // well, hence a lower bound.
    EXPECT_GE(Tabs.Modified, 3);
}

TEST_F(EditorMapChartTest, LoadingATemplateMakesEvenColoursOddAndAsksAboutWhite)
{
    Open();
    // Holds one even colour, one odd colour and white elsewhere, so one picture shows all three
    // treatments.
    QImage file(4, 2, QImage::Format_ARGB32);
    file.fill(0xFFFFFFFF);
    file.setPixel(0, 0, 0xFF204060); // even
    file.setPixel(1, 0, 0xFF204061); // odd
    const QString path = QDir(TestSupport::outputFolder()).filePath(u"mapchart-template.bmp"_s);
    ASSERT_TRUE(file.save(path, "BMP"));
    Messages.setAnswer(QMessageBox::No);
    ASSERT_TRUE(Form->LoadTemplateFile(path));
    EXPECT_EQ(Messages.questions().last(), u"Convert white to transparent?"_s);
    // The last byte decides: 60 is even and drops by one to 5F, while 61 in the next pixel is odd
    // and stays.
    EXPECT_EQ(Map->TemplatePicture().pixel(0, 0), 0xFF20405Fu);
    EXPECT_EQ(Map->TemplatePicture().pixel(1, 0), 0xFF204061u);
    EXPECT_EQ(Map->TemplatePicture().pixel(2, 0), 0xFFFFFFFFu); // white kept
    // The picture is loaded again because the first answer has already settled what the map holds;
    // the white pixels come fresh from the file.
    Messages.setAnswer(QMessageBox::Yes);
    ASSERT_TRUE(Form->LoadTemplateFile(path));
    // Alpha and colour are both zero, so the former white is fully transparent and not just
    // another shade.
    EXPECT_EQ(Map->TemplatePicture().pixel(2, 0), 0x00000000u);
    // What is no picture leaves the template as it was.
    const QString text = QDir(TestSupport::outputFolder()).filePath(u"mapchart-template.txt"_s);
    QFile broken(text);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("no picture");
    broken.close();
    // The stored bytes are compared, which shows that a failed load does not even rewrite the
    // template.
    const QByteArray before = Map->Template();
    EXPECT_FALSE(Form->LoadTemplateFile(text));
    EXPECT_EQ(Map->Template(), before);
}

TEST_F(EditorMapChartTest, MovingARangeRequeriesMovingAValueDoesNot)
{
    Map->AddValue(fkDouble, fcSum, u"Cost"_s, QString());
    // An inactive map would give no reason to query again, so neither move could show a
    // difference.
    Map->SetActive(true);
    ASSERT_TRUE(Map->Active());
    Open();
    // Opening the editor sends requests of its own, so the count starts after it.
    int requests = static_cast<int>(Server.requestCount());
    Form->ValuesPage()->List()->setCurrentRow(1);
    // Cost moves from row 1 to row 0. The order of the values changes but the data needed does
    // not, and the count stays.
    Form->MoveValue(TListMove::First);
    EXPECT_EQ(Map->Values()->Items(0)->Field(), u"Cost"_s);
    EXPECT_EQ(Server.requestCount(), requests);
    Form->RangesPage()->List()->setCurrentRow(1);
    // The second range moves above the first and the map asks once more, exactly one request for
    // one move.
    Form->MoveRange(TListMove::Up);
    EXPECT_EQ(Server.requestCount(), requests + 1);
    EXPECT_EQ(ListTexts(Form->RangesPage()->List()),
              (QStringList{u"0.00 - 0.00"_s, u"0.00 - 100.00"_s}));
    // The selection has followed the range to row 0, so there is nowhere left to go and no request
    // is sent.
    Form->MoveRange(TListMove::First); // already first: nothing
    EXPECT_EQ(Server.requestCount(), requests + 1);
}

TEST_F(EditorMapChartTest, ValueAndRangeCommandsEditTheLiveMap)
{
    Open();
    QMenu *number = Form->NewValueMenu()->findChild<QMenu *>(u"Number"_s);
    ASSERT_NE(number, nullptr);
    ASSERT_EQ(number->actions().size(), 2);
    // The action at index 1 is Cost, the second number field in the server's answer, and it
    // becomes the second value of the map.
    number->actions().at(1)->trigger();
    ASSERT_EQ(Map->Values()->Count(), 2);
    EXPECT_EQ(Map->Values()->Items(1)->Field(), u"Cost"_s);
    Form->ValuesPage()->List()->setCurrentRow(1);
    Form->ActivateValue();
    // Activating sets the map's current value by its field name; Cost is deleted right after,
    // while it is still the active one.
    EXPECT_EQ(Map->Value(), u"Cost"_s);
    Form->DeleteValue();
    Form->ValuesPage()->List()->setCurrentRow(0);
    Form->DeleteValue(); // every value may go
    EXPECT_EQ(Map->Values()->Count(), 0);
    Form->NewRange();
    EXPECT_EQ(Map->ColorRanges()->Count(), 3);
    Form->RangesPage()->List()->setCurrentRow(0);
    Form->DeleteRange();
    // The new range starts as 0 to 0. With the 0 to 100 range deleted from row 0, two equal ranges
    // are left.
    EXPECT_EQ(ListTexts(Form->RangesPage()->List()),
              (QStringList{u"0.00 - 0.00"_s, u"0.00 - 0.00"_s}));
    // Set on the map behind the editor's back. ChangeEditor loads the map again, and the box must
    // then show the new state; ticking it writes straight back to the map.
    Map->SetNulls(false);
    Form->ChangeEditor(Map);
    EXPECT_FALSE(Form->EditNulls()->isChecked());
    Form->EditNulls()->setChecked(true);
    EXPECT_TRUE(Map->Nulls());
    EXPECT_GE(Tabs.Modified, 6);
}

// A map of revenue by region on the design worksheet beside a region filter, its editor opened
// by the designer's double click, with the inspector beside it.
class EditorMapChartInspectorTest : public DataEditorFixture<TEditorMapChartForm>
{
protected:
    // The worksheet has to come first because it provides the grid that holds the map. The map is
    // complete before the editor opens, and the assertion guards the tests, which use form without
    // a check.
    void SetUp() override
    {
        SetUpWorksheet(QString());
        map = new TIntMapChart(grid);
        map->setObjectName(u"MapChartRegions"_s);
        grid->ControlCollection()->AddControl(map, 1, 0)->SetColumnSpan(3);
        map->SetTable(u"Sales"_s);
        map->SetReference(u"Region"_s);
        map->AddValue(fkDouble, fcSum, u"Revenue"_s, QString());
        map->AddRange()->SetMax(100);
        OpenEditorOf(map, map);
        ASSERT_NE(form, nullptr);
    }
    // Emits the signal itself, so the row needs no place on the screen. The row must exist, as the
    // item is passed on unchecked.
    static void DoubleClickRow(QListWidget *list, int row)
    {
        emit list->itemDoubleClicked(list->item(row));
    }

    TIntMapChart *map = nullptr;
};

TEST_F(EditorMapChartInspectorTest, FormatVisualScriptAndDoubleClicksInspectTheChosenItem)
{
    map->AddValue(fkDouble, fcSum, u"Cost"_s, QString());
    map->AddRange();
    // The second value and the second range were added after the editor had opened; without a
    // reload its lists would have no row 1.
    form->ChangeEditor(map);
    for (const QString &command : {u"Copy"_s, u"Format"_s, u"Visual Script"_s})
        ASSERT_NE(form->ValuesPage()->Command(command), nullptr) << command.toStdString();
    // Each case names the page and row to choose, the action, the object the inspector must then
    // show and the class of the dialog that opens. An empty class name means that no dialog is
    // expected, as for Visual Script, which only moves the inspector.
    const struct
    {
        TEditorListPage *Page;
        int Row;
        std::function<void()> Action;
        QObject *Inspected;
        QString Dialog;
    } cases[] = {
        {form->ValuesPage(), 1, [this] { form->ValuesPage()->Command(u"Format"_s)->trigger(); },
         map->Values()->Items(1), u"TEditorComboEditForm"_s},
        {form->ValuesPage(), 1,
         [this] { form->ValuesPage()->Command(u"Visual Script"_s)->trigger(); },
         map->Values()->Items(1), QString()},
        {form->ValuesPage(), 1, [this] { DoubleClickRow(form->ValuesPage()->List(), 1); },
         map->Values()->Items(1), u"TEditorComboEditForm"_s},
        {form->RangesPage(), 1, [this] { DoubleClickRow(form->RangesPage()->List(), 1); },
         map->ColorRanges()->Items(1), u"TEditorColorForm"_s},
    };
    for (const auto &test : cases) {
        form->TabControl()->setCurrentWidget(test.Page);
        // Puts the inspector back on the map, so that the item found there later was loaded by
        // this case and not by the one before.
        work.Load(map, false);
        {
            // The row is chosen without the inspector following: the command must load it.
            const QSignalBlocker quiet(test.Page->List());
            test.Page->List()->setCurrentRow(test.Row);
        }
        ASSERT_EQ(work.InspectedObject(), map);
        // The row's dialog opens over the editor: seen, then closed unchanged.
        const auto opened = std::make_shared<QString>();
        // A handler is registered only where a dialog will come. The shared string stays alive
        // with the handler and stays empty when none opens, so one comparison below covers both
        // situations.
        if (!test.Dialog.isEmpty())
            WhenModal<QDialog>([opened](QDialog *dialog) {
                *opened = QString::fromLatin1(dialog->metaObject()->className());
                dialog->reject();
            });
        test.Action();
        EXPECT_EQ(work.InspectedObject(), test.Inspected);
        EXPECT_EQ(*opened, test.Dialog);
    }
    TestSupport::saveScreenshot(form, u"editor-mapchart-values-commands"_s);
}

TEST_F(EditorMapChartInspectorTest, CopyAsksForTheCaptionAndFindSelectsTheFilterObject)
{
    Select(form->ValuesPage(), 0);
    QString asked;
    WhenModal<TEditorStringForm>([&asked](TEditorStringForm *prompt) {
        // The prompt must already offer the caption of the copied value, so its text is read
        // before it is replaced.
        asked = prompt->findChild<QLineEdit *>(u"EditString"_s)->text();
        prompt->findChild<QLineEdit *>(u"EditString"_s)->setText(u"Revenue again"_s);
        prompt->ButtonOk()->click();
    });
    form->ValuesPage()->Command(u"Copy"_s)->trigger();
    EXPECT_EQ(asked, u"Revenue"_s);
    EXPECT_EQ(ListTexts(form->ValuesPage()->List()),
              (QStringList{u"Revenue (Number)"_s, u"Revenue again (Number)"_s}));
    // The copy is appended as the second value and the inspector moves on to it.
    EXPECT_EQ(work.InspectedObject(), map->Values()->Items(1));
    EXPECT_TRUE(frame->Modified());
    // Cancel copies nothing.
    WhenModal<TEditorStringForm>(
        [](TEditorStringForm *prompt) { prompt->ButtonCancel()->click(); });
    form->ValuesPage()->Command(u"Copy"_s)->trigger();
    EXPECT_EQ(map->Values()->Count(), 2);

    // The filter is added to the map directly, so the editor has to be loaded again. It lists the
    // name of the filter object with its field in brackets.
    map->AddFilter(u"FilterRegion"_s);
    form->ChangeEditor(map);
    EXPECT_EQ(ListTexts(form->FiltersPage()->List()), QStringList{u"FilterRegion (Region)"_s});
    Select(form->FiltersPage(), 0);
    form->FiltersPage()->Command(u"Find"_s)->trigger();
    // Find selects the filter on the worksheet itself and leaves nothing else selected.
    EXPECT_EQ(selection.Count(), 1);
    EXPECT_TRUE(selection.IsSelected(filter));
}

TEST_F(EditorMapChartInspectorTest, DroppedDimensionCountsDroppedNumberSumsDroppedFilterIsObeyed)
{
    QListWidget *values = form->ValuesPage()->List();
    QListWidget *filters = form->FiltersPage()->List();
    // Region is a dimension and cannot be summed, so its new value counts items, while Cost below
    // is summed.
    EXPECT_TRUE(DropOnList(values, DatabaseItem(13, u"Region"_s)));
    ASSERT_EQ(map->Values()->Count(), 2);
    EXPECT_EQ(map->Values()->Items(1)->FieldCalc(), fcCountItems);
    EXPECT_TRUE(DropOnList(values, DatabaseItem(15, u"Cost"_s)));
    ASSERT_EQ(map->Values()->Count(), 3);
    EXPECT_EQ(map->Values()->Items(2)->FieldCalc(), fcSum);
    // Each list takes only its own kind: a database field is refused by the filters, and a filter
    // object by the values.
    EXPECT_FALSE(DropOnList(filters, DatabaseItem(13, u"Region"_s)));
    EXPECT_FALSE(DropOnList(values, ObjectItem(filter)));
    EXPECT_TRUE(DropOnList(filters, ObjectItem(filter)));
    ASSERT_EQ(map->Filters()->Count(), 1);
    // The map refers to the filter by its object name, not by its field.
    EXPECT_EQ(map->Filters()->Items(0)->Name(), u"FilterRegion"_s);
}

// The demo's map of the regions, as a designer opens its editor with a double click.
TEST(EditorMapChartDemo, DoubleClickInDesignModeOpensTheEditorOnTheDemoMap)
{
    // There is no fixture here, so the test registers the classes and editors itself, before the
    // worksheet is loaded, and sets the globals it later resets.
    RegisterWorksheetClasses();
    RegisterChartClasses();
    RegisterEditors();
    TestSupport::MessageRecorder messages;
    TestServer server;
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(TestSupport::LoadSampleFixtures(server, {u"mapchart"_s, u"lookup"_s}));
    TConnection connection;
    TestSupport::ConnectTo(connection, server);
    GlobalConnection = &connection;
    TTabsDouble tabs;
    SetDesignTabs(&tabs);
    TIntFrame demo;
    demo.resize(900, 600);
    demo.SetFileName(u"Reports\\Regions"_s);
    ASSERT_TRUE(demo.Load(true));
    auto *map = demo.findChild<TIntMapChart *>(u"MapChartRegions"_s);
    ASSERT_NE(map, nullptr);
    demo.show();
    // Switched on just before the double click, which opens the editor only in design mode;
    // loading and showing come first.
    DesignMode = true;
    QTest::mouseDClick(map, Qt::LeftButton);
    QPointer<TEditorMapChartForm> form;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *editor = qobject_cast<TEditorMapChartForm *>(window);
            editor && editor->isVisible())
            form = editor;
    ASSERT_NE(form.data(), nullptr);
    EXPECT_EQ(ListTexts(form->ItemsPage()->List()),
              (QStringList{u"East (Active)"_s, u"North (Active)"_s, u"South (Active)"_s,
                           u"West (Active)"_s}));
    EXPECT_EQ(map->Areas()->Count(), 4); // every demo region is known to the server
    form->resize(760, 520);
    form->TabControl()->setCurrentIndex(2);
    // Row 1 is North in the sorted list, chosen so that the screenshot shows a selected point.
    form->ItemsPage()->List()->setCurrentRow(1);
    QCoreApplication::processEvents();
    TestSupport::saveScreenshot(form, u"editor-mapchart-demo-picture"_s);
    // Closed, and its events run, before the globals are reset and the local connection and server
    // go out of scope.
    form->close();
    QCoreApplication::processEvents();
    DesignMode = false;
    SetDesignTabs(nullptr);
    GlobalConnection = nullptr;
}

} // namespace
