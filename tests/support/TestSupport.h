#pragma once

#include <QString>

class QWidget;

// Helpers shared by every test executable.
namespace TestSupport {

// Folder where tests leave files for a person to look at (screenshots, written files).
QString outputFolder();

// Saves a picture of the widget as <outputFolder>/<name>.png and returns the path.
QString saveScreenshot(QWidget *widget, const QString &name);

// Absolute path of a file below the source tree (golden files, fixtures).
QString sourcePath(const QString &relative);

// Reads a whole file as UTF-8 text; empty when it cannot be read.
QString readTextFile(const QString &path);

// The number of pages of a PDF file the program printed; -1 when it cannot be read.
int pdfPageCount(const QString &path);

} // namespace TestSupport
