// The game's screens, played in-process.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>

#include "practice/format.h"
#include "practice/random.h"
#include "practice/texts.h"
#include "session_driver.h"

namespace kz::practice::test {
namespace {

// Kept as a std::string so that a command letter can be added with +. In a plain literal, a letter
// from A to F straight after the last escape would be read as another hex digit of it: the "F"
// that asks for a course would vanish into the byte before it.
const std::string kModeSwitchText = "\xC8\xC9\xCA\xCB\xCC\xCD";

// A sector with a trading port of one of the classes, reachable from 1.
int FindPort(const Universe& universe, std::initializer_list<int> classes) {
  // The search starts at sector 2, so sector 1 with its class 0 port is passed over. The
  // lowest-numbered match wins, which keeps the choice the same for a given universe. A result of
  // 0 means there is no such port; it is not a valid sector number.
  for (int s = 2; s <= universe.size; ++s) {
    const int c = universe.At(s).port.port_class;
    if (std::find(classes.begin(), classes.end(), c) != classes.end()) return s;
  }
  return 0;
}

// Sets `index` to the planet's position in the sector's list, which is not the planet number the
// game asks for. When the player owns no planet outside sector 1 the result is 0 and `index` keeps
// the caller's value.
int FindOwnPlanetSector(const Universe& universe, std::size_t& index) {
  for (int s = 2; s <= universe.size; ++s) {
    const auto& planets = universe.At(s).planets;
    for (std::size_t i = 0; i < planets.size(); ++i) {
      if (planets[i].owner == Owner::kPlayer) {
        index = i;
        return s;
      }
    }
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Prompt endings the program's scripts wait for, in both flavours.

struct EndingCase {
  // Appears in failure messages and, with its blanks replaced, in the generated test's name, so it
  // must differ from the other cases' names.
  const char* name;
  // Must end with the keystrokes that bring up the prompt, because the driver keeps just the text
  // printed since the last Type. A case that types nothing is checked against the opening screen.
  std::function<void(SessionDriver&)> play;
  // The two endings are short tails of the prompt, just long enough to show where blanks and
  // question marks differ: the main prompt ends "(?=Help) : " in the standard game and "(?=Help)?
  // : " in the hosted one.
  const char* standard;
  const char* major;
};

class PromptEndings : public ::testing::TestWithParam<EndingCase> {};

TEST_P(PromptEndings, EndAsEachFlavourDoes) {
  const EndingCase& c = GetParam();
  for (const Flavour flavour : {Flavour::kStandard, Flavour::kMajor}) {
    // A new game for each flavour, built from the same size and seed, so both play the same
    // universe and a sale or robbery in one cannot affect the other.
    SessionDriver game(300, 7, flavour);
    c.play(game);
    const std::string expected = flavour == Flavour::kMajor ? c.major : c.standard;
    // On failure the message shows at most the last 60 characters of the text: of 200 characters
    // it prints from position 140, and of 45 the whole, since the start falls back to 0.
    EXPECT_TRUE(EndsWith(game.last(), expected))
        << c.name << (flavour == Flavour::kMajor ? " (hosted)" : "") << ": ends with ["
        << game.last().substr(game.last().size() > 60 ? game.last().size() - 60 : 0) << "]";
  }
}

void AtPort(SessionDriver& game) {
  // Classes 1 to 8 are the trading ports. Class 9 is left out because "p" there opens the
  // StarDock's own menu, which has a different prompt.
  game.GoTo(FindPort(game.universe(), {1, 2, 3, 4, 5, 6, 7, 8}));
  game.Type("p");
}

void OnOwnPlanet(SessionDriver& game) {
  // The universe is searched afresh in each game, so the cases hold no sector number that would go
  // stale when the generator changes.
  std::size_t index = 0;
  const int sector = FindOwnPlanetSector(game.universe(), index);
  game.GoTo(sector);
  game.Type("l");
  // "l" lists the planets of the sector and waits for a planet number, so the number stored in the
  // planet is typed, not its index in the list.
  game.Type(std::to_string(game.universe().At(sector).planets[index].number) + "\r");
}

// Each case walks a little further into a screen and names the prompt it should stop at. Keys are
// taken one by one from the string, so "c" followed by the switch text, "F" and "1\r" passes the
// Computer prompt, the interrogation prompt and the "from" question, and stops at "TO > ".
INSTANTIATE_TEST_SUITE_P(
    Screens, PromptEndings,
    ::testing::Values(
        EndingCase{"main", [](SessionDriver&) {}, "(?=Help) : ", "(?=Help)? : "},
        EndingCase{"main after D", [](SessionDriver& g) { g.Type("d"); }, "lp) : ", "p)? : "},
        EndingCase{"computer", [](SessionDriver& g) { g.Type("c"); }, "(?=Help)? ", "(?=Help)? "},
        EndingCase{"interrogation", [](SessionDriver& g) { g.Type("c" + kModeSwitchText); }, ":",
                   ":"},
        EndingCase{"course from", [](SessionDriver& g) { g.Type("c" + kModeSwitchText + "F"); },
                   "FM > ", "FM > "},
        EndingCase{"course to", [](SessionDriver& g) { g.Type("c" + kModeSwitchText + "F1\r"); },
                   "TO > ", "TO > "},
        EndingCase{"photon", [](SessionDriver& g) { g.Type("cp"); }, "one ? ", "one? "},
        EndingCase{"disruptor", [](SessionDriver& g) { g.Type("cw"); }, "one ? ", "one? "},
        EndingCase{"disruptor target", [](SessionDriver& g) { g.Type("cwY"); }, "uit) ", "uit) "},
        EndingCase{"photon target", [](SessionDriver& g) { g.Type("cpy"); }, "t) ", "t) "},
        EndingCase{"port menu", AtPort, "[T] ? ", "[T]? "},
        EndingCase{"rob pause",
                   [](SessionDriver& g) {
                     // AtPort leaves the game at the port menu, so the next key is already an
                     // answer to it.
                     AtPort(g);
                     g.Type("r");
                   },
                   "[Pause]", "[Pause]"},
        EndingCase{"rob or steal",
                   [](SessionDriver& g) {
                     // The Enter gets past the "[Pause]" that the previous case stops at; without
                     // it the rob or steal question would not be reached.
                     AtPort(g);
                     g.Type("r\r");
                   },
                   "lp) ", "lp) "},
        EndingCase{"steal product",
                   [](SessionDriver& g) {
                     AtPort(g);
                     g.Type("r\rs");
                   },
                   "uit) ? ", "uit)? "},
        EndingCase{"steal holds",
                   [](SessionDriver& g) {
                     // After the pause, "s" chooses stealing and "3" answers the product question,
                     // which needs no Enter. The prompt that follows asks for the number of holds.
                     AtPort(g);
                     g.Type("r\rs3");
                   },
                   "]? ", "]? "},
        EndingCase{"rob credits",
                   [](SessionDriver& g) {
                     AtPort(g);
                     g.Type("r\rr");
                   },
                   "uit) ? ", "uit)? "},
        EndingCase{"probe", [](SessionDriver& g) { g.Type("e"); }, "e : ", "e : "},
        EndingCase{"land list", [](SessionDriver& g) { g.Type("l"); }, "rt> ? ", "rt> ? "},
        EndingCase{"Terra", [](SessionDriver& g) { g.Type("l1\r"); }, "ave) ", "ave) "},
        EndingCase{"Terra colonists", [](SessionDriver& g) { g.Type("l1\rt"); }, "ds) ? ",
                   "ds) ? "},
        EndingCase{"planet", OnOwnPlanet, "[D] ", "[D] "},
        EndingCase{"display question",
                   [](SessionDriver& g) {
                     OnOwnPlanet(g);
                     g.Type("t");
                   },
                   "net? ", "net? "},
        EndingCase{"take or leave",
                   [](SessionDriver& g) {
                     // "t" first brings the display question; "n" answers that one, and the take
                     // or leave question follows. The longer planet cases below all begin by
                     // passing this pair.
                     OnOwnPlanet(g);
                     g.Type("tn");
                   },
                   "[T] ", "[T] "},
        EndingCase{"which product",
                   [](SessionDriver& g) {
                     OnOwnPlanet(g);
                     g.Type("tnt");
                   },
                   "nt ? ", "nt? "},
        EndingCase{"take holds",
                   [](SessionDriver& g) {
                     // The blank before the "1" is typed on purpose: it has to be ignored at the
                     // product question, as the scripts send it.
                     OnOwnPlanet(g);
                     g.Type("tnt 1");
                   },
                   "ds) ? ", "ds) ? "},
        EndingCase{"leave holds",
                   [](SessionDriver& g) {
                     OnOwnPlanet(g);
                     g.Type("tnl2");
                   },
                   "rd) ? ", "rd) ? "},
        EndingCase{"colonists",
                   [](SessionDriver& g) {
                     // The one planet prompt here whose last word differs between the flavours,
                     // and not just its blanks.
                     OnOwnPlanet(g);
                     g.Type("snl");
                   },
                   "tion? ", "duct? "},
        EndingCase{"colonists take or leave",
                   [](SessionDriver& g) {
                     OnOwnPlanet(g);
                     g.Type("sn");
                   },
                   "[L] ", "[L] "},
        EndingCase{"military",
                   [](SessionDriver& g) {
                     OnOwnPlanet(g);
                     g.Type("mn");
                   },
                   "Exit) ", "Exit) "},
        EndingCase{"military amount",
                   [](SessionDriver& g) {
                     OnOwnPlanet(g);
                     g.Type("mnt");
                   },
                   "] ? ", "] ? "},
        EndingCase{"corporation", [](SessionDriver& g) { g.Type("t"); }, "(?=Help)? ",
                   "(?=Help)? "},
        EndingCase{"transporter", [](SessionDriver& g) { g.Type("x"); }, "Exit) ", "Exit) "},
        EndingCase{"transporter password", [](SessionDriver& g) { g.Type("x2\r"); },
                   "ship: ", "ship: "}),
    [](const ::testing::TestParamInfo<EndingCase>& info) {
      // GoogleTest accepts only letters, digits and underscores in a test name, so "main after D"
      // becomes main_after_D. The cast to unsigned char is needed because std::isalnum is
      // undefined for a negative char.
      std::string name;
      for (const char c : std::string(info.param.name))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

// ---------------------------------------------------------------------------
// The sector display and moving.

TEST(SectorDisplay, ListsWarpsInOrderWithUnvisitedInParentheses) {
  SessionDriver game;
  const auto& warps = game.universe().At(1).warps;
  // Built in the order of the stored warps. No neighbour has been visited yet, so each number
  // stands in parentheses: warps 2 and 5 would give "Warps to Sector(s) :  (2) - (5)".
  std::string expected = "Warps to Sector(s) :  ";
  for (std::size_t i = 0; i < warps.size(); ++i)
    expected += (i ? " - (" : "(") + std::to_string(warps[i]) + ")";
  // The expected text includes the line end, the blank line and the start of the prompt, so an
  // extra warp at the end of the list or a missing blank line fails as well.
  EXPECT_NE(game.Type("d").find(expected + "\r\n\r\nCommand [TL="), std::string::npos)
      << game.last();
  EXPECT_NE(game.last().find("<Re-Display>\r\n\r\nSector  : 1 in The Federation.\r\n"),
            std::string::npos);
  EXPECT_NE(game.last().find("Ports   : Sol, Class 0 (Special)\r\n"), std::string::npos);
  EXPECT_NE(game.last().find("Planets : (M) Terra\r\n"), std::string::npos);

  // After moving on, sector 1 is visited and loses its parentheses.
  const int next = warps.front();
  // A neighbouring sector is entered at once, with no autopilot question, so this one answer
  // already holds the new sector's display.
  game.Type(std::to_string(next) + "\r");
  EXPECT_NE(game.last().find("Sector  : " + std::to_string(next) + " in "), std::string::npos);
  // The blank before the 1 rules out "(1) -", the form of an unvisited sector. The dash needs
  // another warp to come after 1 in this sector's list.
  EXPECT_NE(game.last().find(" 1 -"), std::string::npos) << game.last();
  EXPECT_TRUE(EndsWith(game.last(), "]:[" + std::to_string(next) + "] (?=Help) : "));
  EXPECT_EQ(game.session().current_sector(), next);
}

TEST(SectorDisplay, ShowsEveryKindOfOccupantInItsLayout) {
  SessionDriver game(1000, 1);
  const Universe& universe = game.universe();
  // One flag for each kind of occupant. They limit the flights to sectors that show something new,
  // and at the end they prove that no kind was missing from the universe.
  bool seen_second_planet = false, seen_enemy_mines = false, seen_stardock = false,
       seen_trader = false;
  for (int s = 2; s <= universe.size; ++s) {
    const Sector& sector = universe.At(s);
    const bool wanted = (sector.planets.size() >= 2 && !seen_second_planet) ||
                        (sector.armid_mines.owner == Owner::kOther && !seen_enemy_mines) ||
                        (sector.port.port_class == 9 && !seen_stardock) ||
                        (!sector.traders.empty() && !seen_trader);
    // Flying costs time in 1000 sectors, so a sector is visited only when it has a kind not seen
    // so far. The checks below run for whatever the sector holds, including kinds seen before.
    if (!wanted) continue;
    game.GoTo(s);
    const auto lines = Lines(game.Type("d"));
    // Returns the first line that begins with `start`, or an empty string. An empty string fails
    // the EndsWith checks below, so a missing line is reported and not skipped.
    auto line_starting = [&lines](std::string_view start) -> std::string {
      for (const auto& line : lines) {
        if (line.rfind(start, 0) == 0) return line;
      }
      return "";
    };
    if (sector.planets.size() >= 2) {
      seen_second_planet = true;
      const std::string first = line_starting("Planets : (");
      ASSERT_FALSE(first.empty());
      const auto at = std::find(lines.begin(), lines.end(), first);
      // Guards the reads of the following line: the planet line must not be the last one.
      ASSERT_NE(at + 1, lines.end());
      // The label "Planets : " is ten characters wide, so a second planet stands on the next line
      // under ten blanks, its parenthesis in the same column as that of the first.
      EXPECT_EQ((at + 1)->substr(0, 11), "          (") << *(at + 1);
    }
    if (sector.armid_mines.owner == Owner::kOther) {
      seen_enemy_mines = true;
      EXPECT_TRUE(EndsWith(line_starting("Mines   : "), "(NOT yours!)"));
    }
    if (sector.port.port_class == 9) {
      seen_stardock = true;
      EXPECT_TRUE(EndsWith(line_starting("Ports   : "), ", Class 9 (StarDock)"));
    }
    if (!sector.traders.empty()) {
      seen_trader = true;
      EXPECT_NE(line_starting("Traders : " + sector.traders[0].name), "");
    }
  }
  // Without this the test would pass in a universe that has none of these sectors, since then no
  // check above would run.
  EXPECT_TRUE(seen_second_planet && seen_enemy_mines && seen_stardock && seen_trader);
}

TEST(Moving, MultiHopAsksToStopWhereThereIsSomethingAndArrives) {
  SessionDriver game(1000, 1);
  const Universe& universe = game.universe();
  // A target three or more hops away whose route passes a port.
  int target = 0;
  std::vector<int> route;
  // The loop stops as soon as a target is set, before another route is computed, so `route` still
  // belongs to `target` when the visited sectors are checked at the end.
  for (int s = 2; s <= universe.size && target == 0; ++s) {
    route = ShortestPath(universe, 1, s);
    // A route holds both of its ends, so four entries make three hops. In 1, 4, 9, 20 the inner
    // loop looks at 4 and 9 only: the question is about sectors passed on the way, not about the
    // start or the target.
    if (route.size() < 4) continue;
    for (std::size_t i = 1; i + 1 < route.size(); ++i) {
      if (universe.At(route[i]).port.port_class >= 0) target = s;
    }
  }
  ASSERT_NE(target, 0);
  EXPECT_NE(game.Type(std::to_string(target) + "\r").find("The shortest path ("),
            std::string::npos);
  EXPECT_TRUE(EndsWith(game.last(), "(Y/N/Single step/Express) [Y] "));
  game.Type("x");  // ignored
  EXPECT_EQ(game.last(), "");
  // Copied into a string of its own, because Type returns a reference to text that the next Type
  // replaces.
  std::string all = game.Type("y");
  int stops = 0;
  // Says no to each stop question so that the flight goes on. The loop ends at the first output
  // that finishes with another prompt, normally on arrival.
  while (EndsWith(game.last(), "[N] ")) {
    EXPECT_EQ(Lines(game.last()).back().rfind("Stop in this sector", 0), 0u);
    ++stops;
    all += game.Type("n");
  }
  // The port on the route guarantees at least one question; zero would mean that the autopilot
  // flew past it.
  EXPECT_GE(stops, 1);
  EXPECT_NE(all.find("Arriving sector :" + std::to_string(target) + "  Autopilot disengaged."),
            std::string::npos);
  EXPECT_EQ(game.session().current_sector(), target);
  // Flying through a sector makes it known, even when the flight does not stop there.
  for (std::size_t i = 1; i < route.size(); ++i) EXPECT_TRUE(game.session().Explored(route[i]));
}

TEST(Moving, NumbersEndByThemselvesAndTheirEnterIsNotAnExtraCommand) {
  SessionDriver game(1000, 1);
  // If sector 1 has a warp to 600, the ship would move there without the autopilot question this
  // test needs, so 601 is taken. Neither number can take a fourth digit: 6000 and 6010 are both
  // above 1000.
  const int far = 600 + (game.universe().HasWarp(1, 600) ? 1 : 0);
  // "600" cannot grow into another sector of a 1000-sector universe.
  game.Type(std::to_string(far));
  EXPECT_NE(game.last().find("The shortest path"), std::string::npos);
  game.Type("\r");  // the Enter after the number is swallowed, not taken as "yes"
  EXPECT_EQ(game.last(), "");
  // The question is still open after the swallowed Enter. Declining it has to leave the ship where
  // it was.
  game.Type("n");
  EXPECT_TRUE(EndsWith(game.last(), "(?=Help) : "));
  EXPECT_EQ(game.session().current_sector(), 1);
}

TEST(Moving, LineEndsOfEveryKindAreOneEnter) {
  std::string outputs[4];
  // The third ending has a zero byte after the carriage return. std::strlen would stop before that
  // byte, so its length of 2 is given by hand below.
  const char* endings[] = {"\r\n", "\r", "\r\0", "\n"};
  for (int i = 0; i < 4; ++i) {
    // Each ending gets a new default game with the same size and seed, so the ending is the only
    // difference between the four outputs.
    SessionDriver game;
    const int next = game.universe().At(1).warps.front();
    std::string typed =
        "M" + std::to_string(next) + std::string(endings[i], i == 2 ? 2 : std::strlen(endings[i]));
    outputs[i] = game.Type(typed);
    // A second Enter left over from "\r\n" or "\r\0" would show up as extra text here or in the
    // move itself, and the comparisons below would fail.
    outputs[i] += game.Type("D");
    EXPECT_EQ(game.session().current_sector(), next);
  }
  EXPECT_EQ(outputs[0], outputs[1]);
  EXPECT_EQ(outputs[0], outputs[2]);
  EXPECT_EQ(outputs[0], outputs[3]);
}

TEST(Scans, HoloScanShowsNeighboursWithoutMoving) {
  SessionDriver game;
  game.Type("s");
  const std::string scan = game.Type("h");
  // The position must be 0: the answer starts with the echo of the key as a capital letter, with
  // no other text before it.
  EXPECT_EQ(scan.find("H\r\n\r\nLong Range Scan\r\n"), 0u) << scan;
  for (const int warp : game.universe().At(1).warps) {
    EXPECT_NE(scan.find("Sector  : " + std::to_string(warp) + " in "), std::string::npos);
    // A scanned neighbour counts as explored although the ship has not been there. The
    // interrogation tests below use this to make sectors known quickly.
    EXPECT_TRUE(game.session().Explored(warp));
  }
  EXPECT_TRUE(EndsWith(scan, "]:[1] (?=Help) : "));
  EXPECT_EQ(game.session().current_sector(), 1);
}

TEST(Scans, ProbeReportsCarryProbeTwoLinesAboveEachSector) {
  SessionDriver game(1000, 1);
  game.Type("e");
  const int target = 777;
  const auto lines = Lines(game.Type(std::to_string(target) + "\r"));
  int headers = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind("Sector  : ", 0) != 0) continue;
    ++headers;
    // Stops before `i - 2` could wrap around, since the index is unsigned.
    ASSERT_GE(i, 2u);
    EXPECT_EQ(lines[i - 2].rfind("Probe entering sector : ", 0), 0u) << lines[i - 2];
  }
  // With no sector header at all, the loop would have checked nothing.
  EXPECT_GE(headers, 1);
  EXPECT_EQ(game.session().current_sector(), 1);
  EXPECT_TRUE(EndsWith(game.last(), "]:[1] (?=Help) : "));
}

// ---------------------------------------------------------------------------
// The computer's interrogation mode.

// Parses "I" report lines into sector -> warps.
std::map<int, std::vector<int>> ParseSectorReport(const std::string& text) {
  std::map<int, std::vector<int>> report;
  for (const std::string& line : Lines(text)) {
    // Keeps the lines that start with a positive number in the first four columns and hold only
    // digits and blanks, which drops the echo and the prompts. Each warp then takes five columns:
    // "   1    2    7" is sector 1 with warps 2 and 7. The fixed width suits universes of up to
    // 9999 sectors.
    if (line.size() < 4 || ParseNumber(line.substr(0, 4)) <= 0 ||
        line.find_first_not_of(" 0123456789") != std::string::npos) {
      continue;
    }
    // EXPECT and not ASSERT, because a fatal GoogleTest assertion can be used only in a function
    // that returns void.
    EXPECT_EQ((line.size() - 4) % 5, 0u) << "[" << line << "]";
    std::vector<int> warps;
    for (std::size_t at = 4; at + 5 <= line.size(); at += 5)
      warps.push_back(static_cast<int>(ParseNumber(line.substr(at, 5))));
    // The map holds one entry for each sector, so if a sector is listed twice its last line
    // counts.
    report[static_cast<int>(ParseNumber(line.substr(0, 4)))] = warps;
  }
  return report;
}

TEST(Interrogation, SectorReportListsEveryExploredSectorWithItsWarps) {
  SessionDriver game(1000, 3);
  game.Type("sh");  // holo scan: the neighbours become known
  // The two flights add the sectors they pass to those known from the scan, so the report covers
  // sectors learned in both ways.
  game.GoTo(game.universe().At(1).warps.back());
  game.GoTo(500);
  game.Type("c" + kModeSwitchText);
  ASSERT_TRUE(EndsWith(game.last(), "\r\n:"));
  const std::string text = game.Type("I");
  EXPECT_TRUE(EndsWith(text, "\r\n:"));
  const auto report = ParseSectorReport(text);
  int explored = 0;
  for (int s = 1; s <= game.universe().size; ++s) {
    if (!game.session().Explored(s)) continue;
    ++explored;
    ASSERT_TRUE(report.count(s)) << "sector " << s;
    EXPECT_EQ(report.at(s), game.universe().At(s).warps) << "sector " << s;
  }
  // Every explored sector was found in the report above. With equal counts there is no room for
  // one that is not explored.
  EXPECT_EQ(static_cast<int>(report.size()), explored);
  // Makes sure the scan and the flights had an effect; a game that knew just its first sector
  // would meet the checks above too easily.
  EXPECT_GT(explored, 5);
  // Q leaves to the Computer prompt, q from there to the main prompt.
  EXPECT_TRUE(EndsWith(game.Type("Q"), "(?=Help)? "));
  EXPECT_TRUE(EndsWith(game.Type("q"), "(?=Help) : "));
}

// A game can start explored in part: the share asked for, the sectors
// nearest to sector 1 first, and the sector report lists exactly those.
TEST(Interrogation, AGameStartedExploredReportsItsWholeExploredPart) {
  const Universe universe = GenerateUniverse(1000, 3);
  for (const int percent : {0, 1, 60, 100}) {
    SCOPED_TRACE(percent);
    // The session is built directly, because the driver has no parameter for the explored share.
    Session game(universe, Flavour::kStandard, percent);
    int explored = 0;
    for (int s = 1; s <= universe.size; ++s) explored += game.Explored(s) ? 1 : 0;
    // One percent of 1000 sectors is 10, so 60 gives 600 and 100 gives 1000. At 0 percent one
    // sector is still known.
    EXPECT_EQ(explored, percent == 0 ? 1 : 10 * percent);
    // The ten sectors of the 1 percent game may be too few to hold all the neighbours, so these
    // are checked from 60 percent up.
    if (percent >= 60) {
      for (const int warp : universe.At(1).warps) EXPECT_TRUE(game.Explored(warp)) << warp;
    }
    game.Start();
    // Takes away the opening text, and below the text of the mode switch, so that the report is
    // parsed from its own output alone.
    game.TakeOutput();
    game.Feed("c" + kModeSwitchText);
    game.TakeOutput();
    game.Feed("I");
    const auto report = ParseSectorReport(kz::test::StripAnsi(game.TakeOutput()));
    // Equal sizes, together with the check that each reported sector is explored, show that the
    // two sets are the same.
    EXPECT_EQ(static_cast<int>(report.size()), explored);
    for (const auto& [sector, warps] : report) {
      EXPECT_TRUE(game.Explored(sector)) << sector;
      EXPECT_EQ(warps, universe.At(sector).warps) << sector;
    }
  }
}

TEST(Interrogation, PortReportInBothLayouts) {
  for (const Flavour flavour : {Flavour::kStandard, Flavour::kMajor}) {
    SessionDriver game(1000, 3, flavour);
    game.Type("sh");
    game.Type("c" + kModeSwitchText);
    int ports = 0;
    for (const std::string& line : Lines(game.Type("R"))) {
      // A port line has 4 columns for the sector, a blank and three fields of 12, 41 in all. The
      // limit of 40 allows for a missing last blank. Shorter lines get -1 and are dropped by the
      // next line.
      const long long sector = line.size() >= 40 ? ParseNumber(line.substr(0, 4)) : -1;
      if (sector <= 0) continue;
      ++ports;
      const Port& port = game.universe().At(static_cast<int>(sector)).port;
      for (int p = 0; p < kProducts; ++p) {
        // The fields start at positions 5, 17 and 29.
        const std::string field = line.substr(5 + 12 * static_cast<std::size_t>(p), 12);
        const auto i = static_cast<std::size_t>(p);
        // A minus sign marks a product the port buys; its absence means the port sells it.
        EXPECT_EQ(field[0] == '-', port.buys[i]) << line;
        if (flavour == Flavour::kStandard) {
          // mark, amount in columns 2-6, blank, percentage in 8-11
          EXPECT_EQ(ParseNumber(field.substr(1, 5)), port.amount[i]) << line;
          // For 2500 units at 100 percent that the port buys, the standard field is "- 2500 100%
          // ", with the percentage at positions 7 to 10 and a blank at the end.
          EXPECT_EQ(field.substr(7, 4), Right(port.Percent(p), 3) + "%") << line;
        } else {
          // the hosted layout: amount in columns 2-7, percentage ending the field
          EXPECT_EQ(ParseNumber(field.substr(1, 6)), port.amount[i]) << line;
          // The same product in the hosted layout is "-  2500 100%": the amount has one more
          // column, and the percentage moves right into the place of the last blank.
          EXPECT_EQ(field.substr(8, 4), Right(port.Percent(p), 3) + "%") << line;
        }
      }
    }
    EXPECT_GT(ports, 0);
  }
}

// The reports right-align sector numbers in as many columns as the universe
// size has digits: every field of a 5-column game is one column wider.
TEST(Interrogation, ReportsHaveTheSectorWidthOfTheUniverseSize) {
  struct Case {
    // The cases stand on both sides of the step from four digits to five: 9999 keeps the width of
    // 5000, and 10000 has that of 20000.
    int sectors;
    std::size_t width;
  };
  for (const Case c : {Case{5000, 4}, Case{9999, 4}, Case{10000, 5}, Case{20000, 5}}) {
    SCOPED_TRACE(c.sectors);
    const Universe universe = GenerateUniverse(c.sectors, 3);
    // One percent is explored, which gives 50 to 200 report lines without flying anywhere.
    Session game(universe, Flavour::kStandard, 1);
    game.Start();
    game.TakeOutput();
    game.Feed("c" + kModeSwitchText);
    game.TakeOutput();
    game.Feed("I");
    int lines = 0;
    bool wide_sector_seen = false;
    for (const std::string& line : Lines(kz::test::StripAnsi(game.TakeOutput()))) {
      if (line.size() < c.width || line.find_first_not_of(" 0123456789") != std::string::npos ||
          ParseNumber(line.substr(0, c.width)) <= 0)
        continue;
      ++lines;
      // After the sector come fields of a blank and a number. With width 5 and three warps a line
      // has 5 + 18 = 23 characters, and 18 divides by 6. A report with the wrong width would leave
      // a remainder.
      ASSERT_EQ((line.size() - c.width) % (c.width + 1), 0u) << "[" << line << "]";
      const int sector = static_cast<int>(ParseNumber(line.substr(0, c.width)));
      // Compares the characters and not just the number, so the padding on the left is checked
      // too.
      EXPECT_EQ(line.substr(0, c.width), Right(sector, c.width)) << line;
      std::vector<int> warps;
      for (std::size_t at = c.width; at < line.size(); at += c.width + 1) {
        EXPECT_EQ(line[at], ' ') << line;
        warps.push_back(static_cast<int>(ParseNumber(line.substr(at, c.width + 1))));
      }
      EXPECT_EQ(warps, universe.At(sector).warps) << line;
      // Notes whether a five-digit number appeared as a sector or as a warp. Without one, the
      // wider columns would have been tested with padding only.
      wide_sector_seen = wide_sector_seen || sector >= 10000 ||
                         std::any_of(warps.begin(), warps.end(), [](int w) { return w >= 10000; });
    }
    int explored = 0;
    for (int s = 1; s <= universe.size; ++s) explored += game.Explored(s) ? 1 : 0;
    // Counts lines and not distinct sectors, so a sector reported twice fails here.
    EXPECT_EQ(lines, explored);
    EXPECT_GE(lines, c.sectors / 100);
    // Must be true for 20000 sectors. For 10000 it must stay false: the one five-digit sector
    // there, the last, is expected neither in the explored part nor among its warps.
    EXPECT_EQ(wide_sector_seen, c.width == 5 && c.sectors > 10000);

    game.Feed("R");
    int ports = 0;
    for (const std::string& line : Lines(kz::test::StripAnsi(game.TakeOutput()))) {
      // The same limit as 40 for a width of 4, namely a full line without its last blank; for a
      // width of 5 it is 41.
      if (line.size() < 36 + c.width || ParseNumber(line.substr(0, c.width)) <= 0) continue;
      ++ports;
      const Port& port = universe.At(static_cast<int>(ParseNumber(line.substr(0, c.width)))).port;
      EXPECT_EQ(line[c.width], ' ') << line;
      for (std::size_t p = 0; p < kProducts; ++p) {
        // The product fields keep their 12 columns in a wider game; only their start moves. The
        // second one begins at 17 with a width of 4 and at 18 with a width of 5.
        const std::string field = line.substr(c.width + 1 + 12 * p, 12);
        EXPECT_EQ(field[0] == '-', port.buys[p]) << line;
        EXPECT_EQ(ParseNumber(field.substr(1, 5)), port.amount[p]) << line;
      }
    }
    EXPECT_GT(ports, 0);
  }
}

// The program brings a hosted game's port report into the standard columns:
// each 12-column product field is trimmed, its amount and percentage taken
// apart and set again as mark, amount in five columns, blank, percentage.
std::string FormatHostedPortLine(std::string line) {
  // Gives an empty string for text of blanks only. Without that test, find_first_not_of would
  // return npos and substr would throw.
  auto trim = [](std::string text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
  };
  // The starts of the three product fields after a four-column sector number. They are handled
  // from left to right, and each must end up 12 columns wide, or the next start would be wrong.
  for (const std::size_t u : {5u, 17u, 29u}) {
    std::string f = trim(line.substr(u, 12));
    // A field that does not end in its percent sign runs one column over. It is read again with 13
    // characters, and one column is removed from the line so that the fields after it return to
    // their places.
    if (f.empty() || f.back() != '%') {
      f = line.substr(u, 13);
      line.erase(u + 8, 1);
    }
    std::string result;
    if (f[0] == '-') {
      // "-  2500 100%" becomes "2500 100%" once the mark and the blanks are gone. The amount ends
      // at the first blank, and the last four characters are the percentage, which keeps its own
      // padding as in " 50%". Right sets "2500 100% " in 11 columns, and with the mark the result
      // is "- 2500 100% ".
      f = trim(f.substr(1));
      const std::string a = f.substr(0, f.find(' '));
      result = a + " " + f.substr(f.size() - 4) + " ";
      result = "-" + Right(result, 11);
    } else {
      const std::string a = f.substr(0, f.find(' '));
      // Without a mark the whole 12 columns are padded: "   2500  50%" gives "  2500  50% ", with
      // a blank where the minus sign would stand.
      result = Right(" " + a + " " + f.substr(f.size() - 4) + " ", 12);
    }
    line.replace(u, 12, result);
  }
  return line;
}

TEST(Interrogation, HostedPortReportBecomesTheStandardOneWhenFormatted) {
  std::vector<std::string> reports[2];
  for (const Flavour flavour : {Flavour::kStandard, Flavour::kMajor}) {
    // Both flavours use the same size and seed, so both reports describe the same ports and may be
    // compared line by line.
    SessionDriver game(1000, 5, flavour);
    game.Type("sh");
    game.Type("c" + kModeSwitchText);
    for (const std::string& line : Lines(game.Type("R"))) {
      if (line.size() < 40 || ParseNumber(line.substr(0, 4)) <= 0) continue;
      std::string kept = flavour == Flavour::kMajor ? FormatHostedPortLine(line) : line;
      // Blanks at the line end are no part of the comparison, since one layout ends its last field
      // with a blank and the other with the percent sign.
      kept.erase(kept.find_last_not_of(' ') + 1);
      reports[flavour == Flavour::kMajor ? 1 : 0].push_back(kept);
    }
  }
  // Two empty reports would be equal, so the comparison below means something only when this
  // holds.
  EXPECT_FALSE(reports[0].empty());
  EXPECT_EQ(reports[1], reports[0]);
}

TEST(Interrogation, CoursePlotWrapsLongRoutesAfterAnArrow) {
  SessionDriver game(5000, 11);
  game.Type("c" + kModeSwitchText);
  // The longest route from sector 1 in this universe.
  int farthest = 2;
  std::size_t longest = 0;
  // Tries every seventh sector only, so the route found is the longest of this sample. Of several
  // with the same length the first is kept.
  for (int s = 2; s <= game.universe().size; s += 7) {
    const auto route = ShortestPath(game.universe(), 1, s);
    if (route.size() > longest) {
      longest = route.size();
      farthest = s;
    }
  }
  game.Type("F");
  game.Type("1\r");
  const std::string plot = game.Type(std::to_string(farthest) + "\r");
  const auto lines = Lines(plot);
  std::string joined;
  // The echoed number, the route lines, then the ":" prompt.
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines.front(), std::to_string(farthest));
  EXPECT_EQ(lines.back(), ":");
  // The echo, at least two route lines and the prompt make four. A route on a single line would
  // leave the wrapping untested.
  ASSERT_GE(lines.size(), 4u) << "the route should take more than one line";
  for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
    EXPECT_LE(lines[i].size(), 79u);
    // The last route line is at `size - 2`, so this covers the route lines before it: a break
    // comes after an arrow, never before one.
    if (i + 2 < lines.size()) {
      EXPECT_TRUE(EndsWith(lines[i], " >")) << lines[i];
    }
    // Undoes the wrapping with one blank: "1 > 5 >" and "9 > 12" give "1 > 5 > 9 > 12", which can
    // be compared with the route as a whole.
    joined += (joined.empty() ? "" : " ") + lines[i];
  }
  std::string expected;
  for (const int s : ShortestPath(game.universe(), 1, farthest)) {
    if (!expected.empty()) expected += " > ";
    // The plot uses the same sign as the sector display: unexplored sectors stand in parentheses.
    expected += game.session().Explored(s) ? std::to_string(s) : "(" + std::to_string(s) + ")";
  }
  EXPECT_EQ(joined, expected);
  EXPECT_TRUE(EndsWith(plot, "\r\n:"));
}

TEST(Interrogation, AWrongSequenceByteLeavesTheComputerAsItWas) {
  SessionDriver game;
  game.Type("c");
  // The first two bytes are right and the third is wrong, so the sequence breaks off after it has
  // begun. X is not a hex digit, so it ends the escape before it and stays a character of its own.
  const std::string text = game.Type("\xC8\xC9X");
  EXPECT_NE(text.find("Invalid"), std::string::npos);
  EXPECT_TRUE(EndsWith(text, "(?=Help)? "));
  EXPECT_TRUE(EndsWith(game.Type("I"), "(?=Help)? "));  // the computer's own I, not a report
}

// ---------------------------------------------------------------------------
// Trading and haggling.

struct Deal {
  // 0 when no route was found.
  int sector;
  // Index from 0, as used for the port's `buys` and `amount`.
  int product;
};

// A port that sells a product and, elsewhere, one that buys it.
std::pair<Deal, Deal> FindTradeRoute(const Universe& universe) {
  for (int p = 0; p < kProducts; ++p) {
    int seller = 0, buyer = 0;
    for (int s = 2; s <= universe.size; ++s) {
      const Port& port = universe.At(s).port;
      if (port.port_class < 1 || port.port_class > 8) continue;
      const bool buys = port.buys[static_cast<std::size_t>(p)];
      bool earlier_sells = false;
      // The seller must not sell a product that comes before this one, so that its first purchase
      // question is about product `p`. For `p` = 2, a port that also sells product 0 or 1 is
      // passed over.
      for (int q = 0; q < p; ++q) earlier_sells |= !port.buys[static_cast<std::size_t>(q)];
      if (!buys && !earlier_sells && seller == 0) seller = s;
      if (buys && buyer == 0) buyer = s;
    }
    // Takes the first product that has both a seller and a buyer, each the lowest-numbered sector
    // that qualifies. If no product has both, the sectors in the result are 0.
    if (seller && buyer) return {{seller, p}, {buyer, p}};
  }
  return {{0, 0}, {0, 0}};
}

// Uses the last pair of brackets, so earlier ones in the line do no harm: a prompt that ends in
// "[523] ? " gives "523". The caller must pass a line that has both brackets.
std::string PriceIn(const std::string& prompt_line) {
  const auto open = prompt_line.rfind('[');
  const auto close = prompt_line.rfind(']');
  return prompt_line.substr(open + 1, close - open - 1);
}

// The program's automatic haggling: a first offer a percentage better than
// the port's price, then a step of the previous offer towards it.
TEST(Haggling, TheProgramsHagglingClosesEveryDeal) {
  // Several universes are played so that the haggling does not depend on one port's price or
  // stock.
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    SessionDriver game(400, seed);
    const auto [buy, sell] = FindTradeRoute(game.universe());
    ASSERT_NE(buy.sector, 0);
    game.GoTo(buy.sector);
    game.Type("pt");
    // The quantity question ends in "]? " and the price question in "] ? ". That one blank tells
    // the two apart here and in the loops below.
    ASSERT_TRUE(EndsWith(game.last(), "]? ")) << game.last();
    ASSERT_NE(game.last().find("want to buy"), std::string::npos);
    game.Type("\r");
    ASSERT_TRUE(EndsWith(game.last(), "] ? "));
    const long long price = ParseNumber(PriceIn(Lines(game.last()).back()));
    const int credits = game.session().credits();
    // For a price of 1000 the first offer is about 955, and the next, 1.2 percent higher, about
    // 966. The fraction is kept between rounds and cut off only when the offer is typed.
    double offer = static_cast<double>(price) * (1 - 0.045);
    int rounds = 0;
    // Ends when the port stops asking for a price. The limit of six offers keeps a port that goes
    // on asking from hanging the test.
    while (EndsWith(game.last(), "] ? ") && rounds < 6) {
      game.Type(std::to_string(static_cast<long long>(offer)) + "\r");
      offer += offer * 0.012;
      ++rounds;
    }
    EXPECT_EQ(game.last().find("We're not interested."), std::string::npos) << "seed " << seed;
    EXPECT_LT(game.session().credits(), credits);
    // Haggling must not cost more than accepting the port's first price.
    EXPECT_LE(credits - game.session().credits(), price) << "seed " << seed;

    // The holds now contain the product just bought, so this port's first question is about
    // selling it.
    game.GoTo(sell.sector);
    game.Type("pt");
    ASSERT_NE(game.last().find("want to sell"), std::string::npos) << game.last();
    game.Type("\r");
    const long long asked = ParseNumber(PriceIn(Lines(game.last()).back()));
    const int before = game.session().credits();
    // Selling works the other way round: for 1000 the first offer is about 1055, and each later
    // one is 1.2 percent lower than the one before.
    offer = static_cast<double>(asked) * (1 + 0.055);
    rounds = 0;
    while (EndsWith(game.last(), "] ? ") && rounds < 6) {
      game.Type(std::to_string(static_cast<long long>(offer)) + "\r");
      offer -= offer * 0.012;
      ++rounds;
    }
    EXPECT_EQ(game.last().find("We're not interested."), std::string::npos) << "seed " << seed;
    // The mirror of the check on buying: the sale must bring in at least what the port first
    // offered.
    EXPECT_GE(game.session().credits() - before, asked) << "seed " << seed;
  }
}

struct HaggleCase {
  const char* name;
  // Typed one after the other, each as a share of the first price and not of the port's latest
  // answer.
  std::vector<double> offers;  // fractions of the port's first price
  const char* expected;        // a text the game answers with
  // Whether the credits must have changed at the end.
  bool deal;
};

class HaggleAnswers : public ::testing::TestWithParam<HaggleCase> {};

TEST_P(HaggleAnswers, PortAnswersTheOffer) {
  const HaggleCase& c = GetParam();
  SessionDriver game(400, 2);
  const auto [buy, sell] = FindTradeRoute(game.universe());
  game.GoTo(buy.sector);
  // The Enter accepts the suggested quantity, so the answer ends with the first price.
  game.Type("pt\r");
  const long long price = ParseNumber(PriceIn(Lines(game.last()).back()));
  const int credits = game.session().credits();
  std::string all;
  for (const double fraction : c.offers) {
    // The fraction is cut off, so 0.985 of a price of 523 is typed as 515. The answers are
    // gathered because an expected text such as the final offer may come before the last one.
    all += game.Type(std::to_string(static_cast<long long>(price * fraction)) + "\r");
  }
  EXPECT_NE(all.find(c.expected), std::string::npos) << all;
  EXPECT_EQ(game.session().credits() != credits, c.deal) << all;
  // Deal or no deal, the port must have stopped asking for a price once the offers are used up.
  EXPECT_FALSE(EndsWith(game.last(), "] ? ")) << "the deal is still open";
}

INSTANTIATE_TEST_SUITE_P(
    Offers, HaggleAnswers,
    ::testing::Values(
        HaggleCase{"full price", {1.0}, "You have ", true},
        HaggleCase{"within the margin", {0.985}, "You have ", true},
        HaggleCase{"counter then agree", {0.9, 0.99}, "We'll sell them for ", true},
        HaggleCase{"absurd", {0.3}, "We're not interested.", false},
        HaggleCase{"four low offers", {0.9, 0.9, 0.9, 0.9}, "Our final offer is ", false},
        HaggleCase{"four low offers end it", {0.9, 0.9, 0.9, 0.9}, "We're not interested.", false}),
    [](const ::testing::TestParamInfo<HaggleCase>& info) {
      // The same rule for test names as above: "full price" becomes full_price.
      std::string name;
      for (const char c : std::string(info.param.name))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

TEST(Port, CommerceTableAndQuestionsInTheGamesWords) {
  SessionDriver game(400, 2);
  const auto [buy, sell] = FindTradeRoute(game.universe());
  game.GoTo(buy.sector);
  const Port& port = game.universe().At(buy.sector).port;
  game.Type("p");
  EXPECT_NE(game.last().find("<Port>\r\nDocking...\r\n"), std::string::npos);
  const std::string text = game.Type("t");
  // The clock is compared up to the tens of minutes, so the last digit of the time may vary.
  EXPECT_NE(text.find("Commerce report for " + port.name + ": 02:4"), std::string::npos) << text;
  EXPECT_NE(text.find(" Items     Status  Trading % of max OnBoard\r\n"), std::string::npos);
  // Rebuilds one row column by column: the name padded to 11, the status, then amount and
  // percentage right-aligned in 7 columns each. The 0 at the end says that nothing of this product
  // is on board yet.
  const std::string row =
      Left(std::string(texts::kProductNames[static_cast<std::size_t>(buy.product)]), 11) +
      "Selling" + Right(port.amount[static_cast<std::size_t>(buy.product)], 7) +
      Right(port.Percent(buy.product), 7) + "%       0";
  EXPECT_NE(text.find(row + "\r\n"), std::string::npos) << row;
  EXPECT_NE(text.find("You have 99,000 credits and 40 empty cargo holds.\r\n"), std::string::npos);
  EXPECT_NE(text.find("We are selling up to "), std::string::npos);
  EXPECT_TRUE(EndsWith(text, "do you want to buy [40]? "));
  // Enter takes the suggested 40, which is the number of empty holds.
  EXPECT_NE(game.Type("\r").find("Agreed, 40 units.\r\n"), std::string::npos);
}

TEST(Port, RobberyTooGreedyIsABust) {
  SessionDriver game(400, 2);
  const int sector = FindPort(game.universe(), {1, 2, 3, 4, 5, 6, 7, 8});
  game.GoTo(sector);
  // "p" and "r" lead to the pause, Enter passes it, and the second "r" chooses robbing credits
  // over stealing goods.
  game.Type("pr\rr");
  const auto lines = Lines(game.last());
  const auto journal = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find("Trade Journals") != std::string::npos;
  });
  ASSERT_NE(journal, lines.end());
  // The cash figure starts in column 56 and ends two before "creds".
  const auto creds = journal->find("creds");
  // With "creds" at position 66 this reads ten characters, 55 to 64, and leaves out the blank at
  // 65.
  const long long shown = ParseNumber(journal->substr(55, creds - 1 - 55));
  EXPECT_GT(shown, 0);
  // Three times the cash shown is meant to be far beyond what the port lets a robber take.
  const std::string answer = game.Type(std::to_string(shown * 3) + "\r");
  EXPECT_NE(answer.find("\r\nThe port Guards"), std::string::npos) << answer;
  EXPECT_TRUE(EndsWith(answer, "(?=Help) : "));
  // The second attempt is turned away as soon as the pause is passed, because the port keeps the
  // bust in mind.
  game.Type("pr\r");
  EXPECT_NE(game.last().find("The port Guards remember you"), std::string::npos);
}

// ---------------------------------------------------------------------------
// Planets, Stardock and the rest, as the built-in macros drive them.

TEST(Planet, TakeAProductAndLeaveAsTheScriptsDo) {
  SessionDriver game(300, 7);
  std::size_t index = 0;
  const int sector = FindOwnPlanetSector(game.universe(), index);
  // A copy and not a reference: taking goods changes the planet in the universe, and the checks
  // below need the stock as it was before.
  const Planet planet = game.universe().At(sector).planets[index];
  game.GoTo(sector);
  game.Type("l");
  EXPECT_NE(game.last().find("<" + Right(planet.number, 3) + "> " + planet.name),
            std::string::npos);
  const std::string shown = game.Type(std::to_string(planet.number) + "\r");
  EXPECT_NE(shown.find("Planet #" + std::to_string(planet.number) + " in sector " +
                       std::to_string(sector) + ": "),
            std::string::npos);
  // The planet's stock of a product stands in columns 45 to 52 of its line.
  for (const std::string& line : Lines(shown)) {
    if (line.rfind("Fuel Ore", 0) == 0) {
      // Position 44 is column 45, and eight characters reach column 52.
      EXPECT_EQ(ParseNumber(line.substr(44, 8)), planet.stock[0]) << line;
    }
  }
  game.Type("tnt 1");  // the blank before the product number is ignored
  EXPECT_NE(game.last().find("([40] empty holds) ? "), std::string::npos) << game.last();
  game.Type("\r");
  EXPECT_TRUE(EndsWith(game.last(), "[D] "));
  // A planet with 25 units can give only 25, although 40 holds are empty.
  const int taken = std::min(40, planet.stock[0]);
  EXPECT_EQ(game.universe().At(sector).planets[index].stock[0], planet.stock[0] - taken);
  game.Type("q");
  EXPECT_TRUE(EndsWith(game.last(), "(?=Help) : "));
}

TEST(Stardock, UndergroundPasswordFromTheTavern) {
  SessionDriver game(300, 7);
  game.GoTo(game.universe().stardock);
  game.Type("p");
  EXPECT_TRUE(EndsWith(game.last(), "<StarDock> Where to? (?=Help) ? "));
  // The underground macro's own steps.
  EXPECT_TRUE(EndsWith(game.Type("T"), "?) ? "));
  // The endings checked from here on are those a script would wait for before it sends the next
  // answer, so each key is typed on its own.
  EXPECT_TRUE(EndsWith(game.Type("t"), "> "));
  EXPECT_TRUE(EndsWith(game.Type("Underground\r"), "it?\" "));
  EXPECT_TRUE(EndsWith(game.Type("n"), "in?\" "));
  EXPECT_TRUE(EndsWith(game.Type("Y"), "ay?\" "));
  // Copied, because the password is cut out of this text after more input could have replaced it.
  const std::string told = game.Type("Y");
  EXPECT_TRUE(EndsWith(told, "\r\n> "));
  const auto at = told.find("today");
  ASSERT_NE(at, std::string::npos);
  const std::string line = told.substr(at, told.find('\r', at) - at);
  // The password starts ten characters after the start of "today" and stops before the line's last
  // character. In a line of 20 characters it is the nine at positions 10 to 18.
  const std::string password = line.substr(10, line.size() - 11);
  EXPECT_EQ(password, game.universe().underground_password);
  EXPECT_TRUE(EndsWith(game.Type("\r"), "?) ? "));
  EXPECT_TRUE(EndsWith(game.Type("q"), "(?=Help) ? "));
  EXPECT_TRUE(EndsWith(game.Type("u"), "eply : "));
  EXPECT_TRUE(EndsWith(game.Type(password + "\r"), "ord? "));
  EXPECT_TRUE(EndsWith(game.Type("y"), "?\" > "));
  EXPECT_TRUE(EndsWith(game.Type("NEW#PASSWORD    '\r"), "(?) "));
  // The new password is stored exactly as typed, with its number sign, the blanks inside it and
  // the apostrophe.
  EXPECT_EQ(game.universe().underground_password, "NEW#PASSWORD    '");
}

TEST(Stardock, ATransWarpDriveJumpsStraightToAFarSectorOrLeavesTheChoiceToTheAutopilot) {
  SessionDriver game(300, 7);
  const int dock = game.universe().stardock;
  game.GoTo(dock);
  game.Type("p");
  EXPECT_TRUE(EndsWith(game.Type("h"), "(?) ? "));
  EXPECT_TRUE(EndsWith(game.Type("w"), "Install it? "));
  EXPECT_NE(game.Type("y").find("Your ship now has a TransWarp drive."), std::string::npos);
  // A second drive is refused without an install question, so no answer is typed for it.
  EXPECT_NE(game.Type("w").find("already has"), std::string::npos);
  // The first "q" leaves the shop and the second the dock; sector numbers are accepted only at the
  // main prompt.
  game.Type("q");
  game.Type("q");
  // The colonising macro's steps: the drive for the way out, the
  // autopilot's express for the way back.
  ASSERT_FALSE(game.universe().HasWarp(dock, 1));
  EXPECT_TRUE(EndsWith(game.Type("1\r"), "ve? "));
  EXPECT_TRUE(EndsWith(game.Type("y"), "age? "));
  const std::string jumped = game.Type("y");
  EXPECT_NE(jumped.find("-=-=-=- TransWarp Drive Engaging -=-=-=-"), std::string::npos);
  EXPECT_EQ(game.session().current_sector(), 1);
  EXPECT_TRUE(EndsWith(jumped, "lp) : "));
  EXPECT_TRUE(EndsWith(game.Type(std::to_string(dock) + "\r"), "ve? "));
  // Turning down the drive does not cancel the flight: the question about the autopilot follows,
  // and "e" chooses express.
  EXPECT_TRUE(EndsWith(game.Type("n"), "[Y] "));
  EXPECT_TRUE(EndsWith(game.Type("e"), "lp) : "));
  EXPECT_EQ(game.session().current_sector(), dock);
}

TEST(Reports, ScansHaveTheColumnsTheLogReaderUses) {
  SessionDriver game(1000, 1);
  const auto stats = Lines(game.Type("v"));
  // The checks below read up to index 5. Their positions count from 0, so 9 is column 10.
  ASSERT_GE(stats.size(), 6u);
  EXPECT_EQ(stats[1].substr(9, 13), "Current Stats");
  EXPECT_EQ(stats[3].substr(15, 4), "open");
  EXPECT_TRUE(EndsWith(stats[4], "Citadels."));
  EXPECT_NE(stats[5].find("Fighters and "), std::string::npos);

  const auto fighters = Lines(game.Type("g"));
  EXPECT_EQ(fighters[1].substr(9, 12), "  Fighters  ");
  bool total = false;
  for (const std::string& line : fighters) {
    if (line.find(" Personal") != std::string::npos) {
      // The number in columns 3 to 6 is read only on lines of this kind, as titles and totals have
      // other text there.
      EXPECT_GT(ParseNumber(line.substr(2, 4)), 0) << line;
    }
    // The size is tested first because substr throws when its start lies beyond the end of a short
    // line.
    if (line.size() >= 24 && line.substr(19, 5) == "Total") total = true;
  }
  EXPECT_TRUE(total);

  const std::string mines = game.Type("k");
  EXPECT_NE(mines.find("Deployed  Armid  Mine  Scan"), std::string::npos);
  // "Deployed  Armid  " is 17 characters long. The check also shows that "Mine  Scan" does not
  // occur anywhere before this title.
  EXPECT_EQ(mines.find("Deployed  Armid  Mine  Scan") + 17, mines.find("Mine  Scan"));

  game.Type("c");
  const auto planets = Lines(game.Type("y"));
  bool title = false, closing = false;
  for (const std::string& line : planets) {
    if (line.size() >= 47 && line.substr(36, 11) == "Planet Scan") title = true;
    // The word has to stand at position 51 or further right; a "Total" nearer the start of a line
    // is not taken for the closing line.
    if (line.find("Total") != std::string::npos && line.find("Total") >= 51) closing = true;
  }
  EXPECT_TRUE(title && closing);

  const auto fleet = Lines(game.Type("z"));
  EXPECT_NE(std::find(fleet.begin(), fleet.end(), "<Active Ship Scan>"), fleet.end());
  // The first ship stands on the line right after the dashes.
  const auto rule = std::find_if(fleet.begin(), fleet.end(),
                                 [](const std::string& l) { return l.rfind("----", 0) == 0; });
  ASSERT_NE(rule, fleet.end());
  EXPECT_EQ(ParseNumber((rule + 1)->substr(5, 4)), 1);  // the ship the player flies, in sector 1
}

TEST(Reports, FighterReportsAndCommerceReportsCarryTheirTimesWhereTheTraderLogReadsThem) {
  for (const Flavour flavour : {Flavour::kStandard, Flavour::kMajor}) {
    SessionDriver game(1000, 1, flavour);
    // Fly back and forth until the deployed fighters report in.
    const int other = game.universe().At(1).warps.front();
    std::string all;
    // Even turns go to the neighbour and odd ones back to sector 1. The outputs are gathered
    // because the report may come on any of the 20 flights.
    for (int i = 0; i < 20; ++i) all += game.Type(std::to_string(i % 2 == 0 ? other : 1) + "\r");
    const auto lines = Lines(all);
    const auto report = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
      return l.rfind("Received from Deployed", 0) == 0;
    });
    ASSERT_NE(report, lines.end());
    // The date ends at position 58, so a shorter line could not hold it.
    ASSERT_GE(report->size(), 59u);
    EXPECT_EQ(report->substr(35, 11).substr(2, 1), ":");  // hh:mm:ss AM in columns 36-46
    EXPECT_TRUE(EndsWith(report->substr(35, 11), " PM") || EndsWith(report->substr(35, 11), " AM"));
    EXPECT_EQ(report->substr(51, 8), "07/25/54");
    const std::string& seen = *(report + 1);
    const auto colon = seen.find(':');
    ASSERT_NE(colon, std::string::npos);
    // The sector number runs from position 16 to the colon, whatever its number of digits.
    EXPECT_GT(ParseNumber(seen.substr(16, colon - 16)), 0) << seen;
    EXPECT_NE(seen.find("'s", colon), std::string::npos);

