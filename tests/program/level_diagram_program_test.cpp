// F6 against the practice universe, played by the real program headless over
// telnet: all three levels from the level diagram, the assembled .WRP and
// the route file, then the ether-probe search's help. The two stored
// screenshots (the level-diagram panel with its DONE fields, the probe help
// with the launch question) have been looked at.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "practice/universe.h"
#include "support/practice_server.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace kz::test {
namespace {

constexpr int kSectors = 200;
constexpr int kSeed = 7;

std::string RightAligned(int number, size_t width) {
  std::string text = std::to_string(number);
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

TEST(LevelDiagramProgram, AllLevelsTheWarpFileAndTheRouteFile) {
  PracticeServerProcess server(
      {"--sectors", std::to_string(kSectors), "--seed", std::to_string(kSeed), "--explored", "30"});
  ASSERT_TRUE(server.running()) << server.error();
  const practice::Universe universe = practice::GenerateUniverse(kSectors, kSeed);

  TempDir dir;
  dir.Write("kzview.conf", "");
  dir.Write("GAME.cfg", " 0  0 LPT1\r\n 1  0 Class 0 Class 9\r\n 4  2400  " +
                            std::to_string(kSectors) +
                            " \r\n*             *             *\r\n"
                            "5.5           4.5           1.2            92\r\n");
  dir.Write("GAME.DAT", "** You Found These Planets And Ports:\r\n\r\n" +
                            RightAligned(universe.stardock, 4) +
                            "   Stardock, Class 9 (Special)\r\n"
                            "----------------------------------------\r\n");
  // All three levels, the .WRP, the .EP; then the panel with its DONE
  // fields, and the probe search's help with its first question, cancelled.
  // ":Q" is the interrogation prompt taking the last "Q" of the scan.
  const std::string keys =
      "{IDLE}D{IDLE}{F6}W5Y{ENTER}{WAITFOR :Q}{IDLE}{F6}W6{IDLE}{F6}W7{IDLE}"
      "{F6}W{IDLE}{F12}{ESC}{IDLE}{F6}P{IDLE}{F12}0{ENTER}{IDLE}";
  const ProgramRun run = RunCommand(
      KzviewPath(),
      {"--headless", "--seed", "1", "--settings", (dir.path() / "kzview.conf").string(), "--port",
       "1", "--dial", "127.0.0.1:" + std::to_string(server.port()), "--keys", keys, "GAME"},
      dir.path(), 120);
  ASSERT_EQ(run.exit_status, 0) << run.err;

  for (const char* name : {"GAME.LV1", "GAME.LV2", "GAME.LV3", "GAME.WRP", "GAME.EP"})
    EXPECT_TRUE(dir.Exists(name)) << name;
  EXPECT_EQ(dir.Read("GAME.LV1").substr(0, 9), "Level 1\r\n");
  // Every warp of the assembled file is one of the universe's.
  std::istringstream wrp(dir.Read("GAME.WRP"));
  int lines = 0;
  for (std::string entry; std::getline(wrp, entry); ++lines) {
    const int sector = std::stoi(entry.substr(0, 4));
    for (size_t at = 5; at < 35; at += 5) {
      const std::string field = entry.substr(at, 4);
      if (field.find_first_not_of(' ') == std::string::npos) continue;
      EXPECT_TRUE(universe.HasWarp(sector, std::stoi(field))) << entry;
    }
  }
  EXPECT_GT(lines, kSectors / 2);
  EXPECT_EQ(dir.Read("GAME.EP").substr(0, 44), "These sectors are the furthest from Sector 1");

  const std::string panel = (dir.path() / "kzview-000.png").string();
  const std::string help = (dir.path() / "kzview-001.png").string();
  EXPECT_EQ(ComparePngsOutsideLights(Golden("level_diagram.png", panel), panel), "");
  EXPECT_EQ(ComparePngsOutsideLights(Golden("probe_help.png", help), help), "");
}

}  // namespace
}  // namespace kz::test
