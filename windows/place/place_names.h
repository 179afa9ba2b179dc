// place_names.h: names, numbers and colours the place window's tables and charts share.
#pragma once

#include <array>

#include <QColor>
#include <QString>

/// The months of the climograph's axis ("Jan" .. "Dez").
QString shortMonthName(int month);

/// "T-Med", "T-Max" or "T-Min" for kind 1..3.
QString kindName(int kind);

/// Maximum above, mean, minimum below: the order of the climograph's lines and legend, and of the
/// table's columns.
inline constexpr std::array<int, 3> windowKindOrder{2, 1, 3};

/// value with decimals places and a decimal comma, as the window's boxes take numbers ("27,31");
/// never a minus sign on a value that rounds to zero.
QString decimalText(double value, int decimals);

/// The number of months the running means of the series chart span.
inline constexpr int runningMonths = 12;

/// Most places the window shows side by side: the place in view and three kept for comparison.
inline constexpr int maxComparedPlaces = 4;

/// The colour of each place side by side, slot 0..maxComparedPlaces-1: blue, vermilion, bluish
/// green and reddish purple of Okabe and Ito's palette, told apart by colour-blind eyes too.
QColor placeColour(int slot);
