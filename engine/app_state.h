// app_state.h: the program-wide state record and the fixed tables of areas, months and kinds.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/tables.h"

namespace engine {

/// One row of the area table.
struct area_info
{
    std::string_view display_name; ///< first line of every report, shown in the windows
    std::string_view code;         ///< names the coefficient files: code + ".med", ".max", ".min"
    std::string_view station_file; ///< the area's registered station list, in app_dir
};

inline constexpr int area_count = 3;

/// Areas 1..3; element 0 has empty texts and is never shown.
inline constexpr std::array<area_info, area_count + 1> area_table{{
    {"", "", ""},
    {"Área 1: Maranhão e Piauí", "mapi", "mapi_postos.pst"},
    {"Área 2: Ceará, R. G. do Norte, Paraíba e Pernambuco", "cernpbpe", "cernpbpe_postos.pst"},
    {"Área 3: Alagoas, Sergipe e Bahia", "alseba", "alseba_postos.pst"},
}};

/// Month names shown in the main window; 0 is "Todos" (all months).
inline constexpr std::array<std::string_view, month_count + 1> month_display_names{
    "Todos", "Janeiro", "Fevereiro", "Março",   "Abril",    "Maio",    "Junho",
    "Julho", "Agosto",  "Setembro",  "Outubro", "Novembro", "Dezembro"};

/// Month names printed in report headings: lower case, "marco" without the cedilla.
inline constexpr std::array<std::string_view, month_count + 1> month_report_names{
    "Todos", "janeiro", "fevereiro", "marco",   "abril",    "maio",    "junho",
    "julho", "agosto",  "setembro",  "outubro", "novembro", "dezembro"};

/// One temperature kind: 1 mean, 2 maximum, 3 minimum.
struct temperature_kind
{
    std::string_view series_column; ///< column heading of the series report
    std::string_view file_suffix;   ///< suffix of the coefficient file
};

inline constexpr std::array<temperature_kind, kind_count + 1> temperature_kinds{{
    {"", ""},
    {"T-Med", ".med"},
    {"T-Max", ".max"},
    {"T-Min", ".min"},
}};

/// Name of the report file every estimation writes in report_dir and the viewer reads back.
inline constexpr std::string_view report_file_name = "dados.txt";

/// Name of the anomaly file in app_dir.
inline constexpr std::string_view anomaly_file_name = "tsm_tropical.txt";

/// What the report an estimation wrote last holds.
enum class report_kind { none, monthly, series };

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

    std::string current_file;      ///< file the viewer last named
    std::int16_t recent_count = 0; ///< recent-file entries added to the viewer's menu so far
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

/// The area 1..3 whose file code is code, or 0 when none is.
int area_of_code(std::string_view code);

/// Path of a data file kept in app_dir.
std::filesystem::path data_file_path(const app_state& state, std::string_view file_name);

/// Path of the report "dados.txt" in report_dir (app_dir while report_dir is empty).
std::filesystem::path report_file_path(const app_state& state);

/// Makes dir and the folders above it that do not exist yet, each readable by its owner alone
/// (0700, as the XDG base directories ask of the folders a program makes for its user's data);
/// folders that exist keep their permissions. Returns 0, or the errno of the first that could not
/// be made (ENOTDIR when something in the way is not a folder).
int make_private_folders(const std::filesystem::path& dir);

/// report_file_path, after making report_dir (and the folders above it) when it does not exist
/// yet, with make_private_folders: the user's data folder is made by the first report written
/// there. @throws data_error when the folder cannot be made.
std::filesystem::path prepare_report_file_path(const app_state& state);

} // namespace engine
