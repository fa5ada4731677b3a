/*
 * Checks a collection of named filter items that belongs to a data object: lookup, deletion and
 * copying by name, trimming of names, lifetime, and the way through the text form and back. The
 * tests create an owner, put items into the collection, act on it and read the outcome through
 * Names or the owner's CheckConnectCount. That counter is what tells the two ways of naming apart:
 * SetName raises it when the stored name changes, CreateName leaves it alone. The two text form
 * tests use the collection that the data object creates itself, as that is the one behind its
 * Filters property.
 */
#include "IntFilterCollection.h"
#include "ComponentWriter.h"
#include "ServicesDoubles.h"
#include "UtilComponents.h"

#include <QMetaProperty>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// Goes through CreateName, not SetName, so names keep their blanks and the owner's reconnect
// counter stays at 0.
void Fill(TIntFilterCollection &collection, const QStringList &names)
{
    for (const QString &name : names)
        collection.Add()->CreateName(name);
}

// Reads in index order, so a comparison with the result checks which items are left and also their
// order.
QStringList Names(const TIntFilterCollection &collection)
{
    QStringList names;
    for (int i = 0; i < collection.Count(); ++i)
        names.append(collection.Items(i)->Name());
    return names;
}

struct TFindCase
{
    const char16_t *Find;
    // Index in the list the test fills, or -1 for no match.
    int Expected;
};

class FilterCollectionFindName : public testing::TestWithParam<TFindCase>
{
};

TEST_P(FilterCollectionFindName, IgnoresCaseButNotBlanks)
{
    TTestDataObject owner(nullptr, u"Table"_s);
    // Needs no delete: the owner frees the collection as its child.
    auto *filters = new TIntFilterCollection(&owner);
    // Items 1 and 2 differ only in case, so any spelling of "Region" must give 1, the first match.
    // Item 3 begins with a blank, so "Month" misses it and " month" finds it.
    Fill(*filters, {u"Year"_s, u"Region"_s, u"region"_s, u" Month"_s});
    EXPECT_EQ(filters->FindName(QString::fromUtf16(GetParam().Find)), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FilterCollectionFindName,
                         testing::Values(TFindCase{u"Region", 1}, TFindCase{u"region", 1},
                                         TFindCase{u"REGION", 1}, TFindCase{u" Region", -1},
                                         TFindCase{u"Region ", -1}, TFindCase{u"Month", -1},
                                         TFindCase{u" month", 3}, TFindCase{u"", -1},
                                         TFindCase{u"Years", -1}));

TEST(FilterCollection, DeleteNameDeletesEveryMatch)
{
    TTestDataObject owner(nullptr, u"Table"_s);
    // Declared after its owner and so destroyed before it. In the reverse order the owner would
    // delete a child that lives on the stack.
    TIntFilterCollection filters(&owner);
    Fill(filters, {u"A"_s, u"Region"_s, u"B"_s, u"REGION"_s, u"C"_s});
    // The matches sit at 1 and 3. Removing the first moves the other to 2, and it must still be
    // found.
    EXPECT_TRUE(filters.DeleteName(u"region"_s));
    EXPECT_EQ(Names(filters), QStringList({u"A"_s, u"B"_s, u"C"_s}));
    // The result tells whether something was deleted, so a second call gives false. The blank in "
    // A" is not trimmed, so A stays.
    EXPECT_FALSE(filters.DeleteName(u"Region"_s));
    EXPECT_FALSE(filters.DeleteName(u" A"_s));
    EXPECT_EQ(Names(filters), QStringList({u"A"_s, u"B"_s, u"C"_s}));
    EXPECT_EQ(owner.CheckConnectCount, 0);
}

TEST(FilterCollection, CopyNames)
{
    TTestDataObject owner(nullptr, u"Table"_s);
    TIntFilterCollection filters(&owner);
    QStringList list = {u"old"_s};
    // The list is replaced, not extended: "old" goes even when the collection has no items to put
    // in its place.
    filters.CopyNames(list, u"x"_s);
    EXPECT_TRUE(list.isEmpty());
    Fill(filters, {u"A"_s, u"B"_s});
    list = {u"old"_s};
    filters.CopyNames(list, u"x"_s);
    EXPECT_EQ(list, QStringList({u"A=x"_s, u"B=x"_s}));
}

TEST(FilterCollection, NameTrimsAndReconnectsOnlyOnChange)
{
    TTestDataObject owner(nullptr, u"Table"_s);
    TIntFilterCollection filters(&owner);
    TIntFilterItem *item = filters.Add();
    // Trimming comes before storing: "  Region  " is kept as "Region", which differs from the
    // empty start and so counts one reconnect.
    item->SetName(u"  Region  "_s);
    EXPECT_EQ(item->Name(), u"Region"_s);
    EXPECT_EQ(owner.CheckConnectCount, 1);
    // Both calls trim to the name already stored, so the counter stays at 1.
    item->SetName(u"  Region  "_s);
    item->SetName(u"Region"_s);
    EXPECT_EQ(owner.CheckConnectCount, 1);
    item->SetName(u"Year"_s);
    EXPECT_EQ(owner.CheckConnectCount, 2);
    // An empty name is a change like any other and takes the counter from 2 to 3.
    item->SetName(QString());
    EXPECT_EQ(item->Name(), QString());
    EXPECT_EQ(owner.CheckConnectCount, 3);
}

TEST(FilterCollection, CreateNameStoresAsGivenWithoutReconnecting)
{
    TTestDataObject owner(nullptr, u"Table"_s);
    TIntFilterCollection filters(&owner);
    TIntFilterItem *item = filters.Add();
    item->CreateName(u" Region "_s);
    EXPECT_EQ(item->Name(), u" Region "_s);
    EXPECT_EQ(owner.CheckConnectCount, 0);
}

TEST(FilterCollection, OwnerThatIsNoDataObjectIsNotAsked)
{
    // A plain QObject does not implement IIntDataObject, so there is nobody to tell of the change;
    // the name must be stored all the same.
    QObject owner;
    TIntFilterCollection filters(&owner);
    TIntFilterItem *item = filters.Add();
    item->SetName(u"Region"_s);
    EXPECT_EQ(item->Name(), u"Region"_s);
    EXPECT_EQ(item->Collection(), &filters);
    EXPECT_EQ(filters.Owner(), &owner);
}

TEST(FilterCollection, ItemsDeleteAndClear)
{
    TTestDataObject owner(nullptr, u"Table"_s);
    TIntFilterCollection filters(&owner);
    Fill(filters, {u"A"_s, u"B"_s, u"C"_s});
    // With three items the valid indexes are 0 to 2. Outside them Items gives null and Delete does
    // nothing.
    EXPECT_EQ(filters.Items(3), nullptr);
    EXPECT_EQ(filters.Items(-1), nullptr);
    filters.Delete(1);
    filters.Delete(7);
    EXPECT_EQ(Names(filters), QStringList({u"A"_s, u"C"_s}));
    filters.Clear();
    EXPECT_EQ(filters.Count(), 0);
}

TEST(FilterCollection, FreedWithItsOwner)
{
    auto *owner = new TTestDataObject(nullptr, u"Table"_s);
    // QPointer turns null when its object is destroyed, so the checks after the delete do not
    // touch freed memory.
    QPointer<TIntFilterCollection> filters = new TIntFilterCollection(owner);
    QPointer<TIntFilterItem> item = filters->Add();
    delete owner;
    EXPECT_TRUE(filters.isNull());
    EXPECT_TRUE(item.isNull());
}

TEST(FilterCollection, ItemPublishesName)
{
    const QMetaObject &meta = TIntFilterItem::staticMetaObject;
    const int index = meta.indexOfProperty("Name");
    // indexOfProperty gives -1 for an unknown name, so the test stops here before it asks for that
    // property.
    ASSERT_GE(index, 0);
    const QMetaProperty property = meta.property(index);
    EXPECT_TRUE(property.isReadable());
    EXPECT_TRUE(property.isWritable());
    EXPECT_TRUE(property.isStored());

    TTestDataObject owner(nullptr, u"Table"_s);
    TIntFilterCollection filters(&owner);
    TIntFilterItem *item = filters.Add();
    // Setting through the meta object ends in the same trimming setter: " Year " is stored as
    // "Year" and the owner is asked once.
    EXPECT_TRUE(item->setProperty("Name", u" Year "_s));
    EXPECT_EQ(item->property("Name").toString(), u"Year"_s);
    EXPECT_EQ(owner.CheckConnectCount, 1);
}

} // namespace

