#pragma once

#include "DrawnTextPlaces.h"
#include "IntTable.h"
#include "IntTableColumn.h"
#include "TableGrid.h"
#include "UtilDrawText.h"

#include <QPainter>
#include <QScrollBar>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

namespace TestSupport {

// The texts of the grid a person sees, with their places in it.
inline QList<TDrawnTextPlace> SeenGridTexts(TTableGrid *grid)
{
    TDrawnTextPlaces device(grid->size());
    QPainter painter(&device);
    grid->render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    painter.end();
    return device.Seen();
}

// The numbers a grid draws whole, read as a person reads them: from where it stands, then after
// each step of its horizontal bar's right arrow, to the last column. Fails on a number marked
// as cut, filled with '#' or cut at the grid's left edge (the column at the right edge may show
// in part: the bar brings it whole). seen runs at each place before the grid is read.
inline QSet<QString> WholeNumbersScrollingRight(TTableGrid *grid,
                                                const std::function<void(int)> &seen = {})
{
    QScrollBar *bar = nullptr;
    for (QScrollBar *each : grid->findChildren<QScrollBar *>()) {
        if (each->orientation() == Qt::Horizontal)
            bar = each;
    }
    QSet<QString> whole;
    for (int click = 0; click < 1000; ++click) {
        if (seen)
            seen(click);
        for (const TDrawnTextPlace &place : SeenGridTexts(grid)) {
            const QString &text = place.Text;
            ExpectNoCutNumber(text);
            if (!IsNumberText(text))
                continue;
            EXPECT_FALSE(place.CutAtLeft())
                << "\"" << text.toStdString() << "\" is cut at the left edge";
            if (!place.CutAtLeft() && !place.CutAtRight())
                whole.insert(text);
        }
        if (!bar || bar->isHidden() || bar->value() >= bar->maximum())
            break;
        const int before = bar->value();
        // What a click on the arrow does (a click itself would wait on a modal window left
        // open elsewhere in the process).
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        if (bar->value() == before) {
            ADD_FAILURE() << "the right arrow does not move the grid";
            break;
        }
    }
    return whole;
}

// The numbers that the table's rows in sight write in its columns of numbers shown as text.
inline QSet<QString> TableNumbersInSight(const TIntTable &table)
{
    QSet<QString> numbers;
    const TTableGrid *grid = table.Grid();
    const int top = grid->TopRow();
    for (int column = 0; column < table.Columns().size(); ++column) {
        const TIntTableColumn *each = table.Columns().at(column);
        if (!each->Visible() || !each->IsDouble() || each->Layout() != clText)
            continue;
        for (int row = std::max(0, top);
             row < top + grid->VisibleRowCount() && row < table.RowCount(); ++row) {
            if (const QString text = table.CellText(column, row); !text.isEmpty())
                numbers.insert(text);
        }
    }
    return numbers;
}

// Every number of the table's rows in sight reads whole where the grid stands or at a place the
// bar's right arrow reaches (see WholeNumbersScrollingRight).
inline void ExpectTableNumbersWhole(const TIntTable &table,
                                    const std::function<void(int)> &seen = {})
{
    const QSet<QString> wanted = TableNumbersInSight(table);
    ASSERT_FALSE(wanted.isEmpty());
    const QSet<QString> whole = WholeNumbersScrollingRight(table.Grid(), seen);
    for (const QString &text : wanted)
        EXPECT_TRUE(whole.contains(text)) << "\"" << text.toStdString() << "\" never whole";
}

} // namespace TestSupport
