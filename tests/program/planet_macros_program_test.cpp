// The planet, equipment and Stardock macros reached from their ALT keys by
// the real program, headless, against the practice universe: the COLONIZE
// MACRO panel as drawn (the stored screenshot has been looked at), a
// colonising round, the fighters of a planet, the transporter, a photon,
// the mine disruptors, the underground with a password bought from the
// grimy trader, and the alignment lowered at the tavern. The capture file
// shows what the game printed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "practice/universe.h"
#include "support/practice_server.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace kz::test {
namespace {

constexpr int kSectors = 1000;
constexpr int kSeed = 1;

// No sound, COM 1, the practice universe's size, no space graphics; the
// ship has a planet scanner and no transwarp drive.
const char kConfig[] =
    " 0  0 LPT1\r\n 1  0 Class 0 Class 9\r\n 4  2400  1000 \r\nYES           NO            *\r\n"
    "5.5           4.5           1.2            92\r\n";

struct GameRun {
  ProgramRun run;
  std::string log;
};

// The practice universe's arguments: its size, the seed and the flavour.
std::vector<std::string> ServerArguments(int seed, const std::string& flavour) {
  return {"--sectors", std::to_string(kSectors), "--seed", std::to_string(seed), "--flavour",
          flavour};
}

GameRun Play(const TempDir& dir, const std::string& keys, const char* config = kConfig,
             int seed = kSeed, const std::string& flavour = "standard") {
  GameRun result;
  PracticeServerProcess server(ServerArguments(seed, flavour));
  EXPECT_TRUE(server.running()) << server.error();
  if (!server.running()) return result;
  dir.Write("kzview.conf", "");
  dir.Write("GAME.cfg", config);
  result.run =
      RunCommand(KzviewPath(),
                 {"--headless", "--seed", "1", "--settings", (dir.path() / "kzview.conf").string(),
                  "--port", "1", "--dial", "127.0.0.1:" + std::to_string(server.port()), "--keys",
                  "{IDLE}{F3}game{ENTER}" + keys, "GAME"},
                 dir.path(), 120);
  result.log = dir.Read("game.LOG");
  return result;
}

TEST(PlanetMacrosProgramTest, TheColonizeMacroPanelAsDrawn) {
  TempDir dir;
  // The panel waits for its key; the screenshot key is taken as a shot
  // once the capture's notice has had its second, and Escape leaves with
  // the sector shown again.
  const GameRun game = Play(dir, "{ALT-K}{WAIT 20}{F12}{ESC}{IDLE}");
  ASSERT_EQ(game.run.exit_status, 0) << game.run.err;
  const std::string shot = (dir.path() / "kzview-000.png").string();
  EXPECT_EQ(ComparePngsOutsideLights(Golden("colonize_menu.png", shot), shot), "");
  EXPECT_NE(game.log.find("<Re-Display>"), std::string::npos) << game.log;
}

// The macros in the standard flavour and on today's servers.
class PlanetMacrosFlavours : public ::testing::TestWithParam<std::string> {
 protected:
  GameRun Play(const TempDir& dir, const std::string& keys, const char* config = kConfig,
               int seed = kSeed) {
    return test::Play(dir, keys, config, seed, GetParam());
  }
};

TEST_P(PlanetMacrosFlavours, OneDisruptorLaunchedIntoTheNextSector) {
  const practice::Universe universe = practice::GenerateUniverse(kSectors, kSeed);
  const int target = universe.At(1).warps.front();
  TempDir dir;
  const GameRun game = Play(dir, "{ALT-L}1{ENTER}{WAITFOR to Quit)}" + std::to_string(target) +
                                     "{ENTER}{WAITFOR Command [}{IDLE}");
  ASSERT_EQ(game.run.exit_status, 0) << game.run.err;
  EXPECT_NE(game.log.find("Disruptor launched into sector " + std::to_string(target)),
            std::string::npos)
      << game.log;
  EXPECT_NE(game.log.find("<Computer deactivated>"), std::string::npos) << game.log;
}

TEST_P(PlanetMacrosFlavours, TheUndergroundWithTheTradersPasswordAndANewOne) {
  const practice::Universe universe = practice::GenerateUniverse(kSectors, kSeed);
  const std::string dock = std::to_string(universe.stardock);
  TempDir dir;
  const GameRun game =
      Play(dir, dock +
                    "{ENTER}{WAITFOR [Y]}E{WAITFOR Command [}{IDLE}P{WAITFOR Where to?}{IDLE}"
                    "{ALT-U}{WAITFOR Underground command}{IDLE}");
  ASSERT_EQ(game.run.exit_status, 0) << game.run.err;
  const size_t today = game.log.find("the password for today is: " + universe.underground_password);
  ASSERT_NE(today, std::string::npos) << game.log;
  const size_t in = game.log.find("\"Come on in.\"", today);
  ASSERT_NE(in, std::string::npos) << game.log;
  EXPECT_NE(game.log.find("\"Got it.\"", in), std::string::npos) << game.log;
}

TEST_P(PlanetMacrosFlavours, APhotonFiredNextDoorAndTheShipAfterIt) {
  const practice::Universe universe = practice::GenerateUniverse(kSectors, kSeed);
  const int target = universe.At(1).warps.front();
  TempDir dir;
  const GameRun game = Play(dir, "{ALT-F}{WAITFOR (0 to abort)}" + std::to_string(target) +
                                     "{ENTER}{WAITFOR Warping to Sector}{IDLE}");
  ASSERT_EQ(game.run.exit_status, 0) << game.run.err;
  const size_t fired =
      game.log.find("Photon Missile launched into sector " + std::to_string(target));
  ASSERT_NE(fired, std::string::npos) << game.log;
  EXPECT_NE(game.log.find("Warping to Sector " + std::to_string(target), fired), std::string::npos)
      << game.log;
}

TEST_P(PlanetMacrosFlavours, AlignmentLoweredByThreeAtTheTavern) {
  const practice::Universe universe = practice::GenerateUniverse(kSectors, kSeed);
  const std::string dock = std::to_string(universe.stardock);
  TempDir dir;
  // The tavern's texts are not shown while the macro curses; the ship's
  // info afterwards tells the alignment.
  const GameRun game =
      Play(dir, dock +
                    "{ENTER}{WAITFOR [Y]}E{WAITFOR Command [}{IDLE}P{WAITFOR Where to?}{IDLE}"
                    "{ALT-A}3{ENTER}{WAITFOR Where to?}{IDLE}Q{IDLE}I{IDLE}");
  ASSERT_EQ(game.run.exit_status, 0) << game.run.err;
  EXPECT_NE(game.log.find("Alignment=-3 "), std::string::npos) << game.log;
}

TEST_P(PlanetMacrosFlavours, TransportToTheSecondShipWithThePasswordOfShipControl) {
  const char config[] =
      " 0  0 LPT1\r\n 1  0 Class 0 Class 9\r\n 4  2400  1000 \r\n"
      "YES           NO            PASSWORD\r\n5.5           4.5           1.2            92\r\n";
  TempDir dir;
  const GameRun game =
      Play(dir, "{ALT-G}{WAITFOR (Q to Exit)}2{ENTER}{WAITFOR Command [}{IDLE}", config);
  ASSERT_EQ(game.run.exit_status, 0) << game.run.err;
  EXPECT_NE(game.log.find("Security code accepted, engaging transporter control."),
            std::string::npos)
      << game.log;
}

// ALT-M on the player's planet with a level 1 citadel: landed, the fighters
// taken aboard, off the planet again.
TEST_P(PlanetMacrosFlavours, MaintainPlanetTakesTheFightersOfALevelOneCitadel) {
  int seed = 0, number = 0;
  std::vector<int> moves;
  for (int s = 1; s <= 200 && seed == 0; ++s) {
    const practice::Universe universe = practice::GenerateUniverse(kSectors, s);
    for (int sector = 2; sector <= universe.size && seed == 0; ++sector) {
      for (const practice::Planet& planet : universe.At(sector).planets) {
        if (planet.owner != practice::Owner::kPlayer || planet.citadel_level != 1 ||
            planet.fighters == 0)
          continue;
        const std::vector<int> path = practice::ShortestPath(universe, 1, sector);
        if (path.size() < 2 || path.size() > 8) continue;
        seed = s;
        number = planet.number;
        moves.assign(path.begin() + 1, path.end());
        break;
      }
    }
  }
  ASSERT_NE(seed, 0) << "no universe for the test";
  std::string keys;
  for (const int sector : moves) keys += std::to_string(sector) + "{ENTER}{IDLE}";
  keys += "{ALT-M}{WAITFOR <Q to abort> ?}" + std::to_string(number) +
          "{ENTER}{WAITFOR Blasting off}{IDLE}";
  TempDir dir;
  const GameRun game = Play(dir, keys, kConfig, seed);
  ASSERT_EQ(game.run.exit_status, 0) << game.run.err;
  const size_t taken = game.log.find("fighters on board.");
  ASSERT_NE(taken, std::string::npos) << game.log;
  EXPECT_NE(game.log.find("Blasting off from", taken), std::string::npos) << game.log;
}

// ALT-K option 2 from the player's planet, which shares its sector with a
// second one: express to Terra, colonists aboard, express home, the planet
// and the group asked at the cursor, the colonists left there.
TEST_P(PlanetMacrosFlavours, ColonizingByStandardWarpsBringsTerrasColonistsHome) {
  int seed = 0, home = 0, planet = 0;
  std::vector<int> moves;
  for (int s = 1; s <= 100 && home == 0; ++s) {
    const practice::Universe universe = practice::GenerateUniverse(kSectors, s);
    for (int sector = 2; sector <= universe.size && home == 0; ++sector) {
      const auto& planets = universe.At(sector).planets;
      if (planets.size() != 2 || planets[0].owner != practice::Owner::kPlayer) continue;
      std::vector<int> path = practice::ShortestPath(universe, 1, sector);
      // Far enough for the autopilot both ways, near enough for a short test.
      if (path.size() < 3 || path.size() > 8) continue;
      if (universe.HasWarp(sector, 1)) continue;
      seed = s;
      home = sector;
      planet = planets[0].number;
      moves.assign(path.begin() + 1, path.end());
    }
  }
  ASSERT_NE(home, 0) << "no universe for the test";
  std::string keys;
  for (const int sector : moves) keys += std::to_string(sector) + "{ENTER}{IDLE}";
  keys += "{ALT-K}2{WAITFOR Blasting off from Terra}{WAITFOR <Q to abort> ?}" +
          std::to_string(planet) +
          "{ENTER}{WAITFOR production?}1{ENTER}{WAITFOR groups of Colonists.}{ESC}{IDLE}";
  TempDir dir;
  PracticeServerProcess server(ServerArguments(seed, GetParam()));
  ASSERT_TRUE(server.running()) << server.error();
  dir.Write("kzview.conf", "");
  dir.Write("GAME.cfg", kConfig);
  const ProgramRun run =
      RunCommand(KzviewPath(),
                 {"--headless", "--seed", "1", "--settings", (dir.path() / "kzview.conf").string(),
                  "--port", "1", "--dial", "127.0.0.1:" + std::to_string(server.port()), "--keys",
                  "{IDLE}{F3}game{ENTER}" + keys, "GAME"},
                 dir.path(), 120);
  const std::string log = dir.Read("game.LOG");
  ASSERT_EQ(run.exit_status, 0) << run.err << log.substr(log.size() > 3000 ? log.size() - 3000 : 0);
  const size_t aboard = log.find("The Colonists file aboard your ship.");
  ASSERT_NE(aboard, std::string::npos) << log;
  const size_t home_again = log.find("Arriving sector :" + std::to_string(home), aboard);
  ASSERT_NE(home_again, std::string::npos) << log;
  EXPECT_NE(log.find("You unload 40 groups of Colonists.", home_again), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(Flavours, PlanetMacrosFlavours, ::testing::Values("standard", "today"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return info.param;
                         });

}  // namespace
}  // namespace kz::test
