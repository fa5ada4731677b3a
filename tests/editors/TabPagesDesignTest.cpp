#include "DesignCatcher.h"
#include "DesignSelection.h"
#include "EditorContent.h"
#include "EditorGrid.h"
#include "EditorListPage.h"
#include "EditorObjects.h"
#include "EditorTabControl.h"
#include "EditorTesting.h"
#include "IntChart.h"
#include "IntFilterControl.h"
#include "IntGrid.h"
#include "IntLabel.h"
#include "IntTabControl.h"
#include "TestSupport.h"
#include "UtilComponents.h"
#include "WidgetTestSupport.h"

#include <QStackedWidget>
#include <QTabBar>
#include <QTest>

namespace {

using namespace Qt::StringLiterals;
using TestSupport::WhenModal;

// A cell layout block of the text form: columns and rows of equal share, the controls in cells
// (name, column, row) and the text of its children.
QString GridText(const QString &name, int columns, int rows,
                 const QList<std::tuple<QString, int, int>> &controls, const QString &children)
{
    QString text = u"object "_s + name + u": TIntGrid\n  Align = Client\n"_s;
    const auto shares = [&text](const QString &collection, int count) {
        text += u"  "_s + collection + u" = <"_s;
        for (int i = 0; i < count; ++i)
            text += u"\n    item\n      Value = "_s + QString::number(100.0 / count, 'f', 6) +
                    u"\n    end"_s;
        text += u">\n"_s;
    };
    shares(u"ColumnCollection"_s, columns);
    shares(u"RowCollection"_s, rows);
    if (!controls.isEmpty()) {
        text += u"  ControlCollection = <"_s;
        for (const auto &[control, column, row] : controls)
            text += u"\n    item\n      Column = %1\n      Row = %2\n      Control = %3\n    end"_s
                        .arg(column)
                        .arg(row)
                        .arg(control);
        text += u">\n"_s;
    }
    text += children;
    return text + u"end\n"_s;
}

// The block indented by two blanks per level.
QString Indented(const QString &block, int levels = 1)
{
    const QString indent(levels * 2, u' ');
    QStringList lines = block.split(u'\n');
    for (QString &line : lines) {
        if (!line.isEmpty())
            line.prepend(indent);
    }
    return lines.join(u'\n');
}

QString PageText(const QString &name, const QString &caption, const QString &grid)
{
    return u"object "_s + name + u": TIntTab\n  Text = '"_s + caption + u"'\n"_s + Indented(grid) +
           u"end\n"_s;
}

QString ObjectText(const QString &name, const QString &className, const QString &lines = {})
{
    return u"object "_s + name + u": "_s + className + u"\n  Align = Client\n"_s + lines +
           u"end\n"_s;
}

// The data objects on the page "Chart", each obeying the filter on the page "Filter"; the
// chart's filter list is published as "Filter".
const QList<std::pair<QString, QString>> DataObjects{
    {u"ChartRevenue"_s, u"TIntChart"_s},  {u"ValueRevenue"_s, u"TIntValue"_s},
    {u"MapRevenue"_s, u"TIntMapChart"_s}, {u"TableRevenue"_s, u"TIntTable"_s},
    {u"SparkRevenue"_s, u"TIntSpark"_s},  {u"TreeRevenue"_s, u"TIntTree"_s}};

// The worksheet "Reports\Pages": a tab control with the pages "Label" (a label and an inner tab
// control whose second page holds a label), "Filter" (an items filter) and "Chart" (a chart and
// the other data objects).
QString PagesWorksheet()
{
    const QString innerTabs =
        u"object TabInner: TIntTabControl\n  Align = Client\n"_s +
        Indented(
            PageText(u"TabInnerFirst"_s, u"First"_s, GridText(u"GridInnerFirst"_s, 1, 1, {}, {}))) +
        Indented(PageText(u"TabInnerSecond"_s, u"Second"_s,
                          GridText(u"GridInnerSecond"_s, 1, 1, {{u"LabelInner"_s, 0, 0}},
                                   Indented(ObjectText(u"LabelInner"_s, u"TIntLabel"_s,
                                                       u"  Text = 'Inner'\n"_s))))) +
        u"end\n"_s;
    const QString labelPage = PageText(
        u"TabLabel"_s, u"Label"_s,
        GridText(u"GridLabel"_s, 2, 1, {{u"LabelTitle"_s, 0, 0}, {u"TabInner"_s, 1, 0}},
                 Indented(ObjectText(u"LabelTitle"_s, u"TIntLabel"_s, u"  Text = 'Pages'\n"_s)) +
                     Indented(innerTabs)));
    const QString filterPage =
        PageText(u"TabFilter"_s, u"Filter"_s,
                 GridText(u"GridFilterPage"_s, 1, 1, {{u"FilterRegion"_s, 0, 0}},
                          Indented(ObjectText(u"FilterRegion"_s, u"TIntItemsFilter"_s,
                                              u"  Caption = 'Region'\n"_s))));
    QList<std::tuple<QString, int, int>> cells;
    QString objects;
    for (int i = 0; i < DataObjects.size(); ++i) {
        const auto &[name, className] = DataObjects.at(i);
        cells.append({name, i % 3, i / 3});
        const QString property = className == u"TIntChart"_s ? u"Filter"_s : u"Filters"_s;
        objects += Indented(ObjectText(name, className,
                                       u"  "_s + property +
                                           u" = <\n    item\n      Name = 'FilterRegion'\n"
                                           u"    end>\n"_s));
    }
    const QString chartPage =
        PageText(u"TabChart"_s, u"Chart"_s, GridText(u"GridChart"_s, 3, 2, cells, objects));
    const QString tabs = u"object TabPages: TIntTabControl\n  Align = Client\n"_s +
                         Indented(labelPage) + Indented(filterPage) + Indented(chartPage) +
                         u"end\n"_s;
    return u"object Pages: TIntFrame\n  Align = Client\n"_s +
           Indented(GridText(u"GridPages"_s, 1, 1, {{u"TabPages"_s, 0, 0}}, Indented(tabs))) +
           u"end\n"_s;
}

// The server's rules that hand out the worksheet.
QString PagesFixture()
{
    QString rules = uR"(
rule CHECK FILE
  match FILE=App\Reports\Pages
  output OK
  field Exists Boolean
  record True

rule GET FILE
  match FILE=[App\Reports\Pages]
  output OK
  field Text String
)"_s;
    for (const QString &line : PagesWorksheet().split(u'\n', Qt::SkipEmptyParts))
        rules += u"  record \""_s + line + u"\"\n"_s;
    return rules;
}