    // A commerce report: long layout, or the hosted game's short one.
    int port_sector = 0;
    for (int s = 2; s <= game.universe().size && port_sector == 0; ++s) {
      const Port& port = game.universe().At(s).port;
      // The docking must be less than a day old, 1440 minutes, so that its age can be told in
      // hours and minutes alone.
      if (port.port_class >= 1 && port.port_class <= 8 && !port.docked_trader.empty() &&
          port.docked_minutes_ago < 24 * 60) {
        port_sector = s;
      }
    }
    ASSERT_NE(port_sector, 0);
    const Port& port = game.universe().At(port_sector).port;
    game.GoTo(port_sector);
    const auto commerce = Lines(game.Type("pt"));
    const auto header = std::find_if(commerce.begin(), commerce.end(), [](const std::string& l) {
      return l.rfind("Commerce", 0) == 0;
    });
    ASSERT_NE(header, commerce.end());
    const auto colon_at = header->find(':');
    if (flavour == Flavour::kMajor) {
      // The hosted header puts the short date right after the colon and the time at the end.
      EXPECT_EQ(header->substr(colon_at + 1, 9), " 07/25/54") << *header;
      EXPECT_TRUE(EndsWith(*header, " PM")) << *header;
    } else {
      // The standard header has the time first: a blank, then 11 characters such as "02:45:10 PM",
      // whose last three are " PM". The long date begins 18 after the colon.
      EXPECT_EQ(header->substr(colon_at + 2, 11).substr(8), " PM") << *header;
      EXPECT_EQ(header->substr(colon_at + 18), "Jul 25, 2054") << *header;
    }
    ASSERT_LT(header + 3, commerce.end());
    const std::string& trader = *(header + 3);
    // A docking 135 minutes ago reads "2 hours and 15 minutes ago." Only the start of the line is
    // compared, so more text may follow.
    EXPECT_EQ(trader.rfind(port.docked_trader + " docked " +
                               std::to_string(port.docked_minutes_ago / 60) + " hours and " +
                               std::to_string(port.docked_minutes_ago % 60) + " minutes ago.",
                           0),
              0u)
        << trader;
  }
}

