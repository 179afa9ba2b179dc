// cli_test_support.cpp: ruzerur-cli run as a subprocess from a folder of its own.
#include "cli_test_support.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <utility>

#include "engine/core/app_state.h"
#include "engine/files/folders.h"
#include "engine/model/coefficients.h"
#include "engine/reports/runs.h"

namespace cli_test {

namespace fs = std::filesystem;

// The folder is the TEST_DATA_DIR macro, fixed when this file is compiled; shipped_data_dir below
// works the same way with SHIPPED_DATA_DIR.
fs::path test_data_dir()
{
    return TEST_DATA_DIR;
}

fs::path shipped_data_dir()
{
    return SHIPPED_DATA_DIR;
}

// Each test gets a folder of its own: dir is the working folder of every run, and dir/bin holds
// the program, its grade module and all the data files it reads beside itself.
void cli_fixture::SetUp()
{
    dir = test_files::fresh_dir_for_current_test("ruzerur_cli_tests");
    data = dir / "bin";
    fs::create_directories(data);
    // copy_file without an error code throws when a source is missing, so a shipped file that is
    // absent fails SetUp instead of leaving a run to fail later with a less clear message.
    for (const char* file : {"cernpbpe.med", "cernpbpe.max", "cernpbpe.min", "cernpbpe_postos.pst", "alseba.med",
                             "alseba.max", "alseba.min", "alseba_postos.pst", "ne_states.txt", "accuracy.txt",
                             "fit_stations.txt", "ne_municipalities.txt", "residual_model.txt"})
        fs::copy_file(shipped_data_dir() / file, data / file);
    // These files come from the tests' own app data rather than the shipped set, so area 1 always
    // runs on the committed fixture.
    for (const char* file : {"mapi.med", "mapi.max", "mapi.min", "mapi_postos.pst", "tsm_tropical.txt"})
        fs::copy_file(test_data_dir() / "app" / file, data / file);
    // The program finds its data beside its own file: a link of its own here, or a copy where
    // links cannot be made; grade's module goes with it, as with a portable copy.
    for (const auto& [from, to] : {std::pair{CLI_PATH, "ruzerur-cli"}, std::pair{GRADE_MODULE_PATH, "ruzerur_grade.so"}}) {
        // A hard link fails across file systems or where links are refused; the error code keeps
        // that from throwing, and copy_file then makes a full copy, which does throw if it fails
        // as well.
        std::error_code ec;
        fs::create_hard_link(from, data / to, ec);
        if (ec) fs::copy_file(from, data / to);
    }
}

// Owner permissions are added back to dir first, because a test may leave it read-only and
// remove_all could not delete inside it then; both calls take error codes, so a failed cleanup
// raises no filesystem error.
void cli_fixture::TearDown()
{
    std::error_code ec;
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir, ec);
}

pid_t cli_fixture::start(const std::vector<std::string>& args, int in, int out, int err,
                         const std::function<void()>& prepare) const
{
    // argv points into program and args; the const_cast only meets execv's char* signature, and
    // the strings stay alive in the child because fork gives it a copy of this memory.
    const std::string program = (data / "ruzerur-cli").string();
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        // Moved above the standard descriptors first, so that none is closed by the dup2 of another.
        const int wanted[3] = {in, out, err};
        int moved[3];
        // F_DUPFD_CLOEXEC places each copy at 10 or above, outside 0 to 2. Without this step, if
        // out were 0 and in were 1, dup2 of in onto 0 would close out before out had been moved.
        // The copies are close-on-exec, while dup2's targets are not, so only 0, 1 and 2 reach the
        // program.
        for (int i = 0; i < 3; ++i) moved[i] = wanted[i] < 0 ? -1 : ::fcntl(wanted[i], F_DUPFD_CLOEXEC, 10);
        for (int i = 0; i < 3; ++i) {
            // A negative descriptor leaves that standard stream closed in the program, as start
            // promises.
            if (moved[i] < 0)
                ::close(i);
            else if (::dup2(moved[i], i) < 0)
                ::_exit(127);
        }
        // Status 127 marks a child that never reached the program, which sets it apart from the 0,
        // 1 and 2 that the tests expect from ruzerur-cli.
        if (::chdir(dir.c_str()) != 0) ::_exit(127);
        // prepare runs after chdir and the redirections, so it can drop privileges with the files
        // already open.
        if (prepare) prepare();
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    // The parent gets the pid without waiting; a fork failure comes back as -1, just as fork gave
    // it.
    return child;
}

