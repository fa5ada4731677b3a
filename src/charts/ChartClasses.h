#pragma once

#include "ClassRegistry.h"

// The worksheet classes of this library that a worksheet text may name; the program registers
// them at start-up.
QList<TClassRegistration> ChartClassRegistrations();
// Registers them with the program's registry (again does nothing).
void RegisterChartClasses();
