// fonts.h: the program's fonts: the face the windows were designed with, looked up once, and text
// fitted to a width without trying every size on the way.
#pragma once

#include <QFont>

class QString;

/// "MS Sans Serif" at points, bold or not. Where the system lacks that face, the system's
/// sans-serif stands in.
QFont classicFont(double points, bool bold);

/// How a size is given to a font.
enum class FontUnit { Points, Pixels };

/// The largest size from start down to smallest, in steps of step, at which text set in font is at
/// most width wide: what trying start, start - step, ... in turn would give (smallest when none
/// fits). Text widths grow nearly in proportion to the size, so the search starts at the
/// proportional guess and tries only the sizes beside it.
double fittingSize(QFont font, const QString& text, double width, double start, double smallest, double step,
                   FontUnit unit);

/// font with its size set to size in unit.
QFont sized(QFont font, double size, FontUnit unit);
