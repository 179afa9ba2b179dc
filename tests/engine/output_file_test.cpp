// Tests of the one way the program writes a file: every rule against every kind of thing that can
// stand where a file is written (a file, links, a folder, a pipe, a device node, a read-only
// folder, a full disk), with either kind of temporary file; and what an interruption leaves.
#include "engine/files/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <optional>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "special_files.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using engine::output_rule;
using engine::temporary_kind;
using special_files::entries;
using special_files::file_id;
using special_files::id_of;
using test_support::read_file;
using test_support::write_file;

using special_files::standing;

// What the write does to it.
enum class outcome {
    written,         ///< the target is a regular file holding the new bytes
    link_replaced,   ///< the link is now a regular file holding them; what it named is as it was
    written_through, ///< the link stays; the regular file it names holds them
    written_into,    ///< the pipe or device took the bytes and is still itself
    refused,         ///< nothing changed, and the reason says why
    failed,          ///< the write failed part-way or could not start; the old file is whole
};

struct write_case
{
    const char* name;
    standing target;
    outcome program_file, chosen_in_window, named_on_command_line;
    const char* reason;      ///< in the message when refused or failed
    bool size_limit = false; ///< files may not grow past 100 KB, as on a full disk
};

void PrintTo(const write_case& c, std::ostream* os)
{
    *os << c.name;
}

const write_case write_cases[] = {
    {"Nothing", standing::nothing, outcome::written, outcome::written, outcome::written, ""},
    {"RegularFile", standing::regular_file, outcome::written, outcome::written, outcome::written, ""},
    {"LinkToFile", standing::link_to_file, outcome::link_replaced, outcome::written_through, outcome::written_through,
     ""},
    {"LinkToNothing", standing::link_to_nothing, outcome::link_replaced, outcome::link_replaced, outcome::link_replaced,
     ""},
    {"Folder", standing::folder, outcome::refused, outcome::refused, outcome::refused, "é uma pasta"},
    {"Pipe", standing::pipe, outcome::refused, outcome::refused, outcome::written_into, "(é um pipe)"},
    {"LinkToPipe", standing::link_to_pipe, outcome::link_replaced, outcome::refused, outcome::written_into,
     "(é um pipe)"},
    {"Device", standing::device, outcome::refused, outcome::refused, outcome::written_into, "(é um dispositivo)"},
    {"LinkToDevice", standing::link_to_device, outcome::link_replaced, outcome::refused, outcome::written_into,
     "(é um dispositivo)"},
    {"ReadOnlyFolder", standing::read_only_folder, outcome::failed, outcome::failed, outcome::failed,
     "não foi possível criar"},
    {"FullDisk", standing::full_disk, outcome::failed, outcome::failed, outcome::failed,
     "não foi possível gravar: sem espaço no dispositivo"},
    {"FileSizeLimit", standing::regular_file, outcome::failed, outcome::failed, outcome::failed,
     "não foi possível gravar: arquivo grande demais", true},
};

const std::string old_bytes = "antigo\r\n";

// Bytes enough to fill the small file system and to pass the file size limit.
std::string new_bytes()
{
    std::string bytes;
    for (int i = 0; bytes.size() < 300 * 1024; ++i) bytes += "linha " + std::to_string(i) + "\r\n";
    return bytes;
}

class OutputFile : public test_support::temp_dir_test,
                   public testing::WithParamInterface<std::tuple<write_case, output_rule, temporary_kind>>
{
};