// ---------------------------------------------------------------------------
// Bad input.

TEST(BadInput, RandomBytesNeverBreakTheGame) {
  // Universes of one and two sectors are included because they have almost nowhere to go, where a
  // search for a neighbour or a route may come back empty.
  for (const auto& [sectors, seed] :
       std::vector<std::pair<int, std::uint64_t>>{{1, 1}, {2, 2}, {200, 3}, {200, 4}}) {
    // Held by pointer so that a finished game can be replaced by a new one in the middle of the
    // run.
    auto game = std::make_unique<SessionDriver>(sectors, seed);
    // The seed is fixed, so a failing run can be repeated with exactly the same bytes.
    Random random(seed * 977);
    std::string chunk;
    int games = 1;
    for (int i = 0; i < 8000; ++i) {
      chunk.clear();
      const int length = random.Range(1, 12);
      for (int j = 0; j < length; ++j) {
        // Mostly letters and digits, so the screens are reached; some of everything.
        const int kind = random.Range(0, 9);
        // Out of ten draws four are letters, two digits, two Enters and two arbitrary bytes,
        // control bytes and those above 127 among them.
        if (kind < 4)
          chunk += static_cast<char>("abcdefghijklmnopqrstuvwxyz"[random.Range(0, 25)]);
        else if (kind < 6)
          chunk += static_cast<char>('0' + random.Range(0, 9));
        else if (kind < 8)
          chunk += '\r';
        else
          chunk += static_cast<char>(random.Range(0, 255));
      }
      game->Type(chunk);
      // Checked after each chunk, so a failure points to the few bytes that caused it.
      ASSERT_TRUE(game->universe().Valid(game->session().current_sector()));
      ASSERT_GE(game->session().credits(), 0);
      if (game->session().Finished()) {
        // The bytes quit the game; a new one begins, as on a new connection.
        game = std::make_unique<SessionDriver>(sectors, seed);
        ++games;
      }
    }
    // Fails if practically every chunk ended its game, for then the screens behind the main prompt
    // would hardly have been reached.
    EXPECT_LT(games, 8000);
  }
}

