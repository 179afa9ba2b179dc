// place_csv.cpp: the tables of the window of one place as CSV text.
#include "engine/reports/place_csv.h"

#include <array>

#include "engine/text/text.h"

namespace engine {

namespace {

// Row count of the running mean in the series table: each mean covers the 12 months ending at its
// row.
constexpr std::size_t running_window = 12;
// Maximum above, mean, minimum below: the order of the window's climograph and table.
constexpr std::array<std::size_t, kind_count> kind_order{2, 1, 3};
constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
// Every row of these tables ends in CR LF.
constexpr std::string_view line_end = "\r\n";

std::string_view kind_name(std::size_t kind)
{
    // The kind's series column name is used as the base of every temperature column heading.
    return temperature_kinds[kind].series_column;
}

// A number in the fewest digits that read back as it, with the style's decimal separator.
std::string shortest(double value, bool decimal_comma)
{
    // The fewest digits that read back as the value, then any point becomes a comma: 27.5 becomes
    // "27,5" with a decimal comma.
    std::string text = format_shortest(value);
    if (decimal_comma)
        for (char& c : text)
            if (c == '.') c = ',';
    return text;
}

// Builds a table a cell at a time, putting the separators between the cells of a row.
class csv_table
{
public:
    // The mark is written at construction so that it comes before the first heading.
    explicit csv_table(const csv_style& style) : m_style(style)
    {
        if (style.byte_order_mark) m_out += byte_order_mark;
    }

    csv_table& text(std::string_view value)
    {
        next();
        // Texts are quoted when they hold the separator, a quote, CR or LF.
        append_csv_text(m_out, value, m_style);
        return *this;
    }
    csv_table& number(double value)
    {
        next();
        append_csv_number(m_out, value, m_style);
        return *this;
    }
    // Coordinates go through text, so a value is quoted if its decimal separator equals the field
    // separator.
    csv_table& exact(double value) { return text(shortest(value, m_style.decimal_comma)); }
    // Each call only adds a separator, which leaves an empty cell; the default adds one cell.
    csv_table& empty(std::size_t count = 1)
    {
        for (std::size_t i = 0; i < count; ++i) next();
        return *this;
    }
    csv_table& headings(std::initializer_list<std::string_view> names)
    {
        for (const std::string_view name : names) text(name);
        return *this;
    }
    // Resetting m_first keeps the next row's first cell from getting a leading separator.
    void end_row()
    {
        m_out += line_end;
        m_first = true;
    }

    /// The six columns that name a place.
    csv_table& place(const csv_place_identity& p)
    {
        text(p.name).text(p.uf).exact(p.lon).exact(p.lat).exact(p.alt);
        return text(p.altitude_suggested ? suggested_altitude_origin : typed_altitude_origin);
    }
    csv_table& place_headings()
    {
        return headings({"Local", "UF", "Longitude (°)", "Latitude (°)", "Altitude (m)", "Origem da altitude"});
    }

    // The text is moved out, so the table should not be written to afterwards.
    std::string take() { return std::move(m_out); }

private:
    void next()
    {
        if (!m_first) m_out += m_style.separator;
        m_first = false;
    }

