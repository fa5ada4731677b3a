#include "DialogsRegistration.h"
#include "FilterDialogTesting.h"
#include "InputDialog.h"
#include "IntItemFilter.h"
#include "IntTree.h"
#include "MessageRecorder.h"
#include "TextDialog.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace {

using namespace FilterDialogTesting;
using TestSupport::MessageRecorder;
using TestSupport::RequestBody;

// The catalogue of Sales: a sum with two items and a key figure. With its sums below, the rows
// show Pen, Paper, Margin and Office, in that order.
const QString CatalogueReply = uR"(
rule CONSOLIDATE TREE
  output OK
  field TreeLevel Integer
  field TreeKind String
  field TreeItem String
  field Revenue Double
  field Note String
  record 1 | Sum | Office=Office supplies | 300 |
  record 2 | Item | P1=Pen | 100 | blue
  record 2 | Item | P2=Paper | 200 | white
  record 2 | Sum/Kpi | Margin=Margin % | 12 |
)"_s;

// The record input and text dialogs that a tree opens, as a person meets them.
class TreeInputDialogs : public FilterDialogTest
{
protected:
    void SetUp() override
    {
        FilterDialogTest::SetUp();
        ASSERT_TRUE(Server.loadFixtures(CatalogueReply));
        ASSERT_TRUE(Server.loadFixtureFile(
            TestSupport::sourcePath(u"tests/dialogs/inputdialogs.fixture"_s)));
        RegisterDialogs();
        Tree = new TIntTree(&Frame);
        Tree->setObjectName(u"Tree1"_s);
        Tree->SetTable(u"Sales"_s);
        Tree->SetTree(u"Product=Catalogue"_s);
        Tree->SetSumsBottom(true);
        Tree->Init();
        Tree->AddColumn(fkDouble, fcSum, u"Revenue"_s);
        Note = Tree->AddColumn(fkString, fcMax, u"Note"_s);
        Note->SetEnabled(true);
        Tree->Connect();
    }

    // The grid row that shows the node's caption.
    int RowOf(const QString &caption) const
    {
        const TIntTreeColumn *fixed = Tree->Columns().constFirst();
        for (int row = 0; row < Tree->RowCount(); ++row) {
            if (Tree->CellText(fixed, Tree->CellValue(fixed, row), row).trimmed() == caption)
                return row;
        }
        return -1;
    }
    // The items the record input dialog is preset with, for the row of the node.
    QStringList PresetItems(const QString &caption)
    {
        Tree->SelectRow(RowOf(caption));
        QStringList items;
        TestSupport::WhenModal<TDesktopInputForm>([&items](TDesktopInputForm *form) {
            for (const TIntItemFilter *filter : form->Dialog().Filters())
                items.append(filter->Item());
            form->ButtonCloseClick();
        });
        Tree->OpenInput();
        return items;
    }

    TIntTree *Tree = nullptr;
    TIntTreeColumn *Note = nullptr;
    MessageRecorder Messages;
};

TEST_F(TreeInputDialogs, InputDialogPresetsTheNodeTheSelectedRowShows)
{
    ASSERT_TRUE(Tree->Active());
    ASSERT_EQ(RowOf(u"Pen"_s), 0);
    // Region, then Product: only an item row names a product; a key figure names none.
    EXPECT_EQ(PresetItems(u"Pen"_s), (QStringList{QString(), u"P1=Pen"_s}));
    EXPECT_EQ(PresetItems(u"Paper"_s), (QStringList{QString(), u"P2=Paper"_s}));
    EXPECT_EQ(PresetItems(u"Margin %"_s), (QStringList{QString(), QString()}));
    EXPECT_EQ(PresetItems(u"Office supplies"_s), (QStringList{QString(), QString()}));
    EXPECT_TRUE(Messages.messages().isEmpty());
}

