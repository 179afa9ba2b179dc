// reference_tables.h: the fixed tables of areas, months and temperature kinds, and the names of the
// files every run shares.
#pragma once

#include <array>
#include <string_view>

namespace engine {

inline constexpr int kind_count = 3;   ///< 1 mean, 2 maximum, 3 minimum
inline constexpr int month_count = 12; ///< 1 January .. 12 December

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

/// The area 1..3 whose file code is code, or 0 when none is.
int area_of_code(std::string_view code);

} // namespace engine
