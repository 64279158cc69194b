// Ether-probe route planning: the thresholds and list layout of the route
// file, the file from level files, and the route search with its launches
// against an in-process practice game.

#include "analysis/ether_probe.h"

#include <gtest/gtest.h>

#include "analysis/analysis_texts.h"
#include "analysis/practice_game.h"
#include "base/text.h"
#include "universe/universe.h"

namespace kz {
namespace {

namespace text = analysis_text;

TEST(EtherProbe, Thresholds) {
  struct Case {
    int most, hops, unvisited;
  };
  for (const Case c : {Case{12, 11, 5}, Case{9, 8, 5}, Case{6, 5, 5}, Case{4, 3, 3}, Case{2, 1, 1},
                       Case{1, 1, 1}, Case{0, 1, 1}}) {
    SCOPED_TRACE(c.most);
    EXPECT_EQ(HopThreshold(c.most), c.hops);
    EXPECT_EQ(UnvisitedThreshold(c.most), c.unvisited);
  }
}

// A list line: each sector, with a blank before and after it, at the start
// of its 14-column zone (columns 1, 15, 29, ...).
std::string ZoneLine(const std::vector<int>& sectors) {
  std::string line;
  for (size_t i = 0; i < sectors.size(); ++i) {
    line.resize(14 * i, ' ');
    line += " " + std::to_string(sectors[i]) + " ";
  }
  return line + "\r\n";
}

TEST(EtherProbe, ListsFiveSectorsToALineInPrintZones) {
  const std::string full = ZoneLine({1, 2, 3, 4, 5}) + ZoneLine({6, 7, 8, 9, 10});
  struct Case {
    int count;
    std::string text;
  };
  for (const Case& c : std::vector<Case>{
           // A last line of two, then one empty line.
           {12, full + ZoneLine({11, 12}) + "\r\n"},
           // Two full lines, then two empty lines.
           {10, full + "\r\n\r\n"},
           {1, " 1 \r\n\r\n"},
           {0, "\r\n\r\n"},
       }) {
    SCOPED_TRACE(c.count);
    std::vector<int> sectors;
    for (int s = 1; s <= c.count; ++s) sectors.push_back(s);
    EXPECT_EQ(SectorListText(sectors), c.text);
  }
}

// A level file of routes from sector 1, one per destination, each with the
// given hops and as many unvisited sectors (the last ones) as asked.
std::vector<std::string> LevelLines(const std::vector<std::tuple<int, int, int>>& routes) {
  std::vector<std::string> lines = {"Level 1", "]F"};
  int next = 100;
  for (const auto& [destination, hops, unvisited] : routes) {
    std::string route = "1";
    for (int h = 1; h <= hops; ++h) {
      const int sector = h == hops ? destination : next++;
      const std::string element = std::to_string(sector);
      route += " > " + (h > hops - unvisited ? "(" + element + ")" : element);
    }
    lines.push_back((lines.size() == 2 ? "" : "]") + route);
  }
  return lines;
}

TEST(EtherProbe, RouteFileListsTheFarthestAndTheMostUnexploredDestinations) {
  // Hops 12, 11, 10 and 3; unvisited 9, 5, 4, 0.
  const auto lines = LevelLines({{20, 12, 9}, {21, 11, 5}, {22, 10, 4}, {23, 3, 0}});
  EXPECT_EQ(RouteFileSection(lines, 1, 1000), std::string(text::kFurthestFromSector1) + "\r\n" +
                                                  ZoneLine({20, 21}) + "\r\n" +
                                                  std::string(text::kMostUnexploredFromSector1) +
                                                  "\r\n" + ZoneLine({20, 21}) + "\r\n");
  // One hop at most: everything is listed, under the Stardock headers.
  const auto short_routes = LevelLines({{5, 1, 1}, {6, 1, 0}});
  EXPECT_EQ(RouteFileSection(short_routes, 2, 1000),
            std::string(text::kFurthestFromStardock) + "\r\n" + ZoneLine({5, 6}) + "\r\n" +
                std::string(text::kMostUnexploredFromStardock) + "\r\n 5 \r\n\r\n");
  EXPECT_EQ(RouteFileSection({"Level 1", "]F", "]*** Error"}, 1, 1000), "");
}

TEST(EtherProbe, WrappedRoutesAreOneRoute) {
  const std::vector<std::string> lines = {"Level 1", "]1 > 2 > (3) >", "4 > (5) >", "(6) > 7",
                                          "]1 > 8"};
  int routes = 0;
  const std::string section = RouteFileSection(lines, 1, 1000, [&] { ++routes; });
  EXPECT_EQ(routes, 2);
  // Six hops to 7, and three unvisited sectors on the way.
  EXPECT_EQ(section, std::string(text::kFurthestFromSector1) + "\r\n 7 \r\n\r\n" +
                         std::string(text::kMostUnexploredFromSector1) + "\r\n 7 \r\n\r\n");
}

// A route wrapped right after its last arrow leaves only the parenthesised
// destination on its last line; the destination is still the route's.
TEST(EtherProbe, ADestinationAloneOnTheLastLineOfAWrappedRoute) {
  struct Case {
    std::vector<std::string> lines;
    const char* furthest;
  };
  const Case cases[] = {
      {{"Level 1", "]12 > 8 > 5 > 9 >", "(13)"}, " 13 "},
      {{"Level 1", "]12 > 8 > 5 > 9 >", " (13)"}, " 13 "},
      {{"Level 1", "]12 > 8 > 5 > 9 >", "13"}, " 13 "},
      {{"Level 1", "]12 > 8 > 5 > 9 > (13)"}, " 13 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines.back());
    const std::string section = RouteFileSection(c.lines, 1, 1000);
    EXPECT_EQ(section.substr(0, section.find("\r\n\r\n")),
              std::string(text::kFurthestFromSector1) + "\r\n" + c.furthest);
  }
}

// --- The search, against the practice universe ---

constexpr int kSectors = 200;

const std::string kSaveRouteStart = "Save this route?";

std::vector<test::AnsweringHost::Watched> WatchedTexts() {
  const std::string launch(text::kLaunchQuestion);
  const std::string search(text::kSearchStartQuestion);
  return {{launch, test::PromptX(launch, 4)},
          {search, test::PromptX(search, 4)},
          {kSaveRouteStart, 200},
          {std::string(text::kLaunchProbes), 184},
          {std::string(text::kTooManyRoutes), test::AlertX(std::string(text::kTooManyRoutes))}};
}

class ProbeSearchTest : public ::testing::Test, public test::PracticeGameFixture {
 protected:
  ProbeSearchTest() : PracticeGameFixture(kSectors, 7, 30, WatchedTexts()) {
    WriteGameFiles(false);
  }
  void Answer(std::string_view question, const std::vector<std::string>& answers) {
    for (const std::string& a : answers) host->answers[std::string(question)].push_back(a);
  }
  // The destinations of the courses plotted and of the probes launched.
  std::vector<int> After(const std::string& command, size_t skip) const {
    std::vector<int> sectors;
    for (size_t i = 0; i + skip < line->sent.size(); ++i)
      if (line->sent[i] == command) sectors.push_back(ParseInt(line->sent[i + skip]));
    return sectors;
  }
  std::vector<int> Unexplored(int from) const {
    std::vector<int> sectors;
    for (int s = from; s <= kSectors; ++s)
      if (!HasData(program->universe, s)) sectors.push_back(s);
    return sectors;
  }
};

TEST_F(ProbeSearchTest, KeptRoutesAreLaunchedInOrder) {
  Answer(text::kLaunchQuestion, {"1\r"});
  Answer(text::kSearchStartQuestion, {"150\r"});
  Answer(kSaveRouteStart, {"y", "n", "Y", "x", "q"});
  Answer(text::kLaunchProbes, {"\r"});
  const std::vector<int> unexplored = Unexplored(150);
  EtherProbeSearch(*program);
  ASSERT_GE(unexplored.size(), 5u);
  EXPECT_EQ(After("F", 2), std::vector<int>(unexplored.begin(), unexplored.begin() + 5));
  for (const int from : After("F", 1)) EXPECT_EQ(from, 1);
  EXPECT_EQ(After("e", 1), (std::vector<int>{unexplored[0], unexplored[2]}));
  // Out of the computer before the launches; back at the main prompt after.
  EXPECT_NE(program->terminal.CurrentLine.find("Command [TL="), std::string::npos);
  EXPECT_EQ(program->terminal.QuietMode, 0);
}

TEST_F(ProbeSearchTest, SearchFromTheLastSectorStartsAtSectorOne) {
  Answer(text::kLaunchQuestion, {"1\r"});
  Answer(text::kSearchStartQuestion, {std::to_string(kSectors) + "\r"});
  Answer(kSaveRouteStart, {"N", "N", "Q"});
  Answer(text::kLaunchProbes, {"Y"});
  const std::vector<int> unexplored = Unexplored(1);
  EtherProbeSearch(*program);
  EXPECT_EQ(After("F", 2), std::vector<int>(unexplored.begin(), unexplored.begin() + 3));
  // Nothing kept: the question still comes, and nothing is launched.
  EXPECT_EQ(host->seen.back(), std::string(text::kLaunchProbes));
  EXPECT_TRUE(After("e", 1).empty());
}

TEST_F(ProbeSearchTest, TwentyFiveRoutesAtMost) {
  Answer(text::kLaunchQuestion, {"1\r"});
  Answer(text::kSearchStartQuestion, {"1\r"});
  Answer(kSaveRouteStart, std::vector<std::string>(40, "Y"));
  Answer(text::kLaunchProbes, {"Y"});
  const std::vector<int> unexplored = Unexplored(1);
  EtherProbeSearch(*program);
  ASSERT_GT(unexplored.size(), 26u);
  EXPECT_EQ(After("F", 2).size(), 26u);
  EXPECT_EQ(After("e", 1), std::vector<int>(unexplored.begin(), unexplored.begin() + 25));
  EXPECT_NE(std::find(host->seen.begin(), host->seen.end(), std::string(text::kTooManyRoutes)),
            host->seen.end());
}

TEST_F(ProbeSearchTest, EscapeInAPlotBringsThePlotterBackFirst) {
  Answer(text::kLaunchQuestion, {"1\r"});
  Answer(text::kSearchStartQuestion, {"1\r"});
  Answer(kSaveRouteStart, {"N"});
  Answer(text::kLaunchProbes, {"N"});
  int plots = 0;
  line->on_send = [&](const std::string& sent) {
    if (sent == "F" && ++plots == 2) machine->keyboard.Push("\x1b");
  };
  EtherProbeSearch(*program);
  // The plotter's two questions answered with Enter, then out of the computer.
  const std::vector<std::string> tail(line->sent.end() - 4, line->sent.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"\r", "\r", "q", "q"}));
  EXPECT_NE(program->terminal.CurrentLine.find("Command [TL="), std::string::npos);
}

TEST_F(ProbeSearchTest, ALaunchSectorBelowOneCancels) {
  Answer(text::kLaunchQuestion, {"0\r"});
  EtherProbeSearch(*program);
  EXPECT_EQ(line->sent.back(), "Q");
  EXPECT_TRUE(After("F", 1).empty());
}

TEST_F(ProbeSearchTest, OffLineNothingIsSent) {
  line->carrier = false;
  EtherProbeSearch(*program);
  EXPECT_TRUE(line->sent.empty());
}

// The search on today's servers: in through "^", out with "q", the probes
// launched from the main prompt.
TEST(TodaysProbeSearch, KeptRoutesAreLaunched) {
  test::PracticeGameFixture game(kSectors, 7, 30, WatchedTexts(), practice::Flavour::kToday);
  game.WriteGameFiles(false);
  for (const auto& [question, answer] :
       std::vector<std::pair<std::string_view, std::string>>{{text::kLaunchQuestion, "1\r"},
                                                             {text::kSearchStartQuestion, "150\r"},
                                                             {kSaveRouteStart, "y"},
                                                             {kSaveRouteStart, "q"},
                                                             {text::kLaunchProbes, "\r"}})
    game.host->answers[std::string(question)].push_back(answer);
  EtherProbeSearch(*game.program);
  const std::vector<std::string>& sent = game.line->sent;
  ASSERT_GE(sent.size(), 2u);
  EXPECT_EQ(sent[1], "^");
  EXPECT_NE(std::find(sent.begin(), sent.end(), "e"), sent.end());
  EXPECT_TRUE(EndsWith(game.program->terminal.CurrentLine, "(?=Help)? : "))
      << game.program->terminal.CurrentLine;
  EXPECT_EQ(game.program->terminal.QuietMode, 0);
}

}  // namespace
}  // namespace kz
