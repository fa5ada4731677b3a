#pragma once

#include "EditorDataForm.h"
#include "UtilCommand.h"

#include <QImage>
#include <QLabel>

class TIntColorRange;
class TIntMapChart;

// The content editor of a map chart, working on the live map: its "Show Nulls" switch, value
// items, the template picture with one point per item of the reference dimension, colour ranges
// and filters.
class TEditorMapChartForm : public TEditorDataForm
{
    Q_OBJECT

public:
    // The most items of the reference dimension the picture page lists.
    static constexpr int MaxItems = 10000;

    TEditorMapChartForm();
    // With dragDrop (a map just placed) the picture page comes first.
    void LoadMapChart(TIntMapChart *map, bool dragDrop);

    QCheckBox *EditNulls() const { return FEditNulls; }
    TEditorListPage *ValuesPage() const { return FValues; }
    TEditorListPage *ItemsPage() const { return FItems; }
    TEditorListPage *RangesPage() const { return FRanges; }
    TEditorListPage *FiltersPage() const { return FFilters; }
    QLabel *Image() const { return FImage; }
    QMenu *NewValueMenu() const { return PageMenu(FValues, QStringLiteral("New")); }

    // Value commands.
    void NewValue(TFieldKind kind, TFieldCalc calc, const QString &field,
                  const QString &caption = QString());
    // Copy asks for the copy's caption; Format and Visual Script open that row of the selected
    // value in the inspector.
    void CopyValue();
    void DeleteValue();
    void ActivateValue();
    void MoveValue(TListMove move);
    // Range commands; a moved range re-queries the map.
    void NewRange();
    void DeleteRange();
    void MoveRange(TListMove move);
    // Picture page: the items of the reference dimension (areas of items the server no longer
    // knows go, but only after a complete reply), the selected item's point.
    void RefreshItems();
    void DeleteItemPoint();
    // A press on the picture at a pixel: inside it places the selected item's point, outside
    // it removes the point.
    void PlacePoint(const QPointF &pixel);
    // Loads a picture file as the template (asking whether white becomes transparent); a file
    // that is no picture leaves the template as it was. False then.
    bool LoadTemplateFile(const QString &path);
    void LoadTemplateClick();
    // The picture shown: the template with the selected item's marker.
    QImage EditorImage() const { return FEditorImage; }

    static QString RangeText(const TIntColorRange *range);

protected:
    void ReloadProperties() override;
    void FormActivate() override;
    QWidget *EditedControl() const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<TIntMapChart> FMap;
    QPointer<QCheckBox> FEditNulls;
    QPointer<TEditorListPage> FValues;
    QPointer<TEditorListPage> FItems;
    QPointer<TEditorListPage> FRanges;
    QPointer<TEditorListPage> FFilters;
    QPointer<QLabel> FImage;
    QImage FEditorImage;

    QWidget *NewImagePage();
    void BuildNewMenus();
    QString SelectedItem() const;
    static QString ItemText(const QString &item, bool active);
    void RenewItemText();
    void DrawImage();
};

// Brings the open editor of the map to the front, or opens one.
void OpenMapChartEditor(TIntMapChart *map, bool dragDrop);
