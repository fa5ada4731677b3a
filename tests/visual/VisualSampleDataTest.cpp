/*
 * Builds a small canvas by the calls an editing session would make, saves it and compares the
 * lines with the margin golden file, so the sample script and the writer cannot drift apart
 * unnoticed.
 */
#include "VisualEditorTesting.h"

#include "TestSupport.h"
#include "VisualGroup.h"
#include "VisualItem.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using namespace VisualGeometry;

QStringList MarginScript()
{
    QStringList lines =
        TestSupport::readTextFile(TestSupport::sourcePath(u"tests/visual/golden/margin.script"_s))
            .split(u'\n');
    // Drops blank lines wherever they stand, including the empty piece split leaves after a
    // closing newline, since the saved lines are compared one by one.
    lines.removeAll(QString());
    return lines;
}

// The demo's Margin graph as the editor makes it: two field nodes linked into a subtraction.
using VisualSampleData = VisualEditorFixture;

TEST_F(VisualSampleData, MarginScriptIsWhatTheWriterWrites)
{
    TVisualGroup canvas(editor.get());
    canvas.SetField(u"Margin"_s);
    canvas.SetInfos({u"Revenue minus cost"_s});
    const auto add = [&canvas](const QString &name, int inputs, const QString &id, QPointF place) {
        TVisualItem *item = canvas.NewItem(name, name, inputs);
        item->SetId(id);
        item->setPos(place);
        canvas.AddItem(item);
        return item;
    };
    TVisualItem *revenue =
        add(u"Field"_s, 0, u"{5D1C7A40-3B2E-4F61-9A80-1C2D3E4F5A61}"_s, {24, 24});
    TVisualItem *cost = add(u"Field"_s, 0, u"{5D1C7A40-3B2E-4F61-9A80-1C2D3E4F5A62}"_s, {192, 24});
    TVisualItem *minus =
        add(u"Subtraction"_s, 2, u"{5D1C7A40-3B2E-4F61-9A80-1C2D3E4F5A63}"_s, {96, 120});
    revenue->SetField(u"Revenue"_s);
    cost->SetField(u"Cost"_s);
    canvas.DragLink(revenue, OutputIndex, minus, 0);
    // The two links of this two-input node go to 0 and 2, so the index is no running input number.
    canvas.DragLink(cost, OutputIndex, minus, 2);
    QStringList written;
    canvas.SaveVisual(written);
    EXPECT_EQ(written, MarginScript());
}

} // namespace
