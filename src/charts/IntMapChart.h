#pragma once

#include "IntColorRangeCollection.h"
#include "IntMapChartCollection.h"
#include "IntObjectOperations.h"
#include "IntValueItem.h"
#include "PrinterOrientation.h"
#include "QueryObject.h"

#include <QByteArray>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QList>
#include <QStringList>

class TIntColorRange;
class TIntMapChart;
struct TDragItem;

namespace MapChartEnums {
Q_NAMESPACE

// What a map chart writes at each area point.
enum TMapChartLabel : int
{
    mlNone,
    mlValue,
    mlCaption,
    mlValueCaption,
    mlCaptionValue
};
Q_ENUM_NS(TMapChartLabel)

} // namespace MapChartEnums

using MapChartEnums::TMapChartLabel;
using enum MapChartEnums::TMapChartLabel;

// One template colour and the colour that replaces it.
struct TColorArea
{
    TAlphaColor Old = 0;
    TAlphaColor New = 0;
};
using TColorAreaArray = QList<TColorArea>;

// The colour a map paints for a chosen colour: its lowest bit cleared, and white as FFFEFEFE,
// so that painted pixels never read as the odd colours of a prepared template.
TAlphaColor EvenColor(TAlphaColor color);
// Appends the pair unless the table already holds an entry of that template colour (the first
// area of a colour decides it).
void AddColorArea(TColorAreaArray &areas, TAlphaColor oldColor, TAlphaColor newColor);
// Repaints a non-premultiplied ARGB32 picture in one pass: every odd pixel other than white
// whose colour the table holds takes the new colour; transparent, white and even pixels stay.
void RecolorPicture(QImage &picture, const TColorAreaArray &areas);

// The largest template a map copies (pixels); a larger one shows the placeholder.
inline constexpr qint64 MapTemplatePixelLimit = 64LL * 1024 * 1024;
// Reads stored template bytes into a non-premultiplied ARGB32 picture; false (picture null)
// for bytes that are no picture or a picture larger than the limit.
bool ReadMapTemplate(const QByteArray &bytes, QImage &picture);

// The map chart's designer dialogs live in a higher library and are registered at start-up.
// Without them the editor does not open and the dimension picker counts as refused.
class IMapChartEditors
{
public:
    virtual ~IMapChartEditors() = default;
    // The content editor of the map; one that already edits it comes to the front. With
    // dragDrop it opens on its picture page.
    virtual void OpenMapChartEditor(TIntMapChart *map, bool dragDrop) = 0;
    // The modal dimension picker of the map's table: OK writes the map's Reference.
    virtual bool PickMapDimension(TIntMapChart *map) = 0;
};
void SetMapChartEditors(IMapChartEditors *editors);
IMapChartEditors *MapChartEditors();

// The zoom view of a map (a copy of its picture), registered by a higher library. Desktop:
// modal; phone: a page shown without waiting.
class IMapChartZoom
{
public:
    virtual ~IMapChartZoom() = default;
    virtual void ZoomMapChart(TIntMapChart *map) = 0;
};
void SetMapChartZoom(IMapChartZoom *zoom);
IMapChartZoom *MapChartZoom();

