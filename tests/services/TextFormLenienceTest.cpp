/*
 * Feeds hand-written component texts to TextToComponent and LoadComponentsText and checks which
 * objects and values come out. The fixture gives each test its own frame and a message capture, so
 * a test can look at the return value, the objects found under the frame and the messages shown.
 * In these tests an entry that does not fit leaves the load successful, while a text that ends too
 * early makes it fail but keeps the objects read up to that point.
 */
#include <gtest/gtest.h>

#include "Language.h"
#include "TextForm.h"
#include "TextFormTestClasses.h"
#include "UtilComponents.h"
#include "UtilGlobals.h"

#include <memory>

// Reading texts of other versions and damaged texts: skip what does not apply and go on.

namespace {

class TextFormLenience : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The texts name classes such as TIntTable, so these must be registered before a test
        // reads its first text.
        RegisterTextFormTestClasses();
        Frame = std::make_unique<TTestFrame>();
    }

    // Searches the whole tree under the frame, so a table nested in another object is found too.
    // The result is null when there is none, which some tests expect.
    TTestTable *Table(const QString &name) const { return Frame->findChild<TTestTable *>(name); }

    std::unique_ptr<TTestFrame> Frame;
    // Declared after Frame and so destroyed before it: the earlier presenter is back in place by
    // the time the frame is deleted.
    TMessageCapture Messages;
};

} // namespace

TEST_F(TextFormLenience, UnknownPropertiesAndUnreadableValuesAreSkipped)
{
    // Nearly every line is wrong in its own way: an unknown name, a value of the wrong kind, a
    // number too large for its type, or a dotted path that leads nowhere. Good lines stand behind
    // bad ones to show that reading resumes at the right place.
    const QString text = QStringLiteral("object IntFrame: TIntFrame\n"
                                        "  Bogus = 5\n"
                                        "  Caption = 'kept'\n"
                                        "  IntOptions = 'ioEverything'\n"
                                        "  Messenger = IntFrame\n"
                                        "  object Table: TIntTable\n"
                                        "    MaxRecords = 'many'\n"
                                        "    Align = Nowhere\n"
                                        "    Anchors = [akLeft, akNowhere]\n"
                                        "    Active = 5\n"
                                        "    Color = claNoSuchColour\n"
                                        "    Total = 99999999999999999999\n"
                                        "    Width = 'wide'\n"
                                        "    Caption = Ident\n"
                                        "    Lines.Strings = (\n"
                                        "      1)\n"
                                        "    Font.Nothing = 3\n"
                                        "    Nothing.Size = 3\n"
                                        "    Font = 3\n"
                                        "    Columns = 3\n"
                                        "    Link = NoSuchObject\n"
                                        "    Picture = 'abc'\n"
                                        "    RowCount = 7\n"
                                        "    MaxRecords = 99999999999\n"
                                        "    Opacity = 0.5\n"
                                        "  end\n"
                                        "end\n");
    ASSERT_TRUE(TextToComponent(Frame.get(), text));
    EXPECT_TRUE(Messages.Messages.isEmpty()); // skipped silently
    EXPECT_EQ(Frame->Caption(), QLatin1String("kept"));
    TTestTable *table = Table(QStringLiteral("Table"));
    ASSERT_NE(table, nullptr);
    // Neither 'many' nor 99999999999, which exceeds a 32-bit int, is taken. The value stays at the
    // 20000 a new table starts with; it does not fall back to the declared default of 10000.
    EXPECT_EQ(table->MaxRecords(), 20000);
    EXPECT_EQ(table->Align(), TTestTable::None);
    // One unknown name voids the whole set. Dropping just akNowhere would give akLeft (1), but the
    // initial akLeft | akTop (3) is still there.
    EXPECT_EQ(table->Anchors(), TTestTable::TTestAnchors(TTestTable::akLeft | TTestTable::akTop));
    EXPECT_FALSE(table->Active());
    EXPECT_EQ(table->Color(), 0xFF000000u);
    EXPECT_EQ(table->Width(), 0.0);
    EXPECT_TRUE(table->Caption().isEmpty());
    EXPECT_TRUE(table->Lines().isEmpty());
    EXPECT_EQ(table->Link(), nullptr);
    EXPECT_TRUE(table->Picture().isEmpty());
    // The value 7 is well formed, but RowCount is declared STORED false, so the reader passes over
    // it.
    EXPECT_EQ(table->RowCount(), 0);
    EXPECT_EQ(table->Opacity(), 0.5f); // the line after all the bad ones
}

