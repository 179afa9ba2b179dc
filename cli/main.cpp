// main.cpp: ruzerur-cli, the estimates of the program without its windows: the places of a file,
// the registered stations of an area or the series of one place, as the program's report or as a
// table. The one place that decides the exit status.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "cli/cli_errors.h"
#include "cli/commands.h"
#include "cli/grade_module.h"
#include "cli/options.h"
#include "engine/files/data_location.h"
#include "engine/text/errors.h"
#include "engine/text/system_text.h"

namespace {

// A standard descriptor left closed is given the null device, so that no file the program opens
// later takes its number and gets what was meant for the terminal. Standard output gets it for
// reading only: writing there fails as it would closed, and says so.
void keep_standard_descriptors()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
        const int opened = ::open("/dev/null", fd == 1 ? O_RDONLY : O_RDWR);
        if (opened >= 0 && opened != fd) ::close(opened);
    }
}

// Writes text on standard output; false when it could not be written whole.
bool print(const std::string& text)
{
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
}

void complain(const std::string& text)
{
    std::fprintf(stderr, "ruzerur-cli: %s\n", cli::message_for_terminal(text).c_str());
}

// The data files: beside the executable, or in the share folder of its installation.
std::filesystem::path data_dir()
{
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        throw cli::input_error("não foi possível saber onde está o programa: " + engine::system_error_text(ec.value()));
    const std::filesystem::path dir = engine::find_data_dir(exe.parent_path());
    if (dir.empty())
        throw cli::input_error("os arquivos de dados não estão junto do programa (" + exe.parent_path().string() +
                               ") nem em " +
                               (exe.parent_path().parent_path() / engine::installed_data_subdir).string());
    return dir;
}

cli::exit_status run(const std::vector<std::string>& args)
{
    const cli::options o = cli::parse_options(args);
    if (o.help || o.version)
        return print(cli::in_user_encoding(o.help ? cli::help_text() : cli::version_text()))
                   ? cli::exit_status::ok
                   : cli::exit_status::bad_input;
    const std::filesystem::path dir = data_dir();
    switch (o.what) {
    case cli::command::points:
        cli::run_points(o, dir);
        break;
    case cli::command::stations:
        cli::run_stations(o, dir);
        break;
    case cli::command::series:
        if (o.series_file)
            cli::run_series_file(o, dir);
        else
            cli::run_series(o, dir);
        break;
    case cli::command::grid:
        cli::run_grid_module(o, dir);
        break;
    }
    return cli::exit_status::ok;
}

} // namespace

int main(int argc, char** argv)
{
    keep_standard_descriptors();
    cli::use_user_locale();
    cli::exit_status status = cli::exit_status::ok;
    try {
        status = run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const cli::usage_error& e) {
        // One line, as every message: what is wrong, and where to look.
        complain(std::string(e.what()) + " (veja ruzerur-cli --help)");
        status = cli::exit_status::usage;
    } catch (const cli::input_error& e) {
        complain(e.what());
        status = cli::exit_status::bad_input;
    } catch (const engine::data_error& e) {
        complain(e.what());
        status = cli::exit_status::bad_input;
    } catch (const std::bad_alloc&) {
        complain("memória insuficiente");
        status = cli::exit_status::bad_input;
    } catch (const std::exception& e) {
        complain(e.what());
        status = cli::exit_status::bad_input;
    }
    return static_cast<int>(status);
}
