// The practice game's screens, captured as a log, read by the log scanner:
// what the game printed must come out in the .DAT and the .AST.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "context/program.h"
#include "logscan/log_operations.h"
#include "platform/machine.h"
#include "session_driver.h"
#include "support/temp_dir.h"
#include "support/test_machine.h"

namespace kz::practice::test {
namespace {

// The completed lines of the game's text, as a capture file holds them.
std::string CaptureLines(const std::string& text) {
  std::string log;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    log += text.substr(start, end - start) + "\r\n";
  return log;
}

std::vector<std::string> FileLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

TEST(CapturedScan, PlanetScansOfThePracticeGameCountInTheAssetListing) {
  SessionDriver game(300, 7);
  std::string text = game.Type("C");
  text += game.Type("Y");  // the personal planet scan
  text += game.Type("Q");
  text += game.Type("T");
  text += game.Type("L");  // the corporate planet scan
  text += game.Type("Q");

  // The planets of the player and of the corporation, by sector.
  std::map<int, int> own_planets;
  for (int s = 1; s <= game.universe().size; ++s)
    for (const Planet& planet : game.universe().At(s).planets)
      if (planet.owner == Owner::kPlayer || planet.owner == Owner::kCorporation) ++own_planets[s];
  ASSERT_FALSE(own_planets.empty()) << "the practice game has no planets of the player";

  kz::test::TempDir dir;
  dir.Write("GAME.LOG", CaptureLines(text));
  auto machine = MakeTestMachine(dir.path());
  Program program(*machine, Options{});
  program.GameName = "GAME";
  program.config.UniverseSize = 300;
  const LogScanSummary summary = ScanLogToFiles(program, [](std::string_view) {});
  ASSERT_TRUE(summary.log_read);

  // Every sector with planets of the player's has its line with the count;
  // no other sector is listed.
  std::map<int, std::string> listed;
  for (const std::string& line : FileLines(dir.Read("GAME.AST")))
    if (line.size() == 46 && line[5] == ':' && line.substr(0, 3) != "Sec")
      listed[std::stoi(line.substr(0, 4))] = line.substr(11, 2);
  std::map<int, std::string> expected;
  for (const auto& [sector, count] : own_planets)
    expected[sector] = (count < 10 ? "0" : "") + std::to_string(count);
  EXPECT_EQ(listed, expected) << dir.Read("GAME.AST");
}

// The first port with a trader in its docking log of the last day, and the
// first sector with traders, both as close to sector 1 as can be.
struct TraderPlan {
  int port = 0;
  int traders = 0;
};

TraderPlan PlanTraderGame(const Universe& universe) {
  TraderPlan plan;
  size_t port_hops = 0, trader_hops = 0;
  for (int s = 2; s <= universe.size; ++s) {
    const size_t hops = ShortestPath(universe, 1, s).size();
    if (hops == 0) continue;
    const Port& port = universe.At(s).port;
    if (port.port_class >= 1 && port.port_class <= 8 && !port.docked_trader.empty() &&
        port.docked_minutes_ago < 24 * 60 && (plan.port == 0 || hops < port_hops)) {
      plan.port = s;
      port_hops = hops;
    }
    if (!universe.At(s).traders.empty() && (plan.traders == 0 || hops < trader_hops)) {
      plan.traders = s;
      trader_hops = hops;
    }
  }
  return plan;
}

// The standard game writes its commerce reports with the long date, the
// hosted one with the short date.
class CapturedTraderScan : public ::testing::TestWithParam<Flavour> {};

TEST_P(CapturedTraderScan, TheTraderLogHoldsWhatTheGameShowed) {
  SessionDriver game(300, 7, GetParam());
  const TraderPlan plan = PlanTraderGame(game.universe());
  ASSERT_NE(plan.port, 0);
  ASSERT_NE(plan.traders, 0);
  std::string text = game.last();
  game.GoTo(plan.traders);
  text += game.last();
  game.GoTo(plan.port);
  text += game.last();
  text += game.Type("C");
  text += game.Type("R");
  const std::string report = game.Type(std::to_string(plan.port) + "\r");
  text += report;
  text += game.Type("Q");

  // The report's time, and the trader's docking time worked out from the
  // minutes since he docked.
  std::smatch time;
  ASSERT_TRUE(std::regex_search(report, time, std::regex("(\\d\\d):(\\d\\d):(\\d\\d) ([AP])M")))
      << report;
  const int report_minute =
      std::stoi(time[1]) % 12 * 60 + std::stoi(time[2]) + (time[4] == "P" ? 12 * 60 : 0);
  const Port& port = game.universe().At(plan.port).port;
  const int docked = (report_minute - port.docked_minutes_ago + 24 * 60) % (24 * 60);
  const int hour = docked / 60 % 12 == 0 ? 12 : docked / 60 % 12;
  char docking_time[16];
  std::snprintf(docking_time, sizeof docking_time, "%02d:%02d:%s %s", hour, docked % 60,
                time[3].str().c_str(), docked >= 12 * 60 ? "PM" : "AM");
  std::string name = port.docked_trader.substr(0, 15);
  name.resize(15, ' ');

  // The first trader line of the sector display with traders.
  const size_t traders_at = text.find("\r\nTraders : ");
  ASSERT_NE(traders_at, std::string::npos) << text;
  const size_t traders_end = text.find("\r\n", traders_at + 2);
  const std::string trader_line = text.substr(traders_at + 12, traders_end - traders_at - 12);

  kz::test::TempDir dir;
  dir.Write("GAME.LOG", CaptureLines(text));
  auto machine = MakeTestMachine(dir.path());
  Program program(*machine, Options{});
  program.GameName = "GAME";
  program.config.UniverseSize = 300;
  const TraderScanSummary summary = ScanTradersToFile(program, "GAME.LOG", [](std::string_view) {});
  ASSERT_TRUE(summary.appended);

  const std::vector<std::string> lines = FileLines(dir.Read("GAME.TRD"));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "Trader Log for past 24 hours. Ending Stardate: 07/25/54  " + time[0].str());
  char sector_key[8];
  std::snprintf(sector_key, sizeof sector_key, "%4d", plan.traders);
  EXPECT_NE(std::find(lines.begin(), lines.end(), std::string(sector_key) + "  " + trader_line),
            lines.end())
      << dir.Read("GAME.TRD");
  const std::string sighting = " " + name + "  " + docking_time;
  EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                         [&](const std::string& line) {
                           return line.size() == 33 && line.substr(4) == sighting;
                         }),
            lines.end())
      << sighting << "\n"
      << dir.Read("GAME.TRD");
}

INSTANTIATE_TEST_SUITE_P(BothLayouts, CapturedTraderScan,
                         ::testing::Values(Flavour::kStandard, Flavour::kMajor),
                         [](const ::testing::TestParamInfo<Flavour>& info) {
                           return info.param == Flavour::kStandard ? "Standard" : "Hosted";
                         });

}  // namespace
}  // namespace kz::practice::test
