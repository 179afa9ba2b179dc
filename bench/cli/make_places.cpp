// make_places.cpp: COUNT random places inside the nine states of the program's areas, as a CSV
// table (nome,lon,lat,alt,area,uf) on standard output, for measuring ruzerur-cli. The area and the
// state are there for the script it is measured against, which has no state outlines to find them;
// ruzerur-cli finds them itself and ignores the two columns.
//   make_places COUNT [SEED]   (the state outlines are read beside the program, as ruzerur-cli reads them)
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "engine/core/area_limits.h"
#include "engine/files/data_location.h"
#include "engine/geography/state_map.h"

int main(int argc, char** argv)
{
    long long count = 0;
    unsigned long long seed = 1;
    if (argc < 2 ||
        std::from_chars(argv[1], argv[1] + std::char_traits<char>::length(argv[1]), count).ec != std::errc() ||
        count < 0 ||
        (argc > 2 &&
         std::from_chars(argv[2], argv[2] + std::char_traits<char>::length(argv[2]), seed).ec != std::errc())) {
        std::fputs("usage: make_places COUNT [SEED]\n", stderr);
        return 2;
    }
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
    const std::filesystem::path data = engine::find_data_dir(exe.parent_path());
    const engine::state_map map = engine::read_state_map(data / engine::state_outline_file_name);

    // The nine states lie within this box; places drawn in it are kept when one of them holds them.
    // Altitudes are drawn up to the highest of the area's limits.
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> lon(-48.8, -34.7), lat(-18.4, -1.0), height(0, 1);
    std::string out = "nome,lon,lat,alt,area,uf\n";
    for (long long i = 0; i < count;) {
        const engine::geo_point place{lon(random), lat(random)};
        const engine::state_outline* state = map.state_at(place);
        if (!state || state->area == 0) continue;
        char line[128];
        const int size = std::snprintf(
            line, sizeof line, "Local %lld,%.4f,%.4f,%.1f,%d,%s\n", ++i, place.lon, place.lat,
            height(random) * engine::series_limits[static_cast<std::size_t>(state->area)].altitude.highest(),
            state->area, state->abbreviation.c_str());
        out.append(line, static_cast<std::size_t>(size));
        if (out.size() > (1 << 20)) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