// A designer in the main window opens "Reports\Pages" and works with the pages of its tab
// control through the selection, the clipboard commands and the content editors.
class TabPagesDesignTest : public DemoDesignerTest
{
protected:
    void SetUp() override
    {
        StartDemoServer({u"databasetree"_s, u"files"_s, u"filters"_s, u"logon"_s, u"lookup"_s,
                         u"records"_s, u"worksheets"_s});
        ASSERT_TRUE(Server.loadFixtures(PagesFixture()));
        TIntFrame *start = nullptr;
        TIntTable *startTable = nullptr;
        ASSERT_TRUE(StartDesigner(start, startTable));
        Form->resize(1280, 800);
        ASSERT_TRUE(OpenDemoWorksheet(u"Reports\\Pages"_s, Sheet));
        Tabs = Find<TIntTabControl>(u"TabPages"_s);
        ASSERT_NE(Tabs, nullptr);
        ASSERT_EQ(Tabs->PageCount(), 3);
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        if (TWorkInspector *inspector = WorkInspector())
            inspector->CloseEditors();
        DemoDesignerTest::TearDown();
    }

    template<class T>
    T *Find(const QString &name) const
    {
        return qobject_cast<T *>(FindOwnedComponent(Sheet, name));
    }

    // The header shows one tab per page with its caption, the shown page's tab is current.
    static ::testing::AssertionResult InStep(const TIntTabControl *tabs)
    {
        const QTabBar *bar = tabs->TabBar();
        if (bar->count() != tabs->PageCount())
            return ::testing::AssertionFailure()
                   << bar->count() << " tabs for " << tabs->PageCount() << " pages";
        for (int i = 0; i < tabs->PageCount(); ++i) {
            if (bar->tabText(i) != tabs->Page(i)->Text())
                return ::testing::AssertionFailure()
                       << "tab " << i << " reads " << bar->tabText(i).toStdString();
        }
        if (bar->currentIndex() != tabs->TabIndex())
            return ::testing::AssertionFailure()
                   << "tab " << bar->currentIndex() << " is current, page " << tabs->TabIndex()
                   << " is shown";
        if (tabs->ShownPage() && !tabs->ShownPage()->isVisible())
            return ::testing::AssertionFailure() << "the shown page is hidden";
        return ::testing::AssertionSuccess();
    }

    // A click on the tab of the page, as the user switches pages; in the designer it also
    // selects the page.
    static void ClickTab(TIntTabControl *tabs, int index)
    {
        QTest::mouseClick(tabs->TabBar(), Qt::LeftButton, {},
                          tabs->TabBar()->tabRect(index).center());
    }

