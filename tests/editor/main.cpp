#include <QGuiApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

// The document needs an application for its signals and timers, and a Gui one for the
// model's colours; no window is made.
int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Nothing a test does reaches the user's own data directory (the recovery copy).
    QStandardPaths::setTestModeEnabled(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
