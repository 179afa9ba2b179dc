// points_command.cpp: pontos and serie ARQUIVO, the places of a file or of standard input, streamed.
//
// A table (CSV, TSV or GeoJSON) is written a row per place as the places are read: the input's
// columns, then the estimates. The report lists every place once per kind, three sections in a
// row: the first is written as the places are read, and the places go to a temporary file, read
// back twice for the other two, so memory stays flat here as well.
//
// A place that cannot be estimated does not stop the run: it gets a row with empty values and its
// reason in "aviso" (the report leaves it out), the lines of such places are summed up on standard
// error at the end, and the run succeeds. --estrito stops at the first one instead, with status 1.
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "cli/cli_errors.h"
#include "cli/commands.h"
#include "cli/output_target.h"
#include "cli/place_input.h"
#include "cli/place_resolver.h"
#include "cli/table_rows.h"
#include "engine/core/app_state.h"
#include "engine/core/area_limits.h"
#include "engine/files/report_text.h"
#include "engine/model/agro_indices.h"
#include "engine/model/place_checks.h"
#include "engine/model/series.h"
#include "engine/model/warming.h"
#include "engine/reports/estimate_csv.h"
#include "engine/reports/monthly_report.h"
#include "engine/text/system_text.h"
#include "engine/text/text.h"

namespace cli {

namespace {

struct file_closer
{
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using temporary_file = std::unique_ptr<std::FILE, file_closer>;

// A file without a name in the temporary folder (TMPDIR, else /tmp), gone when it is closed.
temporary_file unnamed_temporary_file()
{
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
    const int fd = ec ? -1 : ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) return temporary_file(std::tmpfile()); // a file system without unnamed files
    temporary_file file(::fdopen(fd, "w+b"));
    if (!file) ::close(fd);
    return file;
}

// The places of the report's first section, kept for the other two: coordinates, then the name's
// length and bytes.
class place_spill
{
public:
    place_spill() : m_file(unnamed_temporary_file())
    {
        if (!m_file)
            throw input_error("não foi possível criar um arquivo temporário: " + engine::system_error_text(errno));
        // A buffer of its own: given none, the C library keeps to blocks of 4 KiB.
        std::setvbuf(m_file.get(), m_buffer.data(), _IOFBF, m_buffer.size());
    }

    void put(const input_place& p)
    {
        // One record: the coordinates, the name's length and its bytes. The file is this
        // program's alone, so the stream's lock is not needed.
        const double coordinates[3] = {p.lon, p.lat, p.alt};
        const std::size_t size = p.name.size();
        if (fwrite_unlocked(coordinates, sizeof coordinates, 1, m_file.get()) != 1 ||
            fwrite_unlocked(&size, sizeof size, 1, m_file.get()) != 1 ||
            (size > 0 && fwrite_unlocked(p.name.data(), size, 1, m_file.get()) != 1))
            throw input_error("não foi possível escrever no arquivo temporário: " + engine::system_error_text(errno));
    }

    void rewind()
    {
        if (std::fflush(m_file.get()) != 0 || std::fseek(m_file.get(), 0, SEEK_SET) != 0)
            throw input_error("não foi possível reler o arquivo temporário: " + engine::system_error_text(errno));
    }

    bool get(input_place& p)
    {
        double coordinates[3];
        std::size_t size = 0;
        if (fread_unlocked(coordinates, sizeof coordinates, 1, m_file.get()) != 1) {
            if (std::ferror(m_file.get())) throw broken();
            return false;
        }
        if (fread_unlocked(&size, sizeof size, 1, m_file.get()) != 1) throw broken();
        m_name.resize(size);
        if (size > 0 && fread_unlocked(m_name.data(), size, 1, m_file.get()) != 1) throw broken();
        p.lon = coordinates[0];
        p.lat = coordinates[1];
        p.alt = coordinates[2];
        p.name = m_name;
        return true;
    }

private:
    static input_error broken() { return input_error("não foi possível reler o arquivo temporário"); }

