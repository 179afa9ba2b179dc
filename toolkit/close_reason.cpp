// close_reason.cpp: who asked a window to close.
#include "toolkit/close_reason.h"

#include <QCloseEvent>
#include <QGuiApplication>

CloseReason closeReason(const QCloseEvent* event)
{
    if (qApp && qApp->isSavingSession()) return CloseReason::SessionShutdown;
    return event->spontaneous() ? CloseReason::WindowSystem : CloseReason::Code;
}
