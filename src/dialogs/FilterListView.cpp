/*
 * Shows the checkable rows of the filter dialogs and hides those that do not match the text typed
 * in an optional search box. Typing runs ApplySearch over the existing rows, while AddRow puts a
 * new row through the same SearchHides test, so rows that arrive during a search follow it too.
 * The row height lives in FRowHeight and reaches the view through a delegate, and FilterRowText
 * composes the one- or two-line text that such a row shows.
 */
#include "FilterListView.h"

#include "CommandTable.h"
#include "IntFilterControl.h"
#include "Language.h"
#include "UtilFilter.h"

#include <QLineEdit>
#include <QResizeEvent>
#include <QStyledItemDelegate>

namespace {

constexpr int SearchBoxHeight = 28;

// Every row takes the list's row height, whatever its text needs.
class TRowHeightDelegate : public QStyledItemDelegate
{
public:
    explicit TRowHeightDelegate(TFilterListView *list)
        : QStyledItemDelegate(list)
        , FList(list)
    {
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // The pointer is cleared when the list goes; the text's own height then stands.
        if (FList)
            size.setHeight(FList->RowHeight());
        return size;
    }

private:
    QPointer<TFilterListView> FList;
};

} // namespace

TFilterListView::TFilterListView(QWidget *parent, bool searchBox)
    : QListWidget(parent)
{
    setObjectName(QStringLiteral("ListItems"));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setItemDelegate(new TRowHeightDelegate(this));
    if (searchBox) {
        FSearchBox = new QLineEdit(this);
        FSearchBox->setObjectName(QStringLiteral("ListItemsSearch"));
        FSearchBox->setClearButtonEnabled(true);
        FSearchBox->setPlaceholderText(Ln(QStringLiteral("Search")));
        // Keeps the rows below the box, which is a child of the list and not of its viewport, so
        // it does not scroll with them.
        setViewportMargins(0, SearchBoxHeight, 0, 0);
        connect(FSearchBox, &QLineEdit::textChanged, this, &TFilterListView::ApplySearch);
        PlaceSearchBox();
    }
}

void TFilterListView::SetRowHeight(int height)
{
    FRowHeight = height;
    // The view asks the delegate again for every row.
    doItemsLayout();
}

QListWidgetItem *TFilterListView::AddRow(const QString &text, bool checked)
{
    auto *row = new QListWidgetItem(text);
    row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    row->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    addItem(row);
    if (SearchHides(text))
        row->setHidden(true);
    return row;
}

QString TFilterListView::RowName(const QListWidgetItem *row)
{
    return row ? row->data(NameRole).toString() : QString();
}

QStringList TFilterListView::RowCaptions(const QListWidgetItem *row)
{
    QStringList captions = row ? row->data(CaptionsRole).toStringList() : QStringList();
    // Callers can index all ten captions: a row with three gets seven empty ones, a null row ten.
    while (captions.size() < 10)
        captions.append(QString());
    return captions;
}

bool TFilterListView::RowChecked(const QListWidgetItem *row)
{
    return row && row->checkState() == Qt::Checked;
}

void TFilterListView::ClearSearch()
{
    if (FSearchBox)
        FSearchBox->clear();
}

bool TFilterListView::SearchHides(const QString &text) const
{
    // An empty box hides nothing. The row's text includes its details line, so a match there keeps
    // the row too.
    return FSearchBox && !FSearchBox->text().isEmpty() &&
           !text.contains(FSearchBox->text(), Qt::CaseInsensitive);
}

void TFilterListView::ApplySearch()
{
    for (int i = 0; i < count(); ++i) {
        QListWidgetItem *row = item(i);
        row->setHidden(SearchHides(row->text()));
    }
}

void TFilterListView::resizeEvent(QResizeEvent *event)
{
    QListWidget::resizeEvent(event);
    PlaceSearchBox();
}

void TFilterListView::PlaceSearchBox()
{
    if (!FSearchBox)
        return;
    const int frame = frameWidth();
    // With a frame of 1 and a list 272 wide, the box starts at 1,1 and is 270 wide.
    FSearchBox->setGeometry(frame, frame, width() - 2 * frame, SearchBoxHeight);
}

QString FilterRowText(const TIntListFilter &filter, const QString &name,
                      const QStringList &captions, const QString &indent)
{
    const QString caption = SelectFilterCaption(int(filter.FormatCaption()), captions);
    QString text = indent + FilterItemText(filter.Format(), name, caption);
    const QString detail = JoinFilterCaptions(filter.DetailsMask(), name, captions);
    if (!detail.isEmpty())
        text += u'\n' + indent + detail;
    return text;
}
