// Tests of the report file written whole or not at all, and of the lock between copies of the
// program, two real processes included.
#include "engine/files/report_file.h"

#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/files/report_writer.h"
#include "engine/model/coefficients.h"
#include "engine/reports/runs.h"
#include "engine/text/errors.h"
#include "test_support.h"

namespace {

using test_support::read_file;
using test_support::write_file;

class ReportFile : public test_support::temp_dir_test
{
protected:
    void write_report(const std::string& text)
    {
        engine::report_writer out(dir / "dados.txt");
        out.print({{text, engine::sep::end}});
        out.close();
    }
};

// A first report has the mode of any new file; a later one keeps the mode the report had (a user
// who made it private keeps it private).
TEST_F(ReportFile, NewReportHasTheModeOfANewFileAndAReplacedOneKeepsItsOwn)
{
    for (const mode_t mask : {022, 077}) {
        std::filesystem::remove(dir / "dados.txt");
        const mode_t saved = ::umask(mask);
        write_report("novo");
        ::umask(saved);
        struct stat info = {};
        ASSERT_EQ(::stat((dir / "dados.txt").c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask) << "umask " << mask;
    }
    ::chmod((dir / "dados.txt").c_str(), 0640);
    write_report("outro");
    struct stat info = {};
    ASSERT_EQ(::stat((dir / "dados.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640);
}

TEST_F(ReportFile, WriterGivenUpLeavesTheOldReportAndNoOtherFile)
{
    write_file(dir / "dados.txt", "anterior\r\n");
    {
        engine::report_writer out(dir / "dados.txt");
        out.print({{"metade", engine::sep::end}});
    }
    EXPECT_EQ(read_file(dir / "dados.txt"), "anterior\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
}

// A link named dados.txt is replaced by the report, not written through: a link left in the report
// folder cannot make a run overwrite another file, nor open a pipe or a device it points at.
TEST_F(ReportFile, SymbolicLinkIsReplacedAndItsTargetLeftAlone)
{
    write_file(dir / "outro.txt", "outro\r\n");
    ASSERT_EQ(::mkfifo((dir / "fila").c_str(), 0644), 0);
    for (const char* target : {"outro.txt", "fila", "/dev/null", "nada"}) {
        std::filesystem::remove(dir / "dados.txt");
        std::filesystem::create_symlink(target, dir / "dados.txt");
        ::alarm(60); // following the link to the pipe would block for ever
        write_report(target);
        ::alarm(0);
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(dir / "dados.txt"))) << target;
        EXPECT_EQ(read_file(dir / "dados.txt"), std::string(target) + "\r\n");
    }
    EXPECT_EQ(read_file(dir / "outro.txt"), "outro\r\n");
    EXPECT_EQ(std::filesystem::status(dir / "fila").type(), std::filesystem::file_type::fifo);
    EXPECT_FALSE(std::filesystem::exists(dir / "nada"));
}

// Another process that holds the lock until told to end; construction returns once it holds it.
class lock_holder
{
public:
    explicit lock_holder(const std::filesystem::path& dir)
    {
        int held[2], release[2];
        EXPECT_EQ(::pipe(held), 0);
        EXPECT_EQ(::pipe(release), 0);
        m_child = ::fork();
        if (m_child == 0) {
            ::close(release[1]); // else the read below never sees the end of the pipe
            char c = 0;
            const engine::report_lock lock(dir);
            const bool told = ::write(held[1], "x", 1) == 1 && ::read(release[0], &c, 1) >= 0;
            ::_exit(told ? 0 : 1);
        }
        char c = 0;
        EXPECT_EQ(::read(held[0], &c, 1), 1);
        m_release = release[1];
        for (const int fd : {held[0], held[1], release[0]}) ::close(fd);
    }
    ~lock_holder()
    {
        ::close(m_release); // the child's read returns, and it ends
        int status = 0;
        ::waitpid(m_child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    lock_holder(const lock_holder&) = delete;
    lock_holder& operator=(const lock_holder&) = delete;

private:
    pid_t m_child = -1;
    int m_release = -1;
};

TEST_F(ReportFile, LockHeldElsewhereMakesTheWaitEndInAnErrorThenIsFree)
{
    {
        const lock_holder other(dir);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_THROW(engine::report_lock(dir, std::chrono::milliseconds(200)), engine::data_error);
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
    }
    EXPECT_NO_THROW(engine::report_lock(dir, std::chrono::milliseconds(200)));
}

TEST_F(ReportFile, LockFileThatIsNotARegularFileIsRefusedWithoutBlocking)
{
    ASSERT_EQ(::mkfifo((dir / engine::report_lock_name).c_str(), 0644), 0);
    ::alarm(60);
    EXPECT_THROW(engine::report_lock{dir}, engine::data_error);
    ::alarm(0);
}

// Two copies of the program write their reports in one folder at the same time, many times over;
// each copy's viewer must read back the report its own run wrote, never the other's, a mixed one
// or an empty one. Without the lock nearly every round showed a wrong report.
class TwoCopies : public test_support::temp_dir_test
{
protected:
    void SetUp() override
    {
        temp_dir_test::SetUp();
        test_support::load_fixture_app(dir, state);
    }

    // The copy's run: the stations for all months, or the points for March.
    static void run(engine::app_state& copy, bool stations, const engine::show_report_fn& show)
    {
        if (stations)
            engine::run_station_estimate(copy, "mapi_postos.pst", show);
        else
            engine::run_point_estimate(copy, copy.app_dir / "pontos.dat", show);
    }

    // What one copy's run shows when it is alone.
    std::string alone(bool stations)
    {
        engine::select_month(state, stations ? 0 : 3);
        std::string shown;
        run(state, stations, [&] { shown = read_file(dir / "dados.txt"); });
        return shown;
    }

    // Starts a copy that runs rounds times, and returns its process; it ends with the number of
    // rounds whose report was not its own (at most 100), or 255 when a run failed.
    pid_t start_copy(bool stations, const std::string& expected, int rounds)
    {
        const pid_t child = ::fork();
        if (child != 0) return child;
        int wrong = 0;
        try {
            engine::select_month(state, stations ? 0 : 3);
            for (int i = 0; i < rounds; ++i)
                run(state, stations, [&] {
                    // A viewer takes a moment to come up before it reads the report.
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                    if (read_file(dir / "dados.txt") != expected) ++wrong;
                });
        } catch (const std::exception& e) {
            std::fprintf(stderr, "a copy's run failed: %s\n", e.what());
            ::_exit(255);
        }
        ::_exit(std::min(wrong, 100));
    }
};

TEST_F(TwoCopies, EachShowsItsOwnReport)
{
    const std::string stations = alone(true), points = alone(false);
    ASSERT_NE(stations, points);
    constexpr int rounds = 300;
    const pid_t copies[] = {start_copy(true, stations, rounds), start_copy(false, points, rounds)};
    for (const pid_t copy : copies) {
        int status = 0;
        ASSERT_EQ(::waitpid(copy, &status, 0), copy);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "rounds that showed another report (255: a run failed)";
    }
}

} // namespace
