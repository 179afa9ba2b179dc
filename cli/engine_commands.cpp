// engine_commands.cpp: postos and serie, through the engine's own runs, and what the commands share.
//
// Both lists are short (at most 500 stations, 2000 series rows), so the report is the one the
// window run writes: the run writes it in a folder of its own and its show step hands the bytes on.
#include <cerrno>
#include <cstdlib>
#include <cstdio>

#include "cli/cli_errors.h"
#include "cli/commands.h"
#include "cli/output_target.h"
#include "engine/area_limits.h"
#include "engine/estimate_csv.h"
#include "engine/locations.h"
#include "engine/place_checks.h"
#include "engine/runs.h"
#include "engine/series.h"
#include "engine/text.h"

namespace cli {

namespace {

// A fresh folder under the temporary directory, removed with everything in it.
class scratch_folder
{
public:
    scratch_folder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "ruzerur-cli.XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw input_error("não foi possível criar uma pasta temporária: " + system_reason(errno));
        m_path = pattern;
    }
    ~scratch_folder()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    scratch_folder(const scratch_folder&) = delete;
    scratch_folder& operator=(const scratch_folder&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// The engine's state for a run of area 1..3 and a month, with its coefficients loaded and its
// report written in scratch.
engine::app_state run_state(const std::filesystem::path& data_dir, int area, int month,
                            const std::filesystem::path& scratch)
{
    engine::app_state state;
    engine::init_app_state(state, data_dir, scratch);
    engine::select_area(state, area);
    engine::select_month(state, month);
    engine::read_coefficients(state, state.area_code);
    return state;
}

// The show step of a run: the report it wrote, appended to the output.
engine::show_report_fn hand_on(const engine::app_state& state, output_target& out)
{
    return [&state, &out] {
        std::FILE* f = std::fopen(engine::report_file_path(state).c_str(), "rb");
        if (!f) throw input_error("não foi possível reler o relatório: " + system_reason(errno));
        char block[1 << 16];
        std::size_t got;
        while ((got = std::fread(block, 1, sizeof block, f)) > 0) out.buffer().append(block, got);
        const bool failed = std::ferror(f) != 0;
        std::fclose(f);
        if (failed) throw input_error("não foi possível reler o relatório");
    };
}

// Checks a coordinate of serie against the area's limits, as the series window does.
void check_limit(const engine::coordinate_limits& limits, double value, const char* option, const char* what, int area)
{
    if (!limits.contains(value))
        throw input_error(std::string(option) + " " + engine::format_shortest(value) + ": " + what +
                          " fora da faixa da área " + std::to_string(area) + std::string(limits.caption));
}

} // namespace

const engine::model_by_month& area_models::of(int area)
{
    auto& model = m_models.at(static_cast<std::size_t>(area));
    if (!model)
        model = engine::arrange_by_month(
            engine::load_coefficients(m_dir, engine::area_table.at(static_cast<std::size_t>(area)).code));
    return *model;
}

engine::state_map read_outlines(const std::filesystem::path& data_dir)
{
    return engine::read_state_map(data_dir / engine::state_outline_file_name);
}

int auto_area(const engine::state_outline* state)
{
    return state ? state->area : 0;
}

std::string outside_states_text(double lon, double lat)
{
    return "o local (" + engine::format_shortest(lon) + ", " + engine::format_shortest(lat) +
           ") fica fora dos nove estados das áreas; escolha a área com --area para estimá-lo assim mesmo";
}

void notice(const std::string& text)
{
    std::fprintf(stderr, "ruzerur-cli: aviso: %s\n", text.c_str());
}

void run_stations(const options& o, const std::filesystem::path& data_dir)
{
    const scratch_folder scratch;
    engine::app_state state = run_state(data_dir, o.area, o.month, scratch.path());
    const std::string_view stations = engine::area_table[static_cast<std::size_t>(o.area)].station_file;
    if (o.format == output_format::report) {
        output_target out(o.output);
        engine::run_station_estimate(state, stations, hand_on(state, out));
        out.commit();
        return;
    }
    const engine::state_map map = read_outlines(data_dir);
    engine::read_station_list(state, stations);
    engine::estimate_locations(state);
    output_target out(o.output);
    out.buffer() = engine::monthly_run_csv(engine::snapshot_monthly_run(state), &map, o.table_style());
    out.commit();
}

void run_series(const options& o, const std::filesystem::path& data_dir)
{
    int area = o.area;
    if (area == 0) {
        area = auto_area(engine::state_of_place(read_outlines(data_dir), o.lon, o.lat));
        if (area == 0) throw input_error("--lon, --lat: " + outside_states_text(o.lon, o.lat));
    }
    const engine::area_limits& limits = engine::series_limits[static_cast<std::size_t>(area)];
    check_limit(limits.longitude, o.lon, "--lon", "longitude", area);
    check_limit(limits.latitude, o.lat, "--lat", "latitude", area);
    check_limit(limits.altitude, o.alt, "--alt", "altitude", area);

    const scratch_folder scratch;
    engine::app_state state = run_state(data_dir, area, 0, scratch.path());
    if (o.format == output_format::report) {
        output_target out(o.output);
        engine::run_series_estimate(state, o.lon_text, o.lat_text, o.alt_text, o.name, hand_on(state, out));
        out.commit();
        return;
    }
    engine::read_sst_series(state);
    engine::estimate_series(state, o.lon, o.lat, o.alt);
    output_target out(o.output);
    out.buffer() = engine::series_csv(state, o.table_style());
    out.commit();
}

} // namespace cli
