#include "mainwindow.h"

#include <QApplication>

#include "mhstrings/version.h"

int main(int argc, char *argv[])
{
    // Qt 6 scales windows with the screen's pixel density by itself.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Murkhold String Editor"));
    // No display name: Qt would add it to every window's title, and the main window's title
    // names the program itself, in the interface language.
    QApplication::setApplicationVersion(QStringLiteral(MHSTRINGS_VERSION));

    mhs::MainWindow window;
    window.show();
    return QApplication::exec();
}
