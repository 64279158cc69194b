// The player's macro keys played against the practice universe by the real
// program, headless: a one-line macro of "kzmacros.fil" on ALT-B sells a
// load the player bought by hand, a macro file on ALT-3 buys a load
// while the program haggles over the price, and the built-in ALT-P trades
// at the port it orbits. The program's capture file
// shows what the game printed and what was typed back.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "base/text.h"
#include "practice/universe.h"
#include "support/practice_server.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace kz::test {
namespace {

constexpr int kSectors = 1000;
constexpr int kHolds = 40;
// Every ninth move brings a message from the deployed fighters; the games
// stay below that.
constexpr int kMostMoves = 8;
constexpr int kSeeds = 200;

// The configuration of a game set up before: no sound, COM 1, the practice
// universe's size, no space graphics, the preset percentages.
const char kConfig[] =
    " 0  0 LPT1\r\n 1  0 Class 0 Class 9\r\n 4  2400  1000 \r\n*             *             *\r\n"
    "5.5           4.5           1.2            92\r\n";

int FirstProductSold(const practice::Port& port) {
  for (int p = 0; p < practice::kProducts; ++p)
    if (!port.buys[static_cast<size_t>(p)] && port.amount[static_cast<size_t>(p)] >= kHolds)
      return p;
  return -1;
}

bool Trading(const practice::Port& port) { return port.port_class >= 1 && port.port_class <= 8; }

// The moves from `from` to `to` (without `from`).
std::vector<int> Moves(const practice::Universe& universe, int from, int to) {
  std::vector<int> path = practice::ShortestPath(universe, from, to);
  if (!path.empty()) path.erase(path.begin());
  return path;
}

// The main prompt of a sector ("Command [TL=150]:[274] (?=Help) : ").
std::string PromptAt(int sector) { return "{WAITFOR ]:[" + std::to_string(sector) + "] (?=Help)}"; }

// Each move waits for the main prompt of the sector moved into, so a macro
// key after the moves meets the program at that prompt.
std::string MoveKeys(const std::vector<int>& moves) {
  std::string keys;
  for (const int sector : moves) keys += std::to_string(sector) + "{ENTER}" + PromptAt(sector);
  return keys;
}

// D shows the sector again; the run may end once its prompt is back.
std::string RedisplayKeys(int sector) { return "D{WAITFOR Warps to Sector(s)}" + PromptAt(sector); }

// The lines of the capture log.
std::vector<std::string> LogLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

long long Number(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), ','), text.end());
  return std::stoll(text);
}

// An offer line of the log: "Your offer [1,234] ? 1179", the port's figure
// and what the program typed.
struct Offer {
  long long price = 0;
  long long offer = 0;
};

