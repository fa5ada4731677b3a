#include "ChartClasses.h"
#include "IntFrame.h"
#include "IntItemsFilter.h"
#include "MessageRecorder.h"
#include "TextForm.h"
#include "UtilComponents.h"
#include "UtilText.h"
#include "WorksheetClasses.h"

#include <QHash>

#include <algorithm>
#include <functional>
#include <random>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// A stored selection of many lines, as a worksheet file holds it, in the order the file gives.
struct TLongCase
{
    const char *Name;
    std::function<QStringList()> Lines;
    qsizetype Kept; // lines left once sorted and freed of repeats
};

QStringList Shuffled(QStringList lines)
{
    std::mt19937 random(72);
    std::shuffle(lines.begin(), lines.end(), random);
    return lines;
}

// 100,000 items, each twice: as written and in capitals.
QStringList ShuffledWithRepeats()
{
    QStringList lines;
    for (int i = 0; i < 100000; ++i) {
        const QString line = u"Item%1=Region %2"_s.arg(i, 6, 10, QChar(u'0')).arg(i % 97);
        lines << line << line.toUpper();
    }
    return Shuffled(lines);
}

QStringList AllTheSame()
{
    return QStringList(300000, u"North=Northern region"_s);
}

QStringList LineBreaksInside()
{
    QStringList lines;
    for (int i = 0; i < 300000; ++i)
        lines << u"Item\n%1=Caption\r\nof %1"_s.arg(i, 6, 10, QChar(u'0'));
    return Shuffled(lines);
}

// The worksheet text of a frame with one items filter holding the lines.
QString WorksheetText(const QStringList &lines)
{
    QString text = u"object Frame_1: TIntFrame\n  object Filter1: TIntItemsFilter\n"
                   "    Reference = 'Region'\n    Items.Strings = ("_s;
    for (const QString &line : lines)
        text += u"\n      "_s + StringToTextForm(line, 3);
    return text + u")\n  end\nend\n"_s;
}

class ItemsFilterLong : public testing::TestWithParam<TLongCase>
{
protected:
    void SetUp() override
    {
        RegisterWorksheetClasses();
        RegisterChartClasses();
    }

    // The filter of a new frame that read the text; null when it was not read.
    TIntItemsFilter *Read(TIntFrame &frame, const QString &text)
    {
        frame.setObjectName(u"Frame_1"_s);
        if (!TextToComponent(&frame, text))
            return nullptr;
        return frame.findChild<TIntItemsFilter *>(u"Filter1"_s);
    }

    TestSupport::MessageRecorder Messages;
};

// Every line of the file is in the selection once, the first of lines that differ only in case
// stands for them, and the selection is in the one order without regard to case.
TEST_P(ItemsFilterLong, ASelectionReadFromAWorksheetIsSortedAndHoldsEachLineOnce)
{
    const QStringList lines = GetParam().Lines();
    TIntFrame frame;
    TIntItemsFilter *filter = Read(frame, WorksheetText(lines));
    ASSERT_NE(filter, nullptr);
    const QStringList items = filter->Items();
    ASSERT_EQ(items.size(), GetParam().Kept);

    QHash<QString, QString> first; // by the case-folded line
    for (const QString &line : lines) {
        if (!first.contains(line.toCaseFolded()))
            first.insert(line.toCaseFolded(), line);
    }
    EXPECT_EQ(first.size(), GetParam().Kept);
    qsizetype misplaced = 0;
    qsizetype notFirst = 0;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0 && CompareTextNoCase(items.at(i - 1), items.at(i)) >= 0)
            ++misplaced;
        if (first.value(items.at(i).toCaseFolded()) != items.at(i))
            ++notFirst;
    }
    EXPECT_EQ(misplaced, 0);
    EXPECT_EQ(notFirst, 0);

    // The data objects ask for each item once.
    QStringList query;
    filter->Query(query);
    EXPECT_EQ(query.size(), items.size());

    // Written back and read again, the selection is the same, line breaks and all. Set again as
    // a dialog sets it, the file's lines make the same selection.
    QString written;
    ASSERT_TRUE(ComponentToText(&frame, written));
    TIntFrame again;
    TIntItemsFilter *reread = Read(again, written);
    ASSERT_NE(reread, nullptr);
    EXPECT_TRUE(reread->Items() == items);
    reread->SetItems(lines);
    EXPECT_TRUE(reread->Items() == items);
    EXPECT_FALSE(reread->SetItems(items));
    EXPECT_TRUE(Messages.messages().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, ItemsFilterLong,
                         testing::Values(TLongCase{"ShuffledWithRepeats", ShuffledWithRepeats,
                                                   100000},
                                         TLongCase{"AllTheSame", AllTheSame, 1},
                                         TLongCase{"LineBreaksInside", LineBreaksInside, 300000}),
                         [](const auto &info) { return std::string(info.param.Name); });

} // namespace
