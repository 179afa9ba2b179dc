// bare_window.cpp: the yardstick for the program's start-up: an empty Qt window, built with the
// same compiler, flags and Qt, that ends after its first paint in the same way.
#include <QApplication>
#include <QWidget>

#include "app/first_paint_exit.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(388, 360);
    exitAfterFirstPaintIfAsked(window);
    window.show();
    return app.exec();
}
