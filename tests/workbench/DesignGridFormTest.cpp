/*
 * Checks the picker form that chooses a grid's columns, rows and header, and the settings behind
 * it. Some tests plant raw values with Store and look at what a form makes of them; others choose
 * cells and read the saved result with Stored. Both ways go through the "Grid" section of one
 * settings file, so the fixture removes that file before and after each test.
 */
#include "DesignGridForm.h"
#include "RegistryIni.h"
#include "TestSupport.h"
#include "UtilGlobals.h"
#include "UtilStartup.h"
#include "WidgetTestSupport.h"

#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

class DesignGridFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitFolders();
        // A file left by an aborted run would replace the defaults that the first test expects.
        // Removing a file that doesn't exist merely returns false.
        QFile::remove(SettingsFileName);
    }
    void TearDown() override { QFile::remove(SettingsFileName); }

    // Writes plain text past the form's own limits, so a test can plant values such as "-3" or
    // "x".
    static void Store(const QString &key, const QString &value)
    {
        TRegistryIni ini(SettingsFileName);
        ini.WriteString(u"Grid"_s, key, value);
    }
    static QString Stored(const QString &key)
    {
        const TRegistryIni ini(SettingsFileName);
        // The fallback "-" marks a missing key and can't be mistaken for a stored empty text or
        // "0".
        return ini.ReadString(u"Grid"_s, key, u"-"_s);
    }
    // The pressed cells, as "column,row".
    static QStringList Pressed(const TDesignGridForm &form)
    {
        QStringList pressed;
        for (int column = 1; column <= TDesignGridForm::PickerSize; ++column) {
            for (int row = 1; row <= TDesignGridForm::PickerSize; ++row) {
                const QToolButton *cell = form.Cell(column, row);
                if (cell && cell->isChecked())
                    pressed.append(u"%1,%2"_s.arg(column).arg(row));
                // Also checks that "+" is shown on exactly the pressed cells. A mismatch is
                // reported without stopping, so the walk still covers the remaining cells.
                if (cell && cell->isChecked() != (cell->text() == u"+"_s))
                    ADD_FAILURE() << "cell " << column << "," << row << " shows the wrong text";
            }
        }
        return pressed;
    }
};

TEST_F(DesignGridFormTest, WithoutSettingsThePickerStartsAtTenByTen)
{
    TDesignGridForm form;
    form.LoadGrid();
    EXPECT_EQ(form.windowTitle(), u"Grid: 10x10"_s);
    EXPECT_EQ(Pressed(form).size(), 100);
    EXPECT_FALSE(form.Header());
    EXPECT_EQ(form.size(), QSize(352, 432));
    // Cells are 16 wide on a step of 17, starting at 8. Cell 20 thus starts at 8 + 323 = 331 and
    // ends at 347, inside the width of 352.
    EXPECT_EQ(form.Cell(20, 20)->geometry(), QRect(8 + 17 * 19, 8 + 17 * 19, 16, 16));
    // Cells count from 1, and a position past the last column gives null.
    EXPECT_EQ(form.Cell(21, 1), nullptr);
}

TEST_F(DesignGridFormTest, StoredCountsAreClampedOnReading)
{
    struct TCase
    {
        const char16_t *Columns;
        const char16_t *Rows;
        int ReadColumns;
        int ReadRows;
    };
    // Numbers are brought into 1 to 20, so "-3" becomes 1 and "50" becomes 20. Text that is no
    // number, or is empty, gives the default 10 instead of a limit.
    const TCase cases[] = {
        {u"0", u"-3", 1, 1}, {u"50", u"20", 20, 20}, {u"4", u"7", 4, 7}, {u"x", u"", 10, 10}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.Columns).toStdString());
        Store(u"Columns"_s, QString::fromUtf16(c.Columns));
        Store(u"Rows"_s, QString::fromUtf16(c.Rows));
        Store(u"Header"_s, u"1"_s);
        // The form must be created after the values are stored: the counts are expected right
        // after construction, without LoadGrid.
        TDesignGridForm form;
        EXPECT_EQ(form.Columns(), c.ReadColumns);
        EXPECT_EQ(form.Rows(), c.ReadRows);
        EXPECT_TRUE(form.Header());
    }
}

TEST_F(DesignGridFormTest, ClickingACellChoosesItsColumnsAndRowsAndOkStoresThem)
{
    TDesignGridForm form;
    form.LoadGrid();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QTest::mouseClick(form.Cell(3, 7), Qt::LeftButton);
    EXPECT_EQ(form.windowTitle(), u"Grid: 3x7"_s);
    const QStringList pressed = Pressed(form);
    // The block runs from cell 1,1 to the clicked one: 3 × 7 = 21. The cells 4,1 and 1,8 lie just
    // outside it, so swapped axes would fail here.
    EXPECT_EQ(pressed.size(), 21);
    EXPECT_TRUE(pressed.contains(u"3,7"_s));
    EXPECT_FALSE(pressed.contains(u"4,1"_s));
    EXPECT_FALSE(pressed.contains(u"1,8"_s));
    TestSupport::saveScreenshot(&form, u"design-grid-form"_s);

    // Cancel writes nothing.
    form.ButtonCancelClick();
    // The file was removed in SetUp, so "-" proves that neither the click nor Cancel wrote
    // anything.
    EXPECT_EQ(Stored(u"Columns"_s), u"-"_s);
    EXPECT_EQ(Stored(u"Header"_s), u"-"_s);

    int columns = 0;
    int rows = 0;
    bool header = false;
    // Must be set up before AskGridLayout, which returns only once the dialog is closed. The start
    // values 0, 0 and false differ from the expected ones, so the checks below prove that all
    // three were filled in.
    TestSupport::WhenModal<TDesignGridForm>([](TDesignGridForm *dialog) {
        dialog->CellClick(5, 2);
        dialog->EditHeader()->setChecked(true);
        QTest::mouseClick(dialog->ButtonOk(), Qt::LeftButton);
    });
    ASSERT_TRUE(AskGridLayout(columns, rows, header));
    EXPECT_EQ(columns, 5);
    EXPECT_EQ(rows, 2);
    EXPECT_TRUE(header);
    EXPECT_EQ(Stored(u"Columns"_s), u"5"_s);
    EXPECT_EQ(Stored(u"Rows"_s), u"2"_s);
    EXPECT_EQ(Stored(u"Header"_s), u"1"_s);
}

} // namespace
