// Tests of where the data files are found and where the report goes.
#include "engine/files/data_location.h"

#include <optional>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/files/folders.h"
#include "engine/reports/runs.h"
#include "engine/text/errors.h"
#include "test_support.h"

namespace {

using test_support::data_dir;
using test_support::read_file;
using test_support::write_file;

// Runs as "nobody" while it lives when the process is root, who may write anywhere.
class as_unprivileged_user
{
public:
    // The group is changed before the user, since once the effective user is no longer root the
    // group can no longer be changed. m_switched is true only when the process was root and both
    // calls succeeded.
    as_unprivileged_user() : m_switched(::geteuid() == 0 && ::setegid(65534) == 0 && ::seteuid(65534) == 0) {}
    ~as_unprivileged_user()
    {
        if (m_switched) {
            // Root's effective user comes back first, as only it may set the group back to 0.
            EXPECT_EQ(::seteuid(0), 0);
            EXPECT_EQ(::setegid(0), 0);
        }
    }
    as_unprivileged_user(const as_unprivileged_user&) = delete;
    as_unprivileged_user& operator=(const as_unprivileged_user&) = delete;

    // It asks the current effective user, not m_switched, so a process that never was root also
    // counts as unprivileged.
    bool effective() const { return ::geteuid() != 0; }

private:
    bool m_switched;
};

class DataLocation : public test_support::temp_dir_test
{
protected:
    // A program laid out as prefix/bin/ruzerur, with the data files where the case puts them.
    void put_data_files(const std::filesystem::path& where)
    {
        std::filesystem::create_directories(where);
        // One coefficient file is enough for find_data_dir to take the folder, as the cases below
        // show.
        write_file(where / "cernpbpe.med", "0\r\n");
    }

