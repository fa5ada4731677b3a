/*
 * Checks the services that reach objects through their worksheet: the print texts of a data
 * object's filters, the search for a filter by its reference, the change of division and the
 * direct values. The fixtures place recording doubles and plain labels on one worksheet, and the
 * tests read from the doubles which calls arrived. Names that lead to no object, or to one of the
 * wrong kind, must be passed over quietly. The last test looks at texts that follow the language
 * and at keywords that do not.
 */
#include "IntFilterCollection.h"
#include "ServicesDoubles.h"
#include "UtilCommand.h"
#include "UtilDirect.h"
#include "UtilDivision.h"
#include "UtilFilter.h"
#include "UtilWorksheet.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// Print texts of the filters a data object obeys.
class FilterPrintTexts : public testing::Test
{
protected:
    FilterPrintTexts()
    {
        Table = new TTestDataObject(&Worksheet, u"Table"_s);
        Filters = new TIntFilterCollection(Table);
    }

    // A filter is known to the collection only by name, so two steps are needed: the object is
    // placed on the worksheet and its name entered in the collection. The name also serves as the
    // caption in the print text, as in "Year: 2024".
    TTestFilter *AddFilter(const QString &name, const QStringList &items, bool print = true)
    {
        auto *filter = new TTestFilter(&Worksheet, name, name, name);
        filter->Items = items;
        filter->FPrint = print;
        Filters->Add()->CreateName(name);
        return filter;
    }

    TTestWorksheet Worksheet;
    TTestDataObject *Table = nullptr;
    TIntFilterCollection *Filters = nullptr;
    // Starts with a stale line, so that each test also shows that loading replaces the list
    // instead of adding to it.
    QStringList List = {u"old line"_s};
};

TEST_F(FilterPrintTexts, PrintableFiltersWithASelectionInCollectionOrder)
{
    AddFilter(u"Year"_s, {u"2024"_s});
    AddFilter(u"Country"_s, {u"DE"_s, u"FR"_s});
    AddFilter(u"Hidden"_s, {u"x"_s}, false);
    AddFilter(u"Empty"_s, {});
    // No object has this name, and the label below has a name but is no filter. Both entries must
    // be skipped without a text.
    Filters->Add()->CreateName(u"Missing"_s);
    auto *label = new QLabel(&Worksheet);
    label->setObjectName(u"Label1"_s);
    Filters->Add()->CreateName(u"Label1"_s);

    LoadFilterPrintTexts(Table, *Filters, List);
    EXPECT_EQ(List, QStringList({u"Year: 2024"_s, u"Country: DE, FR"_s}));
}

TEST_F(FilterPrintTexts, MoreThanTwentyAreCut)
{
    for (int i = 1; i <= 25; ++i)
        AddFilter(u"F"_s + QString::number(i), {u"x"_s});
    LoadFilterPrintTexts(Table, *Filters, List);
    // Of 25 texts the first 20 stay and one line of dots stands for the rest, 21 lines in all.
    ASSERT_EQ(List.size(), 21);
    EXPECT_EQ(List.at(0), u"F1: x"_s);
    EXPECT_EQ(List.at(19), u"F20: x"_s);
    EXPECT_EQ(List.at(20), u"..."_s);
}

TEST_F(FilterPrintTexts, ExactlyTwentyStayWhole)
{
    for (int i = 1; i <= 20; ++i)
        AddFilter(u"F"_s + QString::number(i), {u"x"_s});
    LoadFilterPrintTexts(Table, *Filters, List);
    // The limit itself: twenty texts fit, so no dots are added.
    ASSERT_EQ(List.size(), 20);
    EXPECT_EQ(List.last(), u"F20: x"_s);
}

TEST_F(FilterPrintTexts, DataObjectWithoutWorksheetGivesAnEmptyList)
{
    TTestDataObject loose(nullptr, u"Loose"_s);
    TIntFilterCollection filters(&loose);
    filters.Add()->CreateName(u"Year"_s);
    // The filters cannot be looked up without a worksheet, but the old line must still go.
    LoadFilterPrintTexts(&loose, filters, List);
    EXPECT_TRUE(List.isEmpty());
}

