// twips.h: window positions and sizes given in twips (1/1440 inch), converted in one place.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace twips {

/// Twips per device-independent pixel: 1440 twips per inch at Qt's 96 logical dots per inch.
inline constexpr int per_pixel = 15;

constexpr int toPx(int twips)
{
    return twips / per_pixel;
}
constexpr int fromPx(int px)
{
    return px * per_pixel;
}
inline QRect rect(int left, int top, int width, int height)
{
    return QRect(toPx(left), toPx(top), toPx(width), toPx(height));
}
inline QSize size(int width, int height)
{
    return QSize(toPx(width), toPx(height));
}
inline QPoint point(int left, int top)
{
    return QPoint(toPx(left), toPx(top));
}

} // namespace twips