    std::filesystem::path bin() const { return dir / "bin"; }
    std::filesystem::path share() const { return dir / engine::installed_data_subdir; }
    std::filesystem::path user() const { return dir / "home" / ".local" / "share" / "Ruzerur"; }
};

TEST_F(DataLocation, DataFilesAreFoundBesideTheProgramFirstThenUnderShare)
{
    struct layout
    {
        const char* name;
        bool beside;
        bool installed;
        int expected; // 0 none, 1 beside the program, 2 share/ruzerur
    };
    for (const layout& c : {layout{"both", true, true, 1}, layout{"beside only", true, false, 1},
                            layout{"installed only", false, true, 2}, layout{"neither", false, false, 0}}) {
        SCOPED_TRACE(c.name);
        // The folder is cleared before each case so that data files left by an earlier case cannot
        // change where find_data_dir looks.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(bin());
        if (c.beside) put_data_files(bin());
        if (c.installed) put_data_files(share());
        const std::filesystem::path expected = c.expected == 1   ? bin()
                                               : c.expected == 2 ? share()
                                                                 : std::filesystem::path();
        EXPECT_EQ(engine::find_data_dir(bin()), expected);
    }
}

TEST_F(DataLocation, AFolderNameThatIsNotUtf8IsKeptByteForByte)
{
    // "Programação" written in Latin-1: 0xE7 and 0xE3 are not valid UTF-8 on their own.
    const std::filesystem::path latin1 = dir / std::string("Programa\xE7\xE3o") / "bin";
    put_data_files(latin1);
    EXPECT_EQ(engine::find_data_dir(latin1), latin1);
    // Both functions must hand back the path with its bytes unchanged, with no conversion through
    // UTF-8.
    EXPECT_EQ(engine::choose_report_dir(latin1, latin1, user()), latin1);
}

TEST_F(DataLocation, TheReportGoesBesideAWritableProgramElseInTheUserFolder)
{
    put_data_files(bin());
    put_data_files(share());
    // The report goes beside the program only when the data files were found there too.
    EXPECT_EQ(engine::choose_report_dir(bin(), bin(), user()), bin()) << "build tree or portable copy";
    // An installed program writes in the user's folder even where it could write in bin/ (root).
    EXPECT_EQ(engine::choose_report_dir(bin(), share(), user()), user());
    // An installed program with no user folder gets an empty path: nowhere to write.
    EXPECT_EQ(engine::choose_report_dir(bin(), share(), {}), std::filesystem::path());
    // With no data folder found, the user's folder is chosen.
    EXPECT_EQ(engine::choose_report_dir(bin(), {}, user()), user());
}

TEST_F(DataLocation, AProgramFolderTheUserCannotWriteSendsTheReportToTheUserFolder)
{
    put_data_files(bin());
    std::filesystem::permissions(bin(),
                                 std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                     std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);
    // The result is kept and checked only after the scope, once root's rights are back.
    std::optional<std::filesystem::path> chosen;
    {
        as_unprivileged_user user_rights;
        if (!user_rights.effective()) GTEST_SKIP() << "cannot give up root's right to write everywhere";
        EXPECT_FALSE(engine::folder_is_writable(bin()));
        chosen = engine::choose_report_dir(bin(), bin(), user());
    }
    // Write permission comes back for the owner after the switch back to root, so the fixture can
    // delete the folder.
    std::filesystem::permissions(bin(), std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    EXPECT_EQ(chosen, user());
}

TEST_F(DataLocation, TheFirstReportMakesTheUserFolder)
{
    test_support::load_fixture_app(dir, state);
    state.report_dir = user();
    std::string shown;
    // The report is read inside the callback, where the run has written it.
    engine::run_station_estimate(state, "mapi_postos.pst", [&] { shown = read_file(engine::report_file_path(state)); });
    EXPECT_EQ(shown, read_file(data_dir() / "expected" / "monthly_all.txt"));
    EXPECT_EQ(engine::report_file_path(state), user() / "dados.txt");
    // No report lands in the test folder itself.
    EXPECT_FALSE(std::filesystem::exists(dir / "dados.txt"));
}

// The folders made for the user's data are the user's alone (0700), as the XDG base directories
// ask; folders that were there keep their permissions.
TEST_F(DataLocation, TheFoldersMadeForTheReportAreTheUsersAlone)
{
    test_support::load_fixture_app(dir, state);
    std::filesystem::create_directory(dir / "home");
    // home exists beforehand with 0755 and must keep it; only the folders the run makes must be
    // 0700.
    std::filesystem::permissions(dir / "home", std::filesystem::perms(0755));
    state.report_dir = user();
    // Under a umask of 022 a new folder would get 0755, so a 0700 folder shows that the run sets
    // the mode itself. The umask is restored before any ASSERT can leave the test early.
    const mode_t saved = ::umask(022);
    engine::run_station_estimate(state, "mapi_postos.pst", [] {});
    ::umask(saved);
    for (const auto& [folder, mode] :
         {std::pair{dir / "home", 0755}, std::pair{dir / "home" / ".local", 0700},
          std::pair{dir / "home" / ".local" / "share", 0700}, std::pair{state.report_dir, 0700}}) {
        struct stat info = {};
        ASSERT_EQ(::stat(folder.c_str(), &info), 0) << folder;
        // The mask keeps the permission bits, setuid, setgid and sticky included, and drops the
        // bits of the file type.
        EXPECT_EQ(info.st_mode & 07777, static_cast<mode_t>(mode)) << folder;
    }
}

TEST_F(DataLocation, AReportFolderThatCannotBeMadeFailsTheRun)
{
    test_support::load_fixture_app(dir, state);
    // A regular file named home blocks the folders under it, so the run cannot make the report
    // folder and must throw data_error.
    write_file(dir / "home", "a file where the folder should be");
    state.report_dir = user();
    EXPECT_THROW(engine::run_station_estimate(state, "mapi_postos.pst", [] {}), engine::data_error);
}

} // namespace
