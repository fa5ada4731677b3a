// Feeds arbitrary text to a real worksheet frame as if it came from the server: read with the
// worksheet and chart classes, laid out, stacked for the phone and written back. Nothing may
// crash, hang or leak, whatever the text names or how it is cut.
#include "ChartClasses.h"
#include "FuzzSupport.h"
#include "IntFrame.h"
#include "UtilComponents.h"
#include "UtilMessage.h"
#include "WorksheetClasses.h"

#include <QApplication>

#include <cstdint>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    (void)argc;
    (void)argv;
    StartFuzzApplication("fuzz_worksheet");
    RegisterWorksheetClasses();
    // Charts and waterfalls too: their looks (legend, title, axes) are read from the same texts.
    RegisterChartClasses();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    auto frame = std::make_unique<TIntFrame>();
    frame->setObjectName(QStringLiteral("IntFrame"));
    frame->resize(640, 480);
    TextToComponent(frame.get(), text);
    frame->NormaliseLoadedObjects();
    frame->AlignChildren();
    QCoreApplication::sendPostedEvents();
    frame->StackForPhone();
    QCoreApplication::sendPostedEvents();
    QString out;
    ComponentToText(frame.get(), out);
    frame->AddUndo();
    frame->Undo();
    return 0;
}
