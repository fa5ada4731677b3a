/*
 * Opens the overview dialog over a small worksheet and checks its boxes, link colours, picture,
 * drags and ways of closing. SetUp builds the worksheet control by control through Place and ends
 * with the modified flag cleared; a test then calls OpenForm before it uses Form, BoxNames or
 * Drag. Drag sends mouse events to a box, and the tests read the effect back from the table's
 * filter list, the frame's modified flag and the link lists of the boxes. Two plain tests at the
 * end check the lightening and colour functions without a worksheet.
 */
#include "DesktopOverview.h"
#include "ChartClasses.h"
#include "DesignFixture.h"
#include "IntButton.h"
#include "IntChart.h"
#include "IntItemsFilter.h"
#include "IntTabControl.h"
#include "IntTable.h"
#include "IntTableColumn.h"
#include "IntTreeFilter.h"
#include "TestSupport.h"
#include "WidgetTestSupport.h"

#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// A worksheet of the designer fixture with a table obeying FilterRegion and drilling into it, a
// chart drilling into FilterArea, a button, and a tab control whose hidden first page holds a
// second table and filter.
class DesktopOverviewTest : public DesignFixture
{
protected:
    void SetUp() override
    {
        // The base fixture goes first because tabs, frame and both grids used below are inherited
        // from it.
        DesignFixture::SetUp();
        RegisterChartClasses();
        tabs.resize(900, 600);
        Region = Place(new TIntItemsFilter, panelGrid, u"FilterRegion"_s, 0, 0);
        Region->SetReference(u"Region"_s);
        Area = Place(new TIntTreeFilter, panelGrid, u"FilterArea"_s, 0, 1);
        Area->SetReference(u"Area=Areas"_s);
        Table = Place(new TIntTable, grid, u"TableSales"_s, 0, 0);
        Table->SetTable(u"Sales"_s);
        // Table names FilterRegion twice, here as a filter it obeys and below as the drilldown of
        // its column. The pair makes the link yellow; the chart has only the drilldown, which
        // makes its link green.
        Table->AddFilter(u"FilterRegion"_s);
        Table->AddColumn(fkDimension, fcSum, u"Region"_s, QString())
            ->SetDrilldownFilter(u"FilterRegion"_s);
        Chart = Place(new TIntChart, grid, u"ChartSales"_s, 1, 0);
        Chart->Labels()->Add()->SetDrilldownFilter(u"FilterArea"_s);
        Button = Place(new TIntButton, grid, u"ButtonOpen"_s, 0, 1);
        Button->SetParameter1(u"Sales\\Overview"_s);
        TabControl = Place(new TIntTabControl, grid, u"TabControl"_s, 2, 2);
        TIntTab *first = TabControl->CreateTab(u"Hidden"_s);
        auto *firstGrid = first->findChild<TIntGrid *>();
        HiddenTable = Place(new TIntTable, firstGrid, u"TableHidden"_s, 0, 0);
        HiddenFilter = Place(new TIntItemsFilter, firstGrid, u"FilterHidden"_s, 1, 0);
        // With the second tab added, the first page is the hidden one, so TableHidden gets no box
        // while FilterHidden still does.
        TabControl->CreateTab(u"Shown"_s);
        // Building the worksheet must not count as an edit: the drag tests read Modified() to tell
        // whether a drag changed something.
        frame->SetModified(false);
        Settle();
    }

    void TearDown() override
    {
        // Does nothing when a test opened no form, as the pointer is then null. An open form goes
        // before the base fixture takes down the worksheet it was loaded from.
        delete Form;
        DesignFixture::TearDown();
    }

    // Gives the control its parent and name before it joins the layout's collection, then realigns
    // and settles so that its geometry is valid for the next step. The parent owns the control.
    // The position is column first, then row: ChartSales at 1, 0 stands to the right of
    // TableSales.
    template<typename T>
    T *Place(T *control, TIntGrid *layout, const QString &name, int column, int row)
    {
        control->setParent(layout);
        control->setObjectName(name);
        layout->ControlCollection()->AddControl(control, column, row);
        control->show();
        layout->AlignChildren();
        Settle();
        return control;
    }