    std::vector<char> m_buffer = std::vector<char>(1 << 20); // before m_file: it outlives the stream
    temporary_file m_file;
    std::string m_name;
};

// A temperature that is not a number (coefficients near the limits of double) is no estimate, as
// the program's runs refuse it.
constexpr std::string_view not_finite_problem = "temperatura estimada não é um número finito";

bool all_finite(const engine::place_estimates& values)
{
    for (std::size_t kind = 1; kind <= engine::kind_count; ++kind)
        for (std::size_t m = 1; m <= engine::month_count; ++m)
            if (!std::isfinite(values[kind][m])) return false;
    return true;
}

// "10.000": a count as people read it.
std::string count_text(long long n)
{
    std::string digits = std::to_string(n);
    for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), 1, '.');
    return digits;
}

// The places without an estimate, for the summary on standard error.
class missed_places
{
public:
    void add(long long line)
    {
        ++m_count;
        if (m_lines.size() < shown) m_lines.push_back(line);
    }

    /// "3 de 10.000 locais sem estimativa; linhas 17, 204, 9001", on standard error, when any.
    void tell(long long total, std::string_view where) const
    {
        if (m_count == 0) return;
        std::string text = count_text(m_count) + " de " + count_text(total) + (total == 1 ? " local" : " locais") +
                           " sem estimativa; " + (m_count == 1 ? "linha " : "linhas ");
        for (std::size_t i = 0; i < m_lines.size(); ++i) text += (i > 0 ? ", " : "") + std::to_string(m_lines[i]);
        if (m_count > static_cast<long long>(m_lines.size()))
            text += " e mais " + count_text(m_count - static_cast<long long>(m_lines.size()));
        notice(text + std::string(where));
    }

private:
    static constexpr std::size_t shown = 20;
    long long m_count = 0;
    std::vector<long long> m_lines;
};

// What pontos and serie ARQUIVO share: the input, the places made ready, the output and the count
// of places without an estimate.
class places_run
{
public:
    places_run(const options& o, const std::filesystem::path& data_dir)
        : m_options(o), m_dir(data_dir), m_places(data_dir, o.area), m_models(m_places.models()),
          m_input(o.input, o.columns), m_output(o.output)
    {
        if (o.area != 0) m_models.of(o.area); // a broken coefficient file fails before any output
        if (m_input.headerless())
            notice(m_input.name() + ": a primeira linha não é um cabeçalho; as colunas foram lidas como " +
                   column_list(m_input.column_names()));
    }

protected:
    // The next place, resolved; false at the end. A place without an estimate stops the run here
    // with --estrito.
    bool next(input_place& p, resolved_place& r)
    {
        if (!m_input.next(p)) return false;
        ++m_total;
        r = m_places.resolve(p);
        if (!r.problem.empty()) missed(p, r.problem);
        return true;
    }

    void missed(const input_place& p, std::string_view problem)
    {
        if (m_options.strict) throw input_error(at_line(m_input.name(), p.line, std::string(problem)));
        m_missed.add(p.line);
    }

    // The summary of the places without an estimate, once the output is whole.
    void tell_missed(std::string_view where) const { m_missed.tell(m_total, where); }

    static std::string column_list(const std::vector<std::string>& names)
    {
        std::string list;
        for (std::size_t i = 0; i < names.size(); ++i) list += (i == 0 ? "" : i + 1 == names.size() ? " e " : ", ") + names[i];
        return list;
    }

    const options& m_options;
    std::filesystem::path m_dir;
    place_resolver m_places;
    area_models& m_models;
    place_input m_input;
    output_target m_output;
    long long m_total = 0;
    missed_places m_missed;
};

class points_run : public places_run
{
public:
    using places_run::places_run;

