#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QString>

#include <array>
#include <memory>
#include <vector>

class QPaintDevice;
class TNumberMask;

// The widest number among the cell texts of a column, measured as the grid draws them: the room
// a fitted column keeps so that no number is cut. A text's width is summed from the widths of its
// characters, kept per font, so that a text costs a look-up a character and no layout; the widest
// is measured whole once at the end, in case its font kerns. Texts that are no numbers do not
// count.
class TNumberWidths
{
public:
    explicit TNumberWidths(const QPaintDevice *device);
    ~TNumberWidths();
    TNumberWidths(const TNumberWidths &) = delete;
    TNumberWidths &operator=(const TNumberWidths &) = delete;

    // The handle of the font for Add; a font asked before keeps its measured characters.
    int FontIndex(const QFont &font);
    // A cell's text, drawn in the font of that handle.
    void Add(const QString &text, int font);
    // The cells of numbers written through the mask, drawn in the font of that handle: the same
    // widest number as adding each text, but only the numbers that may be the widest are
    // written (see the source).
    void AddNumbers(const std::vector<double> &values, const TNumberMask &mask, int font);
    // The width of a column whose cells show the widest number added since Restart whole; 0
    // without numbers.
    double ColumnWidth() const;
    // The next column: nothing added yet.
    void Restart();
    // The texts added since the measure was made.
    qint64 Count() const { return FCount; }

private:
    struct TFontWidths
    {
        QFont Font;
        QFontMetricsF Metrics;
        std::array<double, 256> Latin; // below 0: not measured yet
        QHash<char16_t, double> Others;
    };

    const QPaintDevice *FDevice;
    std::vector<std::unique_ptr<TFontWidths>> FFonts;
    double FWidest = 0;
    QString FText; // the widest number
    int FTextFont = -1;
    qint64 FCount = 0;

    double CharacterWidth(TFontWidths &font, QChar c) const;
    // Sums the text's characters in the font; a number becomes the widest when it is wider.
    void Measure(const QString &text, int font);
    // The most a text of the same characters but other digits can take: its digits counted as
    // wide as the widest digit.
    double Bound(const QString &text, TFontWidths &font) const;
};
