#pragma once

#include "ComponentProperties.h"
#include "TextForm.h"

class QObject;

// Turns live components into the text form's blocks: each component's stored published
// properties that differ from their declared defaults, in declaration order, then the blocks of
// the components it parents. References to other components are written by name, relative to
// the root (the worksheet).
class TComponentWriter
{
public:
    explicit TComponentWriter(const QObject *root);

    // The block of the component with everything it parents.
    TTextObject Write(const QObject *component);
    // The property lines of any object (a component, a collection item, a sub-object).
    std::vector<TTextProperty> WriteProperties(const QObject *object);

private:
    const QObject *FRoot;
    TPropertyCache FCache;

    void AppendProperties(const QObject *object, const QString &prefix, int depth,
                          std::vector<TTextProperty> &out);
    bool AppendProperty(const QObject *object, const TFormProperty &property, const QString &prefix,
                        int depth, std::vector<TTextProperty> &out);
    QString ReferenceText(const QObject *target) const;
};

// The whole-number value of an enumeration or set of any width held in the variant.
qint64 EnumerationValue(const QVariant &value);
// A variant of exactly the given enumeration or set type holding the whole number.
QVariant EnumerationVariant(QMetaType type, qint64 number);