TEST_P(OutputFile, TableOfTargets)
{
    const auto& [c, rule, temporary] = GetParam();
    const outcome expected = rule == output_rule::program_file       ? c.program_file
                             : rule == output_rule::chosen_in_window ? c.chosen_in_window
                                                                     : c.named_on_command_line;
    // The target sits in a folder of its own ("pasta"), beside which the things links point at lie.
    const fs::path folder = dir / "pasta";
    special_files::writer_target made(c.target, folder, "saida.txt", old_bytes);
    if (!made.skipped().empty()) GTEST_SKIP() << made.skipped();
    const fs::path& target = made.path();
    const fs::path& other = made.named();
    const bool linked = made.linked();
    if (c.target == standing::regular_file) ::chmod(target.c_str(), 0640);
    std::optional<test_support::file_size_limit> limit;
    if (c.size_limit) limit.emplace(100 * 1024);
    const std::optional<file_id> other_before =
        linked && fs::exists(fs::symlink_status(other)) ? std::optional(id_of(other)) : std::nullopt;
    const std::optional<file_id> standing_before =
        fs::exists(fs::symlink_status(target)) ? std::optional(id_of(target)) : std::nullopt;
    const std::string old_content = fs::is_regular_file(other) ? read_file(other) : std::string();
    const std::set<std::string> folder_before = entries(folder);

    const std::string bytes = new_bytes();
    std::optional<special_files::pipe_reader> reader;
    const bool into_pipe =
        expected == outcome::written_into && (c.target == standing::pipe || c.target == standing::link_to_pipe);
    if (into_pipe) reader.emplace(other);
    std::string message;
    ::alarm(60); // a pipe opened by mistake would block for ever
    try {
        engine::output_file out(target, rule, temporary);
        out.write(bytes.substr(0, bytes.size() / 2));
        out.write(bytes.substr(bytes.size() / 2));
        out.commit();
    } catch (const engine::output_error& e) {
        message = e.what();
        EXPECT_EQ(message, target.string() + ": " + e.reason());
    }
    ::alarm(0);
    limit.reset();

    switch (expected) {
    case outcome::written:
        EXPECT_EQ(message, "");
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
        EXPECT_EQ(read_file(target), bytes);
        if (standing_before) {
            EXPECT_EQ(id_of(target).mode & 07777, standing_before->mode & 07777) << "mode kept";
        }
        break;
    case outcome::link_replaced:
        EXPECT_EQ(message, "");
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
        EXPECT_EQ(read_file(target), bytes);
        if (other_before) {
            EXPECT_EQ(id_of(other), *other_before);
        }
        if (!other_before) {
            EXPECT_FALSE(fs::exists(fs::symlink_status(other))) << "made where the link pointed";
        }
        if (c.target == standing::link_to_file) {
            EXPECT_EQ(read_file(other), old_bytes);
        }
        break;
    case outcome::written_through:
        EXPECT_EQ(message, "");
        EXPECT_TRUE(fs::is_symlink(target));
        EXPECT_EQ(read_file(other), bytes);
        break;
    case outcome::written_into:
        EXPECT_EQ(message, "");
        EXPECT_EQ(id_of(other), linked ? *other_before : *standing_before);
        if (linked) {
            EXPECT_TRUE(fs::is_symlink(target));
        }
        if (into_pipe) {
            EXPECT_EQ(reader->bytes(), bytes);
        }
        break;
    case outcome::refused:
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        EXPECT_EQ(id_of(target), *standing_before);
        if (other_before) {
            EXPECT_EQ(id_of(other), *other_before);
        }
        break;
    case outcome::failed:
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        EXPECT_EQ(read_file(target), old_content) << "the old file is whole";
        break;
    }
    const std::set<std::string> folder_after = entries(folder);
    made.release();
    EXPECT_EQ(folder_after, expected == outcome::written && !standing_before
                                   ? [&] {
                                         auto names = folder_before;
                                         names.insert("saida.txt");
                                         return names;
                                     }()
                                   : folder_before)
        << "no temporary file is left";
}

std::string rule_name(output_rule rule)
{
    switch (rule) {
    case output_rule::program_file:
        return "ProgramFile";
    case output_rule::chosen_in_window:
        return "ChosenInWindow";
    case output_rule::named_on_command_line:
        return "NamedOnCommandLine";
    }
    return {};
}