    // Edit > Clear on the object of that name, selected as the objects dialog selects it.
    void Clear(const QString &name)
    {
        SelectDesignObject(Sheet, name);
        Form->Action(u"MenuMainEditClear"_s)->trigger();
    }
    // Edit > Clear on the page of the tab clicked.
    void ClearPage(TIntTabControl *tabs, int index)
    {
        ClickTab(tabs, index);
        ASSERT_EQ(DesignSelection()->Controls(), QList<QWidget *>{tabs->Page(index)});
        Form->Action(u"MenuMainEditClear"_s)->trigger();
    }

    // A double click in the middle of the object, on whatever part of it lies there, as the
    // designer opens its editor.
    static void DoubleClick(QWidget *object)
    {
        const QPoint middle = object->rect().center();
        QWidget *target = object->childAt(middle);
        if (!target)
            target = object;
        QTest::mouseDClick(target, Qt::LeftButton, {}, target->mapFrom(object, middle));
    }

    // The object is the only selected one, visible, and every handle of it stands on it.
    static ::testing::AssertionResult SelectedAndShown(QWidget *object)
    {
        TDesignSelection *selection = DesignSelection();
        if (selection->Controls() != QList<QWidget *>{object})
            return ::testing::AssertionFailure() << "not the only selected object";
        if (!object->isVisible())
            return ::testing::AssertionFailure() << "hidden";
        const QList<TDesignCatcher *> catchers = selection->Catchers();
        if (catchers.isEmpty())
            return ::testing::AssertionFailure() << "no handles";
        for (const TDesignCatcher *catcher : catchers) {
            const QWidget *parent = catcher->parentWidget();
            const QRect on(object->mapTo(parent, QPoint(0, 0)), object->size());
            if (!catcher->isVisible() || !catcher->geometry().intersects(on))
                return ::testing::AssertionFailure() << "a handle stands off the object at "
                                                     << catcher->x() << "," << catcher->y();
        }
        return ::testing::AssertionSuccess();
    }

    // The open content editor of the object, if any.
    static TEditorContentForm *EditorOf(const QObject *object)
    {
        for (QWidget *form : WorkInspector()->Editors()) {
            auto *editor = qobject_cast<TEditorContentForm *>(form);
            if (editor && editor->EditedObject() == object)
                return editor;
        }
        return nullptr;
    }

    // No editor on the inspector's list or on the screen holds a freed object.
    static ::testing::AssertionResult NoEditorOfAFreedObject()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QWidget *window : QApplication::topLevelWidgets()) {
            const auto *editor = qobject_cast<TEditorContentForm *>(window);
            if (editor && editor->isVisible() && !editor->EditedObject())
                return ::testing::AssertionFailure()
                       << editor->objectName().toStdString() << " is open on a freed object";
        }
        return ::testing::AssertionSuccess();
    }

    TIntFrame *Sheet = nullptr;
    TIntTabControl *Tabs = nullptr;
};

TEST_F(TabPagesDesignTest, ObjectsSelectShowsThePagesThatHoldTheObject)
{
    if (TestSupport::PhoneChild())
        GTEST_SKIP();
    EXPECT_TRUE(InStep(Tabs));
    ClickTab(Tabs, 2);
    ASSERT_EQ(Tabs->TabIndex(), 2);
    for (const QString &name : {u"FilterRegion"_s, u"ChartRevenue"_s, u"LabelInner"_s}) {
        WhenModal<TEditorObjectsForm>([&name](TEditorObjectsForm *form) {
            const QList<QTreeWidgetItem *> found =
                form->TreeObjects()->findItems(name, Qt::MatchRecursive);
            if (!found.isEmpty())
                form->TreeObjects()->setCurrentItem(found.first());
            form->ButtonOk()->click();
        });
        Form->Action(u"MenuMainViewObjects"_s)->trigger();
        auto *object = Find<QWidget>(name);
        ASSERT_NE(object, nullptr);
        EXPECT_TRUE(SelectedAndShown(object)) << name.toStdString();
        EXPECT_TRUE(InStep(Tabs));
    }
    // The inner page sits on the outer one: both came to the front.
    auto *inner = Find<TIntTabControl>(u"TabInner"_s);
    EXPECT_EQ(inner->ShownPage(), Find<TIntTab>(u"TabInnerSecond"_s));
    EXPECT_TRUE(InStep(inner));
    TestSupport::saveScreenshot(Form, u"tab-pages-selected-on-hidden-page"_s);
}

