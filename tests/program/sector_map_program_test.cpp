// The sector map reached from the keys of the running program: F5 shows
// it, L leaves it, and the screen is as it was before.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace kz::test {
namespace {

class SectorMapProgramTest : public ::testing::Test {
 protected:
  SectorMapProgramTest() {
    // Star-field graphics off: no console lights and no stars, so two runs
    // can be compared pixel for pixel.
    dir_.Write("TRADE.cfg",
               " 0  0 LPT1\r\n"
               " 2  0 Class 0 Class 9\r\n"
               " 3  2400  1000 \r\n"
               "*             *             *\r\n"
               "5.5           4.5           1.2            92\r\n");
    dir_.Write("TRADE.SCT",
               "   1    2    3    4\r\n"
               "   2    1    3\r\n"
               "   3    1    5    6\r\n");
    dir_.Write("kzview.conf", "");
  }

  // Runs the program with the keys; returns the path of its last screen.
  std::string Run(const std::string& keys, const std::string& name) {
    const std::string shot = (dir_.path() / name).string();
    const ProgramRun run = RunCommand(
        KzviewPath(),
        {"--headless", "--seed", "1", "--port", "0", "--settings",
         (dir_.path() / "kzview.conf").string(), "--keys", keys, "--screenshot", shot, "TRADE"},
        dir_.path());
    EXPECT_EQ(run.exit_status, 0) << run.err;
    return shot;
  }

  TempDir dir_;
};

TEST_F(SectorMapProgramTest, F5ShowsTheMapAndLLeavesTheScreenAsItWas) {
  // With the console below the terminal, and with the terminal over the
  // whole screen (Ctrl-Z).
  for (const std::string& mode : {std::string(""), std::string("{CTRL-Z}")}) {
    SCOPED_TRACE(mode);
    const std::string before = Run("{WAIT 2}" + mode, "before.png");
    // The run ends while the map is up: the last screen is the map (the
    // exit's saving message on its bottom line).
    const std::string map = Run("{WAIT 2}" + mode + "{F5}1{ENTER}", "map.png");
    EXPECT_EQ(ComparePngs(Golden("sector_map_program.png", map), map), "");
    const std::string after = Run("{WAIT 2}" + mode + "{F5}1{ENTER}2{ENTER}L", "after.png");
    EXPECT_EQ(ComparePngs(before, after), "");
  }
}

}  // namespace
}  // namespace kz::test
