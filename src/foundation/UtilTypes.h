#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <vector>

class QObject;
class QMetaObject;
class TVariant; // UtilVariant.h

// The dynamic-array types shared by every subsystem.
using TStringArray = QList<QString>;
using TIntegerArray = QList<int>;
using TDoubleArray = QList<double>;
using TDoublesArray = QList<TDoubleArray>;
using TSingleArray = QList<float>;
using TColorArray = QList<quint32>;
using TPointerArray = QList<void *>;
using TClassArray = QList<const QMetaObject *>;
using TVariantArray = QList<TVariant>;

// An ARGB colour, alpha in the high byte. Published colour properties use this type, and the
// worksheet text form writes every published property of this (unsigned 32-bit) type as a colour.
using TAlphaColor = quint32;