TEST(BadInput, LongLinesAndUnknownCommandsAreAnsweredAsTheGameWould) {
  SessionDriver game;
  EXPECT_NE(game.Type("`").find("Invalid command."), std::string::npos);
  EXPECT_TRUE(EndsWith(game.last(), "(?=Help) : "));
  game.Type("e");
  game.Type(std::string(100000, '9'));  // a number input keeps its first digits only
  // The echo shows how many digits were taken: no more than nine characters come back for 100000
  // typed.
  EXPECT_LE(game.last().size(), 9u);
  game.Type("\r");
  EXPECT_TRUE(EndsWith(game.last(), "(?=Help) : "));
  game.Type("x2\r");
  // An overlong password is refused like any wrong one, and the game goes back to the transporter
  // prompt.
  game.Type(std::string(100000, 'A') + "\r");
  EXPECT_NE(game.last().find("rejected"), std::string::npos);
  EXPECT_TRUE(EndsWith(game.last(), "Exit) "));
}

TEST(Game, QuittingEndsTheSession) {
  SessionDriver game;
  game.Type("q");
  EXPECT_TRUE(EndsWith(game.last(), "(Y/N) "));
  game.Type("n");
  EXPECT_FALSE(game.session().Finished());
  // Both keys in one call: the answer typed ahead has to reach the question that the first key
  // brings up.
  game.Type("qy");
  EXPECT_TRUE(game.session().Finished());
  // Once it has ended, the session takes further input without printing anything.
  EXPECT_EQ(game.Type("d"), "");
}

