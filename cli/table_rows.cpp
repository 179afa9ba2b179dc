// table_rows.cpp: the rows of the command line's tables.
#include "cli/table_rows.h"

#include <algorithm>

#include "engine/reports/estimate_csv.h"
#include "engine/text/text.h"

namespace cli {

namespace {

// The columns of the place after the input's own, or after its name and coordinates.
constexpr std::string_view kept_place_columns[] = {"area", "uf", "alt_usada", "alt_origem"};
// Under estimates_only the "alt" column holds the altitude used (the input's text when the place
// has a problem), so there is no alt_usada column; place_part writes its fields in exactly this
// order, and both lists must change together.
constexpr std::string_view own_place_columns[] = {"nome", "lon", "lat", "alt", "area", "uf", "alt_origem"};
// When a place has no series row, series_row writes one empty field per name here, so adding a
// name here also adds a field there.
constexpr std::string_view series_columns[] = {"ano", "mes", "tmed", "tmax", "tmin"};

// Empty for a place with a problem. Otherwise it is the suggestion's origin when the altitude was
// suggested, else given_altitude_origin. The result may view `suggested`, so that string must
// outlive it; callers pass their member m_suggested_origin.
std::string_view origin_text(const resolved_place& r, const std::string& suggested)
{
    if (!r.problem.empty()) return {};
    return r.alt_suggested ? std::string_view(suggested) : given_altitude_origin;
}

// A text as a JSON string: quotes, backslashes and control characters escaped.
void append_json_text(std::string& out, std::string_view text)
{
    out += '"';
    for (const char c : text) {
        // The unsigned copy keeps bytes of 0x80 and above (UTF-8 sequences) out of the control
        // range, where a signed char would be negative and be escaped; they pass through
        // unchanged.
        const auto b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (b < 0x20) {
            static constexpr char hex[] = "0123456789abcdef";
            out += "\\u00";
            out += hex[b >> 4];
            out += hex[b & 15];
        } else {
            out += c;
        }
    }
    out += '"';
}

void append_json_number(std::string& out, double value)
{
    engine::append_csv_number(out, value, engine::comma_csv); // two decimals, a point, no "-0.00"
}

} // namespace

// With month_count 12 this gives 2 + 2 × 13 = 28 names; months are zero-padded, so month 3 gives
// "etp_03" and month 11 gives "etp_11".
std::vector<std::string> indices_columns()
{
    std::vector<std::string> names{"media_anual", "amplitude_anual"};
    // Each literal is copied into a std::string so that `prefix + ...` concatenates, which two
    // character pointers could not.
    for (const std::string prefix : {"etp_", "graus_dia_"}) {
        for (int m = 1; m <= engine::month_count; ++m) names.push_back(prefix + (m < 10 ? "0" : "") + std::to_string(m));
        names.push_back(prefix + "anual");
    }
    return names;
}

// The monthly arrays are read at indices 1..month_count, so the values line up one to one with
// indices_columns; index 0 is never read here.
std::vector<double> indices_values(const engine::agro_indices& x)
{
    std::vector<double> values{x.annual_mean, x.amplitude};
    for (int m = 1; m <= engine::month_count; ++m) values.push_back(x.etp.monthly[static_cast<std::size_t>(m)]);
    values.push_back(x.etp.annual);
    for (int m = 1; m <= engine::month_count; ++m) values.push_back(x.degree_days[static_cast<std::size_t>(m)]);
    values.push_back(x.annual_degree_days);
    return values;
}

// ---- CSV and TSV ------------------------------------------------------------------------------

csv_rows::csv_rows(const options& o, const place_input& input, std::string suggested_origin)
    : m_options(o), m_style(o.table_style(input.separator())), m_input_mark(input.decimal_mark()),
      m_input_columns(input.column_names()), m_suggested_origin(std::move(suggested_origin))
{
}

// A field of the input in the output's form: a number written with the other decimal mark than the
// table's gets the table's, so that a spreadsheet reads it as the same number as the estimates
// beside it (in a decimal-point table "-4,225" would be text, or -4225); any other text stays as
// it was written.
void csv_rows::kept_text(std::string& out, std::string_view text) const
{
    // Only the first occurrence of the other mark is replaced. A text with no such mark, or one
    // that does not parse as a number in the input's mark, is written unchanged. For example, in a
    // decimal-point table with comma input, "-4,225" becomes "-4.225".
    const char mark = m_style.decimal_comma ? ',' : '.';
    const char other = m_style.decimal_comma ? '.' : ',';
    const auto at = text.find(other);
    if (at == std::string_view::npos || !engine::parse_number(text, m_input_mark)) {
        engine::append_csv_text(out, text, m_style);
        return;
    }
    std::string number(text);
    number[at] = mark;
    engine::append_csv_text(out, number, m_style);
}

// The altitude used, as the program's number in the table's form (as given, or the suggestion in
// whole metres: "1,5e3" given is 1500); the input's text where the place has no estimate.
void csv_rows::altitude(std::string& out, const input_place& p, const resolved_place& r) const
{
    if (!r.problem.empty()) return kept_text(out, p.alt_text);
    // A point in the shortest form, if any, becomes a comma in a decimal-comma table, so 812.5 is
    // written as "812,5" there.
    std::string number = engine::format_shortest(r.alt);
    if (const auto point = number.find('.'); point != std::string::npos && m_style.decimal_comma) number[point] = ',';
    out += number;
}

void csv_rows::place_header(std::string& out) const
{
    // The mark is written ahead of the first column, so it leads the file only when the header is
    // the first thing written to it.
    if (m_style.byte_order_mark) out += "\xEF\xBB\xBF";
    bool first = true;
    // Puts the separator before every column but the first.
    const auto column = [&](std::string_view name) {
        if (!first) out += m_style.separator;
        first = false;
        engine::append_csv_text(out, name, m_style);
    };
    if (m_options.estimates_only) {
        for (const std::string_view name : own_place_columns) column(name);
    } else {
        for (const std::string& name : m_input_columns) column(name);
        for (const std::string_view name : kept_place_columns) column(name);
    }
}

// The fields follow place_header's order exactly. No separator precedes the first field, and every
// later field is preceded by one even when it is empty, so rows keep the header's column count.
void csv_rows::place_part(std::string& out, const input_place& p, const resolved_place& r) const
{
    const char sep = m_style.separator;
    if (m_options.estimates_only) {
        engine::append_csv_text(out, p.name, m_style);
        for (const std::string_view coordinate : {p.lon_text, p.lat_text}) {
            out += sep;
            kept_text(out, coordinate);
        }
        out += sep;
        altitude(out, p, r);
    } else {
        for (std::size_t i = 0; i < p.columns.size(); ++i) {
            if (i > 0) out += sep;
            kept_text(out, p.columns[i]);
        }
    }
    out += sep;
    // The area is written as a single character, e.g. area 3 gives '3'. A place with a problem
    // leaves the field empty.
    if (r.problem.empty()) out += static_cast<char>('0' + r.area);
    out += sep;
    engine::append_csv_text(out, r.uf, m_style);
    if (!m_options.estimates_only) {
        out += sep;
        // alt_usada stays empty for a place with a problem, while the input's own columns, already
        // written, keep its altitude text.
        if (r.problem.empty()) altitude(out, p, r);
    }
    out += sep;
    out += origin_text(r, m_suggested_origin);
}

void csv_rows::warning_part(std::string& out, const resolved_place& r) const
{
    out += m_style.separator;
    // A problem replaces the warning, and each row ends with CRLF like the header.
    engine::append_csv_text(out, r.problem.empty() ? r.warning : r.problem, m_style);
    out += "\r\n";
}

// Under a warming scenario, the column "aquecimento" (°C added to every value) before the values:
// today's table has none.
void csv_rows::warming_header(std::string& out) const
{
    // warming.today() means no warming column at all, in both headers and rows, so the two stay
    // aligned.
    if (m_options.warming.today()) return;
    out += m_style.separator;
    out += "aquecimento";
}

void csv_rows::warming_part(std::string& out, bool estimated) const
{
    if (m_options.warming.today()) return;
    out += m_style.separator;
    // A place without values still gets the separator and an empty field, keeping the later
    // columns in place.
    if (estimated) engine::append_csv_number(out, m_options.warming.celsius, m_style);
}

void csv_rows::points_header(std::string& out) const
{
    place_header(out);
    warming_header(out);
    engine::append_csv_value_names(out, m_options.month, m_options.errors, m_style);
    if (m_options.indices)
        for (const std::string& name : indices_columns()) {
            out += m_style.separator;
            out += name;
        }
    out += m_style.separator;
    out += "aviso\r\n";
}

void csv_rows::points_row(std::string& out, const input_place& p, const resolved_place& r,
                          const place_values& v) const
{
    place_part(out, p, r);
    // In pontos, a place counts as estimated here only when it has values.
    warming_part(out, v.values != nullptr);
    engine::append_csv_values(out, v.values, v.errors, m_options.errors, m_options.month, m_style);
    if (m_options.indices) {
        if (v.indices) {
            for (const double value : indices_values(*v.indices)) {
                out += m_style.separator;
                engine::append_csv_number(out, value, m_style);
            }
        } else {
            // One empty field per index column, so the aviso column stays last.
            out.append(indices_columns().size(), m_style.separator);
        }
    }
    warning_part(out, r);
}

void csv_rows::series_header(std::string& out) const
{
    place_header(out);
    for (const std::string_view name : series_columns) {
        out += m_style.separator;
        out += name;
        // The warming column sits after "mes", so the order is ano, mes, aquecimento, tmed, tmax,
        // tmin, which matches series_row's writes.
        if (name == "mes") warming_header(out); // as the series of one place has it
    }
    out += m_style.separator;
    out += "aviso\r\n";
}

void csv_rows::series_row(std::string& out, const input_place& p, const resolved_place& r,
                          const series_values* row) const
{
    place_part(out, p, r);
    const char sep = m_style.separator;
    if (row) {
        out += sep;
        out += std::to_string(row->year);
        out += sep;
        out += std::to_string(row->month);
        warming_part(out, true);
        for (const double value : {row->tmed, row->tmax, row->tmin}) {
            out += sep;
            engine::append_csv_number(out, value, m_style);
        }
    } else {
        // Without a row every field is empty, so writing all five separators before the warming
        // field still gives the header's count.
        out.append(std::size(series_columns), sep);
        warming_part(out, false);
    }
    warning_part(out, r);
}

// ---- GeoJSON ----------------------------------------------------------------------------------

geojson_rows::geojson_rows(const options& o, const std::vector<std::string>& input_columns,
                           std::string suggested_origin)
    : m_options(o), m_suggested_origin(std::move(suggested_origin))
{
    // An input column that bears the name of one of ours keeps its value under "name_entrada": a
    // JSON object holds each name once.
    std::vector<std::string> ours(std::begin(kept_place_columns), std::end(kept_place_columns));
    // aviso is always ours, and aquecimento only under a warming scenario, matching feature's
    // properties.
    ours.emplace_back("aviso");
    if (!o.warming.today()) ours.emplace_back("aquecimento");
    // rfind(x, 0) == 0 tests for a prefix, so an input column "uf" becomes "uf_entrada" and
    // "tmed_03" becomes "tmed_03_entrada". The renamed list is built once, in the order of the
    // input's columns.
    for (const std::string& name : input_columns)
        m_names.push_back(std::find(ours.begin(), ours.end(), name) != ours.end() ||
                                  name.rfind("tmed_", 0) == 0 || name.rfind("tmax_", 0) == 0 ||
                                  name.rfind("tmin_", 0) == 0
                              ? name + "_entrada"
                              : name);
}

void geojson_rows::start(std::string& out) const
{
    out += "{\"type\":\"FeatureCollection\",\"features\":[";
}

void geojson_rows::end(std::string& out) const
{
    // m_first still true means no feature was written, giving an empty "features":[] array;
    // otherwise the closing bracket goes on its own line.
    out += m_first ? "]}\n" : "\n]}\n";
}

void geojson_rows::feature(std::string& out, const input_place& p, const resolved_place& r, const place_values& v)
{
    // m_first is the only state feature changes. One object serves one collection, called as
    // start, then feature for each place, then end; a comma precedes every feature but the first.
    out += m_first ? "\n" : ",\n";
    m_first = false;
    out += "{\"type\":\"Feature\",\"geometry\":";
    // GeoJSON puts longitude before latitude.
    if (p.located)
        out += "{\"type\":\"Point\",\"coordinates\":[" + engine::format_shortest(p.lon) + "," +
               engine::format_shortest(p.lat) + "]}";
    else
        out += "null";
    out += ",\"properties\":{";
    bool first = true;
    const auto name = [&](std::string_view key) {
        if (!first) out += ',';
        first = false;
        append_json_text(out, key);
        out += ':';
    };
    const auto text = [&](std::string_view key, std::string_view value) {
        name(key);
        append_json_text(out, value);
    };
    const auto number = [&](std::string_view key, const double* value) {
        name(key);
        if (value)
            append_json_number(out, *value);
        else
            out += "null";
    };
    if (m_options.estimates_only) {
        text("nome", p.name);
    } else {
        // Cells beyond the header's names are skipped, as are names beyond a short row.
        for (std::size_t i = 0; i < p.columns.size() && i < m_names.size(); ++i) text(m_names[i], p.columns[i]);
    }
    const bool estimated = r.problem.empty();
    name("area");
    out += estimated ? std::to_string(r.area) : "null";
    text("uf", r.uf);
    name("alt_usada");
    out += estimated ? engine::format_shortest(r.alt) : "null";
    text("alt_origem", origin_text(r, m_suggested_origin));
    // Unlike the CSV rows, estimated here means no problem. aquecimento is null for a place with a
    // problem.
    if (!m_options.warming.today()) number("aquecimento", estimated ? &m_options.warming.celsius : nullptr);
    // Entry 0 is never used, because kinds are counted from 1. Keys look like "tmax_07", with
    // "tmax_07_erro" after them when errors are asked.
    static constexpr const char* kinds[] = {"", "tmed_", "tmax_", "tmin_"};
    for (std::size_t kind = 1; kind <= engine::kind_count; ++kind)
        for (int m = 1; m <= engine::month_count; ++m) {
            // Month 0 selects all months; any other value keeps only that month's keys.
            if (m_options.month != 0 && m != m_options.month) continue;
            const std::string key = kinds[kind] + std::string(m < 10 ? "0" : "") + std::to_string(m);
            const auto at = static_cast<std::size_t>(m);
            number(key, v.values ? &(*v.values)[kind][at] : nullptr);
            if (m_options.errors) number(key + "_erro", v.errors ? &(*v.errors)[kind][at] : nullptr);
        }
    if (m_options.indices) {
        const std::vector<std::string> names = indices_columns();
        // The empty vector is never indexed, because values[i] is only taken when v.indices is
        // set.
        const std::vector<double> values = v.indices ? indices_values(*v.indices) : std::vector<double>{};
        for (std::size_t i = 0; i < names.size(); ++i) number(names[i], v.indices ? &values[i] : nullptr);
    }
    // aviso is the last property, and a problem replaces the warning as in the CSV rows.
    text("aviso", estimated ? std::string_view(r.warning) : std::string_view(r.problem));
    out += "}}";
}

} // namespace cli
