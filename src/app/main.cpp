#include "application.h"
#include "mainwindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Qt 6 scales windows with the screen's pixel density by itself.
    QApplication app(argc, argv);
    mhs::setUpApplication();

    mhs::MainWindow window;
    QObject::connect(&window, &mhs::MainWindow::quitRequested, &app, &QCoreApplication::exit,
                     Qt::QueuedConnection);
    window.show();
    return QApplication::exec();
}