namespace {

TEST(FilterCollection, StoredInTheTextFormWithTheNamesOfItsItems)
{
    TTestDataObject table(nullptr, u"Table"_s);
    table.Filters()->Add()->SetName(u" Region "_s);
    table.Filters()->Add()->CreateName(u"Year"_s);
    TComponentWriter writer(&table);
    EXPECT_EQ(WriteTextForm({writer.Write(&table)}), u"object Table: TTestDataObject\n"
                                                     "  Filters = <\n"
                                                     "    item\n"
                                                     "      Name = 'Region'\n"
                                                     "    end\n"
                                                     "    item\n"
                                                     "      Name = 'Year'\n"
                                                     "    end>\n"
                                                     "end\n"_s);
}

} // namespace

namespace {

TEST(FilterCollection, ReadBackFromTheTextForm)
{
    TTestDataObject table(nullptr, u"Table"_s);
    // Leaves a collection that has been used and emptied, so that reading does not start from a
    // fresh one.
    table.Filters()->Add()->CreateName(u"Old"_s);
    table.Filters()->Clear();
    ASSERT_TRUE(TextToComponent(&table, u"object Table: TTestDataObject\n"
                                        "  Filters = <\n"
                                        "    item\n"
                                        "      Name = ' Region '\n"
                                        "    end\n"
                                        "    item\n"
                                        "      Name = 'Year'\n"
                                        "    end>\n"
                                        "end\n"_s));
    ASSERT_EQ(table.Filters()->Count(), 2);
    // The text holds ' Region ' with blanks. That they are gone shows that reading goes through
    // SetName.
    EXPECT_EQ(table.Filters()->Items(0)->Name(), u"Region"_s);
    EXPECT_EQ(table.Filters()->Items(1)->Name(), u"Year"_s);
    EXPECT_EQ(table.Filters()->FindName(u"year"_s), 1);
}

} // namespace
