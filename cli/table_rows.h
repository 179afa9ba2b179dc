// table_rows.h: the rows of the command line's tables, CSV or TSV and GeoJSON: who each place is
// (the input's columns as read, or its name and coordinates alone), then its area, state and
// altitude, then what was asked of it (the estimates with their errors, the indices, a series),
// then why to doubt it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/options.h"
#include "cli/place_input.h"
#include "cli/place_resolver.h"
#include "engine/model/agro_indices.h"
#include "engine/model/coefficients.h"

namespace cli {

/// What a row of pontos holds beyond the place: its values (nullptr when it has none), their
/// errors and its indices (nullptr when not asked or not known).
struct place_values
{
    const engine::place_estimates* values = nullptr;
    const engine::place_estimates* errors = nullptr;
    const engine::agro_indices* indices = nullptr;
};

/// One row of the series of a place.
struct series_values
{
    int year = 0, month = 0;
    double tmed = 0, tmax = 0, tmin = 0;
};

/// The CSV or TSV rows, in the style of the options.
class csv_rows
{
public:
    /// The style is the options' for the input (options::table_style), whose column names and
    /// decimal mark the rows keep to.
    csv_rows(const options& o, const place_input& input, std::string suggested_origin);

    /// The table's style.
    const engine::csv_style& style() const { return m_style; }

    /// The header of pontos (the byte-order mark first when the style has one).
    void points_header(std::string& out) const;
    /// A row of pontos; r.problem, when not empty, takes the place of the warning.
    void points_row(std::string& out, const input_place& p, const resolved_place& r, const place_values& v) const;

    /// The header of serie ARQUIVO, and a row of it (series nullptr: the place's one row without a series).
    void series_header(std::string& out) const;
    void series_row(std::string& out, const input_place& p, const resolved_place& r, const series_values* row) const;

private:
    void place_header(std::string& out) const;
    void place_part(std::string& out, const input_place& p, const resolved_place& r) const;
    void warning_part(std::string& out, const resolved_place& r) const;
    void warming_header(std::string& out) const;
    void warming_part(std::string& out, bool estimated) const;
    void kept_text(std::string& out, std::string_view text) const;
    void altitude(std::string& out, const input_place& p, const resolved_place& r) const;

    const options& m_options;
    engine::csv_style m_style;
    engine::decimal_mark m_input_mark;
    const std::vector<std::string>& m_input_columns;
    std::string m_suggested_origin;
};

/// A GeoJSON FeatureCollection (RFC 7946): a Point per place, its columns and estimates as
/// properties (numbers as numbers, the input's columns as texts); a place without coordinates has
/// no geometry (null).
class geojson_rows
{
public:
    geojson_rows(const options& o, const std::vector<std::string>& input_columns, std::string suggested_origin);

    void start(std::string& out) const;
    void feature(std::string& out, const input_place& p, const resolved_place& r, const place_values& v);
    void end(std::string& out) const;

private:
    const options& m_options;
    std::vector<std::string> m_names; ///< the input's columns as properties, renamed where ours take the name
    std::string m_suggested_origin;
    bool m_first = true;
};

/// The names of the indices' columns, in their order: media_anual, amplitude_anual, etp_01..etp_12,
/// etp_anual, graus_dia_01..graus_dia_12, graus_dia_anual.
std::vector<std::string> indices_columns();

/// The values of the indices, in the order of indices_columns.
std::vector<double> indices_values(const engine::agro_indices& x);

} // namespace cli
