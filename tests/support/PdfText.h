#pragma once

#include <QString>

namespace TestSupport {

// The text layer of a PDF file the program printed, as a reader copies it: Poppler's pdftotext
// (the library behind the desktop's PDF viewers) in reading order, words parted by the gaps
// between them. Empty when the file cannot be read or the tool is missing.
QString pdfText(const QString &path);

} // namespace TestSupport
