// cli_output_test.cpp: where ruzerur-cli writes. --saida against everything that can stand at the
// name given (a file, links, a folder, a pipe, a device node, a read-only folder, a full disk);
// what a run killed part-way leaves; the report written on standard output without any file of
// its own; and the messages of an output that cannot be written.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <set>
#include <thread>

#include "cli_test_support.h"
#include "special_files.h"

namespace {

using namespace cli_test;
namespace fs = std::filesystem;
using special_files::entries;
using special_files::file_id;
using special_files::id_of;

// Places enough for a table of about a megabyte: more than a small file system takes.
std::string many_places(int count)
{
    std::string input = "lon,lat,alt,nome\r\n";
    for (int i = 0; i < count; ++i)
        input += "-37.5,-6," + std::to_string(500 + i % 100) + ",Lugar " + std::to_string(i) + "\r\n";
    return input;
}

using special_files::standing;
enum class outcome { replaced, written_through, written_into, refused, failed };

struct output_case
{
    const char* name;
    standing target;
    outcome expected;
    const char* says; ///< in the message when the run fails
};

void PrintTo(const output_case& c, std::ostream* os)
{
    *os << c.name;
}

const output_case output_cases[] = {
    {"RegularFile", standing::regular_file, outcome::replaced, ""},
    {"LinkToFile", standing::link_to_file, outcome::written_through, ""},
    {"Folder", standing::folder, outcome::refused, ": é uma pasta"},
    // Once replaced by a regular file, with exit status 0.
    {"Pipe", standing::pipe, outcome::written_into, ""},
    {"LinkToPipe", standing::link_to_pipe, outcome::written_into, ""},
    {"Device", standing::device, outcome::written_into, ""},
    {"LinkToDevice", standing::link_to_device, outcome::written_into, ""},
    {"ReadOnlyFolder", standing::read_only_folder, outcome::failed, ": não foi possível criar: "},
    {"FullDisk", standing::full_disk, outcome::failed, ": não foi possível gravar: sem espaço no dispositivo"},
};

class CliOutput : public cli_fixture, public testing::WithParamInterface<output_case>
{
};

TEST_P(CliOutput, NothingButARegularFileIsReplaced)
{
    const output_case& c = GetParam();
    const fs::path folder = dir / "pasta";
    special_files::writer_target made(c.target, folder, "saida.csv", "antigo");
    if (!made.skipped().empty()) GTEST_SKIP() << made.skipped();
    const fs::path& target = made.path();
    const fs::path& written = made.named();
    const file_id before = id_of(written);
    const std::string old_content = fs::is_regular_file(written) ? read_file(written) : std::string();
    const std::set<std::string> folder_before = entries(folder);

    const std::string input = many_places(3000);
    const std::string expected = run({"pontos", "--area", "2"}, input).out;
    ASSERT_GT(expected.size(), 200'000u);
    // A pipe is read to its end as a shell's reader would.
    std::optional<special_files::pipe_reader> reader;
    if (c.target == standing::pipe || c.target == standing::link_to_pipe) reader.emplace(written);
    const run_result r = run({"pontos", "--area", "2", "--saida", target.string()}, input);
    const std::string piped = reader ? reader->bytes() : std::string();
    const std::set<std::string> folder_after = entries(folder);
    made.release();

    switch (c.expected) {
    case outcome::replaced:
    case outcome::written_through:
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(read_file(written), expected);
        EXPECT_EQ(fs::is_symlink(target), c.expected == outcome::written_through);
        break;
    case outcome::written_into:
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(id_of(written), before) << "still the pipe or the device node it was";
        EXPECT_EQ(fs::is_symlink(target), made.linked());
        if (c.target == standing::pipe || c.target == standing::link_to_pipe) {
            EXPECT_EQ(piped, expected);
        }
        break;
    case outcome::refused:
    case outcome::failed:
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err.rfind("ruzerur-cli: " + target.string() + c.says, 0), 0u) << r.err;
        EXPECT_EQ(id_of(written), before);
        if (fs::is_regular_file(written)) {
            EXPECT_EQ(read_file(written), old_content);
        }
        break;
    }
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(folder_after, folder_before) << "no temporary file is left";
}

INSTANTIATE_TEST_SUITE_P(Targets, CliOutput, testing::ValuesIn(output_cases),
                         [](const auto& row) { return std::string(row.param.name); });

// The null device itself, as every user names it: once "permissão negada" for a user, and for root
// the system's /dev/null replaced by a regular file.
TEST_F(CliOutput, TheNullDeviceTakesTheOutput)
{
    // Where the test runs as root, the system's /dev/null is first made a mount point of itself,
    // which no rename can replace, in case the program under test tries.
    if (const std::string why = special_files::keep_from_replacement("/dev/null"); !why.empty())
        GTEST_SKIP() << "the system's /dev/null cannot be kept safe: " << why;
    const file_id before = id_of("/dev/null");
    const run_result r = run({"pontos", "--area", "2", "--saida", "/dev/null"}, many_places(10));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(id_of("/dev/null"), before);
    EXPECT_TRUE(S_ISCHR(id_of("/dev/null").mode));
}

// A run killed while it writes a large --saida leaves nothing: the file being written has no
// name until the run succeeds. Once 212 MB of a hidden file stayed behind.
TEST_F(CliOutput, KilledPartWayLeavesNoFile)
{
    for (const int signal : {SIGKILL, SIGTERM, SIGINT}) {
        const fs::path folder = dir / ("saida_" + std::to_string(signal));
        fs::create_directory(folder);
        write_file(folder / "t.csv", "antigo");
        int places[2];
        ASSERT_EQ(::pipe2(places, O_CLOEXEC), 0);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        const pid_t child =
            start({"pontos", "--area", "2", "--saida", (folder / "t.csv").string()}, places[0], null, null);
        ::close(places[0]);
        ::close(null);
        // Places until the program has written more than a block to the file it holds open.
        const std::string block = many_places(4000).substr(18);
        ASSERT_EQ(::write(places[1], "lon,lat,alt,nome\r\n", 18), 18);
        bool writing = false;
        for (int round = 0; round < 200 && !writing; ++round) {
            ASSERT_EQ(::write(places[1], block.data(), block.size()), static_cast<ssize_t>(block.size()));
            for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(child) + "/fd")) {
                std::error_code ec;
                const fs::path open = fs::read_symlink(fd.path(), ec);
                struct stat info = {};
                if (!ec && open.parent_path() == folder && ::stat(fd.path().c_str(), &info) == 0 &&
                    info.st_size > 1'000'000)
                    writing = true;
            }
        }
        ASSERT_TRUE(writing) << "the run never wrote its file";
        EXPECT_EQ(entries(folder), std::set<std::string>{"t.csv"}) << "the file being written shows no name";
        ::kill(child, signal);
        int ended_by = 0;
        EXPECT_EQ(wait_for(child, &ended_by), -1);
        EXPECT_EQ(ended_by, signal);
        ::close(places[1]);
        EXPECT_EQ(entries(folder), std::set<std::string>{"t.csv"}) << "signal " << signal;
        EXPECT_EQ(read_file(folder / "t.csv"), "antigo");
    }
}

