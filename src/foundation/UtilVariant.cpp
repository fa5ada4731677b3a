#include "UtilVariant.h"

#include <cmath>
#include <limits>
#include <ostream>

namespace {

template<class... Ts>
struct TOverloaded : Ts...
{
    using Ts::operator()...;
};
template<class... Ts>
TOverloaded(Ts...) -> TOverloaded<Ts...>;

// Integer sums of two values that fit 32 bits, widening instead of overflowing.
TVariant AddIntegers(qint64 iLeft, qint64 iRight, bool iBothInteger)
{
    qint64 sum = 0;
    if (qAddOverflow(iLeft, iRight, &sum))
        return TVariant(static_cast<double>(iLeft) + static_cast<double>(iRight));
    if (iBothInteger && sum >= std::numeric_limits<qint32>::min() &&
        sum <= std::numeric_limits<qint32>::max())
        return TVariant(static_cast<qint32>(sum));
    return TVariant(sum);
}

} // namespace

TVariant TVariant::Null() noexcept
{
    TVariant result;
    result.FData = TNullValue{};
    return result;
}

bool TVariant::IsNumeric() const noexcept
{
    const TKind kind = Kind();
    return kind == TKind::Double || kind == TKind::Int64 || kind == TKind::Integer;
}

bool TVariant::AsBoolean() const noexcept
{
    const bool *value = std::get_if<bool>(&FData);
    return value ? *value : false;
}

double TVariant::AsDouble() const noexcept
{
    const double *value = std::get_if<double>(&FData);
    return value ? *value : 0.0;
}

qint64 TVariant::AsInt64() const noexcept
{
    const qint64 *value = std::get_if<qint64>(&FData);
    return value ? *value : 0;
}

qint32 TVariant::AsInteger() const noexcept
{
    const qint32 *value = std::get_if<qint32>(&FData);
    return value ? *value : 0;
}

QStringView TVariant::StringView() const noexcept
{
    const QString *value = std::get_if<QString>(&FData);
    return value ? QStringView(*value) : QStringView();
}

QString TVariant::ToText() const
{
    return std::visit(
        TOverloaded{
            [](std::monostate) { return QString(); },
            [](TNullValue) { return QString(); },
            [](bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); },
            [](double value) { return DoubleToVariantText(value); },
            [](qint64 value) { return QString::number(value); },
            [](qint32 value) { return QString::number(value); },
            [](const QString &value) { return value; },
        },
        FData);
}

bool TVariant::TryToDouble(double &oValue) const noexcept
{
    oValue = 0.0;
    switch (Kind()) {
    case TKind::Unassigned:
    case TKind::Null:
        return false;
    case TKind::Boolean:
        oValue = AsBoolean() ? 1.0 : 0.0;
        return true;
    case TKind::Double:
        oValue = AsDouble();
        return true;
    case TKind::Int64:
        oValue = static_cast<double>(AsInt64());
        return true;
    case TKind::Integer:
        oValue = AsInteger();
        return true;
    case TKind::String: {
        bool ok = false;
        const double value = StringView().trimmed().toDouble(&ok);
        if (ok)
            oValue = value;
        return ok;
    }
    }
    return false;
}

double TVariant::ToDouble() const noexcept
{
    double value = 0.0;
    TryToDouble(value);
    return value;
}

TVariant operator+(const TVariant &iLeft, const TVariant &iRight)
{
    using TKind = TVariant::TKind;
    const TKind left = iLeft.Kind();
    const TKind right = iRight.Kind();
    if (iRight.IsEmpty()) {
        if (iLeft.IsUnassigned() && right == TKind::Null)
            return iRight;
        return iLeft;
    }
    if (iLeft.IsEmpty())
        return iRight;
    if (left == TKind::String && right == TKind::String)
        return TVariant(iLeft.StringView().toString() + iRight.StringView());
    const auto isWhole = [](TKind kind) {
        return kind == TKind::Boolean || kind == TKind::Integer || kind == TKind::Int64;
    };
    if (isWhole(left) && isWhole(right)) {
        const auto whole = [](const TVariant &value) -> qint64 {
            switch (value.Kind()) {
            case TKind::Boolean:
                return value.AsBoolean() ? 1 : 0;
            case TKind::Integer:
                return value.AsInteger();
            default:
                return value.AsInt64();
            }
        };
        const bool bothInteger = left != TKind::Int64 && right != TKind::Int64;
        return AddIntegers(whole(iLeft), whole(iRight), bothInteger);
    }
    return TVariant(iLeft.ToDouble() + iRight.ToDouble());
}

TVariant &TVariant::operator+=(const TVariant &iRight)
{
    *this = *this + iRight;
    return *this;
}

QString DoubleToVariantText(double iValue)
{
    if (std::isnan(iValue))
        return QStringLiteral("NAN");
    if (std::isinf(iValue))
        return iValue > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (iValue == 0.0)
        return QStringLiteral("0");
    QString text = QString::number(iValue, 'g', 15);
    const qsizetype exponent = text.indexOf(u'e');
    if (exponent < 0)
        return text;
    // "1.5e-05" becomes "1.5E-5", "1e+20" becomes "1E20".
    QString mantissa = text.left(exponent);
    QStringView digits = QStringView(text).mid(exponent + 1);
    QString sign;
    if (digits.startsWith(u'-'))
        sign = QStringLiteral("-");
    if (digits.startsWith(u'-') || digits.startsWith(u'+'))
        digits = digits.mid(1);
    while (digits.size() > 1 && digits.startsWith(u'0'))
        digits = digits.mid(1);
    return mantissa + u'E' + sign + digits;
}

void PrintTo(const TVariant &iValue, std::ostream *oStream)
{
    static const char *const names[] = {"Unassigned", "Null",    "Boolean", "Double",
                                        "Int64",      "Integer", "String"};
    *oStream << names[static_cast<int>(iValue.Kind())];
    if (!iValue.IsEmpty())
        *oStream << "(" << iValue.ToText().toStdString() << ")";
}
