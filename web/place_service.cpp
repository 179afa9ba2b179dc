// place_service.cpp: the data files of the web page, and a place resolved from its typed texts
// into an estimate or the reason there is none, as the desktop window resolves it.
#include "web/place_service.h"

#include <cmath>
#include <exception>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/core/app_state.h"
#include "engine/reports/estimate_csv.h"
#include "engine/reports/place_csv.h"
#include "engine/reports/place_report.h"
#include "engine/text/errors.h"
#include "engine/text/text.h"
#include "web/place_texts.h"

namespace web {

namespace {

// Strips spaces, tabs, CR and LF from both ends, so "  -38,5\n" becomes "-38,5"; an empty or
// all-blank text gives an empty string, and the last non-blank exists whenever a first one does.
std::string trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1));
}

// The report just written, read back. @throws data_error when it cannot be read.
std::string read_whole(const std::filesystem::path& path)
{
    // Binary mode hands the bytes back unchanged. A file that cannot be opened, or one that yields
    // no characters (inserting an empty streambuf sets failbit), ends in the throw.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    if (!in || !(bytes << in.rdbuf()))
        throw engine::data_error(engine::data_problem::unreadable, path, path.string() + ": cannot read");
    return bytes.str();
}

// Who the rows of an exported table are about.
engine::csv_place_identity identity_of(const place_request& request, const engine::state_outline& state, double lon,
                                       double lat, double alt)
{
    // Built anew for each export. The name is the request's name exactly as given, and the state
    // contributes only its abbreviation.
    return {request.name, state.abbreviation, lon, lat, alt, request.alt_suggested};
}

} // namespace

// Trim first, then turn every comma into a point, then every typographic minus into '-', then
// parse. "  −38,5 " becomes "-38.5" and so -38.5. A comma is always a decimal mark: "1,234" reads
// as 1.234.
std::optional<double> box_number(std::string_view text)
{
    std::string number = trimmed(text);
    for (char& c : number)
        if (c == ',') c = '.';
    const std::string minus = "\xE2\x88\x92"; // U+2212, a typographic minus pasted from elsewhere
    // The 3 is the byte length of minus. The search restarts from the front after each
    // replacement, so every occurrence goes.
    for (auto at = number.find(minus); at != std::string::npos; at = number.find(minus)) number.replace(at, 3, "-");
    const auto value = engine::parse_number(number);
    // Infinities and NaN are refused like non-numbers, so any value returned can take part in
    // arithmetic and comparisons.
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}

// Each part is read on its own, and a failure only records a problem and leaves that part empty,
// so the service is always built. The altitude suggestion comes last because it uses the seats and
// stations read before it.
place_service::place_service(const std::filesystem::path& data_dir, const std::filesystem::path& report_dir)
    : m_data_dir(data_dir), m_report_dir(report_dir)
{
    // Wraps one reader and returns an optional of whatever that reader returns. Only
    // std::exception is caught; the problem line is "FILES: WITHOUT (what the exception says)".
    const auto read_part = [&](std::string_view files, std::string_view without, auto read) {
        try {
            return std::optional(read());
        } catch (const std::exception& error) {
            m_problems.push_back(std::string(files) + ": " + std::string(without) + " (" + error.what() + ")");
            return std::optional<decltype(read())>();
        }
    };
    const auto path = [&](std::string_view file) { return data_dir / file; };
    m_states = read_part(engine::state_outline_file_name, "sem os contornos dos estados não há estimativa",
                         [&] { return engine::read_state_map(path(engine::state_outline_file_name)); });
    m_seats = read_part(engine::gazetteer_file_name, "a busca por município não está disponível",
                        [&] { return engine::read_gazetteer(path(engine::gazetteer_file_name)); });
    // A missing station file becomes an empty list rather than an empty optional, so check_place
    // and known_altitudes always get a list to walk.
    m_stations = read_part(engine::fit_stations_file_name, "sem os postos de ajuste e os avisos sobre eles", [&] {
                     return engine::read_fit_stations(path(engine::fit_stations_file_name));
                 }).value_or(std::vector<engine::fit_station>{});
    m_accuracy = read_part(engine::accuracy_file_name, "sem as faixas de erro",
                           [&] { return engine::read_accuracy(path(engine::accuracy_file_name)); });
    // This reader is given the folder, not a file path; the problem line still names
    // anomaly_file_name.
    m_anomalies =
        read_part(engine::anomaly_file_name, "sem a série mensal", [&] { return engine::read_anomalies(data_dir); });
    // If the seats are missing, an empty gazetteer stands in. If this step throws, the suggester
    // is built from an empty list.
    const auto known = read_part("Arquivos de postos", "sem sugestão de altitude", [&] {
        return engine::known_altitudes(m_seats ? *m_seats : engine::gazetteer{}, data_dir, m_stations);
    });
    m_suggester = engine::altitude_suggester(known.value_or(std::vector<engine::known_altitude>{}));
}

