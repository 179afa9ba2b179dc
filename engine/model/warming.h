// warming.h: a uniform warming scenario: a number of degrees added to every estimated temperature
// (mean, maximum and minimum, every month) of every place. It is a sensitivity scenario, as the
// zoning studies of crops under warming make them (a shift of today's maps), not a projection of
// any climate model: it asks how a zone moves if the region were C °C warmer.
//
//     const auto parsed = engine::parse_warming("2,5");
//     if (parsed.error) ... warming_error_text(*parsed.error) ...
//     engine::warm(values, parsed.scenario); // every value + 2.5
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/model/coefficients.h"

namespace engine {

/// The range of a scenario, °C, ends included: from a cooling as large as the Northeast's coldest
/// years to more than the warmest projections for the end of the century.
inline constexpr double lowest_warming = -5;
inline constexpr double highest_warming = 10;

/// Degrees Celsius added to every estimate; 0 is today.
struct warming_scenario
{
    double celsius = 0;

    bool today() const { return celsius == 0; }
    bool operator==(const warming_scenario&) const = default;
};

/// Why a text is not a scenario.
enum class warming_error {
    not_a_number, ///< not a number in the program's grammar (decimal point or comma)
    out_of_range, ///< a number outside lowest_warming..highest_warming
};

struct warming_parse
{
    warming_scenario scenario;          ///< today's when error is set
    std::optional<warming_error> error; ///< empty when the text is a scenario
};

/// The scenario of a text: a number with a decimal point or comma ("2.5", "2,5", "+3", "-1"),
/// spaces around it, optionally followed by "°C" or "°"; a scenario within the range.
warming_parse parse_warming(std::string_view text);

/// The reason of an error in Portuguese, for a message: "não é um número de graus (como 2 ou
/// 2,5)", "fica fora de -5 a +10 °C".
std::string warming_error_text(warming_error error);

/// The one shift of an estimate: value + scenario.celsius.
inline double warm(double value, warming_scenario scenario)
{
    return value + scenario.celsius;
}

/// Every kind and month of a place's estimates shifted (place_estimates and monthly_climate::value).
void warm(place_estimates& values, warming_scenario scenario);

/// The scenario for the user, with a decimal comma: "hoje" for 0, else "+2 °C", "+2,5 °C", "-1 °C".
std::string warming_label(warming_scenario scenario);

/// The scenario as a plain number with a decimal point, for metadata and tables: "0", "2.5", "-1".
std::string warming_number(warming_scenario scenario);

} // namespace engine