    csv_style m_style;
    std::string m_out;
    // True until the first cell of a row, which gets no separator in front of it.
    bool m_first = true;
};

std::string_view month_name(std::size_t month)
{
    // Indexed by month 1..12.
    return month_display_names[month];
}

} // namespace

std::string place_climate_csv(const std::vector<climate_csv_place>& places, const csv_style& style)
{
    csv_table table(style);
    table.place_headings().text("Mês");
    // Value columns, then error columns, both in the maximum-mean-minimum order of kind_order; the
    // rows below must keep the same order.
    for (const std::size_t kind : kind_order) table.text(std::string(kind_name(kind)) + " (°C)");
    for (const std::size_t kind : kind_order) table.text("Erro " + std::string(kind_name(kind)) + " (°C)");
    table.end_row();
    for (const climate_csv_place& p : places) {
        for (std::size_t month = 1; month <= month_count; ++month) {
            table.place(p.place).text(month_name(month));
            for (const std::size_t kind : kind_order) table.number(p.climate->value[kind][month]);
            for (const std::size_t kind : kind_order) {
                // The place's own errors are used first; otherwise the area's cross-validated RMSE
                // for that kind and month is used; with neither, the cell is left empty.
                if (p.place_errors)
                    table.number((*p.place_errors)[kind][month]);
                else if (p.errors)
                    table.number(p.errors->at(p.area, static_cast<int>(kind), static_cast<int>(month)).rmse);
                else
                    table.empty();
            }
            table.end_row();
        }
        table.place(p.place).text("Ano");
        for (const std::size_t kind : kind_order) table.number(p.climate->annual_mean(static_cast<int>(kind)));
        // The "Ano" row has no errors, so kind_count empty cells fill the error columns before the
        // row ends.
        table.empty(kind_count).end_row();
    }
    return table.take();
}

std::string place_series_csv(const csv_place_identity& place, const std::vector<series_month>& rows,
                             const csv_style& style)
{
    // Each kind's running mean is computed once, before any row is written; the means are indexed
    // by kind number, and index 0 is unused.
    std::array<std::vector<double>, kind_count + 1> means;
    for (const std::size_t kind : kind_order) {
        std::vector<double> values;
        values.reserve(rows.size());
        for (const series_month& r : rows) values.push_back(r.value[kind]);
        means[kind] = running_mean(values, running_window);
    }
    csv_table table(style);
    table.place_headings().headings({"Ano", "Mês"});
    for (const std::size_t kind : kind_order) table.text(std::string(kind_name(kind)) + " (°C)");
    for (const std::size_t kind : kind_order) table.text(std::string(kind_name(kind)) + " 12 meses (°C)");
    table.end_row();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        table.place(place).text(std::to_string(rows[i].year)).text(std::to_string(rows[i].month));
        for (const std::size_t kind : kind_order) table.number(rows[i].value[kind]);
        for (const std::size_t kind : kind_order) {
            // Row i takes mean i+1-12: row 11 (the twelfth month) takes the first mean and row 12
            // the second. The first 11 rows get empty cells.
            if (i + 1 >= running_window)
                table.number(means[kind][i + 1 - running_window]);
            else
                table.empty();
        }
        table.end_row();
    }
    return table.take();
}

std::string threshold_caption(const temperature_threshold& threshold, const csv_style& style)
{
    // A kind outside 1..kind_count is captioned "?" and is never used as an index.
    const bool known = threshold.kind >= 1 && threshold.kind <= kind_count;
    // For example, kind 3, below, 15 gives the kind's name and " abaixo de 15 °C"; shortest writes
    // 15 with no decimals.
    return std::string(known ? kind_name(static_cast<std::size_t>(threshold.kind)) : "?") +
           (threshold.side == threshold_side::below ? " abaixo de " : " acima de ") +
           shortest(threshold.value, style.decimal_comma) + " °C";
}

std::string place_indices_csv(const std::vector<indices_csv_place>& places, const agro_settings& settings,
                              const csv_style& style)
{
    csv_table table(style);
    // These headings, then the degree-day column, one column per threshold and the amplitude, must
    // match the cell order of the rows below.
    table.place_headings().headings({"Mês", "Dias", "Fotoperíodo (h)", "T-Med (°C)", "ETP Thornthwaite (mm)"});
    table.text("Graus-dia acima de " + shortest(settings.degree_day_base, style.decimal_comma) + " °C (°C·dia)");
    for (const temperature_threshold& threshold : settings.thresholds) table.text(threshold_caption(threshold, style));
    table.text("Amplitude anual (°C)").end_row();
    for (const indices_csv_place& p : places) {
        const agro_indices& x = *p.indices;
        for (std::size_t month = 1; month <= month_count; ++month) {
            table.place(p.place).text(month_name(month)).text(std::to_string(days_in_month[month]));
            // The T-Med column takes kind 1 of the place's climate.
            table.number(x.day_length[month]).number(p.climate->value[1][month]);
            table.number(x.etp.monthly[month]).number(x.degree_days[month]);
            // A threshold's cell holds "sim" when the month passes it and is empty otherwise.
            for (const auto& passing : x.passing) table.text(passing[month] ? "sim" : "");
            // The amplitude column stays empty on month rows; only the "Ano" row fills it.
            table.empty().end_row();
        }
        double mean_day = 0;
        std::vector<int> counts(x.passing.size(), 0);
        for (std::size_t month = 1; month <= month_count; ++month) {
            // Each month's day length is weighted by its days over 365. Twelve hours in every
            // month gives 12 h, as long as the days add to 365.
            mean_day += x.day_length[month] * days_in_month[month] / 365.0;
            // One count per threshold: the number of months that pass it, written in the "Ano"
            // row.
            for (std::size_t t = 0; t < x.passing.size(); ++t) counts[t] += x.passing[t][month] ? 1 : 0;
        }
        // The "Ano" row writes "365" as text for the days column, whatever days_in_month holds.
        table.place(p.place).text("Ano").text("365").number(mean_day).number(x.annual_mean);
        table.number(x.etp.annual).number(x.annual_degree_days);
        for (const int count : counts) table.text(std::to_string(count));
        table.number(x.amplitude).end_row();
    }
    return table.take();
}

} // namespace engine
