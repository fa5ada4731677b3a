#pragma once

#include "ClassRegistry.h"
#include "UtilVisual.h"

class TIntValueCollection;

// The worksheet classes of this library that a worksheet text may name; the program registers
// them at start-up.
QList<TClassRegistration> WorksheetClassRegistrations();
// Registers them with the program's registry (again does nothing).
void RegisterWorksheetClasses();

// The calculation editor's fields of value items (a key-figure value's, a map chart's), numbered
// by their index, after those already listed.
void AppendValueItemFields(const TIntValueCollection *values, QList<TVisualField> &fields);
