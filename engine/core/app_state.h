// app_state.h: the program-wide state record: the area and month selected, where the files are, the
// tables the estimations fill and what the viewer remembers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/core/reference_tables.h"
#include "engine/core/tables.h"

namespace engine {

/// What the report an estimation wrote last holds.
enum class report_kind { none, monthly, series };

/// What the report viewer remembers between its loads.
struct viewer_state
{
    std::string current_file;      ///< file the viewer last named
    std::int16_t recent_count = 0; ///< recent-file entries added to the viewer's menu so far
};

/// Everything the windows and the estimations share for the whole run.
struct app_state
{
    int area = 2;                       ///< selected area, 1..3
    std::string area_code = "cernpbpe"; ///< file code of the selected area
    int month = 0;                      ///< selected month, 1..12, or 0 for all months
    std::filesystem::path app_dir;      ///< where the data files are found
    std::filesystem::path report_dir;   ///< where the report is written; app_dir unless it cannot be

    coef_table coefficients;
    int coefficients_area = 0; ///< area whose coefficients the table holds; 0 before the first load
    location_list locations;
    estimate_table estimates;
    sst_series anomalies;
    series_table series;
    report_kind last_report = report_kind::none; ///< set by each estimation right before it shows its report

    viewer_state viewer;
};

/// Start-up values: app_dir, area 2 ("cernpbpe") and all months; the report is written in
/// report_dir, or in app_dir when report_dir is empty.
void init_app_state(app_state& state, const std::filesystem::path& app_dir,
                    const std::filesystem::path& report_dir = {});

/// Selects area 1..3, setting area and area_code together. The coefficient table is left as it is.
/// @throws std::out_of_range for any other area.
void select_area(app_state& state, int area);

/// Selects month 1..12, or 0 for all months. @throws std::out_of_range for any other month.
void select_month(app_state& state, int month);

} // namespace engine
