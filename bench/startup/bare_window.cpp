// bare_window.cpp: the yardstick for the program's start-up: one Qt window of the main window's
// size holding a label, built with the same compiler, flags and Qt, that ends after its first
// paint in the same way.
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include "app/first_paint_exit.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Ruzerur - 2.0"));
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Estimativa de Temperatura"), &window));
    // The main window's client area (5820 by 5100 twips) and its menu bar.
    window.resize(388, 340 + 22);
    exitAfterFirstPaintIfAsked(window);
    window.show();
    return app.exec();
}
