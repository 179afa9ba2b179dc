// place_service.h: the estimates of one place as the web page asks for them: the data files read
// once, then each question answered from the place's typed texts, as the desktop window
// "Estimativa para um local" answers it (the same checks, messages and numbers).
//
// Answers are JSON objects (json_writer.h). Members may be added in later versions, never taken
// away or given another meaning, so a page reads the members it knows and passes over the rest:
// the refined estimate and further indices are meant to come as members of their own beside
// "months", and as names in the "features" of the opening answer.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/geography/gazetteer.h"
#include "engine/geography/state_map.h"
#include "engine/model/altitude_suggestion.h"
#include "engine/model/coefficients.h"
#include "engine/model/fit_quality.h"
#include "engine/model/place_climate.h"

namespace web {

/// A place as the page holds it: the texts of its boxes, the seat it was picked as, its name.
struct place_request
{
    std::string lon_text; ///< decimal degrees, point or comma, west negative
    std::string lat_text; ///< south negative
    std::string alt_text; ///< metres
    int seat = -1;        ///< index of the municipal seat whose coordinates these are, or -1
    std::string name;     ///< the name the report gives the place
    bool alt_suggested = false; ///< the altitude is the one suggested, not one typed or a seat's
};

/// A number typed in a box, with a decimal point or comma (and a typographic minus taken as a
/// minus); empty when the text is not a finite number.
std::optional<double> box_number(std::string_view text);

class place_service
{
public:
    /// Reads the data files of data_dir; a file that cannot be read leaves its part out and is
    /// named in problems(). Reports are written in report_dir, which must exist.
    place_service(const std::filesystem::path& data_dir, const std::filesystem::path& report_dir);

    /// The opening answer: problems, features, the altitude suggestion's error, the states'
    /// outlines and the fitting stations, for the map.
    std::string opening_json() const;

    /// Seats whose name matches the query, accents and case aside (gazetteer::find).
    std::string find_json(std::string_view query, int max_results) const;

    /// The suggested altitude at a place, rounded to whole metres as the page shows it.
    std::string suggestion_json(double lon, double lat) const;

    /// The place's state and area, its twelve months with their errors and annual means, and its
    /// warnings; or why there is no estimate.
    std::string estimate_json(const place_request& request);

    /// The place's monthly series and its 12-month running means, or why there is none.
    std::string series_json(const place_request& request);

    /// What the page offers for download: the report "dados.txt" (as the desktop's "Relatório"
    /// writes it), the table or the series as CSV with a point, or with a decimal comma and
    /// semicolons. Empty optional when the place has no estimate (or no series), the reason in why.
    enum class download { report, climate_csv, climate_csv_comma, series_csv, series_csv_comma };
    std::optional<std::string> download_bytes(const place_request& request, download what, std::string& why);

    const std::vector<std::string>& problems() const { return m_problems; }

private:
    /// A place with an estimate.
    struct estimate
    {
        const engine::state_outline* state = nullptr;
        int area = 0;
        double lon = 0, lat = 0, alt = 0;
        const engine::coef_table* table = nullptr;
        engine::monthly_climate climate;
        engine::place_checks checks;
    };
    /// Why there is none; the state, when it is known.
    struct no_estimate
    {
        std::string why;
        std::optional<engine::geo_point> place; ///< when the coordinates are numbers
        const engine::state_outline* state = nullptr;
    };

    std::variant<estimate, no_estimate> resolve(const place_request& request);
    const engine::coef_table* coefficients(int area, std::string& error);
    std::vector<engine::series_month> series_of(const estimate& e, std::string& why) const;

    std::filesystem::path m_data_dir;
    std::filesystem::path m_report_dir;
    std::vector<std::string> m_problems;
    std::optional<engine::state_map> m_states;
    std::optional<engine::gazetteer> m_seats;
    std::vector<engine::fit_station> m_stations;
    std::optional<engine::accuracy_table> m_accuracy;
    engine::altitude_suggester m_suggester;
    std::optional<engine::sst_series> m_anomalies;
    std::array<std::optional<engine::coef_table>, engine::area_count + 1> m_coefficients;
};

} // namespace web
