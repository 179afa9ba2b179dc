// warming.cpp: a uniform warming scenario.
#include "engine/model/warming.h"

#include "engine/text/text.h"

namespace engine {

// At most one unit is stripped, because the loop stops at the first match. "°C" is tried before
// "°", so "2 °C" loses both characters. Trailing spaces are trimmed first, and a unit is stripped
// only when something precedes it, so "°" alone reaches parse_number unchanged and fails as not a
// number.
warming_parse parse_warming(std::string_view text)
{
    // A unit after the number, as people type it: "2 °C", "2,5°".
    for (const std::string_view unit : {"°C", "°c", "ºC", "º", "°"}) {
        const std::size_t end = text.find_last_not_of(' ');
        if (end == std::string_view::npos) break;
        const std::string_view trimmed = text.substr(0, end + 1);
        if (trimmed.size() > unit.size() && trimmed.substr(trimmed.size() - unit.size()) == unit) {
            text = trimmed.substr(0, trimmed.size() - unit.size());
            break;
        }
    }
    const auto number = parse_number(text, decimal_mark::point_or_comma);
    if (!number) return {{}, warming_error::not_a_number};
    // Written as a negation so that a NaN, for which both comparisons are false, is reported as
    // out of range rather than accepted.
    if (!(*number >= lowest_warming && *number <= highest_warming)) return {{}, warming_error::out_of_range};
    return {{*number == 0 ? 0.0 : *number}, std::nullopt}; // -0 is today
}

std::string warming_error_text(warming_error error)
{
    switch (error) {
    case warming_error::not_a_number:
        return "não é um número de graus (como 2 ou 2,5)";
    case warming_error::out_of_range:
        return "fica fora de -5 a +10 °C";
    }
    return {};
}

void warm(place_estimates& values, warming_scenario scenario)
{
    for (std::size_t kind = 1; kind <= kind_count; ++kind)
        for (std::size_t month = 1; month <= month_count; ++month)
            values[kind][month] = warm(values[kind][month], scenario);
}

std::string warming_number(warming_scenario scenario)
{
    return format_shortest(scenario.celsius == 0 ? 0.0 : scenario.celsius);
}

std::string warming_label(warming_scenario scenario)
{
    if (scenario.today()) return "hoje";
    std::string number = warming_number(scenario);
    // Only the decimal point is swapped for a comma. "+" is added only above zero, since a
    // negative number carries its own sign: 2.5 gives "+2,5 °C" and -1 gives "-1 °C".
    if (const auto point = number.find('.'); point != std::string::npos) number[point] = ',';
    return (scenario.celsius > 0 ? "+" : "") + number + " °C";
}

} // namespace engine
