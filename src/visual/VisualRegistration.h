#pragma once

class QObject;
class QString;

// The data object whose calculations an inspector row of the object edits, and the caption of
// the field whose calculation opens first: a column, series or item gives its data object and
// its FieldCaption; a data object gives itself and no caption. None for any other object.
QObject *VisualDataObject(QObject *object, QString &fieldCaption);

// Registers the calculation editor with the layers below: the inspector's "(Visual)" button
// opens it. Running it twice changes nothing.
void RegisterVisual();