TEST_F(TreeInputDialogs, TextDialogOfAnEditingTreeWritesTheNodeOfTheSelectedRow)
{
    Tree->SelectRow(RowOf(u"Paper"_s));
    // Without Editing the text is only shown.
    TestSupport::WhenModal<TDesktopTextForm>([](TDesktopTextForm *form) {
        EXPECT_EQ(form->ButtonOk(), nullptr);
        EXPECT_EQ(form->Memo()->toPlainText(), u"white"_s);
        form->ButtonCancelClick();
    });
    Tree->OpenText(u"Note"_s);
    EXPECT_TRUE(Bodies(u"SET RECORD"_s).isEmpty());

    Tree->SetOptions(Tree->Options() | TIntTable::Editing);
    TestSupport::WhenModal<TDesktopTextForm>([](TDesktopTextForm *form) {
        ASSERT_NE(form->ButtonOk(), nullptr);
        EXPECT_TRUE(form->ButtonOk()->isVisible());
        form->Memo()->setPlainText(u"recycled"_s);
        TestSupport::saveScreenshot(form, u"tree-text-editable"_s);
        form->ButtonOkClick();
    });
    Tree->OpenText(u"Note"_s);
    EXPECT_EQ(
        Bodies(u"SET RECORD"_s),
        QList<QByteArray>{RequestBody({u"SET RECORD"_s, u"TABLE=[Sales]"_s,
                                       u"VALUE=[Note].[recycled]"_s, u"ITEM=[Product].[P2]"_s})});
    const int row = RowOf(u"Paper"_s);
    EXPECT_EQ(Tree->CellText(Note, Tree->CellValue(Note, row), row), u"recycled"_s);

    // A read-only tree only shows the text, editing option or not.
    Tree->SetReadOnly(true);
    bool shown = false;
    TestSupport::WhenModal<TDesktopTextForm>([&shown](TDesktopTextForm *form) {
        shown = true;
        EXPECT_EQ(form->ButtonOk(), nullptr);
        form->ButtonCancelClick();
    });
    Tree->OpenText(u"Note"_s);
    EXPECT_TRUE(shown);
    EXPECT_EQ(Bodies(u"SET RECORD"_s).size(), 1);
    EXPECT_TRUE(Messages.messages().isEmpty());
}

// Only a text column of an item row has a text dialog; its column is found by caption in any
// case, and without Editing it only shows the text.
TEST_F(TreeInputDialogs, TextDialogOpensForATextColumnOfAnItemRowOnly)
{
    {
        TModalWatch watch;
        Tree->SelectRow(RowOf(u"Paper"_s));
        Tree->OpenText(u"Revenue"_s); // not a text column
        Tree->SelectRow(RowOf(u"Office supplies"_s));
        Tree->OpenText(u"Note"_s); // a sum row
        EXPECT_TRUE(watch.Opened.isEmpty()) << watch.Opened.join(u'|').toStdString();
    }
    Tree->SelectRow(RowOf(u"Paper"_s));
    bool shown = false;
    TestSupport::WhenModal<TDesktopTextForm>([&shown](TDesktopTextForm *form) {
        shown = true;
        EXPECT_EQ(form->windowTitle(), u"Note"_s);
        EXPECT_EQ(form->Memo()->toPlainText(), u"white"_s);
        EXPECT_EQ(form->ButtonOk(), nullptr);
        form->ButtonCancelClick();
    });
    Tree->OpenText(u"note"_s);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(Bodies(u"SET RECORD"_s).isEmpty());
    EXPECT_TRUE(Messages.messages().isEmpty());
}

// Rows shown from an earlier reply than the one the tree holds name no record: the dialogs
// refuse them with a message instead of presetting or writing another node.
TEST_F(TreeInputDialogs, RowsOfAnotherReplyOpenNoDialog)
{
    Tree->SetOptions(Tree->Options() | TIntTable::Editing);
    const int paper = RowOf(u"Paper"_s);
    ASSERT_GE(paper, 0);
    Server.clearRules();
    ASSERT_TRUE(Server.loadFixtures(uR"(
rule CONSOLIDATE TREE
  output OK
  field TreeLevel Integer
  field TreeKind String
  field TreeItem String
  field Revenue Double
  field Note String
  record 1 | Item | P3=Pencil | 10 |
  record 1 | Item | P4=Ink | 20 |
  record 1 | Item | P5=Ruler | 30 |
  record 1 | Item | P6=Glue | 40 |
)"_s));
    ASSERT_TRUE(Tree->Command().Run(false)); // read without binding the rows
    Tree->SelectRow(paper);
    TModalWatch watch;
    Tree->OpenText(u"Note"_s);
    Tree->OpenInput();
    EXPECT_TRUE(watch.Opened.isEmpty()) << watch.Opened.join(u'|').toStdString();
    EXPECT_EQ(Messages.messages(), (QStringList{u"Invalid row."_s, u"Invalid row."_s}))
        << Messages.messages().join(u'|').toStdString();
    EXPECT_TRUE(Bodies(u"SET RECORD"_s).isEmpty());
}

TEST_F(TreeInputDialogs, PhoneTextPageWritesTheRecordTheTreeHandsIt)
{
    Tree->SetOptions(Tree->Options() | TIntTable::Editing);
    Tree->SelectRow(RowOf(u"Pen"_s));
    DesktopMode = false;
    Tree->OpenText(u"Note"_s);
    TAppTextForm *found = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *each = qobject_cast<TAppTextForm *>(widget); each && each->isVisible())
            found = each;
    }
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Memo()->toPlainText(), u"blue"_s);
    found->Memo()->setPlainText(u"navy"_s);
    found->ButtonOkClick();
    EXPECT_EQ(Bodies(u"SET RECORD"_s).value(0),
              RequestBody({u"SET RECORD"_s, u"TABLE=[Sales]"_s, u"VALUE=[Note].[navy]"_s,
                           u"ITEM=[Product].[P1]"_s}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