    TDesktopOverviewForm *OpenForm()
    {
        Form = new TDesktopOverviewForm(&tabs);
        Form->Load(frame);
        Form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(Form));
        return Form;
    }

    // Keeps the order of Labels(), so a comparison with a list also checks that the boxes come
    // sorted by name.
    QStringList BoxNames() const
    {
        QStringList names;
        for (const QPointer<TOverviewLabel> &label : Form->Labels())
            names.append(label->Link()->objectName());
        return names;
    }

    // Presses the mouse on one box, moves it to the point and lets go, as the designer does.
    void Drag(const QObject *from, QPoint to)
    {
        // A failed assertion leaves only this helper, not the test that called it.
        TOverviewLabel *start = Form->LabelOf(from);
        ASSERT_NE(start, nullptr);
        const QPoint local = start->rect().center();
        QTest::mousePress(start, Qt::LeftButton, {}, local);
        EXPECT_NE(Form->Line(), nullptr);
        // Move and release go to the start box, which holds the mouse after the press, so the
        // target is converted from form coordinates to that box's own. The rubber line exists only
        // between press and release.
        QTest::mouseMove(start, start->mapFrom(Form, to));
        QTest::mouseRelease(start, Qt::LeftButton, {}, start->mapFrom(Form, to));
        EXPECT_EQ(Form->Line(), nullptr);
    }
    void Drag(const QObject *from, const QObject *to) { Drag(from, Form->LabelOf(to)->Centre()); }

    QStringList TableFilters() const
    {
        QStringList names;
        for (int i = 0; i < Table->Filters()->Count(); ++i)
            names.append(Table->Filters()->Items(i)->Name());
        return names;
    }

    // A guarded pointer: it turns null when the form is deleted, so TearDown can delete it again
    // after a test has done so.
    QPointer<TDesktopOverviewForm> Form;
    TIntItemsFilter *Region = nullptr;
    TIntTreeFilter *Area = nullptr;
    TIntTable *Table = nullptr;
    TIntChart *Chart = nullptr;
    TIntButton *Button = nullptr;
    TIntTabControl *TabControl = nullptr;
    TIntTable *HiddenTable = nullptr;
    TIntItemsFilter *HiddenFilter = nullptr;
};

TEST_F(DesktopOverviewTest, PutsABoxOnEveryShownObjectAndOnEveryFilter)
{
    OpenForm();
    // The worksheet's overview objects by name; the table on the hidden page has none, its
    // filter has one.
    EXPECT_EQ(BoxNames(), QStringList({u"ButtonOpen"_s, u"ChartSales"_s, u"FilterArea"_s,
                                       u"FilterHidden"_s, u"FilterRegion"_s, u"TableSales"_s}));
    EXPECT_EQ(Form->LabelOf(Button)->Text(), u"ButtonOpen\n(Sales\\Overview)"_s);
    EXPECT_EQ(Form->LabelOf(Table)->Text(), u"TableSales\n(Sales)"_s);
    EXPECT_EQ(Form->LabelOf(Region)->Text(), u"FilterRegion\n(Region)"_s);
    EXPECT_EQ(Form->LabelOf(Chart)->Text(), u"ChartSales"_s);
    EXPECT_EQ(Form->LabelOf(HiddenFilter)->Text(), u"FilterHidden"_s);
    // Each box sits on its object's centre.
    const QPoint centre = Table->mapTo(&tabs, Table->rect().center());
    // Two pixels of slack, horizontal and vertical added, allow for rounding of the centres.
    EXPECT_LE((Form->LabelOf(Table)->Centre() - centre).manhattanLength(), 2);
    // Obeyed and drilled into: yellow; drilled into only: green; the filters list their users.
    EXPECT_EQ(Form->LabelOf(Table)->LinkList(), QStringList({u"FilterRegion=Yellow"_s}));
    EXPECT_EQ(Form->LabelOf(Chart)->LinkList(), QStringList({u"FilterArea=Green"_s}));
    EXPECT_EQ(Form->LabelOf(Region)->LinkList(), QStringList({u"TableSales=Yellow"_s}));
    EXPECT_EQ(Form->LabelOf(Area)->LinkList(), QStringList({u"ChartSales=Green"_s}));
    EXPECT_TRUE(Form->LabelOf(Button)->LinkList().isEmpty());
    // The picture is the worksheet lightened, with a yellow line from table to region filter.
    const QPoint middle = (Form->LabelOf(Table)->Centre() + Form->LabelOf(Region)->Centre()) / 2;
    EXPECT_EQ(Form->Picture().pixelColor(middle), QColor::fromRgba(0xFFFFC100));
    TestSupport::saveScreenshot(Form, u"overview-designer"_s);
}

