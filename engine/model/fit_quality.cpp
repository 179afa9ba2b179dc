// fit_quality.cpp: the cross-validated errors and fitting stations recorded by the data tools.
#include "engine/model/fit_quality.h"

#include "engine/files/line_file.h"

namespace engine {

namespace {

// One row per area, kind and month; the header gives this as 108.
constexpr int accuracy_rows = area_count * kind_count * month_count;

// Reads the count line and the 108 rows of one section: each row's area, kind and month once,
// its numbers handed to read_numbers with the row's place in table.
template <class Row, class ReadNumbers>
void read_rows(line_file& in, std::string_view head,
               std::array<std::array<std::array<Row, month_count + 1>, kind_count + 1>, area_count + 1>& table,
               ReadNumbers read_numbers)
{
    // integer checks the count is in range 0..accuracy_rows, and any value other than
    // accuracy_rows is then rejected.
    if (in.integer(head, 0, accuracy_rows) != accuracy_rows)
        in.fail("deveria contar " + std::to_string(accuracy_rows) + " linhas, uma por área, tipo e mês");
    // Flattened index (area·(kind_count+1)+kind)·(month_count+1)+month. For example, area 1, kind
    // 2, month 5 gives (1·4+2)·13+5 = 83.
    std::array<bool, (area_count + 1) * (kind_count + 1) * (month_count + 1)> seen{};
    for (int row = 0; row < accuracy_rows; ++row) {
        std::string_view line = in.line();
        const int area = in.integer(line, 1, area_count);
        const int kind = in.integer(line, 1, kind_count);
        const int month = in.integer(line, 1, month_count);
        // With exactly accuracy_rows rows and no repeats, every area, kind and month appears
        // exactly once.
        bool& once = seen[static_cast<std::size_t>((area * (kind_count + 1) + kind) * (month_count + 1) + month)];
        if (once)
            in.fail("repete a área " + std::to_string(area) + ", o tipo " + std::to_string(kind) + " e o mês " +
                    std::to_string(month));
        once = true;
        // Receives line by reference after the three integers are consumed, so read_numbers parses
        // on from there.
        read_numbers(
            line,
            table[static_cast<std::size_t>(area)][static_cast<std::size_t>(kind)][static_cast<std::size_t>(month)]);
    }
}

} // namespace

// Uses .at, so an index past the array throws std::out_of_range; index 0 is accepted and gives the
// zero entry.
const cv_error& accuracy_table::at(int area, int kind, int month) const
{
    return error.at(static_cast<std::size_t>(area))
        .at(static_cast<std::size_t>(kind))
        .at(static_cast<std::size_t>(month));
}

const refined_cv_error* accuracy_table::refined_at(int area, int kind, int month) const
{
    if (!has_refined) return nullptr;
    return &refined.at(static_cast<std::size_t>(area))
                .at(static_cast<std::size_t>(kind))
                .at(static_cast<std::size_t>(month));
}

accuracy_table read_accuracy(const std::filesystem::path& path)
{
    line_file in(path);
    accuracy_table table;
    // The whole first line is the head, and its only field is the count.
    read_rows(in, in.line(), table.error, [&](std::string_view& line, cv_error& e) {
        e.rmse = in.number(line);
        e.bias = in.number(line);
        if (e.rmse < 0) in.fail("RMSE negativo");
    });
    std::string_view altitude = in.line();
    if (in.field(altitude) != "altitude") in.fail("deveria começar com \"altitude\"");
    // The point count is taken from the range 0..10000000.
    table.altitude.points = static_cast<std::size_t>(in.integer(altitude, 0, 10000000));
    table.altitude.median = in.number(altitude);
    table.altitude.p90 = in.number(altitude);
    // A file ending after the altitude line has no refined section, and has_refined stays false.
    if (in.at_end()) return table;

    std::string_view refined = in.line();
    // The rest of the "refined" line after the word is handed to read_rows as its head, so its
    // count is checked the same way.
    if (in.field(refined) != "refined") in.fail("deveria começar com \"refined\"");
    read_rows(in, refined, table.refined, [&](std::string_view& line, refined_cv_error& e) {
        e.rmse = in.number(line);
        e.bias = in.number(line);
        e.within = in.number(line);
        if (e.rmse < 0) in.fail("RMSE negativo");
        if (e.within < 0 || e.within > 1) in.fail("proporção fora de 0 a 1");
    });
    // Reached only when every refined row was read; any failure has already thrown.
    table.has_refined = true;
    return table;
}

std::vector<fit_station> read_fit_stations(const std::filesystem::path& path)
{
    line_file in(path);
    std::string_view head = in.line();
    // The count, from 0 to 100000, sizes the vector, and each station then takes one line in
    // order.
    std::vector<fit_station> stations(static_cast<std::size_t>(in.integer(head, 0, 100000)));
    for (fit_station& s : stations) {
        std::string_view line = in.line();
        s.area = in.integer(line, 1, area_count);
        // own must be written as 0 or 1.
        s.own = in.integer(line, 0, 1) == 1;
        s.code = std::string(in.field(line));
        s.place.lon = in.number(line);
        s.place.lat = in.number(line);
        s.alt = in.number(line);
        // The name is all that remains of the line after the six fields.
        s.name = line_file::rest(line);
    }
    return stations;
}

} // namespace engine
