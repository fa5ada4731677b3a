/*
 * Tests the dialog that edits the condition of one field filter, as desktop form and as phone
 * page. LoadFilter splits an item such as "Less=7" into an operator in the combo box and a value
 * in a number box or text edit, depending on the filter's kind. OK joins the two and writes them
 * back, None empties the item and Cancel leaves it alone. The message log of the shared fixture
 * counts the resulting edits, so a test sees both the new item and how often it was announced. The
 * number parser is tested separately at the end.
 */
#include "FieldFilterDialog.h"
#include "AppFieldFilter.h"
#include "DesktopFieldFilter.h"
#include "FilterDialogOpener.h"
#include "FilterDialogTesting.h"
#include "IntFieldFilter.h"
#include "UtilFilter.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTimer>

namespace {

using namespace FilterDialogTesting;

class FieldFilterDialog : public FilterDialogTest
{
protected:
    void SetUp() override
    {
        FilterDialogTest::SetUp();
        Filter = new TIntFieldFilter(&Frame);
        Filter->setObjectName(u"FieldFilter1"_s);
        Filter->SetReference(u"Price"_s);
        // Drops whatever the setup above has logged, so that a test counts only its own edits.
        Log->Clear();
    }
    void TearDown() override
    {
        QLocale::setDefault(FormerLocale);
        FilterDialogTest::TearDown();
    }

    static QStringList Entries(const QComboBox *box)
    {
        QStringList texts;
        for (int i = 0; i < box->count(); ++i)
            texts.append(box->itemText(i));
        return texts;
    }
    // Turns operator keys into the texts shown to the user, for comparison with the entries of the
    // combo box.
    static QStringList Texts(const QStringList &keys)
    {
        QStringList texts;
        for (const QString &key : keys)
            texts.append(FilterOperatorText(key));
        return texts;
    }

    // A default-constructed QLocale takes the default locale of that moment. gtest builds a new
    // fixture for each test, so this is the locale from before the test changed it.
    QLocale FormerLocale;
    QPointer<TIntFieldFilter> Filter;
};

TEST_F(FieldFilterDialog, NumberFilterOffersSixOperatorsAndTheNumberBox)
{
    // Set before the form is built, so the number box shows and reads a decimal comma.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Written in lower case on purpose: the operator must still be found, at index 3 of the six,
    // and OK later writes it back as "GreaterEqual".
    Filter->SetItemProperty(u"greaterequal=1000.5"_s);
    TDesktopFieldFilterForm form;
    ASSERT_TRUE(form.LoadFilter(Filter));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.windowTitle(), u"Price"_s);
    EXPECT_EQ(form.Dialog().Compares(),
              QStringList({u"Equal"_s, u"Unequal"_s, u"Greater"_s, u"GreaterEqual"_s, u"Less"_s,
                           u"LessEqual"_s}));
    EXPECT_EQ(Entries(form.EditCompare()), Texts(form.Dialog().Compares()));
    EXPECT_EQ(form.EditCompare()->currentIndex(), 3);
    ASSERT_TRUE(form.EditDouble());
    EXPECT_EQ(form.EditString(), nullptr);
    EXPECT_EQ(form.EditDouble()->value(), 1000.5);
    EXPECT_EQ(form.EditDouble()->text(), u"1000,5000"_s);
    EXPECT_EQ(form.size(), QSize(272, 152 - TDesktopFieldFilterForm::EditorDistance));
    TestSupport::saveScreenshot(&form, u"field-filter-desktop"_s);

    // OK writes the value with the decimal point ".", whatever the user's locale.
    form.EditDouble()->setFocus();
    form.EditDouble()->selectAll();
    QTest::keyClicks(form.EditDouble(), u"2,25"_s);
    QTest::keyClick(form.EditDouble(), Qt::Key_Return);
    EXPECT_EQ(form.result(), mrOk);
    EXPECT_EQ(Filter->Item(), u"GreaterEqual=2.25"_s);
    EXPECT_EQ(Log->Edits(u"FieldFilter1"_s), 1);
}