TEST_F(TabPagesDesignTest, FindInEachEditorShowsThePageOfTheFilter)
{
    if (TestSupport::PhoneChild())
        GTEST_SKIP();
    auto *filter = Find<QWidget>(u"FilterRegion"_s);
    ASSERT_NE(filter, nullptr);
    for (const auto &[name, className] : DataObjects) {
        SCOPED_TRACE(name.toStdString());
        ClickTab(Tabs, 2);
        auto *object = Find<QWidget>(name);
        ASSERT_NE(object, nullptr);
        ASSERT_TRUE(object->isVisible());
        DoubleClick(object);
        TEditorContentForm *editor = EditorOf(object);
        ASSERT_NE(editor, nullptr);
        // The filter's page goes behind the first page before the designer asks to find it.
        ClickTab(Tabs, 0);
        ASSERT_FALSE(filter->isVisible());
        auto *list = editor->findChild<QListWidget *>(u"ListFilters"_s);
        ASSERT_NE(list, nullptr);
        auto *pages = editor->findChild<QTabWidget *>();
        ASSERT_NE(pages, nullptr);
        for (QWidget *w = list; w; w = w->parentWidget()) {
            if (pages->indexOf(w) >= 0)
                pages->setCurrentWidget(w);
        }
        ASSERT_EQ(list->count(), 1);
        list->setCurrentRow(0);
        TEditorListPage *page = nullptr;
        for (QWidget *w = list; w && !page; w = w->parentWidget())
            page = qobject_cast<TEditorListPage *>(w);
        ASSERT_NE(page, nullptr);
        ASSERT_NE(page->Command(u"Find"_s), nullptr);
        page->Command(u"Find"_s)->trigger();
        EXPECT_EQ(Tabs->TabIndex(), 1);
        EXPECT_TRUE(InStep(Tabs));
        EXPECT_TRUE(SelectedAndShown(filter));
        if (name == u"ChartRevenue"_s)
            TestSupport::saveScreenshot(Form, u"tab-pages-found-from-chart-editor"_s);
        WorkInspector()->CloseEditors();
    }
}

TEST_F(TabPagesDesignTest, ClearingPagesTakesTheirTabsAndShowsTheFirstOtherPage)
{
    if (TestSupport::PhoneChild())
        GTEST_SKIP();
    // The shown middle page: its tab leaves, the first page is shown with its tab current.
    ClearPage(Tabs, 1);
    EXPECT_EQ(Find<QWidget>(u"FilterRegion"_s), nullptr);
    ASSERT_EQ(Tabs->PageCount(), 2);
    EXPECT_TRUE(InStep(Tabs));
    EXPECT_EQ(Tabs->ShownPage(), Find<TIntTab>(u"TabLabel"_s));
    EXPECT_TRUE(Sheet->Modified());
    // Each remaining tab shows its own page.
    ClickTab(Tabs, 1);
    EXPECT_EQ(Tabs->ShownPage(), Find<TIntTab>(u"TabChart"_s));
    EXPECT_TRUE(Find<QWidget>(u"ChartRevenue"_s)->isVisible());
    ClickTab(Tabs, 0);
    EXPECT_TRUE(Find<QWidget>(u"LabelTitle"_s)->isVisible());
    TestSupport::saveScreenshot(Form, u"tab-pages-cleared-middle"_s);

    // The first page, shown: the page after it comes to the front.
    ClearPage(Tabs, 0);
    ASSERT_EQ(Tabs->PageCount(), 1);
    EXPECT_TRUE(InStep(Tabs));
    EXPECT_TRUE(Find<QWidget>(u"ChartRevenue"_s)->isVisible());

    // The last page: a control without pages and without tabs.
    ClearPage(Tabs, 0);
    EXPECT_EQ(Tabs->PageCount(), 0);
    EXPECT_EQ(Tabs->TabBar()->count(), 0);
    EXPECT_EQ(Tabs->TabIndex(), 0);
    EXPECT_TRUE(NoEditorOfAFreedObject());

    // Undo brings the pages back with their tabs.
    Form->Action(u"MenuMainEditUndo"_s)->trigger();
    Tabs = Find<TIntTabControl>(u"TabPages"_s);
    ASSERT_NE(Tabs, nullptr);
    EXPECT_EQ(Tabs->PageCount(), 1);
    EXPECT_TRUE(InStep(Tabs));
}