TEST(FilterCollectionFindFilter, ByReferenceAmongTheNamedFilters)
{
    TTestWorksheet worksheet;
    auto *table = new TTestDataObject(&worksheet, u"Table"_s);
    auto *filters = new TIntFilterCollection(table);
    // Region and Other share the reference Country, so the order of the collection decides which
    // is found.
    auto *region = new TTestFilter(&worksheet, u"Region"_s, u"Country"_s, u"Country"_s);
    auto *other = new TTestFilter(&worksheet, u"Other"_s, u"Country"_s, u"Country"_s);
    auto *year = new TTestFilter(&worksheet, u"Year"_s, u" Year "_s, u"Year"_s);
    auto *label = new QLabel(&worksheet);
    label->setObjectName(u"Label1"_s);
    // The label and the missing name come first on purpose: the search has to step over them, not
    // stop. Region precedes Other and therefore wins for Country.
    for (const QString &name : {u"Label1"_s, u"Missing"_s, u"Year"_s, u"Region"_s, u"Other"_s})
        filters->Add()->CreateName(name);

    EXPECT_EQ(filters->FindFilter(u"country"_s), static_cast<IIntFilter *>(region));
    // Neither case nor surrounding blanks count in the text searched for.
    EXPECT_EQ(filters->FindFilter(u"  COUNTRY "_s), static_cast<IIntFilter *>(region));
    EXPECT_EQ(filters->FindFilter(u"year"_s), static_cast<IIntFilter *>(year));
    // Region is the name of the object, not its reference, so it finds nothing.
    EXPECT_EQ(filters->FindFilter(u"Region"_s), nullptr);
    EXPECT_EQ(filters->FindFilter(u"Label1"_s), nullptr);
    Q_UNUSED(other);

    // A collection owned by a plain QObject has no worksheet to search, so even a listed name
    // leads to no filter.
    QObject noControl;
    TIntFilterCollection unplaced(&noControl);
    unplaced.Add()->CreateName(u"Region"_s);
    EXPECT_EQ(unplaced.FindFilter(u"Country"_s), nullptr);
}

// Division change and direct values over a worksheet with three data objects and a label.
class WorksheetDispatch : public testing::Test
{
protected:
    // The label stands between the data objects, so a walk over the worksheet must pass it and
    // still reach Spark behind it.
    WorksheetDispatch()
    {
        Table = new TTestDataObject(&Worksheet, u"Table"_s);
        Chart = new TTestDataObject(&Worksheet, u"Chart"_s);
        Label = new QLabel(&Worksheet);
        Label->setObjectName(u"Label"_s);
        Spark = new TTestDataObject(&Worksheet, u"Spark"_s);
        Button = new QLabel(&Worksheet);
        Button->setObjectName(u"Button"_s);
    }

    TTestWorksheet Worksheet;
    TTestDataObject *Table = nullptr;
    TTestDataObject *Chart = nullptr;
    TTestDataObject *Spark = nullptr;
    QLabel *Label = nullptr;
    QLabel *Button = nullptr;
};

TEST_F(WorksheetDispatch, PlacedOnWorksheetIsTheOwnerOfAnObjectButNeverTheWorksheetItself)
{
    QLabel loose;
    EXPECT_EQ(PlacedOnWorksheet(Table), &Worksheet);
    EXPECT_EQ(PlacedOnWorksheet(Label), &Worksheet);
    EXPECT_EQ(PlacedOnWorksheet(&Worksheet), nullptr);
    // WorksheetOf accepts the worksheet itself, where PlacedOnWorksheet answers null; the two are
    // not interchangeable.
    EXPECT_EQ(WorksheetOf(&Worksheet), &Worksheet);
    EXPECT_EQ(PlacedOnWorksheet(&loose), nullptr);
    EXPECT_EQ(PlacedOnWorksheet(nullptr), nullptr);
}

TEST_F(WorksheetDispatch, DivisionToTheNamedObjectOnly)
{
    // The button only tells which worksheet is meant. The name chart finds Chart because case is
    // ignored.
    SetObjectDivision(Button, u"chart"_s, dvMillion);
    EXPECT_EQ(Chart->Divisions, QList<TDivision>({dvMillion}));
    EXPECT_TRUE(Table->Divisions.isEmpty());
    EXPECT_TRUE(Spark->Divisions.isEmpty());
}

TEST_F(WorksheetDispatch, DivisionToAllDataObjectsWhenNoNameIsGiven)
{
    // An empty name means all data objects, and the lists with one entry show that each is told
    // exactly once.
    SetObjectDivision(Button, QString(), dvThousand);
    EXPECT_EQ(Table->Divisions, QList<TDivision>({dvThousand}));
    EXPECT_EQ(Chart->Divisions, QList<TDivision>({dvThousand}));
    EXPECT_EQ(Spark->Divisions, QList<TDivision>({dvThousand}));
}

TEST_F(WorksheetDispatch, DivisionToALabelOrAMissingNameChangesNothing)
{
    // A name that leads to a label or to nothing must not be taken for no name, or all data
    // objects would change.
    SetObjectDivision(Button, u"Label"_s, dvBillion);
    SetObjectDivision(Button, u"Nothing"_s, dvBillion);
    SetObjectDivision(Table, u"Table"_s, dvTenThousand); // the data object itself may ask
    EXPECT_EQ(Table->Divisions, QList<TDivision>({dvTenThousand}));
    EXPECT_TRUE(Chart->Divisions.isEmpty());
    EXPECT_TRUE(Spark->Divisions.isEmpty());
}