TEST(Game, TheSameInputPlaysTheSameGame) {
  // One string leads through a scan, a flight, both interrogation reports and a port visit. It is
  // fed in one piece, so later keys are waiting while earlier ones are still being answered.
  const std::string input =
      "sh" + std::to_string(5) + "\rE" + "c" + kModeSwitchText + "IRQqpt\r\r\r";
  SessionDriver a(300, 9), b(300, 9);
  EXPECT_EQ(a.Type(input), b.Type(input));
}

}  // namespace
}  // namespace kz::practice::test

namespace kz::practice::test {
namespace {

// Both weapons go from the Computer prompt into an adjacent sector only, and
// run out.
TEST(Computer, PhotonsAndDisruptorsHitAdjacentSectorsUntilTheyRunOut) {
  struct Weapon {
    // The key that picks the weapon at the Computer prompt, its name in the game's texts, and the
    // start of the line that confirms a hit.
    std::string key, name, hit;
    // How many a new game starts with; the loop below fires exactly that many.
    int stock;
  };
  const Weapon weapons[] = {{"p", "Photon Missiles", "Photon Missile launched into sector ", 2},
                            {"w", "Mine Disruptors", "Disruptor launched into sector ", 5}};
  for (const Weapon& weapon : weapons) {
    // Each weapon gets its own game, so its stock is full when the first count is read.
    SessionDriver game(300, 7);
    game.Type("c");
    const int neighbour = game.universe().At(1).warps.front();
    // Ends at the lowest sector from 2 up that sector 1 has no warp to: with warps to 2, 3 and 7
    // it is 4.
    int far = 2;
    while (game.universe().HasWarp(1, far)) ++far;
    EXPECT_NE(
        game.Type(weapon.key).find("You have " + std::to_string(weapon.stock) + " " + weapon.name),
        std::string::npos);
    game.Type("y");
    // A refused target must not use up a shot. The loop after this still fires the whole stock,
    // and would come one short otherwise.
    EXPECT_NE(game.Type(std::to_string(far) + "\r").find("not adjacent"), std::string::npos);
    for (int shot = 0; shot < weapon.stock; ++shot) {
      game.Type(weapon.key);
      game.Type("y");
      EXPECT_NE(
          game.Type(std::to_string(neighbour) + "\r").find(weapon.hit + std::to_string(neighbour)),
          std::string::npos)
          << weapon.name << " shot " << shot;
    }
    // With the stock gone, the key is answered at once and no question is asked.
    EXPECT_NE(game.Type(weapon.key).find("You do not have any " + weapon.name + "."),
              std::string::npos);
  }
}

}  // namespace
}  // namespace kz::practice::test
