/*
 * Runs the batch load on small game files written to a temporary directory and checks what it
 * returns and prints. A run takes the universe size and settings from the Program and the game
 * name from its arguments. The dump goes to standard output, while the flavour line and warnings
 * go to standard error, so the tests capture the streams around the call and compare the text
 * afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "context/program.h"
#include "context/settings.h"
#include "platform/machine.h"
#include "support/temp_dir.h"
#include "support/test_machine.h"
#include "universe/universe.h"

namespace kz {
namespace {

TEST(BatchLoad, PrintsTheCanonicalDump) {
  test::TempDir dir;
  dir.Write("TINY.SCT", "   1    2    3\r\n   3    1\r\n");
  dir.Write("tiny.prt", "   3 -  100  50% -  200  60%    300  70% \r\n");
  dir.Write("TINY.DAT",
            "** You Found These Planets And Ports:\r\n"
            "   2   Stardock, Class 9\r\n"
            "   4   Sol, Class 0\r\n"
            "----\r\n"
            "** You Have Been Busted At These Ports:\r\n"
            "\r\n"
            "         3\r\n");
  auto machine = MakeTestMachine(dir.path());
  Program program(*machine, Options{});
  // The size is the base of the percentage: sectors 1 and 3 are explored, and 2 of 5 gives 40.
  program.config.UniverseSize = 5;
  testing::internal::CaptureStdout();
  int status = RunBatchLoad(program, {"tiny"});
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, 0);
  // Record lines come only for the explored sectors 1 and 3, but port lines also for sector 4,
  // whose class 0 port comes from the .DAT. The marks "-", "-" and blank in the .prt make sector 3
  // a P1.
  EXPECT_EQ(out,
            "game TINY\n"
            "universe-size 5\n"
            "explored-percent 40\n"
            "stardock 2\n"
            "class-zero-ports 4 0 0\n"
            "record 1 [   2    3                     P0]\n"
            "record 3 [   1                          P1]\n"
            "port 1 P0\n"
            "port 3 P1\n"
            "port 4 P0\n"
            "busted 3\n");
}

// The game's flavour goes to standard error: the game name's, or the
// settings'.
TEST(BatchLoad, TheFlavourIsWrittenToStandardError) {
  struct Case {
    const char* game;
    const char* settings;
    const char* line;
  };
  const Case cases[] = {
      {"tiny", "", "flavour standard (today's when the game's main prompt shows [TL=00:00:00])\n"},
      {"tiny/M", "", "flavour major (the game name ends in /M)\n"},
      {"tiny", "flavour = today", "flavour today (set in the settings)\n"},
      {"tiny/M", "flavour = standard", "flavour standard (set in the settings)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.game);
    test::TempDir dir;
    dir.Write("TINY.SCT", "   1    2\r\n");
    auto machine = MakeTestMachine(dir.path());
    Program program(*machine, Options{});
    program.config.UniverseSize = 5;
    program.settings = ParseSettings(c.settings);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunBatchLoad(program, {c.game}), 0);
    // The text is dropped, but the capture must end here: googletest allows only one at a time for
    // a stream, and the next round starts another.
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
  }
}

// A sector above the universe size is skipped with a warning; bad
// arguments fail.
TEST(BatchLoad, SectorsAboveTheSizeAreSkippedAndBadArgumentsFail) {
  test::TempDir dir;
  dir.Write("BIG.SCT", "   2    1\r\n   9    1\r\n");
  auto machine = MakeTestMachine(dir.path());
  Program program(*machine, Options{});
  program.config.UniverseSize = 5;
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  EXPECT_EQ(RunBatchLoad(program, {"big"}), 0);
  // No game name gives status 2, while the skipped sector 9 above still ends in 0.
  EXPECT_EQ(RunBatchLoad(program, {}), 2);
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("BIG.SCT: 1 sector above the universe size skipped"), std::string::npos)
      << err;
  EXPECT_NE(out.find("record 2 ["), std::string::npos) << out;
  // Loading must write nothing: no .DAT appears, and the line of sector 9 stays in the .SCT.
  EXPECT_FALSE(dir.Exists("BIG.DAT"));
  EXPECT_EQ(dir.Read("BIG.SCT"), "   2    1\r\n   9    1\r\n");
}

}  // namespace
}  // namespace kz
