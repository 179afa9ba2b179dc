// coordinate_text.h: a coordinate as the windows' boxes show it.
#pragma once

#include <QString>

/// The shortest decimal text with a point and at most seven significant digits (-44.5, -6, 550).
QString coordinateText(double value);

/// The same with a decimal comma (-44,5), for the boxes whose hints ask for one.
QString coordinateTextWithComma(double value);
