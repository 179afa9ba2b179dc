// coefficients.cpp: the coefficient files of an area and the temperature model.
#include "engine/model/coefficients.h"

#include <array>
#include <string>

#include "engine/files/list_reader.h"

namespace engine {

namespace {

// Each month block of a coefficient file opens with a tag of this many characters, which is
// skipped and never checked.
constexpr std::size_t month_tag_length = 3;

} // namespace

// The loops run month, then coefficient k, then kind, so the three files are read in step: for
// each month every file's tag is skipped, then the k-th number of each kind is read in turn. Each
// file is still read in its own order of month blocks of coefficient_count numbers, and a short or
// bad file throws from its list_reader.
coef_table load_coefficients(const std::filesystem::path& dir, std::string_view area_code)
{
    // The kind indexes temperature_kinds directly, so only entries 1..3 of that table are used
    // here.
    const auto file_of = [&](int kind) {
        return dir /
               (std::string(area_code) + std::string(temperature_kinds[static_cast<std::size_t>(kind)].file_suffix));
    };
    // Opened in kind order (".med", ".max", ".min"); files[kind - 1] holds that kind.
    std::array<list_reader, kind_count> files{list_reader(file_of(1)), list_reader(file_of(2)),
                                              list_reader(file_of(3))};
    // Maps kinds 1..3 onto array slots 0..2.
    const auto file = [&](int kind) -> list_reader& { return files[static_cast<std::size_t>(kind - 1)]; };

    // Filled for every kind, k 1..coefficient_count and month 1..12, and handed back only after
    // every read succeeds, so a throw leaves the caller no half-filled table.
    coef_table table;
    for (int month = 1; month <= month_count; ++month) {
        // Every file must be past its tag before that month's numbers are read from it.
        for (int kind = 1; kind <= kind_count; ++kind) file(kind).raw(month_tag_length); // the tag is not read
        for (int k = 1; k <= coefficient_count; ++k)
            for (int kind = 1; kind <= kind_count; ++kind) table.at(kind, k, month) = file(kind).next_number();
    }
    return table;
}

// The files are read into a temporary first. A throw leaves both fields of state unchanged, and
// the readers close during unwinding.
void read_coefficients(app_state& state, std::string_view area_code)
{
    state.coefficients = load_coefficients(state.app_dir, area_code);
    state.coefficients_area = area_of_code(area_code);
}

// Transposes table.at(kind, k, month) into c[kind][k][month]. The index-0 slots keep the zeros of
// value initialisation.
model_by_month arrange_by_month(const coef_table& table)
{
    model_by_month model;
    for (int kind = 1; kind <= kind_count; ++kind)
        for (int k = 1; k <= coefficient_count; ++k)
            for (int month = 1; month <= month_count; ++month)
                model.c[static_cast<std::size_t>(kind)][static_cast<std::size_t>(k)][static_cast<std::size_t>(month)] =
                    table.at(kind, k, month);
    return model;
}

// Each term is a separate addition in a fixed order, so the rounding sequence is fixed; c[11] is
// never read. With every c equal to 1, lon 1, lat 2 and alt 0: 1 + 1 + 2 + 0 + 1 + 4 + 0 + 2 + 0 +
// 0 = 11.
double evaluate_row(const coefficient_row& c, double lon, double lat, double alt)
{
    double t = c[1];
    t += c[2] * lon;
    t += c[3] * lat;
    t += c[4] * alt;
    t += c[5] * (lon * lon);
    t += c[6] * (lat * lat);
    t += c[7] * (alt * alt);
    // Evaluated as (c8·lon)·lat, not c8·(lon·lat); estimate_kind keeps this order to give the same
    // bits.
    t += c[8] * lon * lat;
    t += c[9] * lon * alt;
    t += c[10] * lat * alt;
    return t;
}

// values[0] stays zero; each kind's twelve months come from estimate_kind.
place_estimates estimate_place(const model_by_month& model, double lon, double lat, double alt)
{
    place_estimates values{};
    for (int kind = 1; kind <= kind_count; ++kind)
        values[static_cast<std::size_t>(kind)] = estimate_kind(model, kind, lon, lat, alt);
    return values;
}

std::array<double, month_count + 1> estimate_kind(const model_by_month& model, int kind, double lon, double lat,
                                                  double alt)
{
    // Each month's value is summed as evaluate_row sums it, term by term, each product left to
    // right; taking the term for all months at once lets the compiler do two months at a time.
    const auto& c = model.c[static_cast<std::size_t>(kind)];
    // The squares can be hoisted because lon*lon gives the same bits as (lon * lon) in
    // evaluate_row. The cross products cannot, because c·lon·lat rounds after c·lon.
    const double lon2 = lon * lon, lat2 = lat * lat, alt2 = alt * alt;
    std::array<double, month_count + 1> t{};
    constexpr std::size_t first = 1, last = month_count;
    for (std::size_t m = first; m <= last; ++m) t[m] = c[1][m];
    for (std::size_t m = first; m <= last; ++m) t[m] += c[2][m] * lon;
    for (std::size_t m = first; m <= last; ++m) t[m] += c[3][m] * lat;
    for (std::size_t m = first; m <= last; ++m) t[m] += c[4][m] * alt;
    for (std::size_t m = first; m <= last; ++m) t[m] += c[5][m] * lon2;
    for (std::size_t m = first; m <= last; ++m) t[m] += c[6][m] * lat2;
    for (std::size_t m = first; m <= last; ++m) t[m] += c[7][m] * alt2;
    for (std::size_t m = first; m <= last; ++m) t[m] += c[8][m] * lon * lat;
    for (std::size_t m = first; m <= last; ++m) t[m] += c[9][m] * lon * alt;
    for (std::size_t m = first; m <= last; ++m) t[m] += c[10][m] * lat * alt;
    return t;
}

// Copies one column of the table into a row; c[0] stays zero and is unused.
double evaluate_model(const coef_table& table, int kind, int month, double lon, double lat, double alt)
{
    coefficient_row c{};
    for (int k = 1; k <= coefficient_count; ++k) c[static_cast<std::size_t>(k)] = table.at(kind, k, month);
    return evaluate_row(c, lon, lat, alt);
}

// The grouping differs from evaluate_row, so even with an anomaly of 0 the result can differ from
// evaluate_model in its last bits.
double evaluate_series_model(const coef_table& table, int kind, int month, double lon, double lat, double alt,
                             double anomaly)
{
    const auto c = [&](int k) { return table.at(kind, k, month); };
    const double linear = c(1) + c(2) * lon + c(3) * lat + c(4) * alt;
    const double squares = c(5) * (lon * lon) + c(6) * (lat * lat) + c(7) * (alt * alt);
    const double cross = c(8) * lon * lat + c(9) * lon * alt + c(10) * lat * alt + anomaly;
    return (linear + squares) + cross;
}

} // namespace engine
