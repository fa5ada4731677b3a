#pragma once

#include <QLocale>
#include <QString>

#include <memory>

// Numbers shown to the user are written through a number pattern ("mask") of our own, so that a
// column, a label and a chart caption with the same mask show the same text on every platform.
//
// A mask has up to three sections separated by ";": for positive numbers, for negative numbers
// (written without a sign: the section supplies it) and for zero. An empty or missing negative
// section means "the first section with a leading minus sign"; an empty or missing zero section
// means "the first section". Within a section:
//   0        a digit that is always written (zero-padded)
//   #        a digit that is written only when it is significant
//   .        the decimal point (the first one counts; the locale's decimal separator is written)
//   ,        anywhere among the integer digits: group the integer part in thousands with the
//            locale's group separator
//   "x" 'x'  quoted text, written as is
//   anything else (blanks, "%", letters) is written as is; "%" does not scale the value.
// The value is rounded to as many decimals as the section has digit places after the point.
// An empty mask writes the number in the general form (up to 15 significant digits).
enum TFormatRounding
{
    frHalfAwayFromZero, // 0.5 -> 1, 2.5 -> 3, -0.5 -> -1
    frHalfEven          // 0.5 -> 0, 1.5 -> 2, 2.5 -> 2
};

// Formats the number with the mask under the locale's separators (the user's locale by default).
QString FormatNumber(const QString &mask, double value,
                     TFormatRounding rounding = frHalfAwayFromZero,
                     const QLocale &locale = QLocale());
// The same with the fixed separators "." and "," whatever the user's locale.
QString FormatNumberFixed(const QString &mask, double value,
                          TFormatRounding rounding = frHalfAwayFromZero);

// A mask taken apart once, with the locale's separators, for writing many numbers the same way
// (a column's cells): each number then costs no parsing of the mask.
class TNumberMask
{
public:
    explicit TNumberMask(const QString &mask, TFormatRounding rounding = frHalfAwayFromZero,
                         const QLocale &locale = QLocale());
    ~TNumberMask();
    TNumberMask(const TNumberMask &) = delete;
    TNumberMask &operator=(const TNumberMask &) = delete;

    // The same text as FormatNumber with this mask, rounding and locale.
    QString Format(double value) const;

    // The mask's sections and the separators (defined with the writing).
    struct TParts;

private:
    std::unique_ptr<const TParts> FParts;
};
