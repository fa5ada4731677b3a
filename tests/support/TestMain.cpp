#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Every test executable runs inside one QApplication on the offscreen platform, with its
// per-user data location pointed at a temporary folder so the real one is never touched.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dataHome;
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