TEST_F(FieldFilterDialog, TextFilterOffersTenOperatorsAndTheTextEdit)
{
    Filter->SetFilterKind(fkText);
    Filter->SetItemProperty(u"Starts=Ber"_s);
    Log->Clear();
    TDesktopFieldFilterForm form;
    ASSERT_TRUE(form.LoadFilter(Filter));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.Dialog().Compares(),
              QStringList({u"Equal"_s, u"Unequal"_s, u"Contains"_s, u"NotContains"_s, u"Starts"_s,
                           u"Ends"_s, u"Greater"_s, u"GreaterEqual"_s, u"Less"_s, u"LessEqual"_s}));
    EXPECT_EQ(form.EditCompare()->currentIndex(), 4);
    EXPECT_EQ(form.EditDouble(), nullptr);
    ASSERT_TRUE(form.EditString());
    EXPECT_EQ(form.EditString()->text(), u"Ber"_s);
    EXPECT_EQ(form.EditString()->y(), 12 + TDesktopFieldFilterForm::EditorDistance);
    TestSupport::saveScreenshot(&form, u"field-filter-desktop-text"_s);

    // "=", "[" and "]" cannot be typed; a paste passes.
    form.EditString()->setFocus();
    form.EditString()->selectAll();
    // The three reserved characters are dropped while typing, which leaves "abcd". The insert
    // below bypasses that and makes it "abcd[x]".
    QTest::keyClicks(form.EditString(), u"a=b[c]d"_s);
    EXPECT_EQ(form.EditString()->text(), u"abcd"_s);
    form.EditString()->insert(u"[x]"_s);
    form.EditCompare()->setCurrentIndex(3);
    QTest::mouseClick(form.findChild<QPushButton *>(u"ButtonOk"_s), Qt::LeftButton);
    EXPECT_EQ(Filter->Item(), u"NotContains=abcd[x]"_s);
    QStringList lines;
    // The item keeps the brackets as they are, but the query line uses brackets as delimiters, so
    // there they appear as &#91; and &#93;.
    Filter->Query(lines);
    EXPECT_EQ(lines, QStringList({u"FILTERFIELD=[Price].[NotContains].[abcd&#91;x&#93;]"_s}));
}

TEST_F(FieldFilterDialog, UnknownOperatorAndNoNumberOpenWithTheFirstAndZero)
{
    // "Around" is not among the operators, so index 0 is chosen, and "abc" is not a number, so the
    // box shows 0.
    Filter->SetItemProperty(u"Around=abc"_s);
    TDesktopFieldFilterForm form;
    ASSERT_TRUE(form.LoadFilter(Filter));
    EXPECT_EQ(form.EditCompare()->currentIndex(), 0);
    EXPECT_EQ(form.EditDouble()->value(), 0);
    // OK without changes writes the normalised condition.
    form.ButtonOkClick();
    EXPECT_EQ(Filter->Item(), u"Equal=0"_s);
    EXPECT_EQ(Log->Edits(u"FieldFilter1"_s), 1);
}

TEST_F(FieldFilterDialog, NoneClearsAndCancelKeeps)
{
    // Setting the item this way does not count as an edit: the single edit expected further down
    // comes from None.
    Filter->SetItemProperty(u"Less=7"_s);
    {
        TDesktopFieldFilterForm form;
        ASSERT_TRUE(form.LoadFilter(Filter));
        // Changed before Escape, so that the unchanged "Less=7" proves the new value was
        // discarded.
        form.EditDouble()->setValue(9);
        QTest::keyClick(form.EditDouble(), Qt::Key_Escape);
        EXPECT_EQ(form.result(), mrCancel);
    }
    EXPECT_EQ(Filter->Item(), u"Less=7"_s);
    {
        TDesktopFieldFilterForm form;
        ASSERT_TRUE(form.LoadFilter(Filter));
        QTest::mouseClick(form.findChild<QPushButton *>(u"ButtonNone"_s), Qt::LeftButton);
        EXPECT_EQ(form.result(), mrOk);
    }
    EXPECT_TRUE(Filter->Item().isEmpty());
    EXPECT_EQ(Log->Edits(u"FieldFilter1"_s), 1);
    // None on a filter without a condition sends nothing.
    TDesktopFieldFilterForm again;
    ASSERT_TRUE(again.LoadFilter(Filter));
    again.ButtonNoneClick();
    EXPECT_EQ(Log->Edits(u"FieldFilter1"_s), 1);
    EXPECT_TRUE(Server.requests().isEmpty()); // the dialog asks nothing of the server
}

