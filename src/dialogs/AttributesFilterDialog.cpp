/*
 * Fills a two-column tree with one row per attribute named in the reply for the filter's
 * dimension, and turns the typed values back into "name=value" lines. LoadFilter sends the
 * request, sorts the names and has AddRow put a line edit in each row, preset from the filter's
 * current items. Confirm later reads those edits through RowEdit and hands the filter a complete
 * new list. Tree and filter are held by guarded pointers that become null when the object is
 * destroyed, which is why the public methods test them.
 */
#include "AttributesFilterDialog.h"

#include "Command.h"
#include "UtilParse.h"
#include "UtilText.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTreeWidget>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// A value of the list by the attribute's name: the text after the first "=" of the first line
// whose name equals it, without regard to case.
QString ValueOfName(const QStringList &lines, const QString &name)
{
    for (const QString &line : lines) {
        QString key, value;
        SplitKeyValue(line, key, value);
        // With the lines "Color=Red" and "COLOR=Blue", the name "color" gives "Red". A name
        // without a line gives an empty text and so an empty edit.
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return QString();
}

} // namespace

QStringList AttributesFilterRequest(const TIntAttributesFilter &filter)
{
    return {u"SHOW DIMENSION"_s, u"DIMENSION=["_s + filter.Reference() + u']'};
}

QStringList ReadAttributesReply(const TCommandTable &table)
{
    int field = -1;
    // The row count is tested first, so row 0 exists when its value is read below.
    if (table.RecordCount() < 1 || !table.FindFieldIndex(u"StandardAttributes"_s, field))
        return {};
    return SplitList(table.Value(0, field).ToText());
}

TAttributesFilterDialog::TAttributesFilterDialog(QTreeWidget *tree, int nameWidth, bool phone)
    : FTree(tree)
    , FNameWidth(nameWidth)
    , FPhone(phone)
{
    FTree->setColumnCount(2);
    FTree->setHeaderHidden(true);
    FTree->setRootIsDecorated(false);
    FTree->header()->setStretchLastSection(true);
    FTree->setColumnWidth(0, FNameWidth);
}

bool TAttributesFilterDialog::LoadFilter(TIntAttributesFilter *filter)
{
    // Stored before the request is sent. If the request fails, the method returns before the clear
    // and the tree keeps its earlier rows.
    FFilter = filter;
    if (!filter || !FTree)
        return false;
    TCommand command(true);
    command.Input() = AttributesFilterRequest(*filter);
    if (!command.Run())
        return false;
    const QStringList current = filter->Items();
    FTree->setUpdatesEnabled(false);
    FTree->clear();
    // Sorted as the tree sorts its texts, before the rows get their edits (a sort of the tree
    // itself would take the rows out and lose the edits).
    QStringList attributes = ReadAttributesReply(command.Table());
    // Stable, so names that compare as equal keep the order of the reply.
    std::stable_sort(attributes.begin(), attributes.end(), [](const QString &a, const QString &b) {
        return CompareTextNoCase(a, b) < 0;
    });
    for (const QString &attribute : std::as_const(attributes))
        AddRow(attribute, ValueOfName(current, attribute));
    FTree->setUpdatesEnabled(true);
    return true;
}

void TAttributesFilterDialog::AddRow(const QString &attribute, const QString &value)
{
    auto *row = new QTreeWidgetItem(FTree, {attribute});
    auto *edit = new QLineEdit(value);
    edit->setObjectName(u"Edit_"_s + attribute);
    if (FPhone)
        QObject::connect(edit, &QLineEdit::returnPressed, edit, &QWidget::clearFocus);
    FTree->setItemWidget(row, 1, edit);
}

QLineEdit *TAttributesFilterDialog::RowEdit(const QTreeWidgetItem *row) const
{
    if (!row || !FTree)
        return nullptr;
    // itemWidget wants a non-const item, hence the cast. The result is null when the cell holds no
    // line edit.
    return qobject_cast<QLineEdit *>(FTree->itemWidget(const_cast<QTreeWidgetItem *>(row), 1));
}

void TAttributesFilterDialog::Confirm()
{
    if (!FFilter || !FTree)
        return;
    // Built anew from the rows: " 5 " in the row "Size" becomes "Size=5", while an edit with only
    // spaces adds no line, which drops that attribute from the filter.
    QStringList lines;
    for (int i = 0; i < FTree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = FTree->topLevelItem(i);
        const QLineEdit *edit = RowEdit(row);
        const QString value = edit ? edit->text().trimmed() : QString();
        if (!value.isEmpty())
            lines.append(row->text(0) + u'=' + value);
    }
    FFilter->SetItems(lines);
}

void TAttributesFilterDialog::ClearValues()
{
    if (!FTree)
        return;
    FTree->setUpdatesEnabled(false);
    for (int i = 0; i < FTree->topLevelItemCount(); ++i) {
        if (QLineEdit *edit = RowEdit(FTree->topLevelItem(i)))
            edit->clear();
    }
    FTree->setUpdatesEnabled(true);
}