// Reads an area's coefficients on first use and keeps them in the slot indexed by the area number;
// at() throws for an area outside the array or area_table. After a failed read the slot stays
// empty, so the next call tries again. The pointer returned lives as long as the service, since
// the array never moves.
const engine::coef_table* place_service::coefficients(int area, std::string& error)
{
    auto& table = m_coefficients.at(static_cast<std::size_t>(area));
    if (!table) {
        const engine::area_info& info = engine::area_table.at(static_cast<std::size_t>(area));
        try {
            table = engine::load_coefficients(m_data_dir, info.code);
        } catch (const std::exception& e) {
            error = "Não foi possível ler os coeficientes da " + std::string(info.display_name) + " (" +
                    std::string(info.code) + ".med, .max, .min):\n" + e.what();
            return nullptr;
        }
    }
    return &*table;
}

// The checks run in a fixed order: both coordinates are numbers, the state outlines were read, the
// point lies in a state of the areas, the altitude is a number and within range, and the
// coefficients load. Each no_estimate carries the place once the coordinates parse and the state
// once it is found, so an altitude message only ever follows a valid place.
std::variant<place_service::estimate, place_service::no_estimate> place_service::resolve(const place_request& request)
{
    const auto lon = box_number(request.lon_text);
    const auto lat = box_number(request.lat_text);
    if (!lon || !lat)
        return no_estimate{"Digite a longitude e a latitude do local em graus decimais, com ponto ou vírgula (oeste e "
                           "sul negativos), ou escolha um município ou um ponto no mapa.",
                           std::nullopt, nullptr};
    const engine::geo_point place{*lon, *lat};
    if (!m_states)
        return no_estimate{"Sem os contornos dos estados (" + std::string(engine::state_outline_file_name) +
                               ") não se sabe a área do local: não há estimativa.",
                           place, nullptr};
    // The seat is used only when the gazetteer was read and the index lies in it; -1 or a stale
    // index gives an empty state code to place_state.
    const bool is_seat = m_seats && request.seat >= 0 && std::size_t(request.seat) < m_seats->places().size();
    const std::string seat_uf = is_seat ? m_seats->places()[std::size_t(request.seat)].uf : std::string();
    const engine::state_outline* state = engine::place_state(*m_states, place, seat_uf);
    if (!state) {
        // Looks up whichever outline holds the point, only to name it in the message.
        const engine::state_outline* other = m_states->state_at(place);
        std::string why = "O local (" + degrees_text(*lon) + ", " + degrees_text(*lat) +
                          ") não fica em nenhum dos nove estados das três áreas: " +
                          (other ? "fica em " + other->name + "." : std::string("está no mar ou fora do Nordeste.")) +
                          " Não há estimativa para ele.";
        // A positive longitude or latitude suggests a forgotten minus: 38.5, 3.7 gets the hint,
        // and -38.5, -3.7 would have found a state.
        if (*lon > 0 || *lat > 0) why += "\nA oeste e ao sul as coordenadas são negativas: por exemplo, -38,5 e -3,7.";
        return no_estimate{why, place, nullptr};
    }
    const auto alt = box_number(request.alt_text);
    if (!alt) return no_estimate{"Digite a altitude do local, em metros.", place, state};
    // Both bounds are inclusive: an altitude equal to either limit is accepted.
    if (*alt < engine::lowest_place_altitude || *alt > engine::highest_place_altitude)
        return no_estimate{"A altitude deve ficar entre " + engine::format_shortest(engine::lowest_place_altitude) +
                               " e " + engine::format_shortest(engine::highest_place_altitude) + " m.",
                           place, state};
    std::string error;
    const engine::coef_table* table = coefficients(state->area, error);
    if (!table) return no_estimate{error, place, state};
    estimate e;
    e.state = state;
    e.area = state->area;
    e.lon = *lon;
    e.lat = *lat;
    e.alt = *alt;
    e.table = table;
    e.climate = engine::estimate_months(*table, *lon, *lat, *alt);
    // An empty station list is passed through as is; the warnings then say the stations are
    // unknown.
    e.checks = engine::check_place(e.area, place, *alt, m_stations);
    return e;
}

