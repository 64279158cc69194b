// The whole program against a board: a game played over the built-in modem
// and recorded with Ctrl-B, then replayed off-line in a second run. Both
// runs must leave the same database behind, and the replay ends on the
// location panel of the game's last prompt.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "context/program.h"
#include "context/watch_state.h"
#include "core/config_file.h"
#include "game_transcript.h"
#include "platform/machine.h"
#include "platform/screenshot.h"
#include "support/run_program.h"
#include "support/telnet_peer.h"
#include "support/temp_dir.h"
#include "support/test_machine.h"
#include "watch/location_panel.h"

namespace kz::test {
namespace {

ProgramRun Kzview(const TempDir& dir, const std::vector<std::string>& args) {
  std::vector<std::string> all = {"--headless", "--seed", "1", "--settings",
                                  (dir.path() / "kzview.conf").string()};
  all.insert(all.end(), args.begin(), args.end());
  return RunCommand(KzviewPath(), all, dir.path());
}

// The main prompt's panel as LocationPanel draws it, in screen colours.
std::vector<uint32_t> MainPromptPanel() {
  TempDir scratch;
  auto machine = MakeTestMachine(scratch.path());
  Program program(*machine, Options{});
  program.watch.PromptState = kMainPrompt;
  LocationPanel(program);
  std::vector<uint32_t> pixels;
  machine->display.RenderRgb(pixels);
  return pixels;
}

TEST(ReplayProgramTest, ARecordedGameReplaysToTheSameDatabase) {
  TempDir dir;
  dir.Write("kzview.conf", "line.raw = yes\n");
  // The game has been played before: its configuration is there, so the
  // program does not open the configuration menu at start-up.
  dir.Write("TEST.cfg", ConfigFileText(Configuration{}, MacroVariables{}));

  // The live game: the board answers the player's first key with the game.
  TelnetPeer peer;
  peer.Play({TelnetPeer::Expects("\r"), TelnetPeer::Expects("x"),
             TelnetPeer::Sends(std::string(kTranscript))});
  ProgramRun live =
      Kzview(dir, {"--port", "1", "--dial", peer.address(), "--keys",
                   "{IDLE}{CTRL-B}x{WAITFOR The port Guards catch you}{IDLE}{CTRL-B}", "test"});
  ASSERT_EQ(live.exit_status, 0) << live.err;
  EXPECT_EQ(peer.WaitForScript(), "");
  ASSERT_TRUE(dir.Exists("TEST.rec"));
  const std::string live_sct = dir.Read("TEST.SCT");
  ProgramRun live_dump = Kzview(dir, {"--batch", "load", "TEST"});
  ASSERT_EQ(live_dump.exit_status, 0) << live_dump.err;
  EXPECT_EQ(live_sct, "   2    1    3    4\r\n   3    2    5\r\n   4    3    5\r\n");

  // The replay starts from nothing but the recording.
  std::filesystem::remove(dir.path() / "TEST.SCT");
  std::filesystem::remove(dir.path() / "TEST.DAT");
  const std::string shot = (dir.path() / "replay.png").string();
  ProgramRun replay =
      Kzview(dir, {"--port", "1", "--keys", "{CTRL-B}", "--screenshot", shot, "test"});
  ASSERT_EQ(replay.exit_status, 0) << replay.err;
  EXPECT_EQ(dir.Read("TEST.SCT"), live_sct);
  ProgramRun replay_dump = Kzview(dir, {"--batch", "load", "TEST"});
  EXPECT_EQ(replay_dump.out, live_dump.out);
  EXPECT_NE(replay_dump.out.find("busted 2\n"), std::string::npos) << replay_dump.out;

  int width = 0;
  int height = 0;
  std::vector<uint32_t> screen;
  ASSERT_TRUE(ReadPng(shot, width, height, screen));
  ASSERT_EQ(width, kScreenWidth);
  const std::vector<uint32_t> panel = MainPromptPanel();
  int differ = 0;
  for (int y = 205; y <= 293; ++y)
    for (int x = 285; x <= 636; ++x) differ += screen[y * width + x] != panel[y * width + x];
  EXPECT_EQ(differ, 0);
}

}  // namespace
}  // namespace kz::test
