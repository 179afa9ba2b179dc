// place_names.h: short names the place window's table and charts share.
#pragma once

#include <QString>

/// The months of the climograph's axis ("Jan" .. "Dez").
QString shortMonthName(int month);

/// "T-Med", "T-Max" or "T-Min" for kind 1..3.
QString kindName(int kind);

/// The number of months the running means of the series chart span.
inline constexpr int runningMonths = 12;
