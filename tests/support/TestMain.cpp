#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "UtilMessage.h"
#include "UtilStartup.h"

namespace {

// A modal message box would hang the run: a message that no test catches with a
// TestSupport::MessageRecorder fails the test that caused it instead.
class UnexpectedMessages : public IMessagePresenter
{
public:
    void ShowMessage(const QString &text) override
    {
        ADD_FAILURE() << "unexpected message: " << text.toStdString();
    }
    int Confirm(const QString &text, QMessageBox::StandardButtons) override
    {
        ADD_FAILURE() << "unexpected question: " << text.toStdString();
        return QMessageBox::Cancel;
    }
};

} // namespace

// Every test executable runs inside one QApplication on the offscreen platform, set up as the
// program's main() sets up its process, with its per-user data location pointed at a temporary
// folder so the real one is never touched.
int main(int argc, char **argv)
{
    SetUpProcess();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dataHome;
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    // A test never reaches the desktop's own secret service: saved passwords go to the file
    // form, except under tests/support/with-secret-service.sh, which starts a private one.
    if (qEnvironmentVariableIsEmpty("KORVEL_PRIVATE_SECRET_SERVICE"))
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    UnexpectedMessages unexpected;
    SetMessagePresenter(&unexpected);
    return RUN_ALL_TESTS();
}