INSTANTIATE_TEST_SUITE_P(Table, OutputFile,
                         testing::Combine(testing::ValuesIn(write_cases),
                                          testing::Values(output_rule::program_file, output_rule::chosen_in_window,
                                                          output_rule::named_on_command_line),
                                          testing::Values(temporary_kind::unnamed_where_possible,
                                                          temporary_kind::named)),
                         [](const auto& row) {
                             return std::string(std::get<0>(row.param).name) + "_" + rule_name(std::get<1>(row.param)) +
                                    (std::get<2>(row.param) == temporary_kind::named ? "_Named" : "_Unnamed");
                         });

class OutputFileLife : public test_support::temp_dir_test
{
};

// While the bytes are written nothing shows beside the target: the temporary file has no name.
TEST_F(OutputFileLife, UnnamedTemporaryShowsNowhereUntilCommitted)
{
    write_file(dir / "saida.txt", old_bytes);
    engine::output_file out(dir / "saida.txt", output_rule::chosen_in_window);
    out.write("novo\r\n");
    EXPECT_EQ(entries(dir), std::set<std::string>{"saida.txt"});
    EXPECT_EQ(read_file(dir / "saida.txt"), old_bytes);
    out.commit();
    EXPECT_EQ(read_file(dir / "saida.txt"), "novo\r\n");
}

TEST_F(OutputFileLife, FileGivenUpLeavesTheOldOneAndNothingElse)
{
    for (const temporary_kind temporary : {temporary_kind::unnamed_where_possible, temporary_kind::named}) {
        write_file(dir / "saida.txt", old_bytes);
        {
            engine::output_file out(dir / "saida.txt", output_rule::named_on_command_line, temporary);
            out.write("metade");
        }
        EXPECT_EQ(read_file(dir / "saida.txt"), old_bytes);
        EXPECT_EQ(entries(dir), std::set<std::string>{"saida.txt"});
    }
}

TEST_F(OutputFileLife, NewFileHasTheModeOfANewFile)
{
    for (const mode_t mask : {022, 077}) {
        fs::remove(dir / "novo.txt");
        const mode_t saved = ::umask(mask);
        engine::output_file out(dir / "novo.txt", output_rule::program_file);
        out.commit();
        ::umask(saved);
        EXPECT_EQ(id_of(dir / "novo.txt").mode & 0777, 0666 & ~mask) << "umask " << mask;
    }
}

// A replaced file keeps its permissions, but never a setuid or setgid bit.
TEST_F(OutputFileLife, ReplacedFileKeepsItsPermissionsButNotSetuid)
{
    write_file(dir / "saida.txt", old_bytes);
    ::chmod((dir / "saida.txt").c_str(), 04750);
    engine::output_file out(dir / "saida.txt", output_rule::named_on_command_line);
    out.commit();
    EXPECT_EQ(id_of(dir / "saida.txt").mode & 07777, 0750);
}

// Starts a process that writes the first bytes of target, then waits to be ended by signal; returns
// the signal that ended it, and in *entries_while what the folder held while it waited.
int killed_while_writing(const fs::path& target, temporary_kind temporary, int signal,
                         std::set<std::string>* entries_while)
{
    int ready[2];
    EXPECT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        engine::output_file out(target, output_rule::named_on_command_line, temporary);
        out.write(new_bytes());
        const bool told = ::write(ready[1], "x", 1) == 1;
        for (;;) ::pause();
        ::_exit(told ? 0 : 1);
    }
    ::close(ready[1]);
    char c = 0;
    EXPECT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);
    *entries_while = entries(target.parent_path());
    ::kill(child, signal);
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

