// points_command.cpp: pontos, the places of a file or of standard input, streamed.
//
// A table is written a row per place as the places are read. The report lists every place once
// per kind, three sections in a row: the first is written as the places are read, and the places
// go to a temporary file, read back twice for the other two, so memory stays flat here as well.
#include <fcntl.h>
#include <unistd.h>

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
#include "engine/estimate_csv.h"
#include "engine/monthly_report.h"
#include "engine/place_checks.h"
#include "engine/report_text.h"
#include "engine/system_text.h"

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

// A temperature that is not a number (coefficients near the limits of double) fails the run at
// its place, as it fails the program's runs.
template <class Values> void check_finite(const Values& values, const input_place& p, const std::string& input)
{
    for (std::size_t i = 1; i < values.size(); ++i) {
        if constexpr (std::is_floating_point_v<typename Values::value_type>) {
            if (!std::isfinite(values[i]))
                throw input_error(at_line(input, p.line, "temperatura estimada não é um número finito"));
        } else {
            check_finite(values[i], p, input);
        }
    }
}

class points_run
{
public:
    points_run(const options& o, const std::filesystem::path& data_dir)
        : m_options(o), m_models(data_dir), m_map(read_outlines(data_dir)), m_input(o.input), m_output(o.output)
    {
        if (o.area != 0) m_models.of(o.area); // a broken coefficient file fails before any output
    }

    void table()
    {
        const engine::csv_style style = m_options.table_style();
        engine::append_csv_header(m_output.buffer(), m_options.month, style);
        input_place p;
        while (m_input.next(p)) {
            estimate e = place_of(p);
            e.values = engine::estimate_place(m_models.of(e.area), p.lon, p.lat, p.alt);
            check_finite(e.values, p, m_input.name());
            engine::append_csv_row(m_output.buffer(), {p.name, p.lon, p.lat, p.alt, e.area, e.uf, &e.values, e.warning},
                                   m_options.month, style);
            m_output.written();
        }
        m_output.commit();
    }

    void report()
    {
        const int month = m_options.month;
        engine::report_text out(m_output.buffer());
        place_spill spill;
        input_place p;
        long long warned = 0;
        while (m_input.next(p)) {
            const estimate e = place_of(p);
            if (m_report_area == 0) {
                m_report_area = e.area;
                engine::print_monthly_head(out, m_report_area);
                engine::print_section_heading(out, 1, month);
            } else if (e.area != m_report_area) {
                throw input_error(at_line(m_input.name(), p.line,
                                          "local da área " + std::to_string(e.area) + " (" + std::string(e.uf) +
                                              "), mas o relatório é da área " + std::to_string(m_report_area) +
                                              ", a do primeiro local; escolha uma com --area ou use --formato csv"));
            }
            if (!e.warning.empty()) ++warned;
            const auto means = engine::estimate_kind(m_models.of(e.area), 1, p.lon, p.lat, p.alt);
            check_finite(engine::estimate_place(m_models.of(e.area), p.lon, p.lat, p.alt), p, m_input.name());
            engine::print_location_line(out, month, p.lon, p.lat, p.alt, means, p.name);
            spill.put(p);
            m_output.written();
        }
        if (m_report_area == 0) {
            if (m_options.area == 0)
                throw input_error(m_input.name() +
                                  ": nenhum local: sem locais, a área do relatório não pode ser escolhida; use --area");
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
    }

private:
    struct estimate
    {
        int area = 0;
        std::string_view uf;
        std::string_view warning;
        engine::place_estimates values{};
    };

    // The area, state and warning of a place; the estimates are left to the caller, which needs
    // all of them for a row and one kind at a time for the report.
    estimate place_of(const input_place& p)
    {
        estimate e;
        const engine::state_outline* state = engine::state_of_place(m_map, p.lon, p.lat);
        e.area = m_options.area != 0 ? m_options.area : auto_area(state);
        if (e.area == 0) throw input_error(at_line(m_input.name(), p.line, outside_states_text(p.lon, p.lat)));
        e.uf = state ? std::string_view(state->abbreviation) : std::string_view{};
        e.warning = engine::estimate_warning(e.area, state, true, p.lon, p.lat, p.alt);
        return e;
    }

    const options& m_options;
    area_models m_models;
    engine::state_map m_map;
    place_input m_input;
    output_target m_output;
    int m_report_area = 0;
};

} // namespace

void run_points(const options& o, const std::filesystem::path& data_dir)
{
    points_run run(o, data_dir);
    if (o.format == output_format::report)
        run.report();
    else
        run.table();
}

} // namespace cli
