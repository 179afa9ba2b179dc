// main.cpp: starts the program with its main window.
#include <QApplication>

#include "app/first_paint_exit.h"
#include "windows/main_window.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ruzerur"));
    Form1 window(QCoreApplication::applicationDirPath().toStdString());
    exitAfterFirstPaintIfAsked(window);
    window.show();
    return app.exec();
}
