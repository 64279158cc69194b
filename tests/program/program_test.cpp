// The program as a player or a script runs it: the command line, a headless
// run ending in a screenshot, and a run in a real window under Xvfb.

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace kz::test {
namespace {

TEST(CommandLineTest, HelpVersionAndBadOptions) {
  TempDir dir;
  ProgramRun help = RunCommand(KzviewPath(), {"--help"}, dir.path());
  EXPECT_EQ(help.exit_status, 0);
  EXPECT_NE(help.out.find("Usage: kzview [options] GAMENAME[/M]"), std::string::npos);
  // The program's keys follow the options, so a new player finds them there.
  const size_t keys = help.out.find("Keys (at the console):");
  ASSERT_NE(keys, std::string::npos) << help.out;
  EXPECT_LT(help.out.find("--batch"), keys);
  for (const char* key : {"Ctrl-X leave", "Ctrl-C download", "Ctrl-B", "F1 library", "F2", "F3",
                          "F4 data menu", "F5 sector map", "F6", "F7 macro menu", "F8", "F9",
                          "F10 utility menu", "ALT-0..9", "ALT-F1..F5"})
    EXPECT_NE(help.out.find(key, keys), std::string::npos) << key;

  ProgramRun version = RunCommand(KzviewPath(), {"--version"}, dir.path());
  EXPECT_EQ(version.exit_status, 0);
  EXPECT_NE(version.out.find("KZVIEW"), std::string::npos);

  ProgramRun bad = RunCommand(KzviewPath(), {"--frobnicate"}, dir.path());
  EXPECT_EQ(bad.exit_status, 2);
  EXPECT_NE(bad.err.find("unknown option --frobnicate"), std::string::npos);

  ProgramRun bad_keys =
      RunCommand(KzviewPath(), {"--headless", "--keys", "{NOSUCHKEY}"}, dir.path());
  EXPECT_EQ(bad_keys.exit_status, 2);
}

TEST(CommandLineTest, PracticeUniverseHelpAndBadOptions) {
  TempDir dir;
  const auto practice = KzviewPath().parent_path() / "kzpractice";
  ProgramRun help = RunCommand(practice, {"--help"}, dir.path());
  EXPECT_EQ(help.exit_status, 0);
  EXPECT_NE(help.out.find("usage: kzpractice [PORT] [--port PORT] [--sectors N]"),
            std::string::npos);
  ProgramRun bad = RunCommand(practice, {"--frobnicate"}, dir.path());
  EXPECT_EQ(bad.exit_status, 2);
  EXPECT_NE(bad.err.find("unknown argument: --frobnicate"), std::string::npos);
}

// With no display to open a window on (SDL would fall back to a driver that
// shows nothing), the program says so and ends instead of running unseen.
TEST(CommandLineTest, WithoutADisplayTheProgramSaysSoAndEnds) {
  TempDir dir;
  ProgramRun run = RunCommand("/usr/bin/env",
                              {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "SDL_VIDEODRIVER",
                               "SDL_AUDIODRIVER=dummy", KzviewPath().string(), "TRADE"},
                              dir.path(), 60);
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_NE(run.out.find("Sorry, EGA graphic card required to run KZVIEW."), std::string::npos)
      << run.out;
}

TEST(TestPatternTest, HeadlessScreenshotMatchesTheStoredOne) {
  TempDir dir;
  std::string shot = (dir.path() / "pattern.png").string();
  ProgramRun run = RunCommand(
      KzviewPath(), {"--headless", "--test-pattern", "--keys", "{WAIT 3}", "--screenshot", shot},
      dir.path());
  ASSERT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(ComparePngs(Golden("test_pattern.png", shot), shot), "");
}

TEST(TestPatternTest, RealWindowUnderXvfbShowsThePattern) {
  TempDir dir;
  std::string shot = (dir.path() / "window.png").string();
  ASSERT_EQ(std::system("command -v xvfb-run >/dev/null"), 0) << "xvfb-run is not installed";
  // xvfb-run gives the program a display of its own; SDL opens a real X11
  // window there and the program leaves at the scripted Ctrl-X.
  ProgramRun run = RunCommand("/usr/bin/xvfb-run",
                              {"-a", "-s", "-screen 0 1280x1024x24", "env", "SDL_VIDEODRIVER=x11",
                               "SDL_AUDIODRIVER=dummy", KzviewPath().string(), "--test-pattern",
                               "--real-clock", "--keys", "{WAIT 9}{CTRL-X}", "--screenshot", shot},
                              dir.path(), 120);
  ASSERT_EQ(run.exit_status, 0) << run.out << run.err;
  EXPECT_EQ(ComparePngs(std::string(KZ_TEST_DATA_DIR) + "/test_pattern.png", shot), "");
}

}  // namespace
}  // namespace kz::test