// WNOHANG with a 2 ms sleep replaces a blocking wait, so the loop can check the deadline between
// polls.
int cli_fixture::wait_for(pid_t child, int* signal)
{
    int status = 0;
    // A run that hangs fails its test instead of the whole suite.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (::waitpid(child, &status, WNOHANG) == 0) {
        // Past 60 s the child is killed and then reaped, so no zombie is left behind; ADD_FAILURE
        // is non-fatal, and the status then reports SIGKILL.
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            ADD_FAILURE() << "ruzerur-cli did not end within 60 s";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Example: a normal exit(2) gives 2 and *signal 0; a run killed at the deadline gives -1 and
    // *signal SIGKILL.
    if (signal) *signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

run_result cli_fixture::run(const std::vector<std::string>& args, std::string_view input, bool as_nobody) const
{
    // Files in dir stand in for pipes, so the whole output is read after exit, and a child writing
    // more than a pipe holds cannot block while the parent waits.
    const fs::path in = dir / ".stdin", out = dir / ".stdout", err = dir / ".stderr";
    write_file(in, input);
    const int fd_in = ::open(in.c_str(), O_RDONLY | O_CLOEXEC);
    const int fd_out = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int fd_err = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // This check is non-fatal; a descriptor that failed to open is -1, and start then leaves that
    // stream closed.
    EXPECT_TRUE(fd_in >= 0 && fd_out >= 0 && fd_err >= 0);
    // This runs in the child. Only root switches, to uid and gid 65534, setgid first because after
    // setuid the process could no longer change its group. A failed switch exits 127 rather than
    // running the program as root.
    const pid_t child = start(args, fd_in, fd_out, fd_err, [as_nobody] {
        if (as_nobody && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(127);
    });
    // The child holds its own copies, so the parent's are closed at once.
    for (const int fd : {fd_in, fd_out, fd_err}) ::close(fd);
    run_result result;
    result.status = wait_for(child);
    result.out = read_file(out);
    result.err = read_file(err);
    // The files are removed so the next run in the same dir starts from new ones.
    for (const fs::path& p : {in, out, err}) fs::remove(p);
    return result;
}

// Builds the window's report by driving the engine directly. It works on a copy of the app fixture
// in a folder of its own, so whatever the engine writes touches no committed data.
std::string window_point_report(const fs::path& point_file, int month)
{
    const fs::path folder = test_files::fresh_dir_for_current_test("ruzerur_cli_window_runs");
    fs::copy(test_data_dir() / "app", folder);
    engine::app_state state;
    engine::init_app_state(state, folder);
    engine::select_area(state, 1);
    engine::select_month(state, month);
    engine::read_coefficients(state, "mapi");
    std::string report;
    // The report is read inside the callback, before the folder is removed; if the callback is
    // never called, report stays empty.
    engine::run_point_estimate(state, point_file, [&] { report = read_file(engine::report_file_path(state)); });
    fs::remove_all(folder);
    return report;
}

// Only text ended by CR LF counts: a last line without a line end is dropped, and a bare LF stays
// inside its line. Example: "a\r\nb\r\nc" gives {"a", "b"}.
std::vector<std::string> lines_of(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string_view::npos; start = end + 2)
        lines.emplace_back(text.substr(start, end - start));
    return lines;
}

// At least one field is always returned, and n separators give n + 1 fields. Example: "a,,b" gives
// {"a", "", "b"}, and "" gives {""}.
std::vector<std::string> split(std::string_view line, char separator)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = line.find(separator, start);
        fields.emplace_back(line.substr(start, end == std::string_view::npos ? line.size() - start : end - start));
        if (end == std::string_view::npos) return fields;
        start = end + 1;
    }
}

} // namespace cli_test
