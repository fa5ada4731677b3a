#include "DropClasses.h"
#include "IntTable.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// A new table asks for its server table, then for its fields; it stays only when both pickers
// were confirmed, and the field picker sees the chosen table.
TEST(IntTableDesign, AfterDropAsksForTheTableThenForTheFields)
{
    struct TCase
    {
        bool TableConfirmed;
        bool FieldsConfirmed;
        QStringList Asked;
        bool Result;
    };
    const TCase cases[] = {
        {false, true, {u"table "_s}, false},
        {true, false, {u"table "_s, u"fields Sales"_s}, false},
        {true, true, {u"table "_s, u"fields Sales"_s}, true},
    };
    for (const TCase &c : cases) {
        QStringList asked;
        SetTableChooser([&asked, &c](QObject *object, const QString &table) {
            asked.append(u"table "_s + table);
            if (c.TableConfirmed)
                object->setProperty("Table", u"Sales"_s);
            return c.TableConfirmed;
        });
        SetFieldChooser([&asked, &c](QObject *, const QString &table) {
            asked.append(u"fields "_s + table);
            return c.FieldsConfirmed;
        });
        TIntTable table;
        EXPECT_EQ(table.AfterDrop(false), c.Result);
        EXPECT_EQ(asked, c.Asked);
        EXPECT_EQ(table.Filters()->Count(), 0);
    }
    SetTableChooser({});
    SetFieldChooser({});
    // Without the pickers of the editors every set-up counts as refused.
    TIntTable table;
    EXPECT_FALSE(table.AfterDrop(true));
}

} // namespace
