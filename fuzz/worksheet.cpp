// Feeds arbitrary text to a real worksheet frame as if it came from the server: read with the
// worksheet classes, laid out, stacked for the phone and written back. Nothing may crash, hang
// or leak, whatever the text names or how it is cut.
#include "IntFrame.h"
#include "UtilComponents.h"
#include "UtilMessage.h"
#include "WorksheetClasses.h"

#include <QApplication>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

class TSilentPresenter : public IMessagePresenter
{
public:
    void ShowMessage(const QString &) override {}
    int Confirm(const QString &, QMessageBox::StandardButtons) override
    {
        return QMessageBox::Cancel;
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    (void)argc;
    (void)argv;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int qtArgc = 1;
    static char name[] = "fuzz_worksheet";
    static char *qtArgv[] = {name, nullptr};
    static QApplication application(qtArgc, qtArgv);
    static TSilentPresenter presenter;
    SetMessagePresenter(&presenter);
    RegisterWorksheetClasses();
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
