// The three batch commands on a capture of real play: the files they write,
// byte for byte, and their answers to a missing log and bad arguments.

#include <gtest/gtest.h>

#include "context/macro_variables.h"
#include "logscan/log_operations.h"
#include "logscan_support.h"
#include "universe/universe.h"

namespace kz::test {
namespace {

TEST(LogscanBatch, ScanlogWritesTheStatisticsFileAndAssetListing) {
  GameDir game;
  game.dir.Write("VOYAGE.LOG", Fixture("VOYAGE.LOG"));
  game.dir.Write("VOYAGE.DAT", Fixture("previous.DAT"));
  ASSERT_EQ(RunLogscanBatch(game.program, {"scanlog", "voyage"}), 0);
  EXPECT_EQ(game.dir.Read("VOYAGE.DAT"), Fixture("VOYAGE.DAT"));
  EXPECT_EQ(game.dir.Read("VOYAGE.AST"), Fixture("VOYAGE.AST"));
  // The busted marks of the old file and of the log are both in the tables.
  EXPECT_TRUE(Busted(game.program.universe, 5));
  EXPECT_TRUE(Busted(game.program.universe, 880));
  EXPECT_FALSE(game.dir.Exists("VOYAGE.TRD"));

  // The database load finds Stardock, the class 0 ports and the busts in it.
  LoadDatabase(game.program, false);
  EXPECT_EQ(game.program.vars[kStardockSectorVar], " 480");
  EXPECT_EQ(game.program.universe.ClassZeroPorts, (std::array<int, 3>{1, 88, 0}));
  for (int sector : {5, 12, 880}) EXPECT_TRUE(Busted(game.program.universe, sector));
}

// A log and a statistics file with LF-only line ends (from another system
// or an editor) scan to the same files as the originals.
TEST(LogscanBatch, LineFeedOnlyFilesScanLikeTheOriginals) {
  auto lf_only = [](std::string text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
      if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
    return out;
  };
  GameDir game;
  game.dir.Write("VOYAGE.LOG", lf_only(Fixture("VOYAGE.LOG")));
  game.dir.Write("VOYAGE.DAT", lf_only(Fixture("previous.DAT")));
  ASSERT_EQ(RunLogscanBatch(game.program, {"scanlog", "voyage"}), 0);
  EXPECT_EQ(game.dir.Read("VOYAGE.DAT"), Fixture("VOYAGE.DAT"));
  EXPECT_EQ(game.dir.Read("VOYAGE.AST"), Fixture("VOYAGE.AST"));
}

TEST(LogscanBatch, ScanningTwiceGivesTheSameFiles) {
  GameDir game;
  game.dir.Write("VOYAGE.LOG", Fixture("VOYAGE.LOG"));
  game.dir.Write("VOYAGE.DAT", Fixture("previous.DAT"));
  ASSERT_EQ(RunLogscanBatch(game.program, {"scanlog", "VOYAGE"}), 0);
  ASSERT_EQ(RunLogscanBatch(game.program, {"scanlog", "VOYAGE"}), 0);
  EXPECT_EQ(game.dir.Read("VOYAGE.DAT"), Fixture("VOYAGE.DAT"));
  EXPECT_EQ(game.dir.Read("VOYAGE.AST"), Fixture("VOYAGE.AST"));
}

// A log with more planets than the found list holds warns once for every
// sector display after the list is full; the batch writes the warning once
// and then how many times it came again.
TEST(LogscanBatch, RepeatedWarningsAreCounted) {
  const std::string warning =
      "kzview: WARNING! KZView limits exceeded. Hold on and hope we don't crash.\n";
  struct Case {
    int planets;
    std::string expected;
  };
  const Case cases[] = {
      {50, ""},
      {51, warning},
      {52, warning + "kzview: (the same warning 1 more time)\n"},
      {60, warning + "kzview: (the same warning 9 more times)\n"},
  };
  for (const Case& c : cases) {
    GameDir game;
    std::string log;
    for (int sector = 1; sector <= c.planets; ++sector)
      log += "Sector  : " + std::to_string(sector) +
             " in uncharted space.\r\nPlanets : (M) World " + std::to_string(sector) +
             "\r\nWarps to Sector(s) :  7 - 9\r\n\r\n";
    game.dir.Write("VOYAGE.LOG", log);
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    const int status = RunLogscanBatch(game.program, {"scanlog", "VOYAGE"});
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.expected) << c.planets;
    EXPECT_EQ(status, 0) << c.planets;
  }
}

TEST(LogscanBatch, TradersAppendsOneBlockPerScan) {
  GameDir game;
  game.dir.Write("VOYAGE.LOG", Fixture("VOYAGE.LOG"));
  ASSERT_EQ(RunLogscanBatch(game.program, {"traders", "VOYAGE"}), 0);
  EXPECT_EQ(game.dir.Read("VOYAGE.TRD"), Fixture("VOYAGE.TRD"));
  ASSERT_EQ(RunLogscanBatch(game.program, {"traders", "VOYAGE"}), 0);
  EXPECT_EQ(game.dir.Read("VOYAGE.TRD"), Fixture("VOYAGE.TRD") + Fixture("VOYAGE.TRD"));
  EXPECT_FALSE(game.dir.Exists("VOYAGE.DAT"));
}

TEST(LogscanBatch, PurgeKeepsTheBlocksAfterTheCutoff) {
  // Game dates run 12 years ahead of the system date.
  GameDir game(LocalTime{.year = 1996, .month = 6, .day = 16});
  game.dir.Write("VOYAGE.TRD", Crlf({
                                   "Trader Log for past 24 hours. Ending Stardate: 06/12/08  "
                                   "10:00:00 AM",
                                   " 297 Lady Merl        09:57:00 AM",
                                   "Trader Log for past 24 hours. Ending Stardate: 06/15/08  "
                                   "10:00:00 AM",
                                   " 880 Captain Vex      09:02:10 AM",
                               }));
  ASSERT_EQ(RunLogscanBatch(game.program, {"purge", "VOYAGE", "2"}), 0);
  EXPECT_EQ(game.dir.Read("VOYAGE.TRD"),
            Crlf({"Trader Log for past 24 hours. Ending Stardate: 06/15/08  10:00:00 AM",
                  " 880 Captain Vex      09:02:10 AM"}));
}

TEST(LogscanBatch, MissingFilesAndBadArgumentsFail) {
  struct Case {
    std::vector<std::string> args;
    int status;
  } cases[] = {
      {{"scanlog", "VOYAGE"}, 1},           // no VOYAGE.LOG
      {{"traders", "VOYAGE"}, 1},           // no VOYAGE.LOG
      {{"purge", "VOYAGE", "5"}, 1},        // no VOYAGE.TRD
      {{"scanlog"}, 2},                     // no game
      {{"traders", "VOYAGE", "extra"}, 2},  // too many words
      {{"purge", "VOYAGE"}, 2},             // no days
      {{"purge", "VOYAGE", "100"}, 2},      // days out of range
      {{"purge", "VOYAGE", "x"}, 2},
      {{"rescan", "VOYAGE"}, 2},
  };
  for (const Case& c : cases) {
    GameDir game;
    testing::internal::CaptureStderr();
    const int status = RunLogscanBatch(game.program, c.args);
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, c.status) << c.args[0];
    EXPECT_FALSE(message.empty()) << c.args[0];
    EXPECT_FALSE(game.dir.Exists("VOYAGE.DAT"));
    EXPECT_FALSE(game.dir.Exists("VOYAGE.AST"));
    EXPECT_FALSE(game.dir.Exists("VOYAGE.TRD"));
  }
}

}  // namespace
}  // namespace kz::test
