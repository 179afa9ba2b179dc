// prerendered.h: pictures of the windows drawn once by the build, so the program shows them at
// start without drawing them again.
#pragma once

#include <QImage>

class QSize;
class QString;

/// The picture called name as the build drew it for a widget of size at devicePixelRatio (1, or 2
/// for screens of twice the density), from the program's resources; a null image when the build
/// drew none for that size and ratio (the window tests, a screen scaled by 1.5), and the widget
/// then draws itself. The pictures shown at start are kept as plain pixels in the program itself
/// and shown from there without decoding or copying; the others are PNG pictures.
QImage prerenderedPicture(const QString& name, const QSize& size, qreal devicePixelRatio);

/// The format of the plain pixels the build writes and prerenderedPicture reads.
inline constexpr QImage::Format prerenderedFormat = QImage::Format_ARGB32_Premultiplied;
