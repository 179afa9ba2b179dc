// qt_text.h: small helpers the windows share to turn the engine's UTF-8 texts into Qt's and to name
// their widgets for tests and screen readers.
#pragma once

#include <string_view>

#include <QLatin1String>
#include <QString>

/// The engine's UTF-8 text as a QString.
inline QString qs(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

/// The widget (or action) with its object name (what tests find it by) and, when given, the name a
/// screen reader announces.
template <class Widget> Widget* named(Widget* widget, const char* name, const QString& accessibleName = {})
{
    widget->setObjectName(QLatin1String(name));
    if constexpr (requires { widget->setAccessibleName(accessibleName); })
        if (!accessibleName.isEmpty()) widget->setAccessibleName(accessibleName);
    return widget;
}
