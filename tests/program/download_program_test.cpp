// Ctrl-C, B against the practice universe, played by the real program
// headless over telnet: the game has been explored in part, the program
// downloads its sector and port reports, and the database loaded from the
// files is exactly what the game knows of the explored part. The analyses of
// the data menu then run on it. The stored screenshot has been looked at.

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "practice/session.h"
#include "practice/universe.h"
#include "program/database_records.h"
#include "support/practice_server.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace kz::test {
namespace {

constexpr int kSeed = 7;
constexpr int kExploredPercent = 60;

struct Variant {
  std::string name;
  int sectors;
  std::vector<std::string> server_arguments;
  std::string game_argument;
  std::string keys_after_download;  // the answer to the hosted game's format question
  std::string golden;               // the last screen, where it is compared
};

void PrintTo(const Variant& variant, std::ostream* out) { *out << variant.name; }

class DownloadProgramTest : public ::testing::TestWithParam<Variant> {};

TEST_P(DownloadProgramTest, BothReportsBecomeTheDatabase) {
  const Variant& variant = GetParam();
  std::vector<std::string> server_arguments = {"--sectors",  std::to_string(variant.sectors),
                                               "--seed",     std::to_string(kSeed),
                                               "--explored", std::to_string(kExploredPercent)};
  server_arguments.insert(server_arguments.end(), variant.server_arguments.begin(),
                          variant.server_arguments.end());
  PracticeServerProcess server(server_arguments);
  ASSERT_TRUE(server.running()) << server.error();

  TempDir dir;
  dir.Write("kzview.conf", "");
  dir.Write("GAME.cfg", " 0  0 LPT1\r\n 1  0 Class 0 Class 9\r\n 4  2400  " +
                            std::to_string(variant.sectors) +
                            " \r\n*             *             *\r\n"
                            "5.5           4.5           1.2            92\r\n");
  // An older download that the new one replaces.
  dir.Write("GAME.SCT", "   1    2\r\n");
  dir.Write("GAME.PRT", "   2 -  100  10% -  100  10%    100  10% \r\n");
  const std::string shot = (dir.path() / "download.png").string();
  // The game shows its sector again once it is ready, so the download starts
  // at the main prompt. The choice is typed once the program asks for it,
  // and the run ends once the download is over and the game is back at its
  // main prompt: the program's exchanges with the game hold the pauses.
  const std::string keys =
      "{WAITFOR (?=Help)}D{WAITFOR Warps to Sector(s)}{WAITFOR ]:[1] (?=Help)}"
      "{CTRL-C}{IDLE}B{IDLE}" +
      variant.keys_after_download;
  const ProgramRun run =
      RunCommand(KzviewPath(),
                 {"--headless", "--seed", "1", "--settings", (dir.path() / "kzview.conf").string(),
                  "--port", "1", "--dial", "127.0.0.1:" + std::to_string(server.port()), "--keys",
                  keys, "--screenshot", shot, variant.game_argument},
                 dir.path(), 120);
  ASSERT_EQ(run.exit_status, 0) << run.err;

  const practice::Session game(practice::GenerateUniverse(variant.sectors, kSeed),
                               practice::Flavour::kStandard, kExploredPercent);
  const ProgramRun dump = RunCommand(KzviewPath(), {"--batch", "load", "GAME"}, dir.path(), 60);
  ASSERT_EQ(dump.exit_status, 0) << dump.err;
  EXPECT_EQ(LinesStartingWith(dump.out, "record "), ExpectedRecords(game, 4));
  EXPECT_EQ(LinesStartingWith(dump.out, "explored-percent "),
            std::vector<std::string>{"explored-percent " + std::to_string(kExploredPercent)});

  // The port file is the game's report in the program's columns: one line
  // per explored trading port, with its amounts and percentages.
  const std::string ports = dir.Read("GAME.PRT");
  int port_lines = 0;
  for (int s = 1; s <= variant.sectors; ++s) {
    const practice::Port& port = game.universe().At(s).port;
    if (!game.Explored(s) || port.port_class < 1 || port.port_class > 8) continue;
    ++port_lines;
    std::string line = RightAligned(s, 4) + " ";
    for (int p = 0; p < practice::kProducts; ++p) {
      const auto i = static_cast<size_t>(p);
      line += std::string(port.buys[i] ? "-" : " ") + RightAligned(port.amount[i], 5) + " " +
              RightAligned(port.Percent(p), 3) + "%" + (p < 2 ? " " : "");
    }
    EXPECT_NE(ports.find("\r\n" + line), std::string::npos) << line;
  }
  EXPECT_GT(port_lines, 10);

  // The console shows the new explored percentage under the game's prompt.
  if (!variant.golden.empty()) {
    EXPECT_EQ(ComparePngsOutsideLights(Golden(variant.golden, shot), shot), "");
  }

  // The analyses run on the downloaded data.
  const ProgramRun dead_ends =
      RunCommand(KzviewPath(), {"--batch", "deadends", "GAME"}, dir.path(), 60);
  EXPECT_EQ(dead_ends.exit_status, 0) << dead_ends.err;
  EXPECT_FALSE(dir.Read("GAME.END").empty());
  int farthest = 1;
  for (int s = 1; s <= variant.sectors; ++s)
    if (game.Explored(s)) farthest = s;
  const ProgramRun path = RunCommand(
      KzviewPath(), {"--batch", "path", "GAME", "1", std::to_string(farthest)}, dir.path(), 60);
  EXPECT_EQ(path.exit_status, 0) << path.err;
  EXPECT_NE(path.out.find("Number of warps: "), std::string::npos) << path.out;
}

INSTANTIATE_TEST_SUITE_P(
    PracticeUniverses, DownloadProgramTest,
    ::testing::Values(
        Variant{"Standard", 1000, {}, "GAME", "", "download_program.png"},
        Variant{"Hosted", 1000, {"--flavour", "major"}, "GAME/M", "{ENTER}{IDLE}", ""},
        Variant{"FiveThousandSectors", 5000, {}, "GAME", "", ""},
        // Today's servers: found from the main prompt, "^" enters the
        // interrogation mode and "Q" leaves it.
        Variant{"Today", 1000, {"--flavour", "today"}, "GAME", "{WAITFOR (?=Help)? :}", ""}),
    [](const ::testing::TestParamInfo<Variant>& info) { return info.param.name; });

}  // namespace
}  // namespace kz::test
