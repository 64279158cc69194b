#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/universe_fixture.h"
#include "platform/clock.h"

namespace kz {
namespace {

using test::TestUniverse;

// Dead ends of every kind around the hub 20.
TestUniverse DeadEndGraph() {
  TestUniverse u(100);
  u.Warps(1, {20}).Port(1, '4');                       // into the hub: length 1
  u.Warps(2, {3}).Warps(3, {2, 4}).Warps(4, {3, 20});  // a tunnel of 3
  u.Warps(5, {6}).Warps(6, {7, 8});                    // 6 has no way back: no entry
  u.Warps(9, {10}).Warps(10, {9});                     // two dead ends facing each other
  u.Warps(11, {12});                                   // into an unexplored sector
  u.Warps(20, {1, 4, 21, 22});
  return u;
}

TEST(DeadEnds, TunnelsAndTheirLengths) {
  TestUniverse u = DeadEndGraph();
  EXPECT_EQ(DeadEnds(u.tables), (std::vector<std::string>{"1-(4)    1", "3-( )    2", "1-( )    9",
                                                          "1-( )   10", "1-( )   11"}));
}

TEST(DeadEnds, TheListingFile) {
  TestUniverse u = DeadEndGraph();
  EXPECT_EQ(DeadEndFileText("02-29-1996", DeadEnds(u.tables)),
            "02-29-1996   Total: 5       # of Sectors in Tunnel - (Port Class)  Sector #\r\n"
            " \r\n"
            "    1-(4)    1    3-( )    2    1-( )    9    1-( )   10\r\n"
            "    1-( )   11\r\n");
}

TEST(DeadEnds, ATunnelBetweenTwoDeadEnds) {
  // 1 - 2 - 3 - 4, each end with one warp: the walk from either end runs to
  // the other end.
  TestUniverse u(10);
  u.Warps(1, {2}).Warps(2, {1, 3}).Warps(3, {2, 4}).Warps(4, {3});
  EXPECT_EQ(DeadEnds(u.tables), (std::vector<std::string>{"3-( )    1", "3-( )    4"}));
  // A sector listing the same warp twice sends the walk back the way it
  // came; it still ends (and 4 no longer has a way back).
  u.Warps(3, {2, 2});
  EXPECT_EQ(DeadEnds(u.tables), (std::vector<std::string>{"4-( )    1"}));
}

TEST(OneWayWarps, OnlyWholeSlotsCountAsTheWayBack) {
  // 50 warps to 112 but not to 12; 52 and 1 are unexplored.
  TestUniverse u(200);
  u.Warps(12, {50, 51, 52}).Warps(50, {112, 1}).Warps(51, {12}).Warps(112, {50});
  EXPECT_EQ(OneWayWarps(u.tables, 40), (std::vector<std::string>{"  12  ->   50"}));
  // Once 1 is explored without a warp back, 50 -> 1 is one-way too.
  u.Warps(1, {2});
  EXPECT_EQ(OneWayWarps(u.tables, 40),
            (std::vector<std::string>{"  12  ->   50", "  50  ->    1"}));
}

TEST(OneWayWarps, BoundedListReplacesItsLast) {
  TestUniverse u(20);
  u.Warps(1, {2}).Warps(2, {3}).Warps(3, {4}).Warps(4, {5});
  u.Warps(5, {6});
  EXPECT_EQ(OneWayWarps(u.tables, 2), (std::vector<std::string>{"   1  ->    2", "   4  ->    5"}));
}

TEST(OneWayWarps, TheFileHasFourPerLineAndNoEndAfterAShortLast) {
  std::vector<std::string> five(5, "   1  ->    2");
  const std::string entry = "   1  ->    2     ";
  EXPECT_EQ(OneWayFileText({five.begin(), five.begin() + 1}), entry);
  EXPECT_EQ(OneWayFileText({five.begin(), five.begin() + 4}),
            entry + entry + entry + entry + "\r\n");
  EXPECT_EQ(OneWayFileText(five), entry + entry + entry + entry + "\r\n" + entry);
  EXPECT_EQ(OneWayFileText({}), "");
}

TEST(UnexploredNearby, NearestFirstUpToFourWarps) {
  // A chain 1 - 2 - ... - 6 with one unexplored sector hanging off each,
  // 100 + d at d warps from 1.
  TestUniverse u(200);
  u.Warps(1, {2, 101}).Warps(2, {3, 102}).Warps(3, {4, 103});
  u.Warps(4, {5, 104}).Warps(5, {6, 105}).Warps(6, {106});
  EXPECT_EQ(UnexploredNearby(u.tables, 1),
            (std::vector<std::string>{"* 101 (1)", "* 102 (2)", "* 103 (3)", "* 104 (4)"}));
  EXPECT_EQ(UnexploredNearby(u.tables, 3),
            (std::vector<std::string>{"* 103 (1)", "* 104 (2)", "* 105 (3)", "* 106 (4)"}));
  EXPECT_TRUE(UnexploredNearby(u.tables, 101).empty());
}

TEST(UnexploredNearby, AtMostTwentyInFrontierOrder) {
  // 1 warps to 2..7, each of which warps to six unexplored sectors.
  TestUniverse u(100);
  u.Warps(1, {2, 3, 4, 5, 6, 7});
  int next = 10;
  for (int s = 2; s <= 7; ++s, next += 6)
    u.Warps(s, {next, next + 1, next + 2, next + 3, next + 4, next + 5});
  std::vector<std::string> results = UnexploredNearby(u.tables, 1);
  ASSERT_EQ(results.size(), 20u);
  EXPECT_EQ(results.front(), "*  10 (2)");
  EXPECT_EQ(results.back(), "*  29 (2)");
}

TEST(UnexploredNearby, AFullFrontierEndsTheSearchAfterItsPass) {
  // Six warps per sector: 6 sectors 1 warp away, 36 at 2, 210 at 3, 1254 at
  // 4. 43 (at 2) and 253 (at 3) are unexplored; the rest of the first three
  // levels is explored.
  TestUniverse u(2000);
  int next = 2;
  for (int s = 1; s < 254; ++s) {
    if (s == 43 || s == 253) continue;
    u.Warps(s, {next, next + 1, next + 2, next + 3, next + 4, next + 5});
    next += 6;
  }
  // The fourth pass reports 43 but overfills the frontier with the sectors
  // 4 warps away, so 253, found in that pass, is never reported.
  EXPECT_EQ(UnexploredNearby(u.tables, 1), (std::vector<std::string>{"*  43 (2)"}));
  // From 44 the frontier stays small and both levels are reported.
  std::vector<std::string> from_44 = UnexploredNearby(u.tables, 44);
  ASSERT_EQ(from_44.size(), 6u);
  EXPECT_EQ(from_44.front(), "* 254 (1)");
}

TEST(UnexploredNearby, ASectorReachedTwiceIsListedOnce) {
  TestUniverse u(50);
  u.Warps(1, {2, 3}).Warps(2, {9}).Warps(3, {9, 2});
  EXPECT_EQ(UnexploredNearby(u.tables, 1), (std::vector<std::string>{"*   9 (2)"}));
}

TEST(FileDate, MonthDayYear) {
  LocalTime time;
  time.year = 2026;
  time.month = 3;
  time.day = 7;
  EXPECT_EQ(FileDate(time), "03-07-2026");
}

TEST(GridRows, EntriesAtTheirColumns) {
  EXPECT_EQ(GridRows({"a", "bb", "c", "d", "e"}, {3, 6, 10, 12}),
            (std::vector<std::string>{"  a  bb  c d", "  e"}));
  EXPECT_TRUE(GridRows({}, {1, 2, 3, 4}).empty());
}

}  // namespace
}  // namespace kz