    void table()
    {
        const csv_rows rows(m_options, m_input, suggested_origin());
        rows.points_header(m_output.buffer());
        input_place p;
        resolved_place r;
        while (next(p, r)) {
            const place_values v = estimate(p, r);
            rows.points_row(m_output.buffer(), p, r, v);
            m_output.written();
        }
        m_output.commit();
        tell_missed(" (a coluna aviso diz por quê)");
    }

    void geojson()
    {
        geojson_rows rows(m_options, m_input.column_names(), suggested_origin());
        rows.start(m_output.buffer());
        input_place p;
        resolved_place r;
        while (next(p, r)) {
            const place_values v = estimate(p, r);
            rows.feature(m_output.buffer(), p, r, v);
            m_output.written();
        }
        rows.end(m_output.buffer());
        m_output.commit();
        tell_missed(" (a propriedade aviso diz por quê)");
    }

    void report()
    {
        const int month = m_options.month;
        engine::report_text out(m_output.buffer());
        place_spill spill;
        input_place p;
        resolved_place r;
        long long warned = 0;
        while (next(p, r)) {
            if (!r.problem.empty()) continue;
            if (m_report_area == 0) {
                m_report_area = r.area;
                engine::print_monthly_head(out, m_report_area);
                engine::print_section_heading(out, 1, month);
            } else if (r.area != m_report_area) {
                missed(p, "local da área " + std::to_string(r.area) + " (" + std::string(r.uf) +
                              "), mas o relatório é da área " + std::to_string(m_report_area) +
                              ", a do primeiro local; escolha uma com --area ou use --formato csv");
                continue;
            }
            if (!all_finite(engine::estimate_place(m_models.of(r.area), p.lon, p.lat, r.alt))) {
                missed(p, not_finite_problem);
                continue;
            }
            if (!r.warning.empty()) ++warned;
            const auto means = engine::estimate_kind(m_models.of(r.area), 1, p.lon, p.lat, r.alt);
            engine::print_location_line(out, month, p.lon, p.lat, r.alt, means, p.name);
            input_place kept = p;
            kept.alt = r.alt;
            spill.put(kept);
            m_output.written();
        }
        if (m_report_area == 0) {
            if (m_options.area == 0)
                throw input_error(m_input.name() + ": nenhum local" + (m_total > 0 ? " com estimativa" : "") +
                                  ": sem locais, a área do relatório não pode ser escolhida; use --area");
            m_report_area = m_options.area;
            engine::print_monthly_head(out, m_report_area);
            engine::print_section_heading(out, 1, month);
        }
        const engine::model_by_month& model = m_models.of(m_report_area);
        for (int kind = 2; kind <= engine::kind_count; ++kind) {
            engine::print_section_heading(out, kind, month);
            spill.rewind();
            while (spill.get(p)) {
                engine::print_location_line(out, month, p.lon, p.lat, p.alt,
                                            engine::estimate_kind(model, kind, p.lon, p.lat, p.alt), p.name);
                m_output.written();
            }
        }
        m_output.commit();
        if (warned > 0)
            notice(std::to_string(warned) + (warned == 1 ? " local está" : " locais estão") +
                   " fora dos limites de coordenadas ou dos estados da área " + std::to_string(m_report_area) +
                   " (a coluna aviso do formato csv diz quais)");
        tell_missed(" (fora do relatório; a coluna aviso do formato csv diz por quê)");
    }

private:
    // "sugerida ±22 m", read only when some place needs it.
    std::string suggested_origin() { return std::string(m_places.suggested_origin()); }

