#pragma once

#include "EditorListPage.h"
#include "UtilCommand.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QTabWidget>

class TIntColorRange;
class TIntMapChart;
class TIntValueItem;
struct TDragItem;

// The content editor of a map chart, working on the live map: its "Show Nulls" switch, value
// items, the template picture with one point per item of the reference dimension, colour ranges
// and filters.
class TEditorMapChartForm : public TEditorContentForm
{
    Q_OBJECT

public:
    // The most items of the reference dimension the picture page lists.
    static constexpr int MaxItems = 10000;

    TEditorMapChartForm();
    // With dragDrop (a map just placed) the picture page comes first.
    void LoadMapChart(TIntMapChart *map, bool dragDrop);

    QTabWidget *TabControl() const { return FTabs; }
    QCheckBox *EditNulls() const { return FEditNulls; }
    TEditorListPage *ValuesPage() const { return FValues; }
    TEditorListPage *ItemsPage() const { return FItems; }
    TEditorListPage *RangesPage() const { return FRanges; }
    TEditorListPage *FiltersPage() const { return FFilters; }
    QLabel *Image() const { return FImage; }
    QMenu *NewValueMenu() const { return FNewValue; }
    QMenu *NewFilterMenu() const { return FNewFilter; }

    // Value commands.
    void NewValue(TFieldKind kind, TFieldCalc calc, const QString &field,
                  const QString &caption = QString());
    void NewCalculation();
    void DeleteValue();
    void ActivateValue();
    void MoveValue(TListMove move);
    // Range commands; a moved range re-queries the map.
    void NewRange();
    void DeleteRange();
    void MoveRange(TListMove move);
    // Filter commands.
    void NewFilter(const QString &name);
    void DeleteFilter();
    void MoveFilter(TListMove move);
    // Picture page: the items of the reference dimension (areas of items the server no longer
    // knows go, but only after a complete reply), the selected item's point.
    void RefreshItems();
    void DeleteItemPoint();
    // What is dropped on the values list (a dimension: a counted value; a number field: a summed
    // one) or the filters list (a filter object); false for anything else.
    bool DropItem(QObject *list, const TDragItem &item);
    // A press on the picture at a pixel: inside it places the selected item's point, outside
    // it removes the point.
    void PlacePoint(const QPointF &pixel);
    // Loads a picture file as the template (asking whether white becomes transparent); a file
    // that is no picture leaves the template as it was. False then.
    bool LoadTemplateFile(const QString &path);
    void LoadTemplateClick();
    // The picture shown: the template with the selected item's marker.
    QImage EditorImage() const { return FEditorImage; }

    static QString ValueText(const TIntValueItem *item);
    static QString RangeText(const TIntColorRange *range);

protected:
    void Reload() override;
    void FormActivate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<TIntMapChart> FMap;
    QPointer<QTabWidget> FTabs;
    QPointer<QCheckBox> FEditNulls;
    QPointer<TEditorListPage> FValues;
    QPointer<TEditorListPage> FItems;
    QPointer<TEditorListPage> FRanges;
    QPointer<TEditorListPage> FFilters;
    QPointer<QLabel> FImage;
    QPointer<QMenu> FNewValue;
    QPointer<QMenu> FNewFilter;
    QImage FEditorImage;
    bool FUpdate = false;

    QWidget *NewImagePage();
    void BuildNewMenus();
    void Added(QObject *item);
    void Deleted(int index, int remaining, const std::function<QObject *(int)> &itemAt);
    void ShowSelected(TEditorListPage *page, const std::function<QObject *(int)> &itemAt);
    QString SelectedItem() const;
    QString ItemText(const QString &item) const;
    void RenewItemText();
    void DrawImage();
};

// Brings the open editor of the map to the front, or opens one.
void OpenMapChartEditor(TIntMapChart *map, bool dragDrop);
