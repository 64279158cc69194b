// Scripted replays: a headless run started with Ctrl-B as its only key plays
// the game's recording without a window and then ends by itself.

#include <gtest/gtest.h>

#include <string>

#include "context/program.h"
#include "core/capture.h"
#include "core/config_file.h"
#include "platform/screenshot.h"
#include "platform/test_line.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "support/test_machine.h"

namespace kz::test {
namespace {

// What the game sent during the recorded session: a sector display and the
// prompt after it.
std::string Session() {
  std::string s = "\x1b[2J\x1b[H";
  s += "\x1b[1;33mSector  \x1b[0;33m: \x1b[1;36m274 \x1b[0;32min \x1b[1;34mThe Void\r\n";
  s += "\x1b[1;35mPorts   \x1b[0;33m: \x1b[1;36mAlpha Outpost\x1b[0;33m, \x1b[0;32mClass "
       "\x1b[1;36m3 \x1b[0;32m(SBB)\r\n";
  s += "\x1b[0;32mWarps to Sector(s) \x1b[1;33m:  \x1b[1;36m12 \x1b[0;32m- \x1b[1;36m455\r\n\r\n";
  for (int i = 1; i <= 30; ++i) s += "\x1b[0;36mScrolling line " + std::to_string(i) + "\r\n";
  s += "\x1b[35mCommand [\x1b[1;33mTL\x1b[1;35m=\x1b[1;37m00:00:00\x1b[0;35m]\x1b[1;37m:"
       "\x1b[0;35m[\x1b[1;33m274\x1b[0;35m] (\x1b[1;33m?=Help\x1b[0;35m)? : \r\n";
  return s;
}

// Prepares a game directory as the program itself leaves it: the game's
// configuration (so the menu of a first start does not open) and, when
// given, a recording made by the recorder of the received text.
void PrepareGame(const TempDir& dir, const std::string& received, bool record) {
  auto machine = MakeTestMachine(dir.path());
  machine->SetSerial(std::make_unique<TestLine>());
  Program program(*machine, Options{});
  program.GameName = "GAME";
  WriteConfigFile(program);
  if (record) {
    ToggleFlightRecorder(program);
    for (char c : received) RecordByte(program, static_cast<uint8_t>(c));
    ToggleFlightRecorder(program);
  }
  dir.Write("kzview.conf", "");
}

std::vector<std::string> Args(const TempDir& dir, const std::string& keys,
                              const std::string& shot) {
  return {"--headless",
          "--seed",
          "1",
          "--settings",
          (dir.path() / "kzview.conf").string(),
          "--keys",
          keys,
          "--screenshot",
          shot,
          "GAME"};
}

TEST(ScriptedReplayTest, CtrlBReplaysTheRecordingHeadlessAndLeaves) {
  TempDir dir;
  PrepareGame(dir, Session(), true);
  const std::string recording = dir.Read("GAME.rec");
  ASSERT_NE(recording, "<missing>");
  const std::string shot = (dir.path() / "replay.png").string();
  // The capture shows what the replay passed through the terminal.
  ProgramRun run =
      RunCommand(KzviewPath(), Args(dir, "{F3}replay{ENTER}{CTRL-B}{IDLE}", shot), dir.path(), 120);
  ASSERT_EQ(run.exit_status, 0) << run.err;
  const std::string log = dir.Read("replay.LOG");
  ASSERT_NE(log, "<missing>");
  std::string lines = log.substr(log.find("\r\n") + 2);
  std::string expected =
      "Sector  : 274 in The Void\r\nPorts   : Alpha Outpost, Class 3 (SBB)\r\n"
      "Warps to Sector(s) :  12 - 455\r\n\r\n";
  for (int i = 1; i <= 30; ++i) expected += "Scrolling line " + std::to_string(i) + "\r\n";
  expected += "Command [TL=00:00:00]:[274] (?=Help)? : \r\n";
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(dir.Read("GAME.rec"), recording) << "a replay leaves the recording alone";
  EXPECT_EQ(ComparePngsOutsideLights(Golden("replay_screen.png", shot), shot), "");
}

// Keys typed while the recording plays are not taken by the off-line modem,
// whose echo would land inside the replayed lines: the capture holds exactly
// what was recorded.
TEST(ScriptedReplayTest, KeysTypedDuringThePlaybackAreDropped) {
  TempDir dir;
  PrepareGame(dir, Session(), true);
  const std::string shot = (dir.path() / "typed.png").string();
  ProgramRun run =
      RunCommand(KzviewPath(), Args(dir, "{F3}typed{ENTER}{CTRL-B}xyz{F1}at{ENTER}{IDLE}", shot),
                 dir.path(), 120);
  ASSERT_EQ(run.exit_status, 0) << run.err;
  const std::string log = dir.Read("typed.LOG");
  ASSERT_NE(log, "<missing>");
  std::string expected =
      "Sector  : 274 in The Void\r\nPorts   : Alpha Outpost, Class 3 (SBB)\r\n"
      "Warps to Sector(s) :  12 - 455\r\n\r\n";
  for (int i = 1; i <= 30; ++i) expected += "Scrolling line " + std::to_string(i) + "\r\n";
  expected += "Command [TL=00:00:00]:[274] (?=Help)? : \r\n";
  EXPECT_EQ(log.substr(log.find("\r\n") + 2), expected);
}

TEST(ScriptedReplayTest, WithoutARecordingTheRunSaysSoAndLeaves) {
  TempDir dir;
  PrepareGame(dir, "", false);
  const std::string shot = (dir.path() / "none.png").string();
  ProgramRun run = RunCommand(KzviewPath(), Args(dir, "{CTRL-B}{IDLE}", shot), dir.path(), 120);
  ASSERT_EQ(run.exit_status, 0) << run.err;
  EXPECT_FALSE(dir.Exists("GAME.rec"));
}

}  // namespace
}  // namespace kz::test