TEST_F(TextFormLenience, OtherSpellingsOfValuesAreRead)
{
    // Covers names in another letter case, a signed colour, a whole number for a double, a number
    // with a trailing s, and a string continued on the next line.
    const QString text = QStringLiteral("object IntFrame: TIntFrame\n"
                                        "  object Table: TIntTable\n"
                                        "    align = client\n"
                                        "    Anchors = [AKRIGHT]\n"
                                        "    Active = true\n"
                                        "    Color = -16777216\n"
                                        "    Width = 12\n"
                                        "    Opacity = 0.75s\n"
                                        "    Caption = 'a' +\n"
                                        "      'b'#$41\n"
                                        "  end\n"
                                        "end\n");
    ASSERT_TRUE(TextToComponent(Frame.get(), text));
    TTestTable *table = Table(QStringLiteral("Table"));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->Align(), TTestTable::Client);
    // The set that is read replaces the initial akLeft | akTop; it is not merged into it.
    EXPECT_EQ(table->Anchors(), TTestTable::TTestAnchors(TTestTable::akRight));
    EXPECT_TRUE(table->Active());
    // -16777216 as an unsigned 32-bit number is 4294967296 - 16777216 = 4278190080, which is
    // 0xFF000000.
    EXPECT_EQ(table->Color(), 0xFF000000u);
    EXPECT_EQ(table->Width(), 12.0);
    EXPECT_EQ(table->Opacity(), 0.75f);
    // The plus sign joins 'a' to the next line, and #$41 is the character with hexadecimal code
    // 41, an A.
    EXPECT_EQ(table->Caption(), QLatin1String("abA"));
}

