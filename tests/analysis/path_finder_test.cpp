/*
 * Checks the route search over warp tables and what is made of its result: the printed route, its
 * split over two lines, the path windows and the fighter list. FindPath searches level by level
 * and returns a text and a depth; StandardPathWindow and TranswarpPathWindow turn such results
 * into display lines and counts. ReadFighterList yields sectors as padded text, the form in which
 * TranswarpPathWindow takes its fighters. The universes are small and built by hand, so a search
 * can be followed on paper, and tables and directories are made anew in the tests that need them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/universe_fixture.h"
#include "platform/dos.h"
#include "support/temp_dir.h"

namespace kz {
namespace {

using test::TestUniverse;

// 1 -> 2, 3; both reach 4 (via 2 first in slot order); 5 holds the way to 6;
// 7 is unexplored and only entered; 9 is explored but nothing warps there.
TestUniverse Graph() {
  // The size must cover 567, the highest sector used below.
  TestUniverse u(600);
  u.Warps(1, {2, 3})
      .Warps(2, {5, 4, 1})
      .Warps(3, {4, 1})
      .Warps(4, {6, 7})
      .Warps(5, {6})
      .Warps(6, {8})
      .Warps(8, {1})
      .Warps(9, {1})
      .Warps(12, {34})
      .Warps(34, {567});
  // Closes the ring 12, 34, 567, which has no link with sectors 1 to 9.
  u.Warps(567, {12});
  return u;
}

// One search and its expected result. A route of n warps is found when n is below max, and depth
// is then n. Depth is 0 when the search runs dry or cannot start, but equals max when the limit
// stopped it.
struct PathCase {
  const char* name;
  int start, end, max;
  std::string text;
  int depth;
};

TEST(FindPath, RoutesAndTheirCounts) {
  TestUniverse u = Graph();
  const PathCase cases[] = {
      {"neighbour", 1, 2, 100, "1>  2", 1},
      {"digits of several widths", 12, 567, 100, "12> 34>  567", 2},
      // 4 is reached from 2 (the first warp of 1) before 3; then 6 from 5,
      // the first warp of 2, before 4.
      {"slot order decides equal routes", 1, 4, 100, "1> 2>  4", 2},
      {"earlier line decides the next level", 1, 6, 100, "1> 2> 5>  6", 3},
      {"unexplored destination is entered", 1, 7, 100, "1> 2> 4>  7", 3},
      {"start equal to end gives no route", 1, 1, 100, "", 0},
      {"nothing warps to the destination", 1, 9, 100, "", 0},
      {"unexplored start", 7, 1, 100, "    You have not explored    7", 0},
      {"route of max - 1 warps is found", 1, 6, 4, "1> 2> 5>  6", 3},
      {"search stops at its limit", 1, 6, 3, "", 3},
  };
  for (const PathCase& c : cases) {
    // From 1 to 6 the levels are 2 and 3, then 5 and 4, then 6: three warps. With max 4 that is
    // found; with max 3 the third level is not reached.
    PathResult result = FindPath(u.tables, c.start, c.end, c.max);
    EXPECT_EQ(result.text, c.text) << c.name;
    EXPECT_EQ(result.depth, c.depth) << c.name;
  }
}

TEST(FindPath, ReversedSlotsChooseTheOtherEqualRoute) {
  TestUniverse u = Graph();
  // This must replace the slots set by Graph(), not add to them: with 2 still in front of 3 the
  // route would go through 2.
  u.Warps(1, {3, 2});
  EXPECT_EQ(FindPath(u.tables, 1, 4, 100).text, "1> 3>  4");
}

TEST(FindPath, CannotLeaveAnUnexploredSector) {
  // 7 holds a port (so its record is not blank) but no warps: routes end
  // there and no route passes it.
  TestUniverse u = Graph();
  u.Port(7, '3');
  EXPECT_EQ(FindPath(u.tables, 4, 7, 100).text, "4>  7");
  // As a start, 7 is judged by its missing warps, not by whether its record is blank.
  EXPECT_EQ(FindPath(u.tables, 7, 1, 100).text, "    You have not explored    7");
  EXPECT_EQ(FindPath(u.tables, 4, 1, 100).text, "4> 6> 8>  1");
}

TEST(FindPath, ReadsOddSlotsAsTheTableDoes) {
  // A hand-edited record: a left-aligned number, one beyond the universe
  // (passed over) and a right-aligned one.
  TestUniverse u = Graph();
  // Taken five columns at a time the record gives 12, 9999 and 3; 9999 lies above the 600 sectors
  // of the universe.
  SetRecord(u.tables, 40, "12   9999    3");
  // Stops the test here if the slots are misread, since the routes below depend on both warps.
  ASSERT_EQ(WarpsOf(u.tables, 40).size(), 2);
  EXPECT_EQ(FindPath(u.tables, 40, 12, 100).text, "40>  12");
  EXPECT_EQ(FindPath(u.tables, 40, 3, 100).text, "40>  3");
  // Going on from 12 shows that the left-aligned number became an ordinary sector number.
  EXPECT_EQ(FindPath(u.tables, 40, 34, 100).text, "40> 12>  34");
}

TEST(FormatRoute, BlanksAfterEachHopAndTwoBeforeTheDestination) {
  // The raw route has numbers padded to four columns and joined by ">". The padding goes, whatever
  // its width, and "   5", which has no hop, keeps one blank.
  EXPECT_EQ(FormatRoute("  12>  34> 567"), "12> 34>  567");
  EXPECT_EQ(FormatRoute("   1>5000"), "1>  5000");
  EXPECT_EQ(FormatRoute("   5"), " 5");
}

TEST(SplitLongRoute, BreaksBetweenHops) {
  // Hops are numbered from 1000, so after formatting each takes six characters ("> " and four
  // digits) and the prefix length alone decides where the separators fall.
  auto route_of = [](std::string prefix, int hops) {
    std::string raw = prefix;
    for (int i = 0; i < hops; ++i) raw += ">" + std::to_string(1000 + i);
    return FormatRoute(raw);
  };
  // Short routes stay on one line.
  RouteLines short_route = SplitLongRoute("1> 2>  3");
  EXPECT_EQ(short_route.first, "1> 2>  3");
  EXPECT_EQ(short_route.second, "");

  // Counting characters from 1, the prefix "123" puts "> " at 4-5, 10-11 and so on up to 64-65.
  // One character less moves that pair to 63-64; one more moves it to 65-66, so the break falls
  // back six characters.
  struct Case {
    std::string prefix;
    size_t first_length;
  } cases[] = {
      {"123", 65},   // characters 64-65 are "> ": the plain break
      {"12", 64},    // "> " at 63-64 is the last before 64-65
      {"5000", 60},  // a hop straddles 64-65: back to the "> " at 59-60
  };
  for (const Case& c : cases) {
    std::string route = route_of(c.prefix, 14);
    // "123" with 14 hops gives 3 + 14 * 6 + 1 = 88 characters, the 1 being the extra blank before
    // the destination.
    ASSERT_GT(route.size(), 65u);
    RouteLines lines = SplitLongRoute(route);
    EXPECT_EQ(lines.first.size(), c.first_length) << c.prefix;
    // The separator stays at the end of the first line, and joining both lines must give back the
    // route unchanged.
    EXPECT_EQ(lines.first.substr(lines.first.size() - 2), "> ") << c.prefix;
    EXPECT_EQ(lines.first + lines.second, route) << c.prefix;
  }
}

// 1 -> 2 -> 3 -> 4 -> 5 by warps; fighters may stand in 10, 11 (one warp
// from 5) and 12 (two warps from 5).
TestUniverse Chain() {
  TestUniverse u(100);
  u.Warps(1, {2}).Warps(2, {3}).Warps(3, {4}).Warps(4, {5}).Warps(5, {1});
  u.Warps(10, {5}).Warps(11, {5}).Warps(12, {13}).Warps(13, {5});
  return u;
}

TEST(TranswarpPath, JumpToTheFighterWithTheShortestRoute) {
  TestUniverse u = Chain();
  // Fighters are sector numbers as padded text, and their order in the list settles ties. The
  // count includes the jump: from 12 it is the jump, 12 to 13 and 13 to 5, so 3 against 4 by
  // warps.
  struct Case {
    const char* name;
    std::vector<std::string> fighters;
    std::string route;
    std::string count;
  } cases[] = {
      {"one fighter", {"  10"}, "1> (Transwarp) > 10>  5", " 2 "},
      {"a later fighter must be strictly shorter",
       {"  10", "  11"},
       "1> (Transwarp) > 10>  5",
       " 2 "},
      {"a later shorter fighter wins", {"  12", "  11"}, "1> (Transwarp) > 11>  5", " 2 "},
      {"the longer fighter still beats the warps", {"  12"}, "1> (Transwarp) > 12> 13>  5", " 3 "},
      {"the destination holds a fighter", {"  12", "   5"}, "1> (Transwarp) >    5", " 1 "},
      {"unexplored fighter sectors are passed over", {"  50", "    "}, "1> 2> 3> 4>  5", " 4 "},
  };
  for (const auto& c : cases) {
    PathWindow window = TranswarpPathWindow(u.tables, 1, 5, c.fighters);
    EXPECT_EQ(window.route_line, c.route) << c.name;
    EXPECT_EQ(window.second_line, "") << c.name;
    EXPECT_EQ(window.count, c.count) << c.name;
    // Start and destination are the same in these cases, so the count by warps stays 4 whichever
    // fighter wins.
    EXPECT_EQ(window.standard_count, " 4 ") << c.name;
    EXPECT_FALSE(window.no_fighters) << c.name;
  }
}

TEST(TranswarpPath, NoStandardRouteAbortsTheSearch) {
  TestUniverse u = Chain();
  // The fighter in 10 could reach 5, but the standard search comes first and its failure ends the
  // matter.
  PathWindow unexplored = TranswarpPathWindow(u.tables, 50, 5, {"  10"});
  EXPECT_EQ(unexplored.route_line, "    You have not explored   50");
  EXPECT_EQ(unexplored.second_line, "Search Aborted. No path found to destination.");
  EXPECT_EQ(unexplored.count, "???");
  EXPECT_EQ(unexplored.standard_count, "");

  // Sector 10 is explored, so here the search does run: it goes round 5, 1, 2, 3 and 4 without
  // meeting 12. That gives a count of 0 instead of question marks.
  PathWindow no_route = TranswarpPathWindow(u.tables, 10, 12, {"  11"});
  EXPECT_EQ(no_route.route_line, "");
  EXPECT_EQ(no_route.second_line, "Search Aborted. No path found to destination.");
  EXPECT_EQ(no_route.count, " 0 ");
}

TEST(TranswarpPath, WithoutFightersTheStandardPathAndANotice) {
  TestUniverse u = Chain();
  // no_fighters is about an empty list, not about unusable entries: the fighters in unexplored
  // sectors above left it false.
  PathWindow window = TranswarpPathWindow(u.tables, 1, 3, {});
  EXPECT_EQ(window.route_line, "1> 2>  3");
  EXPECT_EQ(window.count, " 2 ");
  EXPECT_TRUE(window.no_fighters);
}

TEST(StandardPathWindow, MessagesOnTheSecondLine) {
  TestUniverse u = Chain();
  PathWindow no_route = StandardPathWindow(u.tables, 10, 12);
  EXPECT_EQ(no_route.route_line, "");
  EXPECT_EQ(no_route.second_line, "No path found to sector   12");
  EXPECT_EQ(no_route.count, " 0 ");
  // The unexplored message goes to the second line here, whereas TranswarpPathWindow shows it on
  // the route line.
  PathWindow unexplored = StandardPathWindow(u.tables, 60, 1);
  EXPECT_EQ(unexplored.route_line, "");
  EXPECT_EQ(unexplored.second_line, "    You have not explored   60");
}

TEST(StandardPathWindow, TheSearchLimitShowsAsZero) {
  // A chain of 120 sectors: the far end is beyond the 99 levels searched.
  TestUniverse u(200);
  for (int s = 1; s < 120; ++s) u.Warps(s, {s + 1});
  // Sector 120 is 119 warps away. A search cut off by its limit leaves both lines empty; one that
  // runs dry, as above, gives the "No path found" message.
  PathWindow far = StandardPathWindow(u.tables, 1, 120);
  EXPECT_EQ(far.route_line, "");
  EXPECT_EQ(far.second_line, "");
  EXPECT_EQ(far.count, " 0 ");
  PathWindow near = StandardPathWindow(u.tables, 1, 100);
  EXPECT_EQ(near.count, " 99 ");
  // Sectors 1 to 9 take three characters each with their separator and 10 to 18 take four: 27 + 36
  // = 63.
  EXPECT_EQ(near.route_line.size(), 63u);  // "> " at 62-63, "19" at 64-65
  EXPECT_EQ(near.route_line + near.second_line, FindPath(u.tables, 1, 100, 100).text);
}

TEST(ReadFighterList, TakesTheSectorsOfTheFighterSection) {
  test::TempDir dir;
  Dos dos(dir.path());
  const std::string stats =
      "** You Found These Planets And Ports:\r\n"
      " \r\n"
      "  77   Stardock, Class 9\r\n"
      "------\r\n"
      "** You Have These Deployed Fighters:\r\n"
      "\r\n"
      "  10         50  Personal  Defensive\r\n"
      "  11          5  Corp      Offensive\r\n"
      "  12          1  Personal  Toll\r\n";
  // 77 and 99 stand before and after the fighter section, so either one in the result would mean a
  // missed section edge. The second read asks for "a.dat", as the name is matched without regard
  // to case.
  dir.Write("A.DAT", stats + "                 Total     56\r\n------\r\n  99 after\r\n");
  EXPECT_EQ(ReadFighterList(dos, "A.DAT", 200), (std::vector<std::string>{"  10", "  11", "  12"}));
  // A full list replaces its last entry.
  EXPECT_EQ(ReadFighterList(dos, "a.dat", 2), (std::vector<std::string>{"  10", "  12"}));

  dir.Write("B.DAT", "** You Have These Deployed Fighters:\r\n\r\n   No Fighters Found\r\n");
  EXPECT_TRUE(ReadFighterList(dos, "B.DAT", 200).empty());
  // Without its closing line the section runs to the end of the file, the
  // last line too.
  dir.Write("C.DAT", "** You Have These Deployed Fighters:\r\n\r\n  10    5\r\n  20    7");
  EXPECT_EQ(ReadFighterList(dos, "C.DAT", 200), (std::vector<std::string>{"  10", "  20"}));
  // The 12 stands under another heading and must not be taken for a fighter.
  dir.Write("D.DAT", "** You Have Been Busted At These Ports:\r\n\r\n        12\r\n");
  EXPECT_TRUE(ReadFighterList(dos, "D.DAT", 200).empty());
  EXPECT_TRUE(ReadFighterList(dos, "NONE.DAT", 200).empty());
}

TEST(ReadFighterList, FiveDigitSectorsWhole) {
  test::TempDir dir;
  Dos dos(dir.path());
  // The five-digit number starts in the first column; cut at four columns it would read 2106. The
  // shorter number keeps its four-column form beside it.
  dir.Write("W.DAT",
            "** You Have These Deployed Fighters:\r\n"
            "\r\n"
            "21068         50  Personal  Defensive\r\n"
            "  10          5  Corp      Offensive\r\n"
            "                 Total     55\r\n");
  EXPECT_EQ(ReadFighterList(dos, "W.DAT", 200), (std::vector<std::string>{"21068", "  10"}));
}

// A game of 5-column sectors: the route and the messages carry its width.
TEST(FindPath, FiveColumnSectorsInAWideGame) {
  UniverseTables tables;
  CreateSectorTable(tables, 20000);
  // Each line is a sector and its warps in five-column numbers with a blank between them. The
  // record must be cut with the table's own width, or the warps would be read from the wrong
  // columns.
  for (const char* line : {"    1 12345", "12345     1 20000", "20000 12345"})
    SetRecord(tables, SectorAtLineStart(line), RecordFromLine(line, tables.sector_width));
  const PathResult found = FindPath(tables, 1, 20000, kPathSearchLimit);
  EXPECT_EQ(found.depth, 2);
  EXPECT_EQ(found.text, "1> 12345>  20000");
  EXPECT_EQ(FindPath(tables, 7, 20000, kPathSearchLimit).text, "    You have not explored     7");
  // None of the three records warps to 19999, so the search runs dry.
  EXPECT_EQ(StandardPathWindow(tables, 1, 19999).second_line, "No path found to sector 19999");
}

// Cutting off the fraction would turn 1003 into 200; the nearest whole number is wanted.
TEST(FifthOfUniverse, RoundsHalvesToEven) {
  EXPECT_EQ(FifthOfUniverse(1000), 200);
  EXPECT_EQ(FifthOfUniverse(1002), 200);  // 200.4
  EXPECT_EQ(FifthOfUniverse(1003), 201);  // 200.6
  EXPECT_EQ(FifthOfUniverse(5), 1);
}

}  // namespace
}  // namespace kz
