// coordinate_text.h: a coordinate as the windows' boxes show it.
#pragma once

#include <QString>

/// The shortest decimal text with a point and at most seven significant digits (-44.5, -6, 550).
QString coordinateText(double value);
