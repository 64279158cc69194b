// The operations as the exploration menu runs them: the capture, the status
// line and the question of the purge.

#include <gtest/gtest.h>

#include "logscan/log_operations.h"
#include "logscan_support.h"
#include "platform/key_script.h"
#include "universe/universe.h"

namespace kz::test {
namespace {

// Runs the log scan, the trader scan and the purge on a whole program in a fresh directory, then
// compares the files they leave with the fixtures. Input files, capture flag, clock and key script
// must be in place before the call, since each operation reads them as it runs.
TEST(LogscanScreen, ScanLogFileClosesTheCaptureFirst) {
  GameDir game;
  game.dir.Write("VOYAGE.LOG", Fixture("VOYAGE.LOG"));
  game.dir.Write("VOYAGE.DAT", Fixture("previous.DAT"));
  CreateBustedTable(game.program.universe, 1000);
  // Two sectors marked beforehand and an earlier .DAT must not change the files the scan writes.
  SetBusted(game.program.universe, 5, 1);
  SetBusted(game.program.universe, 12, 1);
  game.program.capture.CaptureOn = true;
  ScanLogFile(game.program);
  EXPECT_FALSE(game.program.capture.CaptureOn);
  EXPECT_EQ(game.dir.Read("VOYAGE.DAT"), Fixture("VOYAGE.DAT"));
  EXPECT_EQ(game.dir.Read("VOYAGE.AST"), Fixture("VOYAGE.AST"));
}

TEST(LogscanScreen, ScanTradersKeepsItsTextsUpForTwoSeconds) {
  GameDir game;
  game.dir.Write("VOYAGE.LOG", Fixture("VOYAGE.LOG"));
  const int64_t start = game.machine->clock().MonotonicMs();
  ScanTraders(game.program, "VOYAGE.LOG");
  // Measured on the machine's own clock, with 100 ms of slack below the two seconds.
  EXPECT_GE(game.machine->clock().MonotonicMs() - start, 1900);
  EXPECT_EQ(game.dir.Read("VOYAGE.TRD"), Fixture("VOYAGE.TRD"));
}

TEST(LogscanScreen, PurgeAsksForTheDays) {
  GameDir game(LocalTime{.year = 1996, .month = 6, .day = 14});
  game.dir.Write("VOYAGE.TRD", Fixture("VOYAGE.TRD"));
  game.machine->SetKeyScript(ParseKeyScript("7{ENTER}"));
  PurgeTraderLog(game.program);
  EXPECT_EQ(game.dir.Read("VOYAGE.TRD"), Fixture("VOYAGE.TRD"));  // 06/14/08 is within a week
  // The answer 0 removes even a scan dated today.
  game.machine->SetKeyScript(ParseKeyScript("0{ENTER}"));
  PurgeTraderLog(game.program);
  EXPECT_FALSE(game.dir.Exists("VOYAGE.TRD"));
  PurgeTraderLog(game.program);  // no file: only the notice, no question
  EXPECT_FALSE(game.dir.Exists("VOYAGE.TRD"));
}

}  // namespace
}  // namespace kz::test
