// accuracy_report.h: data/ACCURACY.md, how well the coefficient files reproduce station normals.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "tools/coefficient_fit.h"
#include "tools/residual_fit.h"

namespace data_tools {

/// Medians over months of the cross-validated RMSE, by area 1..3 and kind 1..3, of one setting.
struct setting_summary
{
    std::string label;
    std::array<std::array<double, kinds + 1>, areas + 1> median{};
};

/// The summary of a set of fits.
setting_summary summarise(const std::string& label, const all_area_fits& fits);

/// The Markdown text of the accuracy report: targets and medians, the refined estimate beside the
/// surface, the choices made and the alternatives measured, the period offsets, and for every area,
/// kind and month the stations, R², cross-validated RMSE and bias of the surface and of the refined
/// estimate with the share of its errors within ± one standard error, and the stations that are
/// estimated worst.
std::string accuracy_report_text(const normals_source& source, const fit_settings& shipped, const all_area_fits& fits,
                                 const std::vector<setting_summary>& alternatives, const all_residual_fits& refined);

} // namespace data_tools
