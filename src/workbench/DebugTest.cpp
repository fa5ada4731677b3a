/*
 * Builds a dialog filled by one five by five grid and opens it either blocking, on the desktop, or
 * without waiting, as a child of the host window if there is one.
 */
#include "DebugTest.h"

#include "UtilForm.h"
#include "UtilGlobals.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <memory>

TDebugTestForm::TDebugTestForm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DebugTestForm"));
    setWindowTitle(QStringLiteral("Test"));
    resize(640, 480);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FGrid = new QTableWidget(5, 5, this);
    FGrid->setObjectName(QStringLiteral("StringGrid"));
    layout->addWidget(FGrid);
    TranslateForm(this);
}

void OpenDebugTest()
{
    if (DesktopMode) {
        const auto form = std::make_unique<TDebugTestForm>();
        form->exec();
        return;
    }
    const IMainWindowHost *host = MainWindowHost();
    auto *form = new TDebugTestForm(host ? host->HostWindow() : nullptr);
    // show() returns at once, so no local owner could hold the form as the desktop branch does.
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->setWindowFlag(Qt::Window);
    form->show();
}
