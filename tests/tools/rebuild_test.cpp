// The one command that rebuilds data/ from data/sources/: run into an empty folder, it must give
// exactly the committed files, byte for byte.
#include <cstdlib>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "tool_test_support.h"

namespace {

// The exact names the rebuild must write, no more and no less.
const std::set<std::string> rebuilt_files{
    "ACCURACY.md",           "accuracy.txt",  "alseba.max",         "alseba.med",      "alseba.min",
    "alseba_postos.pst",     "cernpbpe.max",  "cernpbpe.med",       "cernpbpe.min",    "cernpbpe_postos.pst",
    "fit_stations.txt",      "mapi.max",      "mapi.med",           "mapi.min",        "mapi_postos.pst",
    "ne_municipalities.txt", "ne_states.txt", "residual_model.txt", "tsm_tropical.txt"};

using RebuildData = tool_test::temp_dir_test;

TEST_F(RebuildData, GivesTheCommittedFilesByteForByte)
{
    // The tool gets the sources folder and the output folder; its output and errors both go to
    // log.txt.
    const std::string command = std::string(REBUILD_DATA_EXE) + " " + (tool_test::shipped_dir() / "sources").string() +
                                " " + dir.string() + " > " + (dir / "log.txt").string() + " 2>&1";
    // A nonzero exit prints the log.
    ASSERT_EQ(std::system(command.c_str()), 0) << tool_test::read_file(dir / "log.txt");
    // The log is removed before the listing, so only rebuilt files are compared with the set.
    std::filesystem::remove(dir / "log.txt");

    std::set<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) written.insert(entry.path().filename().string());
    EXPECT_EQ(written, rebuilt_files);
    for (const std::string& name : rebuilt_files) {
        const std::string fresh = tool_test::read_file(dir / name);
        const std::string committed = tool_test::read_file(tool_test::shipped_dir() / name);
        // An empty file is refused even if the committed file were empty too.
        EXPECT_FALSE(fresh.empty()) << name;
        EXPECT_TRUE(fresh == committed) << name << " differs from the committed file; run the rebuild-data target";
    }
}

TEST_F(RebuildData, MissingSourcesFailWithAMessageAndWriteNothing)
{
    const std::string command = std::string(REBUILD_DATA_EXE) + " " + (dir / "no-sources").string() + " " +
                                dir.string() + " > " + (dir / "log.txt").string() + " 2>&1";
    // A missing sources folder must make the tool exit with a failure, and its log must name the
    // file it looked for.
    EXPECT_NE(std::system(command.c_str()), 0);
    EXPECT_NE(tool_test::read_file(dir / "log.txt").find("ne_station_normals_long.csv"), std::string::npos)
        << tool_test::read_file(dir / "log.txt");
    // Exactly one entry means the tool wrote no data file before failing.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1) << "only the log";
}

} // namespace
