// place_names.cpp: short names the place window's table and charts share.
#include "windows/place/place_names.h"

#include <string_view>

#include "engine/app_state.h"

QString shortMonthName(int month)
{
    const std::string_view name = engine::month_display_names.at(static_cast<std::size_t>(month));
    return QString::fromUtf8(name.data(), qsizetype(name.size())).left(3);
}

QString kindName(int kind)
{
    const std::string_view name = engine::temperature_kinds.at(static_cast<std::size_t>(kind)).series_column;
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}