    // The estimates of a place that has them, with their errors and indices as asked; a place whose
    // temperatures come out not finite loses them and gets the reason.
    place_values estimate(const input_place& p, resolved_place& r)
    {
        if (!r.problem.empty()) return {};
        m_places.estimate(r.area, p.lon, p.lat, r.alt, m_options.refined, m_values,
                          m_options.errors ? &m_errors : nullptr);
        engine::warm(m_values, m_options.warming); // the indices follow the warmer months
        if (!all_finite(m_values)) {
            r.problem = not_finite_problem;
            r.area = 0;
            missed(p, r.problem);
            return {};
        }
        place_values v{&m_values, m_options.errors ? &m_errors : nullptr, nullptr};
        if (m_options.indices) {
            m_settings.degree_day_base = m_options.degree_day_base;
            m_indices = engine::compute_agro_indices(m_values, p.lat, m_settings);
            v.indices = &m_indices;
        }
        return v;
    }

    int m_report_area = 0;
    engine::place_estimates m_values{};
    engine::place_estimates m_errors{};
    engine::agro_settings m_settings;
    engine::agro_indices m_indices;
};

// serie ARQUIVO: the series of each place, in long form: a row per year and month, the place's
// columns on every row.
class series_run : public places_run
{
public:
    using places_run::places_run;

    void table()
    {
        // The series suggests no altitude origin of its own: the same words as pontos.
        const csv_rows rows(m_options, m_input, std::string(m_places.suggested_origin()));
        rows.series_header(m_output.buffer());
        input_place p;
        resolved_place r;
        while (next(p, r)) {
            if (r.problem.empty()) {
                r.problem = series_problem(p, r);
                if (!r.problem.empty()) missed(p, r.problem);
            }
            if (!r.problem.empty()) {
                rows.series_row(m_output.buffer(), p, r, nullptr);
                m_output.written();
                continue;
            }
            engine::app_state& state = area_state(r.area);
            engine::estimate_series(state, p.lon, p.lat, r.alt);
            for (int i = 1; i <= state.anomalies.count; ++i) {
                const auto at = static_cast<std::size_t>(i);
                const engine::warming_scenario warming = m_options.warming;
                const series_values row{static_cast<int>(state.anomalies.year[at]), state.anomalies.month[at],
                                        engine::warm(state.series.at(i, 1), warming),
                                        engine::warm(state.series.at(i, 2), warming),
                                        engine::warm(state.series.at(i, 3), warming)};
                rows.series_row(m_output.buffer(), p, r, &row);
                m_output.written();
            }
        }
        m_output.commit();
        tell_missed(" (a coluna aviso diz por quê)");
    }

private:
    // Why the series of a place cannot be made: the series window's limits of its area.
    static std::string series_problem(const input_place& p, const resolved_place& r)
    {
        const engine::area_limits& limits = engine::series_limits[static_cast<std::size_t>(r.area)];
        const std::string area = " fora da faixa da série da área " + std::to_string(r.area);
        if (!limits.longitude.contains(p.lon)) return "longitude" + area + std::string(limits.longitude.caption);
        if (!limits.latitude.contains(p.lat)) return "latitude" + area + std::string(limits.latitude.caption);
        if (!limits.altitude.contains(r.alt)) return "altitude" + area + std::string(limits.altitude.caption);
        return {};
    }

    // The state of an area with its coefficients and the sea's anomalies, made once.
    engine::app_state& area_state(int area)
    {
        auto& state = m_states.at(static_cast<std::size_t>(area));
        if (!state) {
            state = std::make_unique<engine::app_state>();
            engine::init_app_state(*state, m_dir);
            engine::select_area(*state, area);
            engine::select_month(*state, 0);
            engine::read_coefficients(*state, state->area_code);
            engine::read_sst_series(*state);
        }
        return *state;
    }

    std::array<std::unique_ptr<engine::app_state>, engine::area_count + 1> m_states;
};

} // namespace

void run_points(const options& o, const std::filesystem::path& data_dir)
{
    points_run run(o, data_dir);
    if (o.format == output_format::report)
        run.report();
    else if (o.format == output_format::geojson)
        run.geojson();
    else
        run.table();
}

void run_series_file(const options& o, const std::filesystem::path& data_dir)
{
    series_run run(o, data_dir);
    run.table();
}

} // namespace cli