TEST_F(TabPagesDesignTest, ClearingANestedPageKeepsBothHeadersInStep)
{
    if (TestSupport::PhoneChild())
        GTEST_SKIP();
    auto *inner = Find<TIntTabControl>(u"TabInner"_s);
    ASSERT_NE(inner, nullptr);
    SelectDesignObject(Sheet, u"LabelInner"_s);
    ASSERT_TRUE(SelectedAndShown(Find<QWidget>(u"LabelInner"_s)));
    ClearPage(inner, 1);
    EXPECT_EQ(Find<QWidget>(u"LabelInner"_s), nullptr);
    ASSERT_EQ(inner->PageCount(), 1);
    EXPECT_TRUE(InStep(inner));
    EXPECT_EQ(inner->ShownPage(), Find<TIntTab>(u"TabInnerFirst"_s));
    EXPECT_EQ(Tabs->PageCount(), 3);
    EXPECT_TRUE(InStep(Tabs));
    EXPECT_EQ(Tabs->TabIndex(), 0);
}

TEST_F(TabPagesDesignTest, ClearingTheTabControlClosesTheEditorsOfItsObjects)
{
    if (TestSupport::PhoneChild())
        GTEST_SKIP();
    ClickTab(Tabs, 2);
    auto *chart = Find<QWidget>(u"ChartRevenue"_s);
    DoubleClick(chart);
    QPointer<TEditorContentForm> chartEditor = EditorOf(chart);
    ASSERT_TRUE(chartEditor);
    Clear(u"TabPages"_s);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Find<QWidget>(u"TabPages"_s), nullptr);
    EXPECT_FALSE(chartEditor);
    EXPECT_TRUE(WorkInspector()->Editors().isEmpty());
    EXPECT_TRUE(NoEditorOfAFreedObject());
}

TEST_F(TabPagesDesignTest, DeletingAPageInTheTabEditorClosesTheEditorsOfItsObjects)
{
    if (TestSupport::PhoneChild())
        GTEST_SKIP();
    // The designer first clears the title, which leaves a point to undo to.
    Clear(u"LabelTitle"_s);
    ASSERT_EQ(Find<QWidget>(u"LabelTitle"_s), nullptr);
    ClickTab(Tabs, 2);
    auto *chart = Find<QWidget>(u"ChartRevenue"_s);
    DoubleClick(chart);
    QPointer<TEditorContentForm> chartEditor = EditorOf(chart);
    ASSERT_TRUE(chartEditor);
    auto *layout = Find<TIntGrid>(u"GridChart"_s);
    layout->OpenEditor(); // what a double click on the layout does
    QPointer<TEditorContentForm> layoutEditor = EditorOf(layout);
    ASSERT_TRUE(layoutEditor);
    QTest::mouseDClick(Tabs->TabBar(), Qt::LeftButton, {}, Tabs->TabBar()->tabRect(0).center());
    auto *tabEditor = TEditorContentForm::OpenEditorOf<TEditorTabControlForm>(Tabs);
    ASSERT_NE(tabEditor, nullptr);
    TestSupport::saveScreenshot(Form, u"tab-pages-editors-before-delete"_s);

    tabEditor->Page()->List()->setCurrentRow(2);
    QTest::keyClick(tabEditor->Page()->List(), Qt::Key_Delete);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(chartEditor);
    EXPECT_FALSE(layoutEditor);
    EXPECT_EQ(WorkInspector()->Editors(), QList<QWidget *>{tabEditor});
    EXPECT_TRUE(NoEditorOfAFreedObject());
    ASSERT_EQ(Tabs->PageCount(), 2);
    EXPECT_TRUE(InStep(Tabs));
    EXPECT_EQ(Tabs->ShownPage(), Find<TIntTab>(u"TabFilter"_s));
    EXPECT_EQ(ListTexts(tabEditor->Page()->List()), QStringList({u"Label"_s, u"Filter"_s}));

    // Undo goes back before the title was cleared: the page is back with its tab and its
    // objects, and the tab editor went with the objects it held.
    Form->Action(u"MenuMainEditUndo"_s)->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(WorkInspector()->Editors().isEmpty());
    EXPECT_TRUE(NoEditorOfAFreedObject());
    EXPECT_NE(Find<QWidget>(u"LabelTitle"_s), nullptr);
    Tabs = Find<TIntTabControl>(u"TabPages"_s);
    ASSERT_NE(Tabs, nullptr);
    ASSERT_EQ(Tabs->PageCount(), 3);
    EXPECT_TRUE(InStep(Tabs));
    ClickTab(Tabs, 2);
    EXPECT_TRUE(InStep(Tabs));
    EXPECT_TRUE(Find<QWidget>(u"ChartRevenue"_s)->isVisible());
    TestSupport::saveScreenshot(Form, u"tab-pages-undone-delete"_s);
}

} // namespace
