/*
 * Checks the prompts for a text, a number and a component name by filling in the edit and
 * confirming with Return or the OK button. The text and number prompts return their value through
 * the globals DialogResultText and DialogResultDouble, while the name prompt renames the component
 * it was given. Refused input leaves the form visible, so visibility tells refusal from
 * acceptance.
 */
#include "EditorDouble.h"
#include "EditorName.h"
#include "EditorString.h"
#include "IntFrame.h"
#include "IntLabel.h"
#include "MessageRecorder.h"
#include "UtilGlobals.h"
#include "WorksheetClasses.h"

#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

class EditorPromptsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitFolders();
        QFile::remove(SettingsFileName);
        DesktopMode = true;
    }
    void TearDown() override { QFile::remove(SettingsFileName); }
    TestSupport::MessageRecorder messages;
};

TEST_F(EditorPromptsTest, TextPromptKeepsBlanksAndRefusesAnEmptyText)
{
    struct Case
    {
        QString typed;
        bool allowEmpty;
        int result; // 0: still open
    };
    // Three blanks count as empty and are refused, yet blanks around a letter are returned
    // untrimmed. A truly empty text passes only when allowEmpty is set.
    const Case cases[] = {
        {u"   "_s, false, 0},
        {u"  a  "_s, false, mrOk},
        {u""_s, true, mrOk},
    };
    for (const Case &c : cases) {
        TEditorStringForm form;
        form.LoadString(u"Caption"_s, u"old"_s, c.allowEmpty);
        form.show();
        EXPECT_EQ(form.EditString()->selectedText(), u"old"_s);
        form.EditString()->setText(c.typed);
        // The global outlives the forms, so a marker is needed to show that a refused prompt wrote
        // nothing.
        DialogResultText = u"untouched"_s;
        QTest::keyClick(form.EditString(), Qt::Key_Return);
        EXPECT_EQ(form.isVisible(), c.result == 0);
        if (c.result == mrOk)
            EXPECT_EQ(DialogResultText, c.typed);
        else
            EXPECT_EQ(DialogResultText, u"untouched"_s);
    }
    TEditorStringForm form;
    form.LoadString(u"Text"_s, u"x"_s, false);
    form.show();
    EXPECT_EQ(form.windowTitle(), u"Text"_s);
    QTest::keyClick(form.EditString(), Qt::Key_Escape);
    EXPECT_EQ(form.result(), mrCancel);
}

TEST_F(EditorPromptsTest, NumberPromptCommitsTheTypedValue)
{
    TEditorDoubleForm form;
    form.LoadDouble(u"Number"_s, 3);
    form.show();
    // Typing then replaces the initial 3 instead of adding to it.
    form.EditDouble()->selectAll();
    QTest::keyClicks(form.EditDouble(), u"12.5"_s);
    form.ButtonOk()->click();
    EXPECT_EQ(form.result(), mrOk);
    EXPECT_EQ(DialogResultDouble, 12.5);
}

TEST_F(EditorPromptsTest, RenameRefusesEmptyInvalidAndTakenNames)
{
    RegisterWorksheetClasses();
    TIntFrame owner;
    owner.setObjectName(u"Sheet"_s);
    TIntLabel first(&owner);
    first.setObjectName(u"LabelTitle"_s);
    // Shares an owner with the first label, which makes its name taken; the comparison ignores
    // case, so labelother clashes with LabelOther.
    TIntLabel second(&owner);
    second.setObjectName(u"LabelOther"_s);
    struct Case
    {
        QString typed;
        QString message; // empty: accepted
    };
    // The accepted name comes last because it really renames the label that the earlier cases
    // expect unchanged.
    const Case cases[] = {
        {u""_s, u"Name is empty."_s},
        {u"2nd"_s, u"\"2nd\" is not a valid component name."_s},
        {u"labelother"_s, u"A component named labelother already exists."_s},
        {u"LabelHeading"_s, QString()},
    };
    for (const Case &c : cases) {
        // Without this, the accepted case, which expects no message, would still see the previous
        // refusal.
        messages.clear();
        TEditorNameForm form;
        form.LoadName(&first);
        form.show();
        EXPECT_EQ(form.EditName()->selectedText(), first.objectName());
        form.EditName()->setText(c.typed);
        QTest::keyClick(form.EditName(), Qt::Key_Return);
        EXPECT_EQ(messages.lastMessage(), c.message);
        EXPECT_EQ(form.isVisible(), !c.message.isEmpty());
    }
    EXPECT_EQ(first.objectName(), u"LabelHeading"_s);
}

} // namespace
