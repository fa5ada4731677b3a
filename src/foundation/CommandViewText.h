#pragma once

// What the view's filters and the building of its rows share: the texts of values and maps
// keyed by text.

#include "CommandView.h"

#include <QHashFunctions>
#include <QStringView>

#include <unordered_map>

namespace CommandViewDetail {

// Hash and equality of texts by their characters. A map keyed by QString can then be searched
// with a QStringView, so a text seen before costs no allocation.
struct TTextHash
{
    using is_transparent = void;
    size_t operator()(QStringView text) const noexcept { return qHash(text); }
};

struct TTextEqual
{
    using is_transparent = void;
    bool operator()(QStringView left, QStringView right) const noexcept { return left == right; }
};

template<class T>
using TTextMap = std::unordered_map<QString, T, TTextHash, TTextEqual>;

// The value's text; a string value is decoded into buffer, which must outlive the view. Every
// reading of a value's text goes through here.
inline QStringView TextView(const TVariant &value, QString &buffer)
{
    return value.TextView(buffer);
}

// ValueOrText on a view: the part after the first "=", or the whole text without one.
inline QStringView ValueOrTextView(QStringView text)
{
    const qsizetype pos = text.indexOf(u'=');
    return pos < 0 ? text : text.mid(pos + 1);
}

// The text a column compares and groups by: a dimension's texts count by their caption part.
inline QStringView ColumnText(const TVariant &value, bool dimension, QString &buffer)
{
    const QStringView text = TextView(value, buffer);
    return dimension ? ValueOrTextView(text) : text;
}

// The value of a record or group row as a number: empty or not a number gives 0.
inline double NumberOf(const TVariant &value)
{
    if (value.Kind() == TVariant::TKind::Double)
        return value.AsDouble();
    return value.ToDouble();
}

inline IViewColumn *ViewColumnOf(QObject *object)
{
    return object ? qobject_cast<IViewColumn *>(object) : nullptr;
}

} // namespace CommandViewDetail
