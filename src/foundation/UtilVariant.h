#pragma once

#include "UtilTypes.h"

#include <QString>
#include <QStringView>

#include <iosfwd>
#include <variant>

// The marker stored for a null value (a value that is known to be absent, as opposed to a
// value that was never assigned).
struct TNullValue
{
    friend bool operator==(TNullValue, TNullValue) { return true; }
};

// One value of a result table, a view row or a direct value. It keeps "never assigned" and
// "null" apart, which QVariant does not. Copies are cheap: numbers are stored inline and texts
// are implicitly shared.
class TVariant
{
public:
    // The order matches the alternatives of the storage below.
    enum class TKind : quint8
    {
        Unassigned,
        Null,
        Boolean,
        Double,
        Int64,
        Integer,
        String
    };

    TVariant() noexcept = default; // unassigned
    TVariant(bool iValue) noexcept
        : FData(iValue)
    {
    }
    TVariant(double iValue) noexcept
        : FData(iValue)
    {
    }
    TVariant(qint64 iValue) noexcept
        : FData(iValue)
    {
    }
    TVariant(qint32 iValue) noexcept
        : FData(iValue)
    {
    }
    TVariant(const QString &iValue)
        : FData(iValue)
    {
    }
    TVariant(QString &&iValue) noexcept
        : FData(std::move(iValue))
    {
    }
    // Without these a string literal or a pointer would silently become a Boolean.
    TVariant(const char *) = delete;
    TVariant(const void *) = delete;

    static TVariant Null() noexcept;

    TKind Kind() const noexcept { return static_cast<TKind>(FData.index()); }
    bool IsUnassigned() const noexcept { return Kind() == TKind::Unassigned; }
    bool IsNull() const noexcept { return Kind() == TKind::Null; }
    // Unassigned or null: no value at all.
    bool IsEmpty() const noexcept { return Kind() <= TKind::Null; }
    bool IsBoolean() const noexcept { return Kind() == TKind::Boolean; }
    bool IsString() const noexcept { return Kind() == TKind::String; }
    // Double, Int64 or Integer.
    bool IsNumeric() const noexcept;

    // The stored payload; the default of the type when the value is of another kind.
    bool AsBoolean() const noexcept;
    double AsDouble() const noexcept;
    qint64 AsInt64() const noexcept;
    qint32 AsInteger() const noexcept;
    // The stored text without a copy; empty when the value is not a string.
    QStringView StringView() const noexcept;

    // The value as text: empty for unassigned and null, "True"/"False", decimal integers, numbers
    // with "." as decimal separator and up to 15 significant digits, strings unchanged.
    QString ToText() const;

    // The value as a number: 0 for unassigned and null; 1/0 for Booleans; strings are read with
    // "." as decimal separator (surrounding blanks allowed) and give 0 when they are no number.
    double ToDouble() const noexcept;
    // As ToDouble, but tells whether the value could be converted (empty values cannot).
    bool TryToDouble(double &oValue) const noexcept;

    // Variant addition. An unassigned or null operand adds nothing (the other operand is the
    // result; two of them give null if either is null). Two strings are joined. Otherwise numbers
    // are added: Integer with Integer stays Integer and widens to Int64 on overflow, Int64 stays
    // Int64 and becomes Double on overflow, anything with a Double (or a string) gives a Double.
    // Booleans count as 1 and 0.
    friend TVariant operator+(const TVariant &iLeft, const TVariant &iRight);
    TVariant &operator+=(const TVariant &iRight);

    // Same kind and same payload (no conversion: the Integer 1 differs from the Double 1).
    friend bool operator==(const TVariant &iLeft, const TVariant &iRight) noexcept
    {
        return iLeft.FData == iRight.FData;
    }

private:
    std::variant<std::monostate, TNullValue, bool, double, qint64, qint32, QString> FData;
};

Q_DECLARE_TYPEINFO(TVariant, Q_RELOCATABLE_TYPE);

// Text of a Double as the variant writes it: "." decimal separator, up to 15 significant digits,
// no thousands separator, an exponent written as "E" only for very large or small magnitudes.
QString DoubleToVariantText(double iValue);

// For test failure messages.
void PrintTo(const TVariant &iValue, std::ostream *oStream);
