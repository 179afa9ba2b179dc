// measure_altitude_suggestion_main.cpp: measure_altitude_suggestion DATA_FOLDER [GRID.bil], the
// leave-one-out error of several ways to suggest an altitude from the known ones in a data folder
// (seats, rain gauges, fitting stations), and of a coarse elevation grid when one is given.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <optional>
#include <vector>

#include "engine/model/altitude_suggestion.h"
#include "engine/text/errors.h"
#include "tools/number_text.h"

namespace {

// A grid of signed 16-bit little-endian heights, rows from north to south, nodes every 1/12° from
// 49°W and 0.5°S, 175 columns by 217 rows (the ETOPO5 cut of the Northeast).
struct height_grid
{
    // Nodes span 49°W to 34.5°W (west + 174/12) and 0.5°S to 18.5°S (north − 216/12).
    static constexpr int columns = 175, rows = 217;
    static constexpr double west = -49, north = -0.5, step = 1.0 / 12;
    std::vector<std::int16_t> heights;

    std::optional<double> at(engine::geo_point p) const
    {
        // fx grows eastwards from the west edge. fy grows southwards from the north edge because
        // rows run north to south. For example, at 40°W, 10°S: fx = 9 × 12 = 108 and fy = 9.5 × 12
        // = 114.
        const double fx = (p.lon - west) / step, fy = (north - p.lat) / step;
        const int c = static_cast<int>(std::floor(fx)), r = static_cast<int>(std::floor(fy));
        // The last column and row are excluded because interpolation also reads c + 1 and r + 1.
        // Points on the east or south edge, or outside the grid, give nothing.
        if (c < 0 || r < 0 || c >= columns - 1 || r >= rows - 1) return std::nullopt;
        const double tx = fx - c, ty = fy - r;
        const auto h = [&](int row, int column) {
            return static_cast<double>(heights[static_cast<std::size_t>(row * columns + column)]);
        };
        // Bilinear blend: with tx and ty in [0, 1), each of the four surrounding nodes is weighted
        // by the point's closeness to it along both axes.
        return h(r, c) * (1 - tx) * (1 - ty) + h(r, c + 1) * tx * (1 - ty) + h(r + 1, c) * (1 - tx) * ty +
               h(r + 1, c + 1) * tx * ty;
    }
};

// Reads exactly columns × rows values of two bytes each. A missing or short file gives nothing,
// and bytes beyond the grid are ignored.
std::optional<height_grid> read_grid(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    height_grid grid;
    grid.heights.resize(static_cast<std::size_t>(height_grid::columns * height_grid::rows));
    for (std::int16_t& h : grid.heights) {
        unsigned char bytes[2];
        if (!in.read(reinterpret_cast<char*>(bytes), 2)) return std::nullopt;
        // Assembles the low byte first whatever the host's byte order. The 16-bit cast turns
        // values above 32767 into negative heights.
        h = static_cast<std::int16_t>(bytes[0] | (bytes[1] << 8));
    }
    return grid;
}

// One row of the Markdown table: the method, the number of points, then the median and
// 90th-percentile errors to one decimal.
void print(const std::string& method, const engine::altitude_error& e)
{
    std::cout << "| " << method << " | " << e.points << " | " << data_tools::fixed_text(e.median, 1) << " | "
              << data_tools::fixed_text(e.p90, 1) << " |\n";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::cerr << "usage: measure_altitude_suggestion DATA_FOLDER [GRID.bil]\n"
                     "Prints the leave-one-out error (m) of altitude suggestions over the altitudes known in the\n"
                     "data folder (normally data), and that of the elevation grid when one is given.\n";
        return 2;
    }
    try {
        const std::filesystem::path data = argv[1];
        const auto seats = engine::read_gazetteer(data / engine::gazetteer_file_name);
        const auto stations = engine::read_fit_stations(data / engine::fit_stations_file_name);
        const auto points = engine::known_altitudes(seats, data, stations);
        std::cout << "| Method | Points | Median error (m) | 90th percentile (m) |\n|---|---|---|---|\n";
        // One neighbour with weight power 0 simply copies the nearest known altitude.
        print("nearest known altitude",
              engine::summarise_errors(engine::altitude_suggester(points, {1, 0}).leave_one_out_errors()));
        // Twelve combinations of neighbour count and inverse-distance power. Power 0 gives a plain
        // average of the k nearest.
        for (const int k : {4, 8, 16})
            for (const double power : {0.0, 1.0, 2.0, 3.0}) {
                const engine::altitude_suggester s(points, {k, power});
                print(std::to_string(k) + " nearest, weight 1/d^" + data_tools::shortest_text(power),
                      engine::summarise_errors(s.leave_one_out_errors()));
            }
        if (argc == 3) {
            const auto grid = read_grid(argv[2]);
            if (!grid)
                throw engine::data_error(engine::data_problem::malformed, argv[2],
                                         std::string(argv[2]) + ": not a 175 x 217 grid of 16-bit heights");
            // Only points inside the grid contribute, so this row's point count can be smaller
            // than the others'.
            std::vector<double> errors;
            for (const engine::known_altitude& p : points)
                if (const auto h = grid->at(p.place)) errors.push_back(*h - p.alt);
            print("elevation grid, bilinear", engine::summarise_errors(errors));
        }
    } catch (const engine::data_error& e) {
        std::cerr << "measure_altitude_suggestion: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