TEST_F(DesktopOverviewTest, DraggingATableBoxToAFilterBoxAddsTheFilterAndAgainRemovesIt)
{
    OpenForm();
    Drag(Table, Area);
    EXPECT_EQ(TableFilters(), QStringList({u"FilterRegion"_s, u"FilterArea"_s}));
    EXPECT_TRUE(frame->Modified());
    // Red marks a filter that is obeyed but not drilled into. The link list is sorted by name, so
    // FilterArea comes first although it was added last.
    EXPECT_EQ(Form->LabelOf(Table)->LinkList(),
              QStringList({u"FilterArea=Red"_s, u"FilterRegion=Yellow"_s}));
    EXPECT_EQ(Form->LabelOf(Area)->LinkList(),
              QStringList({u"ChartSales=Green"_s, u"TableSales=Red"_s}));
    // Only the table's lines are shown now: none to the chart.
    const QPoint towardsChart =
        (Form->LabelOf(Area)->Centre() + Form->LabelOf(Chart)->Centre()) / 2;
    // A pixel equal to the lightened background means that no line runs there, even though the
    // chart's link still exists.
    EXPECT_EQ(Form->Picture().pixelColor(towardsChart), Form->Screen().pixelColor(towardsChart));
    TestSupport::saveScreenshot(Form, u"overview-linked"_s);

    // From the filter's side it works the same way.
    Drag(Area, Table);
    EXPECT_EQ(TableFilters(), QStringList({u"FilterRegion"_s}));
    EXPECT_EQ(Form->LabelOf(Area)->LinkList(), QStringList({u"ChartSales=Green"_s}));
}

TEST_F(DesktopOverviewTest, OtherDragsChangeNothing)
{
    OpenForm();
    const QPoint empty(5, tabs.height() - 5);
    const struct
    {
        QObject *From;
        QObject *To;
    } cases[] = {
        {Region, Area},   // two filters
        {Table, Chart},   // two data objects
        {Table, Table},   // onto the start box
        {Button, Region}, // a button obeys no filter
        {Table, nullptr}, // onto empty space
    };
    // The cases share one open form, so each also shows that the drag before it left nothing
    // behind.
    for (const auto &drag : cases) {
        SCOPED_TRACE(drag.From->objectName().toStdString());
        if (drag.To)
            Drag(drag.From, drag.To);
        else
            Drag(drag.From, empty);
        EXPECT_EQ(TableFilters(), QStringList({u"FilterRegion"_s}));
        EXPECT_EQ(Chart->Filter()->Count(), 0);
        EXPECT_FALSE(frame->Modified());
    }
    EXPECT_TRUE(Form->isVisible());
}

TEST_F(DesktopOverviewTest, AClickOnThePictureOrAClosingKeyClosesIt)
{
    const QPoint empty(5, tabs.height() - 5);
    OpenForm();
    QTest::mouseClick(Form, Qt::LeftButton, {}, empty);
    EXPECT_FALSE(Form->isVisible());
    for (const Qt::Key key :
         {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Space, Qt::Key_F8}) {
        // The form was closed by the step before, so each key gets a new one.
        delete Form;
        OpenForm();
        QTest::keyClick(Form, key);
        EXPECT_FALSE(Form->isVisible()) << key;
    }
    EXPECT_EQ(Form->result(), QDialog::Accepted);
}

TEST_F(DesktopOverviewTest, AWorksheetWithoutOverviewObjectsShowsOnlyTheLightenedPicture)
{
    // The two controls on the hidden page go with TabControl, which is why they are not deleted
    // here. The fixture's raw pointers are stale afterwards; only Form and tabs may be used.
    delete Table;
    delete Chart;
    delete Button;
    delete TabControl;
    delete Region;
    delete Area;
    Settle();
    OpenForm();
    EXPECT_TRUE(Form->Labels().isEmpty());
    EXPECT_EQ(Form->Picture(), Form->Screen());
    EXPECT_EQ(Form->Screen().size(), tabs.size());
}

TEST(DesktopOverview, LighteningRaisesEveryChannelBy55UpTo255AndKeepsAlpha)
{
    // This format is not premultiplied, so the colours stay independent of the alpha of 128.
    // Channels are capped, not wrapped: 250 + 55 = 305 gives 255, and 201 + 55 = 256 gives 255,
    // while 200 + 55 reaches 255 exactly.
    QImage image(2, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(0, 100, 250, 255));
    image.setPixel(1, 0, qRgba(200, 201, 10, 128));
    const QImage light = LightenImage(image, 55);
    EXPECT_EQ(light.pixel(0, 0), qRgba(55, 155, 255, 255));
    EXPECT_EQ(light.pixel(1, 0), qRgba(255, 255, 65, 128));
}

TEST(DesktopOverview, LinkColours)
{
    EXPECT_EQ(OverviewLinkColor(u"Red"_s).rgba(), 0xFFC00000u);
    EXPECT_EQ(OverviewLinkColor(u"Green"_s).rgba(), 0xFF00B050u);
    EXPECT_EQ(OverviewLinkColor(u"Yellow"_s).rgba(), 0xFFFFC100u);
    // An unknown colour name falls back to the red value.
    EXPECT_EQ(OverviewLinkColor(u"Blue"_s).rgba(), 0xFFC00000u);
}

} // namespace
