// place_names.cpp: names, numbers and colours the place window's tables and charts share.
#include "windows/place/place_names.h"

#include <string_view>

#include "engine/core/app_state.h"

QString shortMonthName(int month)
{
    const std::string_view name = engine::month_display_names.at(static_cast<std::size_t>(month));
    // The name is decoded as UTF-8 before its first three characters are taken, so an accented
    // name is cut by characters, not bytes.
    return QString::fromUtf8(name.data(), qsizetype(name.size())).left(3);
}

QString kindName(int kind)
{
    const std::string_view name = engine::temperature_kinds.at(static_cast<std::size_t>(kind)).series_column;
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

QString decimalText(double value, int decimals)
{
    QString text = QString::number(value, 'f', decimals);
    // This catches a value that rounds to zero. For example, -0.004 with 2 decimals gives "-0.00":
    // it has 3 zeros, which equals its length 5 minus 2, so the minus is dropped and the result is
    // "0,00".
    if (text.startsWith(QLatin1Char('-')) && text.count(QLatin1Char('0')) == text.size() - (decimals > 0 ? 2 : 1))
        text.remove(0, 1); // "-0.00"
    return text.replace(QLatin1Char('.'), QLatin1Char(','));
}

QColor placeColour(int slot)
{
    static const std::array<QColor, maxComparedPlaces> colours{QColor(0, 114, 178), QColor(213, 94, 0),
                                                               QColor(0, 158, 115), QColor(204, 121, 167)};
    // The slot wraps around the palette: slot 5 gets the colour of slot 1.
    return colours.at(static_cast<std::size_t>(slot) % colours.size());
}
