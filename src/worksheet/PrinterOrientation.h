#pragma once

#include <QObject>

// The page orientation in which a worksheet object prints itself; stored by name.
namespace PrinterEnums {
Q_NAMESPACE

enum TPrinterOrientation : int
{
    poPortrait,
    poLandscape
};
Q_ENUM_NS(TPrinterOrientation)

} // namespace PrinterEnums

using PrinterEnums::TPrinterOrientation;
using enum PrinterEnums::TPrinterOrientation;