TEST_F(TextFormLenience, UnknownClassIsSkippedWithItsBlock)
{
    // Gone contains an object of a known class, so the skip has to match nested ends: the first
    // end closes Inner and the second closes Gone. Stopping at the first would leave a stray end
    // before Label.
    const QString text = QStringLiteral("object IntFrame: TIntFrame\n"
                                        "  object Gone: TIntNoLongerThere\n"
                                        "    Caption = 'x'\n"
                                        "    object Inner: TIntTable\n"
                                        "    end\n"
                                        "  end\n"
                                        "  object Label: TIntLabel\n"
                                        "    Text = 'after'\n"
                                        "  end\n"
                                        "end\n");
    ASSERT_TRUE(TextToComponent(Frame.get(), text));
    // Inner is not created either, although TIntTable is registered, because its parent was
    // dropped.
    EXPECT_EQ(Table(QStringLiteral("Inner")), nullptr);
    auto *label = Frame->findChild<TTestLabel *>(QStringLiteral("Label"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Text(), QLatin1String("after"));
}

TEST_F(TextFormLenience, ControlUnderANonVisualParentIsSkipped)
{
    // TIntBarSeries is a plain QObject, and a QWidget can only have another QWidget as its parent.
    // The table is left out while the series stays.
    const QString text = QStringLiteral("object IntFrame: TIntFrame\n"
                                        "  object BarSeries: TIntBarSeries\n"
                                        "    object Table: TIntTable\n"
                                        "    end\n"
                                        "  end\n"
                                        "end\n");
    ASSERT_TRUE(TextToComponent(Frame.get(), text));
    EXPECT_NE(Frame->findChild<TTestSeries *>(QStringLiteral("BarSeries")), nullptr);
    EXPECT_EQ(Table(QStringLiteral("Table")), nullptr);
}

TEST_F(TextFormLenience, CutOffTextReadsWhatItCan)
{
    // The text breaks off inside a string, after the second table's object line has been read in
    // full.
    const QString text = QStringLiteral("object IntFrame: TIntFrame\n"
                                        "  Caption = 'frame'\n"
                                        "  object Table: TIntTable\n"
                                        "    Caption = 'first'\n"
                                        "  end\n"
                                        "  object Table1: TIntTable\n"
                                        "    Caption = 'sec");
    EXPECT_FALSE(TextToComponent(Frame.get(), text));
    EXPECT_EQ(Messages.Messages, QStringList{QStringLiteral("Error loading components.")});
    EXPECT_EQ(Frame->Caption(), QLatin1String("frame"));
    ASSERT_NE(Table(QStringLiteral("Table")), nullptr);
    EXPECT_EQ(Table(QStringLiteral("Table"))->Caption(), QLatin1String("first"));
    ASSERT_NE(Table(QStringLiteral("Table1")), nullptr);
    // Table1 exists, but the unfinished 'sec is not assigned as its caption.
    EXPECT_TRUE(Table(QStringLiteral("Table1"))->Caption().isEmpty());
    // Loaded is called once even though the load failed, so the frame is not left in its loading
    // state.
    EXPECT_EQ(Frame->LoadedCalls, 1);

    // Here the value is missing altogether. X still counts, which gives two objects in the list,
    // and the message count stays at the one from the first load.
    QList<QObject *> list;
    EXPECT_FALSE(LoadComponentsText(
        QStringLiteral("object Label: TIntLabel\nend\nobject X: TIntLabel\n  Text = "), Frame.get(),
        Frame.get(), list));
    EXPECT_EQ(list.size(), 2);              // what was read before the damage stays
    EXPECT_EQ(Messages.Messages.size(), 1); // pasting says nothing itself
}

TEST_F(TextFormLenience, EveryCutOfAWorksheetReadsWithoutHarm)
{
    // Packs many forms of value into one short text: a control character, a collection, a string
    // list, binary data and a set. Control = Table also refers to an object that is only defined
    // further down.
    const QString text = QStringLiteral("object IntFrame: TIntFrame\n"
                                        "  Caption = 'a'#9'b'\n"
                                        "  object Grid: TIntGrid\n"
                                        "    Cells = <\n"
                                        "      item\n"
                                        "        Control = Table\n"
                                        "        Row = 1\n"
                                        "      end>\n"
                                        "    object Table: TIntTable\n"
                                        "      Lines.Strings = (\n"
                                        "        'x')\n"
                                        "      Picture = {0102}\n"
                                        "      Font.Style = [fsBold]\n"
                                        "    end\n"
                                        "  end\n"
                                        "end\n");
    // Runs from the empty text up to and including the full one. Results are not checked, since
    // the point is that no cut brings the program down.
    for (qsizetype cut = 0; cut <= text.size(); ++cut) {
        // A new frame for each cut keeps objects left by one round out of the next.
        TTestFrame frame;
        TextToComponent(&frame, text.left(cut));
        QList<QObject *> list;
        LoadComponentsText(text.left(cut), &frame, &frame, list);
    }
}

TEST_F(TextFormLenience, DamagedWorksheetMessageIsTranslated)
{
    TLanguage german;
    german.SetId(QStringLiteral("DE"));
    TLanguage *previous = GlobalLanguage;
    GlobalLanguage = &german;
    const bool ok = TextToComponent(Frame.get(), QStringLiteral("object IntFrame: TIntFrame\n"));
    // Restored before the checks, because a failing ASSERT leaves the function at once and
    // GlobalLanguage would then point to the destroyed local object.
    GlobalLanguage = previous;
    EXPECT_FALSE(ok);
    ASSERT_EQ(Messages.Messages.size(), 1);
    EXPECT_TRUE(Messages.Messages.at(0).startsWith(QLatin1String("Fehler beim Laden")))
        << Messages.Messages.at(0).toStdString();
}
