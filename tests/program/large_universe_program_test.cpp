// A 20,000-sector game played from the keys by the real program headless
// over telnet against the practice universe: F8 sets the size, Ctrl-C B
// downloads both reports (five-column lines), F4 shows the path between two
// five-digit sectors, F6 level 1 plots from sector 1 to every sector, F5 maps
// sector 19999. The two stored screenshots (the path window, the map) have
// been looked at.

#include <gtest/gtest.h>

#include <deque>
#include <sstream>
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

constexpr int kSectors = 20000;
constexpr int kSeed = 7;
constexpr int kExploredPercent = 60;

// The fewest warps from `from` to `to` over the warps of explored sectors,
// the only ones the downloaded database holds; 0 when there is no way.
int KnownDistance(const practice::Session& game, int from, int to) {
  std::vector<int> distance(static_cast<size_t>(kSectors) + 1, -1);
  std::deque<int> queue{from};
  distance[static_cast<size_t>(from)] = 0;
  while (!queue.empty()) {
    const int s = queue.front();
    queue.pop_front();
    if (s == to) return distance[static_cast<size_t>(s)];
    if (!game.Explored(s)) continue;
    for (const int w : game.universe().At(s).warps) {
      if (distance[static_cast<size_t>(w)] >= 0) continue;
      distance[static_cast<size_t>(w)] = distance[static_cast<size_t>(s)] + 1;
      queue.push_back(w);
    }
  }
  return 0;
}

TEST(LargeUniverseProgram, DownloadPathLevelScanAndMapOfATwentyThousandSectorGame) {
  PracticeServerProcess server({"--sectors", std::to_string(kSectors), "--seed",
                                std::to_string(kSeed), "--explored",
                                std::to_string(kExploredPercent)});
  ASSERT_TRUE(server.running()) << server.error();
  const practice::Session game(practice::GenerateUniverse(kSectors, kSeed),
                               practice::Flavour::kStandard, kExploredPercent);
  const practice::Universe& universe = game.universe();

  // Two explored five-digit sectors with a known way between them.
  int from = 0;
  int to = 0;
  for (int s = 10000; s <= kSectors && to == 0; ++s) {
    if (!game.Explored(s)) continue;
    if (from == 0)
      from = s;
    else if (s > 15000 && KnownDistance(game, from, s) > 2)
      to = s;
  }
  ASSERT_NE(to, 0);

  TempDir dir;
  dir.Write("kzview.conf", "");
  // The game starts configured for 1,000 sectors; F8 sets 20,000.
  dir.Write("GAME.cfg",
            " 0  0 LPT1\r\n 1  0 Class 0 Class 9\r\n 4  2400  1000 \r\n"
            "*             *             *\r\n"
            "5.5           4.5           1.2            92\r\n");
  const std::string keys =
      "{WAITFOR (?=Help)}D{WAITFOR Warps to Sector(s)}{WAITFOR ]:[1] (?=Help)}"
      "{F8}620000{ENTER}{ENTER}{IDLE}"
      "{CTRL-C}{IDLE}B{IDLE}"
      "{F4}HS" +
      std::to_string(from) + "{ENTER}" + std::to_string(to) +
      "{ENTER}{F12}{ENTER}"
      // The level panel waits for a key once level 1 is through.
      "{F6}W1Y{ENTER}{IDLE}{F12}{ESC}{IDLE}"
      "{F5}19999{ENTER}";
  const std::string map_shot = (dir.path() / "map.png").string();
  const ProgramRun run =
      RunCommand(KzviewPath(),
                 {"--headless", "--seed", "1", "--settings", (dir.path() / "kzview.conf").string(),
                  "--port", "1", "--dial", "127.0.0.1:" + std::to_string(server.port()), "--keys",
                  keys, "--screenshot", map_shot, "GAME"},
                 dir.path(), 300);
  ASSERT_EQ(run.exit_status, 0) << run.err;

  // The size is kept, and the database is the game's knowledge in
  // five-column slots.
  EXPECT_NE(dir.Read("GAME.cfg").find(" 20000 "), std::string::npos) << dir.Read("GAME.cfg");
  const ProgramRun dump = RunCommand(KzviewPath(), {"--batch", "load", "GAME"}, dir.path(), 60);
  ASSERT_EQ(dump.exit_status, 0) << dump.err;
  EXPECT_EQ(LinesStartingWith(dump.out, "record "), ExpectedRecords(game, 5));
  EXPECT_EQ(LinesStartingWith(dump.out, "universe-size "),
            std::vector<std::string>{"universe-size 20000"});

  // The .SCT is the game's report: every explored sector's line as the game
  // printed it, in five columns.
  const std::string sct = dir.Read("GAME.SCT");
  for (int s : {1, from, to, 19999}) {
    if (!game.Explored(s)) continue;
    std::string line = RightAligned(s, 5);
    for (const int warp : universe.At(s).warps) line += " " + RightAligned(warp, 5);
    EXPECT_NE(sct.find(line + "\r\n"), std::string::npos) << line;
  }

  // The path the window showed is the shortest over the known warps.
  const ProgramRun path = RunCommand(
      KzviewPath(), {"--batch", "path", "GAME", std::to_string(from), std::to_string(to)},
      dir.path(), 60);
  EXPECT_EQ(path.exit_status, 0) << path.err;
  EXPECT_NE(path.out.find("Number of warps: " + std::to_string(KnownDistance(game, from, to))),
            std::string::npos)
      << path.out;
  EXPECT_EQ(path.out.substr(0, 6), std::to_string(from) + ">") << path.out;

  // Level 1: a course from sector 1 to every sector, five-digit ones
  // included, each hop a warp of the universe.
  const std::string lv1 = dir.Read("GAME.LV1");
  ASSERT_EQ(lv1.substr(0, 9), "Level 1\r\n");
  std::istringstream routes(lv1);
  int courses = 0;
  bool reached_19999 = false;
  for (std::string line; std::getline(routes, line);) {
    if (line.rfind("]1 > ", 0) != 0) continue;
    ++courses;
    std::vector<int> hops;
    std::istringstream elements(line.substr(1));
    for (std::string element; std::getline(elements, element, '>');) {
      const size_t digit = element.find_first_of("0123456789");
      if (digit != std::string::npos) hops.push_back(std::stoi(element.substr(digit)));
    }
    for (size_t i = 1; i < hops.size(); ++i)
      EXPECT_TRUE(universe.HasWarp(hops[i - 1], hops[i])) << line;
    reached_19999 = reached_19999 || (!hops.empty() && hops.back() == 19999);
  }
  EXPECT_GT(courses, kSectors / 2);
  EXPECT_TRUE(reached_19999);

  const std::string path_shot = (dir.path() / "kzview-000.png").string();
  EXPECT_EQ(ComparePngsOutsideLights(Golden("large_universe_path.png", path_shot), path_shot), "");
  EXPECT_EQ(ComparePngsOutsideLights(Golden("sector_map_19999.png", map_shot), map_shot), "");
}

}  // namespace
}  // namespace kz::test
