// The program as a player meets it: the configuration menu of a game's first
// start, driven with keys, and the console after start-up on a directory
// that holds the game's files.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/screenshot.h"
#include "support/practice_server.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace kz::test {
namespace {

TEST(FirstStartTest, TheConfigurationMenuOpensAndItsKeysSetTheGameUp) {
  TempDir dir;
  const std::string shot = (dir.path() / "menu.png").string();
  // Baud one step, Handshaking one step, "X" for Space Graphics, the
  // universe size, Port Alert 1 to "Class 1", then the Advanced Settings:
  // the selling percentage and one step of the star threshold; Escape
  // closes the dialog and Enter the menu.
  const ProgramRun run =
      RunCommand(KzviewPath(),
                 HeadlessArgs(dir.path(), "{WAIT 2}53x62000{ENTER}7A112.5{ENTER}4{ESC}{ENTER}",
                              shot, "NEWGAME"),
                 dir.path());
  ASSERT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(dir.Read("NEWGAME.cfg"),
            " 1  0 LPT1\r\n"
            " 2  1 Class 1 Class 9\r\n"
            " 3  9600  2000 \r\n"
            "*             *             *\r\n"
            "12.5          4.5           1.2            91\r\n");
  // The file holds the ship password: only its owner may read it.
  const auto permissions = std::filesystem::status(dir.path() / "NEWGAME.cfg").permissions();
  EXPECT_EQ(permissions & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
            std::filesystem::perms::none);

  // The next start finds the file and goes straight to the console: "5"
  // and Enter go to the line (a menu would step the baud rate and write
  // it), and the exit writes the settings back unchanged.
  const std::string before = dir.Read("NEWGAME.cfg");
  const ProgramRun again = RunCommand(
      KzviewPath(), HeadlessArgs(dir.path(), "{WAIT 2}5{ENTER}", shot, "NEWGAME"), dir.path());
  ASSERT_EQ(again.exit_status, 0) << again.err;
  EXPECT_EQ(dir.Read("NEWGAME.cfg"), before);
}

// The console after start-up on a game directory: the game name, Stardock
// from the .DAT file and the explored percentage of the .SCT file in their
// fields, the star field above. The stored picture has been looked at.
TEST(StartUpScreenTest, TheConsoleShowsTheGamesFilesAsStored) {
  TempDir dir;
  dir.Write("TRADE.cfg",
            " 1  1 LPT1\r\n"
            " 2  0 Class 0 Class 9\r\n"
            " 3  2400  100 \r\n"
            "*             *             *\r\n"
            "5.5           4.5           1.2            92\r\n");
  std::string sct;
  for (int sector = 1; sector <= 37; ++sector) {
    std::string number = std::to_string(sector);
    std::string next = std::to_string(sector % 37 + 1);
    sct += std::string(4 - number.size(), ' ') + number + " " + std::string(4 - next.size(), ' ') +
           next + "\r\n";
  }
  dir.Write("TRADE.SCT", sct);
  dir.Write("TRADE.DAT",
            "** You Found These Planets And Ports:\r\n"
            "\r\n"
            "  23   Stardock, Class 9 (Special)\r\n"
            "----------------------------------------\r\n");
  const std::string shot = (dir.path() / "console.png").string();
  const ProgramRun run =
      RunCommand(KzviewPath(), HeadlessArgs(dir.path(), "{WAIT 9}", shot, "TRADE"), dir.path());
  ASSERT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(ComparePngsOutsideLights(Golden("startup_screen.png", shot), shot), "");
  // Leaving writes the sectors back as they were read.
  EXPECT_EQ(dir.Read("TRADE.SCT"), sct);
}

// Ctrl-Z twice at the game's main prompt: the console comes back with the
// list of the prompt's commands in its panel, as before the switch.
TEST(DisplayModeProgramTest, TheConsoleComesBackWithTheLocationPanel) {
  PracticeServerProcess server;
  ASSERT_TRUE(server.running()) << server.error();
  TempDir dir;
  // Star-field graphics off: no lights and no stars, so the panels of two
  // runs compare pixel for pixel.
  dir.Write("TRADE.cfg",
            " 0  0 LPT1\r\n"
            " 2  0 Class 0 Class 9\r\n"
            " 3  2400  1000 \r\n"
            "*             *             *\r\n"
            "5.5           4.5           1.2            92\r\n");
  dir.Write("kzview.conf", "");
  auto panel_after = [&](const std::string& keys, const std::string& name) {
    const std::string shot = (dir.path() / name).string();
    const ProgramRun run = RunCommand(
        KzviewPath(),
        {"--headless", "--seed", "1", "--settings", (dir.path() / "kzview.conf").string(), "--dial",
         "127.0.0.1:" + std::to_string(server.port()), "--keys",
         "{WAITFOR Command [TL}{IDLE}" + keys, "--screenshot", shot, "TRADE"},
        dir.path());
    EXPECT_EQ(run.exit_status, 0) << run.err;
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    EXPECT_TRUE(ReadPng(shot, width, height, pixels));
    std::vector<uint32_t> panel;
    for (int y = 205; y <= 293 && y < height; ++y)
      for (int x = 285; x <= 636 && x < width; ++x)
        panel.push_back(pixels[static_cast<size_t>(y * width + x)]);
    return panel;
  };
  const std::vector<uint32_t> before = panel_after("", "before.png");
  ASSERT_FALSE(before.empty());
  const std::vector<uint32_t> after = panel_after("{CTRL-Z}{CTRL-Z}", "after.png");
  EXPECT_TRUE(before == after) << "the panel differs after Ctrl-Z twice";
}

}  // namespace
}  // namespace kz::test
