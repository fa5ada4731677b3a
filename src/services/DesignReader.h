#pragma once

#include "ComponentProperties.h"
#include "TextForm.h"

#include <QHash>
#include <QList>
#include <QMetaProperty>
#include <QPointer>
#include <QString>

class QObject;

// One rename made while reading: the name the text gives a component and the name it got.
struct TName
{
    QString Old;
    QString New;
};
using TNameArray = QList<TName>;

// The lenient reader of the worksheet text form, used for whole worksheets and for pasted
// objects alike. It skips what it cannot use and goes on: a property the class does not publish
// (any more), a value that does not fit its property, an object of a class that is not
// registered (with everything nested in it), a reference that names no component. A component
// whose name is taken in the worksheet gets a unique one, and references read later from the
// same text follow the rename.
//
// It lives beside the text form in the services rather than with the designer, because loading
// a worksheet file needs it as much as pasting does, and the services may not reach upward.
class TDesignReader
{
public:
    // A reader for one text; the root is the worksheet: it owns what is read and is the scope in
    // which names must be unique and references are looked up.
    explicit TDesignReader(QObject *root);
    TDesignReader(const TDesignReader &) = delete;
    TDesignReader &operator=(const TDesignReader &) = delete;

    // Reads a text of one block into the root: the root's own properties, then a new component
    // for each nested block. The block's class name is not checked against the root's. On a
    // damaged text it reads what it can, shows the translated "Error loading components." and
    // gives false; what was read stays.
    bool Load(const QString &text);

    // Reads one block as a new component created under the parent (a worksheet, a panel, a tab
    // page, a cell layout). Null when the block's class is unknown or the object cannot be made
    // there; the block is then skipped with everything nested in it. Call inside
    // BeginReferences/EndReferences.
    QObject *ReadComponent(const TTextObject &block, QObject *parent);
    // Reads property lines onto an existing object, skipping what does not apply.
    void ReadProperties(QObject *object, const std::vector<TTextProperty> &properties);

    // The reference bracket: references read between the two are set by FixupReferences, once
    // every component they might name exists; EndReferences then tells every component read
    // that reading is over (IComponentLoading::Loaded).
    void BeginReferences();
    void FixupReferences();
    void EndReferences();

    // The naming rule: the name the component gets when the text calls it name, recorded in the
    // rename table when it differs. Sets the component's name and returns it.
    QString SetName(QObject *component, const QString &name);
    // The name a reference in the text stands for after the renames so far.
    QString ReferenceName(const QString &name) const;

    const TNameArray &Names() const { return FNames; }

private:
    struct TFixup
    {
        QPointer<QObject> Object;
        QMetaProperty Property;
        QString Name;
    };

    QPointer<QObject> FRoot;
    TNameArray FNames;
    TPropertyCache FCache;
    QList<TFixup> FFixups;
    QList<QPointer<QObject>> FLoading; // components read, in reading order
    QHash<QString, int> FTakenNames;   // lower-case names of the root's components
    bool FNamesIndexed = false;

    QObject *ReadBlock(const TTextObject &block, QObject *parent, int depth);
    void ReadChildren(const TTextObject &block, QObject *parent, int depth);
    void StartLoading(QObject *object);
    bool ApplyProperty(QObject *object, const QString &path, const TTextValue &value, int depth);
    bool ApplyValue(QObject *object, const TFormProperty &property, const TTextValue &value,
                    int depth);
    void IndexNames();
    bool NameTaken(const QString &name) const;
    void TakeName(const QString &oldName, const QString &newName);
};
