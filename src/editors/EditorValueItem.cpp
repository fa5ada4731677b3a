/*
 * Lists the captions of a collection's value items and stores the picked caption in the object's
 * property named by FName.
 */
#include "EditorValueItem.h"

#include "UtilCollection.h"

TEditorValueItemForm::TEditorValueItemForm()
    : TEditorReferenceForm(QStringLiteral("EditorValueItemForm"), QStringLiteral("Value"),
                           QStringLiteral("ListValues"), QStringLiteral("Value"),
                           QStringLiteral("Nothing selected."), false)
{
}

void TEditorValueItemForm::LoadValueItem(QObject *object, TCollection *values, const QString &name)
{
    SetObject(object, nullptr);
    FName = name;
    List()->clear();
    // A null collection ends the loop at once and leaves the list empty.
    for (int i = 0; values && i < values->Count(); ++i) {
        const QString caption = values->Item(i)->property("FieldCaption").toString();
        AddItem(caption, caption);
    }
    // Preselects the caption the property holds now.
    SelectName(ObjectText(name));
}

void TEditorValueItemForm::WriteChoice(const QString &name)
{
    // setProperty takes a C string, hence the conversion.
    if (Object())
        Object()->setProperty(FName.toLatin1().constData(), name);
}
