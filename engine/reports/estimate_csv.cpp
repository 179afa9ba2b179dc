// estimate_csv.cpp: monthly estimates as CSV or TSV, one row per place.
#include "engine/reports/estimate_csv.h"

#include <array>
#include <cstring>
#include <iterator>

#include "engine/files/report_writer.h"
#include "engine/model/place_checks.h"
#include "engine/model/series.h"
#include "engine/text/fixed_format.h"

namespace engine {

namespace {

// The UTF-8 byte order mark, written before the header only when the style asks for it.
constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
// Index 0 is empty so that a kind numbered 1..kind_count picks its column prefix directly.
constexpr std::array<std::string_view, kind_count + 1> kind_columns{"", "tmed_", "tmax_", "tmin_"};

// The months a row holds: all twelve, or the chosen one.
std::pair<std::size_t, std::size_t> month_span(int month)
{
    return month == 0 ? std::pair<std::size_t, std::size_t>{1, month_count}
                      : std::pair{static_cast<std::size_t>(month), static_cast<std::size_t>(month)};
}

// A number with two decimals at out (room for max_fixed_size(2) characters); returns its end.
char* write_csv_number(char* out, double value, const csv_style& style)
{
    // format_fixed writes at most max_fixed_size(2) characters, which is the room every caller
    // reserves per number.
    char* end = format_fixed(out, value, 2);
    // As the reports: a value that rounds to zero gets no sign ("-0.00" would read as another number).
    if (end - out == 5 && out[0] == '-' && out[1] == '0' && out[3] == '0' && out[4] == '0') {
        // For example, -0.004 formats as "-0.00", five characters with a sign, and is rewritten as
        // the four characters "0.00".
        std::memcpy(out, "0.00", 4);
        end = out + 4;
    }
    // The point is always three characters from the end with two decimals, so "27.82" becomes
    // "27,82"; the length check keeps a shorter output from being touched.
    if (style.decimal_comma && end - out >= 3 && end[-3] == '.') end[-3] = ',';
    return end;
}

} // namespace

// The header's column order must match append_csv_row's: six identity columns, then kind by kind
// the month columns, then "aviso". Each column is followed by a separator, so "aviso" closes the
// row.
void append_csv_header(std::string& out, int month, const csv_style& style)
{
    if (style.byte_order_mark) out += byte_order_mark;
    for (const std::string_view column : {"nome", "lon", "lat", "alt", "area", "uf"}) {
        out += column;
        out += style.separator;
    }
    const auto [first, last] = month_span(month);
    for (std::size_t kind = 1; kind <= kind_count; ++kind)
        for (std::size_t m = first; m <= last; ++m) {
            out += kind_columns[kind];
            // Two digits with a leading zero, so month 7 gives "07" and tmax's July column reads
            // "tmax_07".
            out += static_cast<char>('0' + m / 10);
            out += static_cast<char>('0' + m % 10);
            out += style.separator;
        }
    out += "aviso\r\n";
}

void append_csv_number(std::string& out, double value, const csv_style& style)
{
    // Sized as write_csv_number needs, so the number is built on the stack and appended in one
    // call.
    char digits[max_fixed_size(2)];
    out.append(digits, write_csv_number(digits, value, style));
}

void append_csv_values(std::string& out, const place_estimates* values, const place_estimates* errors,
                       bool with_errors, int month, const csv_style& style)
{
    // Each field takes one separator plus at most one formatted number.
    constexpr std::size_t room = max_fixed_size(2) + 1;
    // Room for two fields per kind and month, enough for the widest case: all twelve months with
    // errors.
    char numbers[2 * kind_count * month_count * room];
    char* at = numbers;
    const auto [first, last] = month_span(month);
    for (std::size_t kind = 1; kind <= kind_count; ++kind)
        for (std::size_t m = first; m <= last; ++m) {
            *at++ = style.separator;
            // With values null only the separator is written, which leaves an empty field.
            if (values) at = write_csv_number(at, (*values)[kind][m], style);
            // Without errors the error field and its separator are skipped entirely, so the row
            // has one field per kind and month.
            if (!with_errors) continue;
            *at++ = style.separator;
            if (errors) at = write_csv_number(at, (*errors)[kind][m], style);
        }
    out.append(numbers, at);
}

// The names follow the same kind-then-month order and separators as append_csv_values, so the two
// line up column for column; for example, month 5 with errors gives "tmin_05" and then
// "tmin_05_erro" for the last kind.
void append_csv_value_names(std::string& out, int month, bool errors, const csv_style& style)
{
    const auto [first, last] = month_span(month);
    for (std::size_t kind = 1; kind <= kind_count; ++kind)
        for (std::size_t m = first; m <= last; ++m) {
            const char digits[2] = {static_cast<char>('0' + m / 10), static_cast<char>('0' + m % 10)};
            out += style.separator;
            out += kind_columns[kind];
            out.append(digits, 2);
            if (errors) {
                out += style.separator;
                out += kind_columns[kind];
                out.append(digits, 2);
                out += "_erro";
            }
        }
}

// A first pass only decides whether quoting is needed, so most texts are appended unchanged; an
// empty text writes nothing.
void append_csv_text(std::string& out, std::string_view text, const csv_style& style)
{
    bool quote = false;
    for (const char c : text)
        if (c == style.separator || c == '"' || c == '\r' || c == '\n') {
            quote = true;
            break;
        }
    if (!quote) {
        out += text;
        return;
    }
    out += '"';
    for (const char c : text) {
        // Each quote is doubled inside the quoted field: a"b becomes "a""b".
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

void append_csv_row(std::string& out, const csv_place& place, int month, const csv_style& style)
{
    // The numbers go through a buffer on the stack and are appended a run at a time: a table of a
    // million places has 39 million of them.
    constexpr std::size_t room = max_fixed_size(2) + 1;
    // Room for the three coordinates plus every kind and month value. The same buffer is reused
    // for the value run after the first run has been flushed.
    char numbers[(3 + kind_count * month_count) * room];
    // Texts go through append_csv_text so that they are quoted when needed. The buffer is
    // therefore flushed before each text and refilled after it.
    append_csv_text(out, place.name, style);
    char* at = numbers;
    *at++ = style.separator;
    for (const double coordinate : {place.lon, place.lat, place.alt}) {
        at = write_csv_number(at, coordinate, style);
        *at++ = style.separator;
    }
    *at++ = static_cast<char>('0' + place.area);
    *at++ = style.separator;
    // The area is written as a single digit, which holds for the documented range 1..3.
    out.append(numbers, at);
    append_csv_text(out, place.uf, style);

    at = numbers;
    const auto [first, last] = month_span(month);
    for (std::size_t kind = 1; kind <= kind_count; ++kind)
        for (std::size_t m = first; m <= last; ++m) {
            *at++ = style.separator;
            at = write_csv_number(at, (*place.values)[kind][m], style);
        }
    *at++ = style.separator;
    out.append(numbers, at);
    append_csv_text(out, place.warning, style);
    out += "\r\n";
}

monthly_run_estimates snapshot_monthly_run(const app_state& state)
{
    monthly_run_estimates run;
    // A positive coefficients_area wins; otherwise the selected area is used.
    run.area = state.coefficients_area > 0 ? state.coefficients_area : state.area;
    run.month = state.month;
    const location_list& list = state.locations;
    // Locations are numbered 1..count in the state's list, while the snapshot's vector is 0-based.
    run.places.reserve(static_cast<std::size_t>(list.count));
    for (int i = 1; i <= list.count; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // The name is copied into the snapshot's own string, and values start zeroed. Index 0 of
        // each dimension stays unused, since kinds and months are stored at their own numbers.
        monthly_run_estimates::place place{list.name[at], list.lon[at], list.lat[at], list.alt[at], {}};
        for (int kind = 1; kind <= kind_count; ++kind)
            for (int m = 1; m <= month_count; ++m)
                place.values[static_cast<std::size_t>(kind)][static_cast<std::size_t>(m)] =
                    state.estimates.at(kind, m, i);
        run.places.push_back(std::move(place));
    }
    return run;
}

std::string monthly_run_csv(const monthly_run_estimates& run, const state_map* map, const csv_style& style)
{
    std::string out;
    append_csv_header(out, run.month, style);
    for (const monthly_run_estimates::place& p : run.places) {
        // Without a map no state is looked up; uf stays empty, and estimate_warning is told that
        // no map was given.
        const state_outline* state = map ? state_of_place(*map, p.lon, p.lat) : nullptr;
        const csv_place row{p.name,    p.lon,
                            p.lat,     p.alt,
                            run.area,  state ? std::string_view(state->abbreviation) : std::string_view{},
                            &p.values, estimate_warning(run.area, state, map != nullptr, p.lon, p.lat, p.alt)};
        // The row refers to the run's texts and values, and the state's abbreviation, and is
        // written out before the next place is read.
        append_csv_row(out, row, run.month, style);
    }
    return out;
}

std::string series_csv(const app_state& state, const csv_style& style, warming_scenario warming)
{
    std::string out;
    if (style.byte_order_mark) out += byte_order_mark;
    const std::string_view columns[] = {"ano", "mes", "aquecimento", "tmed", "tmax", "tmin"};
    for (std::size_t c = 0; c < std::size(columns); ++c) {
        // Under today's scenario the "aquecimento" column is skipped. The check comes before the
        // separator, so no empty field is left.
        if (c == 2 && warming.today()) continue;
        // The separator goes before every column but the first, so the header has no trailing
        // separator.
        if (c > 0) out += style.separator;
        out += columns[c];
    }
    out += "\r\n";
    const sst_series& rows = state.anomalies;
    for (int i = 1; i <= rows.count; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // The year uses year_picture; the month is a plain integer, so it has no leading zero.
        out += format_picture(rows.year[at], year_picture);
        out += style.separator;
        out += std::to_string(rows.month[at]);
        // The warming column repeats the scenario's degrees on every row.
        if (!warming.today()) {
            out += style.separator;
            append_csv_number(out, warming.celsius, style);
        }
        for (int kind = 1; kind <= kind_count; ++kind) {
            out += style.separator;
            // Each kind's value from the state's series is shifted by warm() for the scenario
            // before formatting.
            append_csv_number(out, warm(state.series.at(i, kind), warming), style);
        }
        out += "\r\n";
    }
    return out;
}

} // namespace engine
