// place_resolver.h: what the command line makes of a place read: its altitude (as given, or
// suggested from the altitudes known nearby), its state and area, why its estimate may be
// doubtful, or why it has none; then its estimates, with an error beside each value when asked.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "cli/commands.h"
#include "cli/place_input.h"
#include "engine/geography/state_map.h"
#include "engine/model/altitude_suggestion.h"
#include "engine/model/fit_quality.h"
#include "engine/refined/refined_estimate.h"
#include "engine/refined/residual_model.h"

namespace cli {

/// A place ready to be estimated, or why it cannot be.
struct resolved_place
{
    std::string problem; ///< why there is no estimate; empty when there is one
    int area = 0;        ///< 1..3 when there is an estimate
    std::string_view uf; ///< the state's abbreviation, or empty
    double alt = 0;      ///< the altitude used: as given, or the suggestion in whole metres
    bool alt_suggested = false;
    std::string warning; ///< why the estimate may be doubtful ("; " between reasons); empty when not
};

class place_resolver
{
public:
    /// area: the --area given (0: each place's own).
    place_resolver(const std::filesystem::path& data_dir, int area);

    /// The area, state and altitude of a place read, or its problem.
    resolved_place resolve(const input_place& p);

    /// The state outlines read.
    const engine::state_map& map() const { return m_map; }

    /// The cross-validated errors of accuracy.txt (read the first time they are needed).
    /// @throws engine::data_error when the file cannot be read.
    const engine::accuracy_table& accuracy();

    /// "sugerida ±22 m" (the median error of the suggestion), or "sugerida" without accuracy.txt.
    const std::string& suggested_origin();

    /// The coefficients of each area.
    area_models& models() { return m_models; }

    /// The estimates of a place of area 1..3 (lon, lat in degrees, alt in metres): the surface's,
    /// or refined by what the area's stations say (refined); with errors, the error of each value:
    /// the area's cross-validated RMSE for the surface, the place's own standard error for the
    /// refined estimate. @throws engine::data_error when a data file they need cannot be read.
    void estimate(int area, double lon, double lat, double alt, bool refined, engine::place_estimates& values,
                  engine::place_estimates* errors);

private:
    std::optional<double> suggest_altitude(double lon, double lat);

    std::filesystem::path m_dir;
    int m_area;
    area_models m_models;
    std::optional<engine::residual_models> m_residuals;      ///< read for the first refined estimate
    std::array<std::optional<engine::refined_area>, 4> m_refined; ///< by area, made when first needed
    engine::state_map m_map;
    std::optional<engine::altitude_suggester> m_suggester; ///< made for the first place without an altitude
    std::optional<engine::accuracy_table> m_accuracy;
    std::string m_suggested_origin;
};

/// The words of the origin column for an altitude given.
inline constexpr std::string_view given_altitude_origin = "informada";

} // namespace cli