// On failure, returns an empty list and sets why. On success, why is left untouched; callers take
// an empty list as "no series".
std::vector<engine::series_month> place_service::series_of(const estimate& e, std::string& why) const
{
    if (!m_anomalies) {
        why = "O arquivo de anomalias (" + std::string(engine::anomaly_file_name) +
              ") não pôde ser lido: sem ele não há série.";
        return {};
    }
    // The same flag that raises the outside-limits warning withholds the series.
    if (e.checks.outside_limits) {
        why = "A série mensal é estimada só dentro dos limites de coordenadas da área, os mesmos da janela \"Estima "
              "série\" (" +
              limits_text(e.area) + "), e este local está fora deles.";
        return {};
    }
    return engine::estimate_place_series(*e.table, *m_anomalies, e.lon, e.lat, e.alt);
}

// Resolves the place again from its texts on every call; only the coefficients are kept between
// calls.
std::optional<std::string> place_service::download_bytes(const place_request& request, download what, std::string& why)
{
    const auto resolved = resolve(request);
    if (const auto* none = std::get_if<no_estimate>(&resolved)) {
        why = none->why;
        return std::nullopt;
    }
    const estimate& e = std::get<estimate>(resolved);
    switch (what) {
    case download::report: {
        // A fresh state with only the two folders set. write_place_report writes report_file_name
        // into report_dir, and the bytes are then read back from that file.
        auto state = std::make_unique<engine::app_state>();
        state->app_dir = m_data_dir;
        state->report_dir = m_report_dir;
        try {
            engine::write_place_report(*state, e.area, *e.table, e.lon, e.lat, e.alt, request.name);
            return read_whole(m_report_dir / engine::report_file_name);
        } catch (const std::exception& error) {
            why = std::string("Não foi possível gravar o relatório do local:\n") + error.what();
            return std::nullopt;
        }
    }
    case download::climate_csv:
    case download::climate_csv_comma: {
        // The "_comma" in the request means a decimal comma: climate_csv takes comma_csv
        // (comma-separated, decimal point), and climate_csv_comma takes semicolon_csv.
        const auto& style = what == download::climate_csv ? engine::comma_csv : engine::semicolon_csv;
        // One place per table. The error bands are left out (null) when the accuracy file could
        // not be read.
        return engine::place_climate_csv({{identity_of(request, *e.state, e.lon, e.lat, e.alt), &e.climate,
                                           m_accuracy ? &*m_accuracy : nullptr, e.area}},
                                         style);
    }
    case download::series_csv:
    case download::series_csv_comma: {
        const auto rows = series_of(e, why);
        if (rows.empty()) return std::nullopt;
        const auto& style = what == download::series_csv ? engine::comma_csv : engine::semicolon_csv;
        return engine::place_series_csv(identity_of(request, *e.state, e.lon, e.lat, e.alt), rows, style);
    }
    }
    // Reached only if what holds a value outside the listed enumerators.
    return std::nullopt;
}

} // namespace web