std::vector<Offer> Offers(const std::vector<std::string>& lines) {
  std::vector<Offer> offers;
  for (const std::string& line : lines) {
    if (line.rfind("Your offer [", 0) != 0) continue;
    // Today's servers may print no blank after the "?".
    const size_t close = line.find("] ?");
    if (close == std::string::npos) continue;
    const long long price = Number(line.substr(12, close - 12));
    // Enter alone takes the port's figure.
    const std::string typed = Trim(line.substr(close + 3));
    offers.push_back({price, typed.empty() ? price : Number(typed)});
  }
  return offers;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

struct GameRun {
  ProgramRun run;
  std::vector<std::string> log;
};

GameRun Play(int seed, const std::string& keys,
             const std::vector<std::pair<std::string, std::string>>& files,
             const std::string& flavour = "standard") {
  GameRun result;
  PracticeServerProcess server({"--sectors", std::to_string(kSectors), "--seed",
                                std::to_string(seed), "--flavour", flavour});
  EXPECT_TRUE(server.running()) << server.error();
  if (!server.running()) return result;
  TempDir dir;
  dir.Write("kzview.conf", "");
  dir.Write("GAME.cfg", kConfig);
  for (const auto& [name, text] : files) dir.Write(name, text);
  result.run =
      RunCommand(KzviewPath(),
                 {"--headless", "--seed", "1", "--settings", (dir.path() / "kzview.conf").string(),
                  "--port", "1", "--dial", "127.0.0.1:" + std::to_string(server.port()), "--keys",
                  "{WAITFOR (?=Help)}{F3}trade{ENTER}" + keys, "GAME"},
                 dir.path(), 120);
  result.log = LogLines(dir.Read("trade.LOG"));
  return result;
}

// ALT-B: a port A that sells a full load, then a port B that buys it and
// takes the macro's first offer (its margin is at least the 5.5% asked).
struct SellPlan {
  int seed = 0;
  std::vector<int> to_a, to_b;
  int b = 0;
  int purchases_at_b = 0;  // the products B offers afterwards
};

std::optional<SellPlan> FindSellPlan() {
  for (int seed = 1; seed <= kSeeds; ++seed) {
    const practice::Universe universe = practice::GenerateUniverse(kSectors, seed);
    std::optional<SellPlan> best;
    for (int a = 2; a <= universe.size; ++a) {
      const practice::Port& port_a = universe.At(a).port;
      if (!Trading(port_a)) continue;
      const int product = FirstProductSold(port_a);
      if (product < 0) continue;
      const std::vector<int> to_a = Moves(universe, 1, a);
      if (to_a.empty() || static_cast<int>(to_a.size()) >= kMostMoves) continue;
      for (const int b : std::vector<int>(universe.At(a).warps)) {
        const practice::Port& port_b = universe.At(b).port;
        const auto i = static_cast<size_t>(product);
        if (!Trading(port_b) || !port_b.buys[i] || port_b.amount[i] < kHolds) continue;
        if (port_b.margin_tenths < 56) continue;
        SellPlan plan{seed, to_a, {b}, b, 0};
        for (int p = 0; p < practice::kProducts; ++p)
          if (!port_b.buys[static_cast<size_t>(p)] && port_b.amount[static_cast<size_t>(p)] > 0)
            ++plan.purchases_at_b;
        if (!best || plan.to_a.size() < best->to_a.size()) best = plan;
      }
    }
    if (best) return best;
  }
  return std::nullopt;
}

TEST(MacroKeysTest, AltBSellsALoadAsTypingByHandWouldAndEscapeStopsIt) {
  const std::optional<SellPlan> plan = FindSellPlan();
  ASSERT_TRUE(plan) << "no pair of ports for the test";
  std::string keys = RedisplayKeys(1) + MoveKeys(plan->to_a);
  // Buy a full load by hand at the port's price.
  keys += "P{WAITFOR Enter your choice [T]}T{WAITFOR do you want to buy [}" +
          std::to_string(kHolds) + "{ENTER}{WAITFOR Your offer [}{ENTER}" +
          PromptAt(plan->to_a.back());
  keys += MoveKeys(plan->to_b);
  // The macro sells; once the deal is closed ("You have" after the offer)
  // it waits for an offer prompt that the port's next question does not
  // give, until Escape. The port's purchase questions are then answered by
  // hand (the game reads them in order), which reaches the game only once
  // the macro has stopped.
  keys += "{ALT-B}{WAITFOR Your offer [}{WAITFOR You have }{ESC}";
  for (int i = 0; i < plan->purchases_at_b; ++i) keys += "0{ENTER}";
  keys += PromptAt(plan->b) + RedisplayKeys(plan->b);
  const GameRun game =
      Play(plan->seed, keys,
           {{"kzmacros.fil",
             "'sell a load\r\n{send p}{%24}{send t}{]?}{send ;}{] ?}{haggle +}{] ?}\r\n"}});
  ASSERT_EQ(game.run.exit_status, 0) << game.run.err;

  // Two deals: the purchase by hand at the asked price, then the sale, whose
  // offer is the port's figure plus 5.5%, cut to an integer.
  const std::vector<Offer> offers = Offers(game.log);
  ASSERT_EQ(offers.size(), 2u) << Joined(game.log);
  EXPECT_EQ(offers[0].offer, offers[0].price);
  EXPECT_EQ(offers[1].offer, offers[1].price * 1055 / 1000);
  const auto sale =
      std::find_if(game.log.begin(), game.log.end(),
                   [](const std::string& line) { return line.rfind("Your offer [", 0) == 0; }) +
      1;
  ASSERT_NE(std::find(sale, game.log.end(), "Agreed, " + std::to_string(kHolds) + " units."),
            game.log.end());
  EXPECT_EQ(
      std::count_if(game.log.begin(), game.log.end(),
                    [](const std::string& line) { return line.rfind("We're not in", 0) == 0; }),
      0);
  // The purchase questions at B were answered by the player after Escape,
  // and the game went back to its main prompt and showed the sector.
  int answered = 0;
  for (const std::string& line : game.log)
    if (line.find("do you want to buy [") != std::string::npos && line.size() >= 4 &&
        line.compare(line.size() - 4, 4, "]? 0") == 0)
      ++answered;
  EXPECT_EQ(answered, plan->purchases_at_b) << Joined(game.log);
  EXPECT_NE(std::find(game.log.rbegin(), game.log.rend(),
                      "Sector  : " + std::to_string(plan->b) + " in uncharted space."),
            game.log.rend());
}

// ALT-3: the fourth macro file buys a full load at a port whose margin is
// below the 4.5% the first offer takes off, so the port counters and the
// program answers each counter 1.2% higher until the port agrees.
struct BuyPlan {
  int seed = 0;
  std::vector<int> moves;
};

std::optional<BuyPlan> FindBuyPlan() {
  for (int seed = 1; seed <= kSeeds; ++seed) {
    const practice::Universe universe = practice::GenerateUniverse(kSectors, seed);
    std::optional<BuyPlan> best;
    for (int a = 2; a <= universe.size; ++a) {
      const practice::Port& port = universe.At(a).port;
      if (!Trading(port) || FirstProductSold(port) < 0) continue;
      if (port.margin_tenths < 25 || port.margin_tenths > 40) continue;
      const std::vector<int> moves = Moves(universe, 1, a);
      if (moves.empty() || static_cast<int>(moves.size()) > kMostMoves) continue;
      if (!best || moves.size() < best->moves.size()) best = BuyPlan{seed, moves};
    }
    if (best) return best;
  }
  return std::nullopt;
}

void Alt3RunsTheFourthMacroFileAndHaggles(const std::string& flavour) {
  const std::optional<BuyPlan> plan = FindBuyPlan();
  ASSERT_TRUE(plan) << "no port for the test";
  // The macro ends at the main prompt after the deal.
  const int port = plan->moves.back();
  const std::string keys = RedisplayKeys(1) + MoveKeys(plan->moves) +
                           "{ALT-3}{WAITFOR Your offer [}" + PromptAt(port) + RedisplayKeys(port);
  const GameRun game =
      Play(plan->seed, keys,
           {{"a.mac", "{send x}{}"},
            {"b.mac", "{send y}{}"},
            {"c.mac", "{send z}{}"},
            // Split over lines as a player may write it.
            {"d.mac", "{send p}{%24}\r\n{send t}{]?}{send ;}\r\n{] ?}{haggle -}{%0}\r\n"}},
           flavour);
  ASSERT_EQ(game.run.exit_status, 0) << game.run.err;

  const std::vector<Offer> offers = Offers(game.log);
  ASSERT_GE(offers.size(), 2u) << "the port did not counter";
  EXPECT_EQ(offers[0].offer, offers[0].price * 955 / 1000);
  for (size_t i = 1; i < offers.size(); ++i)
    EXPECT_EQ(offers[i].offer, offers[i - 1].offer * 1012 / 1000) << i;
  const auto after = std::find_if(game.log.begin(), game.log.end(), [](const std::string& line) {
    return line.rfind("Your offer [", 0) == 0;
  });
  EXPECT_NE(std::find_if(after, game.log.end(),
                         [](const std::string& line) { return line.rfind("You have ", 0) == 0; }),
            game.log.end());
  for (const std::string& line : game.log) EXPECT_NE(line.rfind("We're not in", 0), 0u) << line;
}

TEST(MacroKeysTest, Alt3RunsTheFourthMacroFileAndHaggles) {
  Alt3RunsTheFourthMacroFileAndHaggles("standard");
}

// Today's servers: the macro file's {%0} is met by their main prompt, and
// their offer prompts without the blank are haggled over all the same.
TEST(MacroKeysTodayTest, Alt3RunsTheFourthMacroFileAndHaggles) {
  Alt3RunsTheFourthMacroFileAndHaggles("today");
}

}  // namespace
}  // namespace kz::test

