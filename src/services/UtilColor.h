#pragma once

#include "UtilTypes.h"

#include <QList>
#include <QObject>
#include <QString>

// Named colour schemes for series, bars and steps of charts and spark grids, and the item
// colours with which the calculation editor colours its nodes. Both are stored by key.
namespace ColorEnums {
Q_NAMESPACE

enum TColorSchema : int
{
    csBrowser,
    csCold,
    csColorful1,
    csColorful2,
    csColorful3,
    csColorful4,
    csFall,
    csModern,
    csMonochromatic1,
    csMonochromatic2,
    csMonochromatic3,
    csMonochromatic4,
    csMonochromatic5,
    csMonochromatic6,
    csMonochromatic7,
    csMonochromatic8,
    csMonochromatic9,
    csMonochromatic10,
    csMonochromatic11,
    csMonochromatic12,
    csMonochromatic13,
    csTiles
};
Q_ENUM_NS(TColorSchema)

enum TMainColor : int
{
    mcDefault,
    mcBlue,
    mcGreen,
    mcMagenta,
    mcOrange,
    mcPurple,
    mcRed,
    mcTeal,
    mcYellow
};
Q_ENUM_NS(TMainColor)

} // namespace ColorEnums

using ColorEnums::TColorSchema;
using ColorEnums::TMainColor;
using enum ColorEnums::TColorSchema;
using enum ColorEnums::TMainColor;

// The number of colour schemes (csBrowser .. csTiles).
inline constexpr int ColorSchemaCount = 22;

// The scheme's key ("Browser", "Colorful1", ...); a value outside the enumeration gives
// "Colorful1".
QString ColorSchemaText(TColorSchema schema);

// The scheme whose key equals the text exactly (case-sensitive); any other text gives
// csColorful1.
TColorSchema ParseColorSchema(const QString &text);

// The scheme a template's "Key=Value" lines name under ColorSchema (the first such line, the
// key in any case); `current` when no line names one.
TColorSchema TemplateColorSchema(const QStringList &values, TColorSchema current);

// The scheme's colours in order; empty for a value outside the enumeration.
QList<TAlphaColor> ColorSchemaPalette(TColorSchema schema);

// Colour number n (from 0) of the scheme's palette, taken modulo the palette's size; a value
// outside the enumeration (or a negative n) gives 0, fully transparent.
TAlphaColor SchemaColor(TColorSchema schema, int n);

// What applying a scheme needs of a chart: the charting side implements it over its own chart
// and series objects, so this unit stays free of any chart code.
class IColorSchemaChart
{
public:
    virtual ~IColorSchemaChart() = default;
    // No repaint between BeginUpdate and the matching EndUpdate.
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
    virtual void SetPalette(const QList<TAlphaColor> &colors) = 0;
    virtual int SeriesCount() const = 0;
    virtual TAlphaColor SeriesColor(int index) const = 0;
    virtual void SetSeriesColor(int index, TAlphaColor color) = 0;
};

// Sets the chart's palette to the scheme's colours (for a scheme of the enumeration) and gives
// every series i the scheme's colour i where it differs, all within one update.
void ApplyColorSchema(IColorSchemaChart &chart, TColorSchema schema);

// The item colour's key; a value outside the enumeration gives "Default".
QString ItemColorText(TMainColor color);

// The item colour whose key equals the text exactly; any other text gives mcDefault.
TMainColor ParseItemColor(const QString &text);

// The ARGB value of the item colour; mcDefault, mcYellow and values outside the enumeration
// share FFDDA000.
TAlphaColor ItemColorValue(TMainColor color);
