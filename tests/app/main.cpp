#include <QApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

// The window tests need a QApplication; the platform comes from QT_QPA_PLATFORM (offscreen).
int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Nothing a test does reaches the user's own data directory (the recovery copy).
    QStandardPaths::setTestModeEnabled(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
