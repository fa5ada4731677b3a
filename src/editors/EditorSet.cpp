/*
 * Edits a flag-type property of an object as a list of tick boxes. LoadSet looks the property up
 * by name and fills the list, and Value turns the ticked rows back into comma-separated names.
 * ButtonOkClick looks the property up again from the stored object and name, so LoadSet has to run
 * before the form is confirmed.
 */
#include "EditorSet.h"

#include "ComponentProperties.h"

#include <QMetaEnum>
#include <QMetaProperty>

TEditorSetForm::TEditorSetForm()
    : TEditorForm(QStringLiteral("EditorSetForm"), QStringLiteral("Set"), true)
{
    FListSet = new QListWidget(PanelClient());
    FListSet->setObjectName(QStringLiteral("ListSet"));
    ClientLayout()->addWidget(FListSet);
    resize(280, 320);
    FormCreate();
}

void TEditorSetForm::LoadSet(QObject *object, const QString &name, const QString &old)
{
    setWindowTitle(name);
    FObject = object;
    FName = name;
    FListSet->clear();
    const QMetaProperty property = FindMetaProperty(object, name);
    // Any other property leaves the list empty, and OK then closes without writing.
    if (!property.isFlagType())
        return;
    QStringList current;
    for (const QString &piece : old.split(u','))
        if (!piece.trimmed().isEmpty())
            current.append(piece.trimmed());
    const QMetaEnum metaEnum = property.enumerator();
    QList<std::pair<int, QString>> values;
    for (int i = 0; i < metaEnum.keyCount(); ++i) {
        // A key with value 0 sets no bit, so it gets no row; ticking nothing stands for it.
        if (metaEnum.value(i) != 0)
            values.append({metaEnum.value(i), QString::fromLatin1(metaEnum.key(i))});
    }
    // Keys that share a value keep their declaration order.
    std::stable_sort(values.begin(), values.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &[value, key] : values) {
        auto *item = new QListWidgetItem(key, FListSet);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(current.contains(key, Qt::CaseInsensitive) ? Qt::Checked
                                                                       : Qt::Unchecked);
    }
}

QString TEditorSetForm::Value() const
{
    QStringList ticked;
    for (int i = 0; i < FListSet->count(); ++i) {
        if (FListSet->item(i)->checkState() == Qt::Checked)
            ticked.append(FListSet->item(i)->text());
    }
    return ticked.join(u',');
}

void TEditorSetForm::ButtonOkClick()
{
    const QMetaProperty property = FindMetaProperty(FObject, FName);
    if (FObject && property.isFlagType()) {
        // keysToValue expects names separated by "|", so "A,B" is passed as "A|B". No ticks means
        // 0.
        const int value = Value().isEmpty()
                              ? 0
                              : property.enumerator().keysToValue(
                                    Value().replace(u',', u'|').toLatin1().constData());
        // keysToValue reports an unknown name as -1, which must not reach the property.
        if (value >= 0)
            property.write(FObject, QVariant(property.metaType(), &value));
    }
    done(mrOk);
}
