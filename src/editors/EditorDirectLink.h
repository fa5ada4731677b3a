#pragma once

#include "EditorFrame.h"
#include "UtilCommand.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>

#include <functional>

class TIntDirectLink;

// The wizard that points a direct link at one value of another data object of the worksheet:
// function, object, field, filter texts and format, page by page. Finish writes them all into
// the link, None empties it, Cancel leaves it.
class TEditorDirectLinkForm : public TEditorForm
{
    Q_OBJECT

public:
    enum TPage
    {
        TabFunctions,
        TabObjects,
        TabFields,
        TabFilters,
        TabFormat
    };

    TEditorDirectLinkForm();
    // owner: the worksheet whose data objects are offered; none: the link's own owner.
    void LoadDirectLink(TIntDirectLink *link, QObject *owner = nullptr);

    void ButtonOkClick() override; // Next, or Finish on the last page
    void ButtonNoneClick() override;
    void ButtonBackClick();

    int PageIndex() const { return FPages->currentIndex(); }
    QPushButton *ButtonBack() const { return FButtonBack; }
    QPushButton *ButtonNext() const { return ButtonOk(); }
    QRadioButton *EditFunctionsValue() const { return FEditValue; }
    QRadioButton *EditFunctionsSum() const { return FEditSum; }
    QListWidget *ListObjects() const { return FListObjects; }
    QListWidget *ListFields() const { return FListFields; }
    QTableWidget *GridFilters() const { return FGridFilters; }
    QCheckBox *EditUseName() const { return FEditUseName; }
    QLineEdit *EditFormat() const { return FEditFormat; }
    QListWidget *ListFormatDefault() const { return FListFormatDefault; }

private:
    QPointer<TIntDirectLink> FLink;
    QPointer<QObject> FOwner;
    QList<QPointer<QObject>> FObjects; // the data objects offered, by the list's item data
    QPointer<QStackedWidget> FPages;
    QPointer<QPushButton> FButtonBack;
    QPointer<QRadioButton> FEditValue;
    QPointer<QRadioButton> FEditSum;
    QPointer<QListWidget> FListObjects;
    QPointer<QListWidget> FListFields;
    QPointer<QTableWidget> FGridFilters;
    QPointer<QCheckBox> FEditUseName;
    QPointer<QLineEdit> FEditFormat;
    QPointer<QListWidget> FListFormatDefault;

    QWidget *NewPage(const QString &heading);
    QObject *SelectedObject() const;
    QString SelectedField() const;
    void FillObjects();
    void FillFields(bool load);
    void FillFilters(bool load);
    // Field "=" trimmed filter text of every row whose filter is not blank.
    QStringList FilterLines() const;
    void ShowPage(int page);
    void Finish();
};

// The fields a data object offers to direct links, of the given kinds, in the object's order.
using TDirectFieldsReader =
    std::function<void(const QObject *object, const TFieldKindArray &kinds, QStringList &list)>;
// Registers the reader of a data object class (stored class name). The wizard offers the objects
// of the classes that have one.
void RegisterDirectFields(const QString &className, const TDirectFieldsReader &reader);
void ClearDirectFields();
// Whether a reader is registered for exactly that class name.
bool HasDirectFields(const QString &className);
// The fields the registered reader of the object's class gives; none without a reader.
QStringList DirectFieldsOf(const QObject *object, const TFieldKindArray &kinds);
// Sorts the texts without regard to case, keeping the order of equal ones.
void SortTextNoCase(QStringList &list);

// The filter grid of a direct value: a read-only column "Field" and an editable column "Filter"
// that share the grid's width.
QTableWidget *NewDirectFilterGrid(const QString &name, QWidget *parent);
// One row per field, each with the text the lines ("Field=Text") give that field, else empty.
void FillDirectFilterGrid(QTableWidget *grid, const QStringList &fields, const QStringList &lines);
// Field "=" trimmed filter text of every row whose filter is not blank.
QStringList DirectFilterLines(const QTableWidget *grid);
