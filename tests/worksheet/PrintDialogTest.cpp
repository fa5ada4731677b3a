#include "PrintDialog.h"

#include "ComponentProperties.h"
#include "IntFrame.h"
#include "MessageRecorder.h"
#include "TestSupport.h"
#include "UtilComponents.h"
#include "WorksheetClasses.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// A worksheet that holds a print dialog beside its objects reads back whole and writes the same
// text again: the dialog's block is neither dropped nor changed.
TEST(PrintDialog, WorksheetHoldingOneReadsAndWritesBackUnchanged)
{
    RegisterWorksheetClasses();
    TestSupport::MessageRecorder messages;
    const QString golden = TestSupport::readTextFile(
        TestSupport::sourcePath(u"tests/worksheet/golden/print-dialog-worksheet.txt"_s));
    ASSERT_FALSE(golden.isEmpty());

    TIntFrame frame;
    frame.setObjectName(u"Frame_1"_s);
    ASSERT_TRUE(TextToComponent(&frame, golden));
    auto *dialog = qobject_cast<TPrintDialog *>(FindOwnedComponent(&frame, u"PrintDialog1"_s));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->Collate());
    EXPECT_EQ(dialog->Copies(), 2);
    EXPECT_EQ(dialog->MaxPage(), 9);
    EXPECT_EQ(dialog->Options(), TPrintDialog::poPageNums | TPrintDialog::poSelection);
    EXPECT_EQ(dialog->PrintRange(), TPrintDialog::prPageNums);

    QString text;
    ASSERT_TRUE(ComponentToText(&frame, text));
    EXPECT_EQ(text.toStdString(), golden.toStdString());
    EXPECT_TRUE(messages.messages().isEmpty());

    // A new one stores nothing but its name.
    TIntFrame empty;
    empty.setObjectName(u"Frame_1"_s);
    (new TPrintDialog(&empty))->setObjectName(u"PrintDialog1"_s);
    ASSERT_TRUE(ComponentToText(&empty, text));
    EXPECT_EQ(text.toStdString(),
              "object Frame_1: TIntFrame\n  object PrintDialog1: TPrintDialog\n  end\nend\n");
}

} // namespace