// The map chart of a worksheet: a template picture of flat-coloured regions, each region tied
// to one item of the reference dimension by an area entry. One "CONSOLIDATE RECORDS" request
// for the dimension and the value items gives each item a value; the regions are recoloured by
// colour ranges and two thresholds and may be labelled.
class TIntMapChart : public TValueItemsObject,
                     public IZoomObject,
                     public IShareObject,
                     public IPrintableObject
{
    Q_OBJECT
    Q_INTERFACES(IIntDataObject IIntValueHost)
    Q_PROPERTY(QString IntOptions READ IntOptions)
    Q_PROPERTY(TAlphaColor Color READ Color WRITE SetColor)
    Q_CLASSINFO("Default.Color", "0xFF000000")
    Q_PROPERTY(TAlphaColor BorderColor READ BorderColor WRITE SetBorderColor)
    Q_CLASSINFO("Default.BorderColor", "0xFF000000")
    Q_PROPERTY(double BorderWidth READ BorderWidth WRITE SetBorderWidth)
    Q_CLASSINFO("Default.BorderWidth", "0")
    Q_PROPERTY(bool Margin READ Margin WRITE SetMargin)
    Q_CLASSINFO("Default.Margin", "False")
    Q_PROPERTY(bool Active READ Active WRITE SetActive)
    Q_CLASSINFO("Default.Active", "False")
    Q_PROPERTY(QString Table READ Table WRITE SetTable)
    Q_PROPERTY(QString Subtable READ Subtable WRITE SetSubtable)
    Q_PROPERTY(QString Tablecalculation READ Tablecalculation WRITE SetTablecalculation)
    Q_PROPERTY(QString Reference READ Reference WRITE SetReference)
    Q_PROPERTY(QString ReferenceFormat READ ReferenceFormat WRITE SetReferenceFormat)
    Q_PROPERTY(QString Value READ Value WRITE SetValue)
    Q_PROPERTY(TIntValueCollection *Values READ Values)
    Q_PROPERTY(MapChartEnums::TMapChartLabel Labels READ Labels WRITE SetLabels)
    Q_CLASSINFO("Default.Labels", "mlNone")
    Q_PROPERTY(bool LabelsBackground READ LabelsBackground WRITE SetLabelsBackground)
    Q_CLASSINFO("Default.LabelsBackground", "True")
    Q_PROPERTY(TIntFilterCollection *Filters READ Filters)
    Q_PROPERTY(TIntMapChartCollection *Areas READ Areas)
    Q_PROPERTY(bool GroupsToFilters READ GroupsToFilters WRITE SetGroupsToFilters)
    Q_CLASSINFO("Default.GroupsToFilters", "False")
    Q_PROPERTY(bool NullFactor READ NullFactor WRITE SetNullFactor)
    Q_CLASSINFO("Default.NullFactor", "True")
    Q_PROPERTY(bool Nulls READ Nulls WRITE SetNulls)
    Q_CLASSINFO("Default.Nulls", "True")
    Q_PROPERTY(bool Parallel READ Parallel WRITE SetParallel)
    Q_CLASSINFO("Default.Parallel", "True")
    Q_PROPERTY(QStringList VisualScript READ VisualScript WRITE SetVisualScript)
    Q_PROPERTY(int MaxRecords READ MaxRecords WRITE SetMaxRecords)
    Q_CLASSINFO("Default.MaxRecords", "2000")
    Q_PROPERTY(QStringList CommandText READ CommandText STORED false)
    Q_PROPERTY(QStringList CommandStatistic READ CommandStatistic STORED false)
    Q_PROPERTY(QByteArray Template READ Template WRITE SetTemplate)
    Q_PROPERTY(TFont *Font READ Font)
    Q_PROPERTY(TAlphaColor EmptyColor READ EmptyColor WRITE SetEmptyColor)
    Q_CLASSINFO("Default.EmptyColor", "0xFF808080")
    Q_PROPERTY(TAlphaColor DefaultColor READ DefaultColor WRITE SetDefaultColor)
    Q_CLASSINFO("Default.DefaultColor", "0xFFFFC100")
    Q_PROPERTY(TAlphaColor GreaterColor READ GreaterColor WRITE SetGreaterColor)
    Q_CLASSINFO("Default.GreaterColor", "0xFF00B050")
    Q_PROPERTY(double GreaterValue READ GreaterValue WRITE SetGreaterValue)
    Q_CLASSINFO("Default.GreaterValue", "0")
    Q_PROPERTY(TAlphaColor LessColor READ LessColor WRITE SetLessColor)
    Q_CLASSINFO("Default.LessColor", "0xFFC00000")
    Q_PROPERTY(double LessValue READ LessValue WRITE SetLessValue)
    Q_CLASSINFO("Default.LessValue", "0")
    Q_PROPERTY(TIntColorRangeCollection *ColorRanges READ ColorRanges)
    Q_PROPERTY(bool Printable READ Printable WRITE SetPrintable)
    Q_CLASSINFO("Default.Printable", "True")
    Q_PROPERTY(QString PrinterCaption READ PrinterCaption WRITE SetPrinterCaption)
    Q_PROPERTY(PrinterEnums::TPrinterOrientation PrinterOrientation READ PrinterOrientation WRITE
                   SetPrinterOrientation)
    Q_CLASSINFO("Default.PrinterOrientation", "poLandscape")
    Q_PROPERTY(bool ZoomOnClick READ ZoomOnClick WRITE SetZoomOnClick)
    Q_CLASSINFO("Default.ZoomOnClick", "True")

public:
    explicit TIntMapChart(QWidget *parent = nullptr);
    ~TIntMapChart() override;

    // A map just placed by the designer: fills its cell on a white background.
    void Init();
    // The dialogs that complete a map the designer has just placed: table, dimension, (the
    // worksheet's filters of the table with defaultFilter), fields, then the content editor on
    // its picture page. False when a dialog is not confirmed.
    bool AfterDrop(bool defaultFilter);
    // Recolours the picture from the last reply (the placeholder when inactive); no request.
    void UpdateMapChart();

    // Designer edits; each flags the worksheet modified.
    TIntColorRange *AddRange();
    void DeleteRange(int index);
    // What the designer drops on the map: database items and filter objects. False for
    // anything else.
    bool DropItem(const TDragItem &item);

    void DirectFields(const TFieldKindArray &kinds, QStringList &list) const;
    // Field 0 (the reference) is filtered by the value of the first filter line alone.
    TVariant DirectValue(TDirectKind kind, const QString &field, const QStringList &filters,
                         bool useName) const override;
    void LoadTemplate() override {}

    // The content editor (design mode only).
    void OpenEditor(bool dragDrop = false);
    void OpenZoom() override;
    // The page of Print and Share (active maps only): caption, filter texts, the picture
    // scaled to fit and centred. Printing keeps a margin of 5 %.
    void DrawPage(QPainter &painter, bool printing, double pageHeight, double pageWidth) const;
    // The shared picture: 1100 x 790 (portrait 790 x 1100), white, blank bottom rows cut.
    QImage ShareImage() const;
    // Writes the shared picture as JPEG; false for an inactive map or a failed write.
    bool Share(const QString &fileName) const;
    void ShareObject() override;
    void Print(bool dialog) override;
    void PrintPages(TPrintJob &job) override;

    // The picture shown: the recoloured template, or the placeholder.
    QImage Picture() const { return FPicture; }

    QString IntOptions() const;
    TAlphaColor Color() const { return FColor; }
    void SetColor(TAlphaColor value);
    TAlphaColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(TAlphaColor value);
    double BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(double value);
    bool Margin() const;
    void SetMargin(bool value);
    QString Reference() const { return FReference; }
    void SetReference(const QString &value);
    QString ReferenceFormat() const { return FReferenceFormat; }
    void SetReferenceFormat(const QString &value);
    QString Value() const { return FValue; }
    void SetValue(const QString &value);
    TMapChartLabel Labels() const { return FLabels; }
    void SetLabels(TMapChartLabel value);
    bool LabelsBackground() const { return FLabelsBackground; }
    void SetLabelsBackground(bool value);
    TIntMapChartCollection *Areas() const { return FAreas; }
    // The stored template: picture bytes (PNG as written); empty for none.
    QByteArray Template() const { return FTemplate; }
    void SetTemplate(const QByteArray &value);
    // Stores the picture as PNG.
    void SetTemplatePicture(const QImage &picture);
    QImage TemplatePicture() const { return FTemplatePicture; }
    TFont *Font() const { return FFont; }
    TAlphaColor EmptyColor() const { return FEmptyColor; }
    void SetEmptyColor(TAlphaColor value);
    TAlphaColor DefaultColor() const { return FDefaultColor; }
    void SetDefaultColor(TAlphaColor value);
    TAlphaColor GreaterColor() const { return FGreaterColor; }
    void SetGreaterColor(TAlphaColor value);
    double GreaterValue() const { return FGreaterValue; }
    void SetGreaterValue(double value);
    TAlphaColor LessColor() const { return FLessColor; }
    void SetLessColor(TAlphaColor value);
    double LessValue() const { return FLessValue; }
    void SetLessValue(double value);
    TIntColorRangeCollection *ColorRanges() const { return FColorRanges; }
    bool Printable() const override { return FPrintable; }
    void SetPrintable(bool value) { FPrintable = value; }
    QString PrinterCaption() const { return FPrinterCaption; }
    void SetPrinterCaption(const QString &value) { FPrinterCaption = value; }
    TPrinterOrientation PrinterOrientation() const { return FPrinterOrientation; }
    void SetPrinterOrientation(TPrinterOrientation value) { FPrinterOrientation = value; }
    bool ZoomOnClick() const { return FZoomOnClick; }
    void SetZoomOnClick(bool value) { FZoomOnClick = value; }

protected:
    void BuildRequest(QStringList &lines) override;
    void ShowReply() override { UpdateMapChart(); }

    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // The value of one area item in the reply: the number and the caption of its record.
    struct TAreaValue
    {
        bool Found = false;
        double Value = 0;
        QString Caption;
    };

    TIntMapChartCollection *FAreas;         // owned as Qt child
    TIntColorRangeCollection *FColorRanges; // owned as Qt child
    TFont *FFont;                           // owned as Qt child
    TAlphaColor FColor = 0xFF000000;
    TAlphaColor FBorderColor = 0xFF000000;
    double FBorderWidth = 0;
    QString FReference;
    QString FReferenceFormat;
    QString FValue;
    TMapChartLabel FLabels = mlNone;
    bool FLabelsBackground = true;
    QByteArray FTemplate;
    QImage FTemplatePicture; // ARGB32, null when the bytes are no usable picture
    bool FTemplateReported = false;
    TAlphaColor FEmptyColor = 0xFF808080;
    TAlphaColor FDefaultColor = 0xFFFFC100;
    TAlphaColor FGreaterColor = 0xFF00B050;
    double FGreaterValue = 0;
    TAlphaColor FLessColor = 0xFFC00000;
    double FLessValue = 0;
    bool FPrintable = true;
    QString FPrinterCaption;
    TPrinterOrientation FPrinterOrientation = poLandscape;
    bool FZoomOnClick = true;

    int FReferenceIndex = 0;
    bool FPressed = false;
    QImage FPicture;
    // The picture coloured by the values, before its labels; null while none is shown.
    QImage FColored;
    // The font the labels of the picture were written in.
    QFont FLabelFont;

    const TIntValueItem *ColoringItem() const;
    // The first record of each reference key (upper-cased), keyed for the areas' lookups.
    QHash<QString, int> ReferenceRecords() const;
    TAreaValue AreaValue(const QString &item, const TIntValueItem *coloring,
                         const QHash<QString, int> &records) const;
    TAlphaColor AreaColor(const TAreaValue &value, const TIntValueItem *coloring) const;
    void DrawLabels(QImage &work, const QFont &font, const TIntValueItem *coloring,
                    const QHash<QString, int> &records) const;
    // The labels' font for the picture as the control shows it (scaled to its size): the Font,
    // enlarged where the scaled labels would read smaller than the worksheet's own text (or than
    // the Font itself on the screen, when that is smaller still).
    QFont LabelFont(const QImage &picture) const;
    // Writes the labels onto a copy of the coloured picture and shows it.
    void Relabel();
    QString LabelText(const TAreaValue &value, const TIntValueItem *coloring) const;
    void ShowPlaceholder();
};

// The IntOptions of a map chart.
QString MapChartIntOptions();
