// The practice game as today's servers print it (--flavour today).

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "practice/format.h"
#include "session_driver.h"

namespace kz::practice::test {
namespace {

// Picks the lowest-numbered sector from 2 up whose port class is 1 to 8, so classes 0 and 9 are
// passed over, and gives 0 when none matches. The cases below hand the result straight to GoTo, so
// they rely on a universe that has such a port.
int FindPort(const Universe& universe) {
  for (int s = 2; s <= universe.size; ++s) {
    const int c = universe.At(s).port.port_class;
    if (c >= 1 && c <= 8) return s;
  }
  return 0;
}

// A port that sells something the ship can buy.
int FindSellingPort(const Universe& universe) {
  for (int s = 2; s <= universe.size; ++s) {
    const Port& port = universe.At(s).port;
    if (port.port_class < 1 || port.port_class > 8) continue;
    // A false buys entry means the port sells that product. Stock must be above 40, so 41
    // qualifies and 40 does not; the trading cases wait for an offer of exactly 40 units.
    for (int p = 0; p < kProducts; ++p)
      if (!port.buys[static_cast<std::size_t>(p)] && port.amount[static_cast<std::size_t>(p)] > 40)
        return s;
  }
  return 0;
}

struct TodayCase {
  const char* name;
  std::function<std::string(SessionDriver&)> play;  // the text to look at
  // Each entry must occur somewhere in the text, in no set order. An empty list leaves only the
  // ending to be checked.
  std::vector<std::string> contains;
  const char* ends_with;
};

TEST(TodaysServers, TheScreensInTodaysWords) {
  const std::vector<TodayCase> cases = {
      {"first display, then the main prompt",
       [](SessionDriver& g) { return g.last(); },
       {"Sector  : 1 ", "Warps to Sector(s) :", "Command [TL=02:30:00]:[1] (?=Help)? : "},
       "]:[1] (?=Help)? : "},
      {"computer",
       [](SessionDriver& g) { return g.Type("c"); },
       {"Computer command [TL="},
       "]:[1] (?=Help)? "},
      {"interrogation entered with ^", [](SessionDriver& g) { return g.Type("c^"); }, {}, "\r\n: "},
      {"the six bytes are not taken",
       [](SessionDriver& g) { return g.Type("c\xC8\xC9\xCA\xCB\xCC\xCD"); },
       {},
       "(?=Help)? "},
      {"interrogation left with Q",
       [](SessionDriver& g) {
         g.Type("c^");
         // Only the reply to the last Type is returned, so the checks see the text of leaving and
         // not that of entering.
         return g.Type("Q");
       },
       {"ENDINTERROG\r\n", "Computer command [TL="},
       "(?=Help)? "},
      {"sector report",
       [](SessionDriver& g) {
         g.Type("c^");
         return g.Type("I");
       },
       {"   1 "},
       "\r\n: "},
      {"course plotter",
       [](SessionDriver& g) {
         g.Type("c^");
         g.Type("F");
         return g.Type("1\r");
       },
       {},
       "  TO > "},
      {"corporation",
       [](SessionDriver& g) { return g.Type("t"); },
       {"Corporate command [TL="},
       "(?=Help)? "},
      {"port menu",
       [](SessionDriver& g) {
         g.GoTo(FindPort(g.universe()));
         return g.Type("p");
       },
       {"<A> Attack this Port\r\n", "<T> Trade at this Port\r\n", "<Q> Quit, nevermind\r\n"},
       "Enter your choice [T] ? "},
      {"offer without the blank",
       [](SessionDriver& g) {
         g.GoTo(FindSellingPort(g.universe()));
         // The loop below answers 0 to every prompt until the one offering 40 units, and has no
         // other exit. That is why the sector comes from FindSellingPort and not FindPort.
         g.Type("pt");
         while (!EndsWith(g.last(), "do you want to buy [40]? ")) g.Type("0\r");
         return g.Type("\r");
       },
       {"Agreed, 40 units.", "We'll sell them for "},
       "] ?"},
      {"bought",
       [](SessionDriver& g) {
         g.GoTo(FindSellingPort(g.universe()));
         g.Type("pt");
         while (!EndsWith(g.last(), "do you want to buy [40]? ")) g.Type("0\r");
         // The first Return accepts the default quantity of 40, the second the price offered in
         // brackets.
         g.Type("\r");
         return g.Type("\r");
       },
       {"You are a shrewd trader, they're all yours.\r\n"},
       ""},
      {"busted",
       [](SessionDriver& g) {
         g.GoTo(FindPort(g.universe()));
         g.Type("pr\rr");
         return g.Type("99999999\r");
       },
       {"Suddenly you're Busted!\r\n"},
       "(?=Help)? : "},
  };
  for (const TodayCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new session for each case keeps moves and purchases made in one from changing the screens
    // of the next.
    SessionDriver game(400, 2, Flavour::kToday);
    const std::string text = c.play(game);
    for (const std::string& part : c.contains)
      EXPECT_NE(text.find(part), std::string::npos) << text;
    EXPECT_TRUE(EndsWith(text, c.ends_with)) << text;
  }
}

// The Computer's course plot: a long route wraps onto lines that begin with
// a blank.
TEST(TodaysServers, TheComputersCoursePlotWrapsOntoIndentedLines) {
  SessionDriver game(5000, 11, Flavour::kToday);
  int farthest = 2;
  std::size_t longest = 0;
  // Samples every seventh sector (2, 9, 16 and so on) instead of plotting all of them; the strict
  // comparison keeps the first of equally long routes.
  for (int s = 2; s <= game.universe().size; s += 7) {
    const auto route = ShortestPath(game.universe(), 1, s);
    if (route.size() > longest) {
      longest = route.size();
      farthest = s;
    }
  }
  game.Type("cf");
  // An empty Return takes the default starting sector; the route above was measured from sector 1.
  game.Type("\r");
  const auto lines = Lines(game.Type(std::to_string(farthest) + "\r"));
  const auto start = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.rfind("The shortest path (", 0) == 0;
  });
  ASSERT_NE(start, lines.end());
  // Stops the test unless the heading and two route lines exist, because start[1] and start[2] are
  // read next.
  ASSERT_GE(lines.end() - start, 3);
  EXPECT_NE(start[1].front(), ' ');
  EXPECT_TRUE(EndsWith(start[1], " >")) << start[1];
  EXPECT_EQ(start[2].front(), ' ') << start[2];
}

}  // namespace
}  // namespace kz::practice::test
