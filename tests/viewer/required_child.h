// required_child.h: a window's control looked up by its object name, ending the test run when it is
// missing, so that a renamed control fails loudly rather than as a null pointer.
#pragma once

#include <QLatin1String>
#include <QObject>
#include <QtGlobal>

template <class T> T* requiredChild(const QObject* window, const char* name)
{
    T* found = window ? window->findChild<T*>(QLatin1String(name)) : nullptr;
    if (!found) qFatal("no control %s in %s", name, window ? qPrintable(window->objectName()) : "a window not open");
    return found;
}
