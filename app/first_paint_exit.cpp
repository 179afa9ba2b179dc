// first_paint_exit.cpp: ends the program right after its first paint, for start-up measurements.
#include "app/first_paint_exit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

class FirstPaintWatch final : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // Queued, so the painted frame reaches the screen before the loop ends.
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        }
        return false;
    }
};

} // namespace

void exitAfterFirstPaintIfAsked(QWidget& window)
{
    if (qEnvironmentVariableIsEmpty("RUZERUR_EXIT_AFTER_FIRST_PAINT")) return;
    window.installEventFilter(new FirstPaintWatch(&window));
}
