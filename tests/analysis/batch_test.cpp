/*
 * Runs the batch form of the analysis commands on a small universe in a temporary directory and
 * compares status, output and files with exact expected text. The fixture writes the sector and
 * port files; each run then builds a new machine and program on that directory, so one run reaches
 * the next only through files on disk. A test can therefore change the universe between runs by
 * rewriting a file. Several tests end by comparing the directory listing, which catches working
 * files left behind as well as missing ones.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/universe_fixture.h"
#include "context/program.h"
#include "platform/machine.h"
#include "support/temp_dir.h"
#include "support/test_machine.h"

namespace kz {
namespace {

using test::PrtLine;

class AnalysisBatchTest : public ::testing::Test {
 protected:
  AnalysisBatchTest() {
    // 1 -> 2 -> 3 -> 4 -> 5 -> 1; a fighter can stand in 10, next to 5;
    // 6 is a dead end off 3; 7 is unexplored.
    dir_.Write("GAME.SCT",
               "   1    2\r\n"
               "   2    3\r\n"
               "   3    4    6    7\r\n"
               "   4    5\r\n"
               "   5    1\r\n"
               "   6    3\r\n"
               "  10    5\r\n");
    // The flags tell what a port buys: true, false, false for sector 2 comes back as BSS in the
    // nearby listing, 3 as SSS and 4 as SBS. Sectors 1, 5, 6 and 10 get no port line.
    dir_.Write("GAME.PRT", PrtLine(2, true, 90, false, 90, false, 40) +
                               PrtLine(3, false, 90, false, 90, false, 95) +
                               PrtLine(4, false, 90, true, 90, false, 80));
  }

  struct Run {
    int status;
    std::string out, err;
  };
  Run Batch(const std::vector<std::string>& args) {
    auto machine = MakeTestMachine(dir_.path());
    Program program(*machine, Options{});
    // Sets the upper end of the sector range, which is why 101 is refused with "1 to 100" in the
    // message.
    program.config.UniverseSize = 100;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // The status is kept first, because fetching a captured stream ends its capture; the command
    // has to be finished by then.
    int status = RunAnalysisBatch(program, args);
    Run run{status, testing::internal::GetCapturedStdout(), testing::internal::GetCapturedStderr()};
    return run;
  }
  std::set<std::string> Files() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
      names.insert(entry.path().filename().string());
    return names;
  }

  test::TempDir dir_;
};

TEST_F(AnalysisBatchTest, PathsPrintTheWindowLines) {
  Run path = Batch({"path", "game", "1", "5"});
  EXPECT_EQ(path.status, 0) << path.err;
  EXPECT_EQ(path.out, "1> 2> 3> 4>  5\n\nNumber of warps: 4\n");
  // Sector 10 warps to 5, but no line of the map warps into 10, so the search from 5 fails.
  EXPECT_EQ(Batch({"path", "game", "5", "10"}).out,
            "\nNo path found to sector   10\nNumber of warps: 0\n");

  Run no_fighters = Batch({"twpath", "game", "1", "5"});
  EXPECT_EQ(no_fighters.out, "1> 2> 3> 4>  5\n\nNumber of warps: 4\nNo Deployed Fighters Found\n");

  dir_.Write("GAME.DAT",
             "** You Have These Deployed Fighters:\r\n"
             "\r\n"
             "  10         50  Personal  Defensive\r\n"
             "                 Total     50\r\n");
  // The jump to the fighters in 10 and the warp from 10 to 5 make 2, against 4 standard warps.
  Run transwarp = Batch({"twpath", "GAME", "1", "5"});
  EXPECT_EQ(transwarp.status, 0);
  EXPECT_EQ(transwarp.out,
            "Number of standard warps: 4\n1> (Transwarp) > 10>  5\n\nNumber of warps: 2\n");
  // The working files of the search are never on disk.
  EXPECT_EQ(Files(), (std::set<std::string>{"GAME.SCT", "GAME.PRT", "GAME.DAT"}));
}

TEST_F(AnalysisBatchTest, ScansWriteTheirFiles) {
  Run dead = Batch({"deadends", "GAME"});
  EXPECT_EQ(dead.out, "wrote GAME.END\n");
  // The listed sectors have a single warp out; 3 has three and is left out, so 6 of the 7 mapped
  // sectors remain. The heading holds a fixed date, which the clock of the test machine has to
  // supply.
  EXPECT_EQ(dir_.Read("GAME.END"),
            "01-01-1996   Total: 6       # of Sectors in Tunnel - (Port Class)  Sector #\r\n"
            " \r\n"
            "    1-(0)    1    1-(6)    2    1-(5)    4    1-( )    5\r\n"
            "    1-( )    6    1-( )   10\r\n");

  Run one_way = Batch({"oneway", "GAME"});
  const std::string gap(7, ' ');
  // 3 and 6 warp to each other, so neither direction counts. 3 to 7 is not listed either, although
  // 7 has no line that leads back.
  EXPECT_EQ(one_way.out,
            "  "
            "   1  ->    2" +
                gap + "   2  ->    3" + gap + "   3  ->    4" + gap +
                "   4  ->    5\n"
                "  "
                "   5  ->    1" +
                gap +
                "  10  ->    5\n"
                "wrote GAME.one\nAll Done!\n");
  EXPECT_EQ(dir_.Read("GAME.one"),
            "   1  ->    2        2  ->    3        3  ->    4        4  ->    5     \r\n"
            "   5  ->    1       10  ->    5     ");

  EXPECT_EQ(Batch({"unexplored", "GAME", "1"}).out, "  *   7 (3)\nAll Done!\n");
  EXPECT_EQ(Batch({"unexplored", "GAME", "7"}).out, "Unexplored Sector!\n");
  // The way from 5 to 7 leads over 1, 2 and 3, which makes 4 warps.
  EXPECT_EQ(Batch({"unexplored", "GAME", "5"}).out, "  *   7 (4)\nAll Done!\n");

  // Sector 6 is 3 warps from 1 as well, but it has no port line and does not appear.
  EXPECT_EQ(Batch({"nearby", "GAME", "1", "3"}).out,
            "       2 : BSS (1)        3 : SSS (2)        4 : SBS (3)\nAll Done!\n");

  Run rob = Batch({"rob", "GAME"});
  EXPECT_EQ(rob.out, "wrote GAME.BST\n");
  EXPECT_EQ(dir_.Read("GAME.BST"),
            "01-01-1996      Best Ports For Robbing Credits  (* denotes a first choice)\r\n"
            " \r\n"
            "          2*       4     \r\n");
  // Nothing but the listings is left behind.
  EXPECT_EQ(Files(),
            (std::set<std::string>{"GAME.SCT", "GAME.PRT", "GAME.END", "GAME.one", "GAME.BST"}));
}

TEST_F(AnalysisBatchTest, PairedListing) {
  // Type 5: A = class 1, B = class 6 (2), C = class 7 (3), D = class 5 (4).
  // 3 and 4 are no pair while 4 does not warp back to 3.
  EXPECT_EQ(Batch({"paired", "GAME", "5"}).out, "");
  // Without a pair no listing is created, not even one with just a heading.
  EXPECT_FALSE(dir_.Exists("GAME.BST"));
  dir_.Write("GAME.SCT",
             "   1    2\r\n"
             "   2    3\r\n"
             "   3    4    2\r\n"
             "   4    3    5\r\n");
  // 2 and 3 now warp both ways too, yet only 3 and 4 are expected: being neighbours is not enough
  // for a pair of this type.
  Run paired = Batch({"paired", "GAME", "5"});
  EXPECT_EQ(paired.out, "wrote GAME.BST\n");
  EXPECT_EQ(dir_.Read("GAME.BST"),
            "01-01-1996    Both Ports SELL Equipment\r\n"
            "Paired-Ports Listing  (* = those with 20% or less on hand)\r\n"
            " \r\n"
            "         3 -    4 \r\n");
}

TEST_F(AnalysisBatchTest, BadArgumentsFailWithAMessage) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"path", "GAME", "0", "5"}, "FROM 0 is not a sector from 1 to 100"},
      {{"path", "GAME", "1", "101"}, "TO 101 is not a sector from 1 to 100"},
      {{"twpath", "GAME", "x1", "5"}, "FROM x1 is not a sector"},
      {{"nearby", "GAME", "1", "6"}, "DIST 6 is not a distance from 1 to 5"},
      {{"paired", "GAME", "0"}, "TYPE 0 is not a paired-port type"},
      {{"unexplored", "GAME", "-3"}, "SECTOR -3 is not a sector"},
      {{"path", "NOSUCH", "1", "2"}, "no data files of game NOSUCH"},
      {{"path", "GAME", "1"}, "usage: kzview --batch path GAME FROM TO"},
      {{"rob"}, "usage: kzview --batch rob GAME"},
      {{"route", "GAME"}, "unknown analysis command route"},
  };
  // A refused command gives status 2, a message on the error stream and nothing on standard
  // output. The message is looked for as a substring, so other text may surround it.
  for (const Case& c : cases) {
    Run run = Batch(c.args);
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "") << c.message;
  }
  EXPECT_EQ(Files(), (std::set<std::string>{"GAME.SCT", "GAME.PRT"}));
}

// A sector above the universe size no longer stops the command: it is
// skipped with a warning.
TEST_F(AnalysisBatchTest, ASectorAboveTheSizeIsSkippedWithAWarning) {
  // Replaces the whole map with one line whose sector, 200, lies above the size of 100 that Batch
  // sets.
  dir_.Write("GAME.SCT", " 200    1\r\n");
  Run run = Batch({"deadends", "GAME"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("GAME.SCT: 1 sector above the universe size skipped"), std::string::npos)
      << run.err;
  // Skipping concerns only the loaded data; the line must still be in the file afterwards.
  EXPECT_EQ(dir_.Read("GAME.SCT"), " 200    1\r\n");
}

}  // namespace
}  // namespace kz
