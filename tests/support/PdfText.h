#pragma once

#include <QString>

namespace TestSupport {

// The text layer of a PDF file the program printed (Qt's PDF writer): the texts of every page in
// the order they were drawn, each drawn text on a line of its own, its glyphs turned back into
// characters through the fonts' character maps. Empty when the file cannot be read.
QString pdfText(const QString &path);

} // namespace TestSupport
