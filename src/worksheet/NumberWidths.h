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

// The widest number among the cell texts of each of some columns, measured as the grid draws
// them: the room a fitted column keeps so that no number is cut. A text's width is summed from the
// widths of its characters, kept per font, so that a text costs a look-up a character and no
// layout; the widest is measured whole once at the end, in case its font kerns. Texts that are no
// numbers do not count. The columns are measured side by side, so that the rows of a large table
// are read once for all of them.
class TNumberWidths
{
public:
    explicit TNumberWidths(const QPaintDevice *device);
    ~TNumberWidths();
    TNumberWidths(const TNumberWidths &) = delete;
    TNumberWidths &operator=(const TNumberWidths &) = delete;

    // The handle of the font for Add; a font asked before keeps its measured characters.
    int FontIndex(const QFont &font);
    // The next columns, numbered from 0 in the calls below: nothing added yet.
    void Restart(int columns);
    // A cell's text of the column, drawn in the font of that handle.
    void Add(int column, const QString &text, int font);
    // A cell whose text is plainly no number: counted, nothing to measure.
    void AddNoNumber() { ++FCount; }
    // The column's cells of numbers written through the mask, drawn in the font of that handle:
    // the same widest number as adding each text, but only the numbers that may be the widest
    // are written (see the source).
    void AddNumbers(int column, const std::vector<double> &values, const TNumberMask &mask,
                    int font);
    // The width of the column whose cells show its widest number added since Restart whole; 0
    // without numbers.
    double ColumnWidth(int column) const;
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

    // A column's widest number so far.
    struct TWidest
    {
        double Width = 0;
        QString Text;
        int Font = -1; // none yet
    };

    const QPaintDevice *FDevice;
    std::vector<std::unique_ptr<TFontWidths>> FFonts;
    std::vector<TWidest> FColumns;
    qint64 FCount = 0;

    double CharacterWidth(TFontWidths &font, QChar c) const;
    // Sums the text's characters in the font; a number becomes the column's widest when it is
    // wider.
    void Measure(TWidest &widest, const QString &text, int font);
    // The most a text of the same characters but other digits can take: its digits counted as
    // wide as the widest digit.
    double Bound(const QString &text, TFontWidths &font) const;
    // The most a number of the place (see the source) can take through the mask; infinite when
    // the place has no bound.
    double PlaceMost(const TNumberMask &mask, int place, TFontWidths &font) const;
    // Writes the numbers of the place until one takes the most; whether one did.
    bool MeasurePlace(TWidest &widest, const std::vector<double> &values, const TNumberMask &mask,
                      int font, int place, double most);
    // Searches only the places of the largest positive and negative numbers (largest: the
    // numbers, 0 for none); false when that cannot show the widest.
    bool MeasureLargestPlaces(TWidest &widest, const std::vector<double> &values,
                              const TNumberMask &mask, int font,
                              const std::array<double, 2> &largest);
    // Searches every place of the numbers, widest first.
    void MeasureEveryPlace(TWidest &widest, const std::vector<double> &values,
                           const TNumberMask &mask, int font);
};
