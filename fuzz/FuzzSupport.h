#pragma once

// Set-up shared by the fuzz targets that need the widget world.

#include "UtilMessage.h"

#include <QApplication>

#include <cstdlib>
#include <string>

// Messages would open modal boxes; damaged input is the normal case here. Questions get the
// given answer.
class TSilentPresenter : public IMessagePresenter
{
public:
    explicit TSilentPresenter(int answer)
        : FAnswer(answer)
    {
    }
    void ShowMessage(const QString &) override {}
    int Confirm(const QString &, QMessageBox::StandardButtons) override { return FAnswer; }

private:
    int FAnswer;
};

// Starts the offscreen application under the program name and silences messages. Call once,
// from LLVMFuzzerInitialize.
inline void StartFuzzApplication(const char *program, int answer = QMessageBox::Cancel)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int qtArgc = 1;
    static std::string name = program;
    static char *qtArgv[] = {name.data(), nullptr};
    static QApplication application(qtArgc, qtArgv);
    static TSilentPresenter presenter(answer);
    SetMessagePresenter(&presenter);
}
