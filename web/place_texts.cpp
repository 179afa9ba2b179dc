// place_texts.cpp: the words the page shows about an estimate.
#include "web/place_texts.h"

#include <cmath>
#include <cstdio>

#include "engine/core/area_limits.h"

namespace web {

namespace {

// Deletes every " (" and every ")", so "A (B)" becomes "AB"; a caption without parentheses comes
// back unchanged.
std::string bare(std::string_view caption)
{
    std::string text(caption);
    for (const std::string_view drop : {std::string_view(" ("), std::string_view(")")})
        for (auto at = text.find(drop); at != std::string::npos; at = text.find(drop)) text.erase(at, drop.size());
    return text;
}

// The altitude is rounded to the nearest metre: 540.6 gives "Name, 541 m".
std::string station_text(const engine::fit_station& s)
{
    return s.name + ", " + std::to_string(std::lround(s.alt)) + " m";
}

} // namespace

std::string coordinate_text(double value)
{
    // printf's %g is what <charconv> writes at a precision of 7 (the desktop's boxes); the web
    // build's C library has no locale but C, and the native programs set none.
    char text[32];
    // %.7g drops trailing zeros: -35.883861 gives "-35.88386" and 550.0 gives "550". A negative
    // return (an encoding error) is clamped to an empty text.
    const int size = std::snprintf(text, sizeof text, "%.7g", value);
    return std::string(text, static_cast<std::size_t>(size > 0 ? size : 0));
}

std::string degrees_text(double value)
{
    return coordinate_text(value) + "°";
}

std::string limits_text(int area)
{
    // at() throws for an area outside series_limits.
    const engine::area_limits& limits = engine::series_limits.at(static_cast<std::size_t>(area));
    return "longitude " + bare(limits.longitude.caption) + ", latitude " + bare(limits.latitude.caption) +
           ", altitude " + bare(limits.altitude.caption);
}

// The lines always come in the same order: above, below, far, outside limits, no stations. A
// raised above_all, below_all or far flag requires highest, lowest or nearest to be set, since
// each is dereferenced.
std::vector<std::string> warning_lines(const engine::place_checks& c, int area)
{
    std::vector<std::string> lines;
    if (c.above_all)
        lines.push_back("Mais alto que todos os postos de ajuste da área (o mais alto: " + station_text(*c.highest) +
                        "): a estimativa extrapola em altitude.");
    if (c.below_all)
        lines.push_back("Mais baixo que todos os postos de ajuste da área (o mais baixo: " + station_text(*c.lowest) +
                        "): a estimativa extrapola em altitude.");
    if (c.far)
        lines.push_back("A " + std::to_string(std::lround(c.nearest_km)) + " km do posto de ajuste mais próximo (" +
                        c.nearest->name + "): as superfícies conhecem pouco esta região.");
    if (c.outside_limits)
        lines.push_back("Fora dos limites de coordenadas da área (" + limits_text(area) +
                        "): a estimativa extrapola e a série não é calculada.");
    // A missing nearest station is taken to mean the station list was unavailable.
    if (!c.nearest) lines.emplace_back("Sem a lista dos postos de ajuste não se sabe se a estimativa extrapola.");
    return lines;
}

std::string no_warning_text(const engine::place_checks& c)
{
    // Empty when there is no station list, because then there is nothing to place the site among.
    if (!c.nearest) return {};
    return "Dentro dos limites da área, entre as altitudes dos postos de ajuste e a " +
           std::to_string(std::lround(c.nearest_km)) + " km do mais próximo (" + c.nearest->name +
           "). Faixas no gráfico: ± o erro da validação cruzada da área em cada mês.";
}

std::string place_title(std::string_view name, double lon, double lat, double alt)
{
    // Only spaces and tabs are trimmed. A name made only of them gives the coordinates alone,
    // without the ": ".
    const auto first = name.find_first_not_of(" \t");
    const std::string trimmed = first == std::string_view::npos
                                    ? std::string()
                                    : std::string(name.substr(first, name.find_last_not_of(" \t") - first + 1));
    return (trimmed.empty() ? std::string() : trimmed + ": ") + degrees_text(lon) + ", " + degrees_text(lat) + ", " +
           coordinate_text(alt) + " m";
}

} // namespace web