// Nothing is left by a process ended part-way: an unnamed temporary file is gone whatever ends it,
// SIGKILL too; a named one is removed on SIGHUP, SIGINT, SIGPIPE and SIGTERM, which still end the
// process. The target keeps what it held.
TEST_F(OutputFileLife, ProcessEndedPartWayLeavesNothing)
{
    const std::pair<temporary_kind, int> cases[] = {
        {temporary_kind::unnamed_where_possible, SIGKILL},
        {temporary_kind::unnamed_where_possible, SIGTERM},
        {temporary_kind::named, SIGTERM},
        {temporary_kind::named, SIGINT},
        {temporary_kind::named, SIGHUP},
        {temporary_kind::named, SIGPIPE},
    };
    for (const auto& [temporary, signal] : cases) {
        struct sigaction now = {};
        ::sigaction(signal, nullptr, &now);
        if (!(now.sa_flags & SA_SIGINFO) && now.sa_handler == SIG_IGN) continue; // ignored: it ends nothing
        write_file(dir / "saida.txt", old_bytes);
        std::set<std::string> while_writing;
        EXPECT_EQ(killed_while_writing(dir / "saida.txt", temporary, signal, &while_writing), signal);
        EXPECT_EQ(while_writing.size(), temporary == temporary_kind::named ? 2u : 1u)
            << "only a named temporary file shows while it is written";
        EXPECT_EQ(entries(dir), std::set<std::string>{"saida.txt"}) << "signal " << signal;
        EXPECT_EQ(read_file(dir / "saida.txt"), old_bytes);
    }
}

// A library that opens by name what it writes (GDAL) writes the temporary file through the name
// it is given: nothing shows until commit, a read-only file it replaces keeps its permissions, and
// a pipe or a device, which it could not seek in, is refused.
TEST_F(OutputFileLife, AnotherWriterWritesTheTemporaryFileByName)
{
    for (const temporary_kind temporary : {temporary_kind::unnamed_where_possible, temporary_kind::named}) {
        write_file(dir / "grade.tif", old_bytes);
        ::chmod((dir / "grade.tif").c_str(), 0444);
        engine::output_file out(dir / "grade.tif", output_rule::chosen_in_window, temporary);
        const fs::path name = out.path_for_another_writer();
        std::FILE* other = std::fopen(name.c_str(), "w+b"); // as GDAL opens it
        ASSERT_NE(other, nullptr) << name;
        ASSERT_EQ(std::fputs("novo", other), 1);
        ASSERT_EQ(std::fclose(other), 0);
        EXPECT_EQ(read_file(dir / "grade.tif"), old_bytes);
        out.commit();
        EXPECT_EQ(read_file(dir / "grade.tif"), "novo");
        EXPECT_EQ(id_of(dir / "grade.tif").mode & 07777, 0444);
        EXPECT_EQ(entries(dir), std::set<std::string>{"grade.tif"});
        fs::remove(dir / "grade.tif");
    }
    ASSERT_EQ(special_files::make_pipe(dir / "pipe"), "");
    special_files::pipe_reader reader(dir / "pipe");
    engine::output_file into(dir / "pipe", output_rule::named_on_command_line);
    try {
        into.path_for_another_writer();
        ADD_FAILURE() << "a pipe was handed to another writer";
    } catch (const engine::output_error& e) {
        EXPECT_EQ(e.reason(), "não é um arquivo comum (é um pipe)");
    }
    EXPECT_EQ(reader.bytes(), "");
    EXPECT_TRUE(S_ISFIFO(id_of(dir / "pipe").mode));
}

TEST_F(OutputFileLife, DescriptorIsWrittenIntoAndLeftOpen)
{
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    {
        engine::output_file out(ends[1], "(saída padrão)");
        out.write("linha\r\n");
        out.commit();
        EXPECT_TRUE(out.writes_into());
    }
    EXPECT_EQ(::write(ends[1], "x", 1), 1) << "the descriptor is still open";
    ::close(ends[1]);
    char got[16] = {};
    EXPECT_EQ(::read(ends[0], got, sizeof got), 8);
    EXPECT_EQ(std::string(got, 8), "linha\r\nx");
    ::close(ends[0]);
}

} // namespace