// The report of postos and serie goes to the output as it is laid out: no temporary folder, no
// report file, no lock. Once "... --formato relatorio | head -c 100" left a ruzerur-cli.XXXXXX
// folder holding a whole report and a lock file in the temporary folder.
TEST_F(CliOutput, ReportOnAPipeThatClosesLeavesNothing)
{
    const fs::path temporary = dir / "tmp";
    fs::create_directory(temporary);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"postos", "--area", "1", "--formato", "relatorio"},
          std::vector<std::string>{"serie", "--area", "1", "--lon", "-44.5", "--lat", "-4.5", "--alt", "100",
                                   "--formato", "relatorio"}}) {
        int output[2];
        ASSERT_EQ(::pipe2(output, O_CLOEXEC), 0);
        ::close(output[0]); // the reader has gone before anything is written, as head's may
        const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
        const pid_t child = start(args, null, output[1], null, [&] { ::setenv("TMPDIR", temporary.c_str(), 1); });
        ::close(output[1]);
        ::close(null);
        int signal = 0;
        wait_for(child, &signal);
        EXPECT_EQ(signal, SIGPIPE) << args[0];
        EXPECT_TRUE(entries(temporary).empty()) << args[0];
        EXPECT_EQ(entries(data).count("dados.txt"), 0u);
    }
}

// Messages of an output that cannot be written, in Portuguese: once "Broken pipe" and "Bad file
// descriptor" from the C library.
TEST_F(CliOutput, OutputThatCannotBeWrittenIsToldInPortuguese)
{
    const fs::path err = dir / "err.txt";
    // A pipe whose reader has gone, where SIGPIPE is ignored (as a program that starts this one may
    // leave it): the write fails instead.
    int output[2];
    ASSERT_EQ(::pipe2(output, O_CLOEXEC), 0);
    ::close(output[0]);
    int fd_err = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int null = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    pid_t child = start({"postos", "--area", "1"}, null, output[1], fd_err, [] { ::signal(SIGPIPE, SIG_IGN); });
    ::close(output[1]);
    ::close(fd_err);
    EXPECT_EQ(wait_for(child), 1);
    EXPECT_EQ(read_file(err), "ruzerur-cli: (saída padrão): não foi possível gravar: o leitor do pipe foi fechado\n");

    // Standard output closed: no file opened later takes its place.
    fd_err = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    child = start({"postos", "--area", "1"}, null, -1, fd_err);
    ::close(fd_err);
    ::close(null);
    EXPECT_EQ(wait_for(child), 1);
    EXPECT_EQ(read_file(err),
              "ruzerur-cli: (saída padrão): não foi possível gravar: descritor de arquivo inválido (a saída está "
              "fechada?)\n");
}

} // namespace