namespace kz::test {
namespace {

// ALT-P, a built-in macro, reached from the key by the real program: at a
// port that sells, the purchases before the one it makes are refused with
// 0 (one at classes 4 to 6, two at class 7) and the last is haggled for.
void AltPTradesAtThePortItOrbits(const std::string& flavour) {
  std::optional<BuyPlan> plan;
  int port_class = 0;
  for (int seed = 1; seed <= kSeeds && !plan; ++seed) {
    const practice::Universe universe = practice::GenerateUniverse(kSectors, seed);
    for (int a = 2; a <= universe.size && !plan; ++a) {
      const practice::Port& port = universe.At(a).port;
      if (port.port_class < 4 || port.port_class > 7) continue;
      const std::vector<int> moves = Moves(universe, 1, a);
      if (moves.empty() || static_cast<int>(moves.size()) > kMostMoves) continue;
      plan = BuyPlan{seed, moves};
      port_class = port.port_class;
    }
  }
  ASSERT_TRUE(plan) << "no port for the test";
  const GameRun game =
      Play(plan->seed,
           RedisplayKeys(1) + MoveKeys(plan->moves) + "{ALT-P}{WAITFOR Your offer [}" +
               PromptAt(plan->moves.back()) + RedisplayKeys(plan->moves.back()),
           {}, flavour);
  ASSERT_EQ(game.run.exit_status, 0) << game.run.err;
  int refused = 0;
  for (const std::string& line : game.log)
    if (line.find("do you want to buy [") != std::string::npos &&
        line.compare(line.size() - 4, 4, "]? 0") == 0)
      ++refused;
  EXPECT_EQ(refused, port_class == 7 ? 2 : 1) << Joined(game.log);
  const std::vector<Offer> offers = Offers(game.log);
  ASSERT_FALSE(offers.empty()) << Joined(game.log);
  EXPECT_EQ(offers[0].offer, offers[0].price * 955 / 1000);
  for (size_t i = 1; i < offers.size(); ++i)
    EXPECT_EQ(offers[i].offer, offers[i - 1].offer * 1012 / 1000) << i;
}

TEST(MacroKeysTest, AltPTradesAtThePortItOrbits) { AltPTradesAtThePortItOrbits("standard"); }

TEST(MacroKeysTodayTest, AltPTradesAtThePortItOrbits) { AltPTradesAtThePortItOrbits("today"); }

}  // namespace
}  // namespace kz::test