TEST_F(WorksheetDispatch, DivisionFromAnObjectWithoutWorksheetDoesNothing)
{
    QLabel loose;
    // Even the form that addresses all data objects has no effect here, because the sender leads
    // to no worksheet.
    SetObjectDivision(&loose, QString(), dvMillion);
    SetObjectDivision(nullptr, u"Table"_s, dvMillion);
    EXPECT_TRUE(Table->Divisions.isEmpty());
}

TEST_F(WorksheetDispatch, DirectValueAnsweredByTheNamedDataObject)
{
    Table->Answer = TVariant(qint32(12));
    const TVariant value =
        GetDirectValue(&Worksheet, u"TABLE"_s, dkCount, QString(), {u"Country=DE"_s}, true);
    EXPECT_EQ(value, TVariant(qint32(12)));
    // The double joins the arguments with bars: the number of the kind, the field, the conditions
    // and the flag. A count without a field therefore leaves the second part empty.
    EXPECT_EQ(Table->DirectCalls, QStringList({u"3||Country=DE|True"_s}));

    // A text answer comes back unchanged, even though a sum was asked for.
    Chart->Answer = TVariant(u"#Inactive"_s);
    EXPECT_EQ(GetDirectValue(&Worksheet, u"Chart"_s, dkSum, u"Revenue"_s, {}, false),
              TVariant(u"#Inactive"_s));
    EXPECT_EQ(Chart->DirectCalls, QStringList({u"2|Revenue||False"_s}));
}

TEST_F(WorksheetDispatch, DirectValueOfAMissingOrForeignObjectIsNull)
{
    EXPECT_TRUE(
        GetDirectValue(&Worksheet, u"Nothing"_s, dkValue, u"Revenue"_s, {}, false).IsNull());
    EXPECT_TRUE(GetDirectValue(&Worksheet, u"Label"_s, dkValue, u"Revenue"_s, {}, false).IsNull());
    // Unlike with divisions, an empty name does not mean all objects here: one value can come from
    // only one object.
    EXPECT_TRUE(GetDirectValue(&Worksheet, QString(), dkValue, u"Revenue"_s, {}, false).IsNull());
    EXPECT_TRUE(GetDirectValue(nullptr, u"Table"_s, dkValue, u"Revenue"_s, {}, false).IsNull());
    EXPECT_TRUE(Table->DirectCalls.isEmpty());
}

TEST_F(WorksheetDispatch, DirectValueOnlyWithinTheGivenWorksheet)
{
    // Both worksheets hold an object called Table, so only the worksheet passed in can decide
    // between 1.5 and 2.5.
    TTestWorksheet other;
    auto *table = new TTestDataObject(&other, u"Table"_s);
    table->Answer = TVariant(1.5);
    Table->Answer = TVariant(2.5);
    EXPECT_EQ(GetDirectValue(&other, u"Table"_s, dkValue, u"X"_s, {}, false), TVariant(1.5));
    EXPECT_EQ(GetDirectValue(&Worksheet, u"Table"_s, dkValue, u"X"_s, {}, false), TVariant(2.5));
}

TEST(GermanTexts, VocabularyAndOperatorsFollowTheLanguage)
{
    // Must live as long as the texts are asked for, since they are looked up in the language it
    // sets.
    TGermanTexts german;
    // Blanks around the operator are ignored.
    EXPECT_EQ(FilterOperatorText(u" GreaterEqual "_s), u"Größer oder gleich"_s);
    EXPECT_EQ(FilterOperatorText(u"Ends"_s), u"Endet mit"_s);
    EXPECT_EQ(FilterOperatorText(u"NotContains"_s), u"Enthält nicht"_s);
    // Between has no text of its own and gets the one for no operator.
    EXPECT_EQ(FilterOperatorText(u"Between"_s), u"<Ohne>"_s);
    EXPECT_EQ(FieldKindText(fkCalcDouble), u"Berechnete Zahl"_s);
    EXPECT_EQ(FieldKindText(fkDouble), u"Zahl"_s);
    // Stays English in German too.
    EXPECT_EQ(FieldKindText(fkNone), u"Unknown"_s);
    QString key, caption;
    // Only the caption is translated; the key remains Default.
    DivisionDisplayText(dvDefault, key, caption);
    EXPECT_EQ(key, u"Default"_s);
    EXPECT_EQ(caption, u"Standard"_s);
    // Request words and stored keys never change with the language.
    EXPECT_EQ(FieldCalcKeyword(fcAverage), u"AVERAGE"_s);
    EXPECT_EQ(SortOrderText(soDesc), u"Desc"_s);
    EXPECT_EQ(ParseSortOrder(u"desc"_s), soDesc);
    EXPECT_EQ(DivisionText(dvThousand), u"1000"_s);
}

} // namespace