TEST_F(FieldFilterDialog, ClickingTheFilterOpensTheDialog)
{
    RegisterFilterDialogs();
    // A failed ASSERT inside ShowFrame leaves only that function; this wrapper ends the test as
    // well.
    ASSERT_NO_FATAL_FAILURE(ShowFrame(Filter));
    bool seen = false;
    // The click further down does not return until the modal dialog closes. The timer is therefore
    // queued first and fires in the dialog's own event loop, where it fills in the form and
    // presses OK.
    QTimer::singleShot(0, [&] {
        auto *form = qobject_cast<TDesktopFieldFilterForm *>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        seen = true;
        EXPECT_EQ(form->pos(), Filter->mapToGlobal(QPoint(0, 0)));
        form->EditCompare()->setCurrentIndex(2);
        form->EditDouble()->setValue(100);
        QTest::mouseClick(form->findChild<QPushButton *>(u"ButtonOk"_s), Qt::LeftButton);
    });
    QTest::mouseClick(Filter, Qt::LeftButton);
    // Fails if no dialog opened or it was of another class, since the ASSERT in the lambda ends
    // only the lambda.
    EXPECT_TRUE(seen);
    EXPECT_EQ(Filter->Item(), u"Greater=100"_s);
    EXPECT_EQ(Log->Edits(u"FieldFilter1"_s), 1);
    // The opener is global, so it is taken out again for the tests that follow.
    SetFilterDialogs(nullptr);
}

TEST_F(FieldFilterDialog, PhonePageAppliesTheConditionAndFreesItself)
{
    DesktopMode = false;
    Filter->SetFilterKind(fkText);
    QPointer<TAppFieldFilterForm> page = new TAppFieldFilterForm;
    ASSERT_TRUE(page->LoadFilter(Filter));
    page->ShowPage();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page));
    EXPECT_EQ(page->EditDouble(), nullptr);
    EXPECT_EQ(page->findChild<QWidget *>(u"GridPanelButtons"_s)->height(), 48);
    // Index 2 is "Contains" among the ten text operators; among the six for numbers it would be
    // "Greater".
    page->EditCompare()->setCurrentIndex(2);
    QTest::keyClicks(page->EditString(), u"Ham"_s);
    TestSupport::saveScreenshot(page, u"field-filter-phone"_s);
    QTest::mouseClick(page->findChild<QPushButton *>(u"ButtonOk"_s), Qt::LeftButton);
    EXPECT_EQ(Filter->Item(), u"Contains=Ham"_s);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(page.isNull());
}

struct TNumberCase
{
    QString Text;
    bool Ok;
    double Value;
};

TEST(FieldFilterNumbers, PointFirstThenTheUsersFormat)
{
    const QLocale former;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // "1000.5" is read with the point although the locale is German, "1000,5" only by the user's
    // format, and blanks around "-3" are ignored. Text without a number, empty text included,
    // gives false.
    const QList<TNumberCase> cases{{u"1000.5"_s, true, 1000.5},
                                   {u"1000,5"_s, true, 1000.5},
                                   {u" -3 "_s, true, -3},
                                   {u"abc"_s, false, 0},
                                   {QString(), false, 0}};
    for (const TNumberCase &c : cases) {
        // Starts at 0, so the failing cases hold whether the reader sets the value to 0 or leaves
        // it alone.
        double value = 0;
        EXPECT_EQ(ReadFieldFilterNumber(c.Text, value), c.Ok) << c.Text.toStdString();
        EXPECT_EQ(value, c.Value) << c.Text.toStdString();
    }
    // This test has no fixture to restore the locale. The loop uses EXPECT, which does not leave
    // the test, so a failing case still gets here.
    QLocale::setDefault(former);
}

} // namespace
