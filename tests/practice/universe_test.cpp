/*
 * Checks generated universes and the path search over them. One group of tests runs over pairs of
 * size and seed and verifies rules that must hold for each pair: connected warps, tidy warp lists
 * and correctly placed special ports. The others use fixed seeds to check that generation is
 * repeatable, that a 1000-sector universe holds enough variety, and that ShortestPath returns
 * valid routes. Sectors are numbered from 1, so loops run from 1 to size inclusive.
 */
#include "practice/universe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <set>

namespace kz::practice {
namespace {

// Sectors reachable from `start`, following warps forwards or backwards.
std::vector<bool> Reachable(const Universe& universe, int start, bool backwards) {
  // One extra slot lets sector numbers serve as indexes directly; slot 0 stays empty.
  std::vector<std::vector<int>> edges(static_cast<std::size_t>(universe.size) + 1);
  for (int s = 1; s <= universe.size; ++s) {
    for (const int w : universe.At(s).warps) {
      // Going backwards stores each warp reversed: a warp from 5 to 9 puts 5 in the list of 9. A
      // search from 1 then finds the sectors that can get to 1.
      if (backwards)
        edges[static_cast<std::size_t>(w)].push_back(s);
      else
        edges[static_cast<std::size_t>(s)].push_back(w);
    }
  }
  std::vector<bool> seen(static_cast<std::size_t>(universe.size) + 1, false);
  std::deque<int> queue = {start};
  seen[static_cast<std::size_t>(start)] = true;
  while (!queue.empty()) {
    const int s = queue.front();
    queue.pop_front();
    for (const int w : edges[static_cast<std::size_t>(s)]) {
      if (!seen[static_cast<std::size_t>(w)]) {
        // Marking a sector when it is queued, not when it is taken out, means it enters the queue
        // once at most, so the search ends even though warps form loops.
        seen[static_cast<std::size_t>(w)] = true;
        queue.push_back(w);
      }
    }
  }
  return seen;
}

class UniverseShape : public ::testing::TestWithParam<std::pair<int, std::uint64_t>> {};

// Two searches from sector 1 are enough to prove that every sector can reach every other: any
// sector gets to 1, and 1 gets to any sector, so a route through 1 exists for each pair.
TEST_P(UniverseShape, WarpsFormOneConnectedUniverse) {
  const auto [size, seed] = GetParam();
  const Universe universe = GenerateUniverse(size, seed);
  ASSERT_EQ(universe.size, size);
  const auto forwards = Reachable(universe, 1, false);
  const auto backwards = Reachable(universe, 1, true);
  for (int s = 1; s <= size; ++s) {
    const auto& warps = universe.At(s).warps;
    EXPECT_TRUE(forwards[static_cast<std::size_t>(s)])
        << "sector " << s << " cannot be reached from 1";
    EXPECT_TRUE(backwards[static_cast<std::size_t>(s)]) << "sector 1 cannot be reached from " << s;
    EXPECT_LE(warps.size(), 6u);
    // A universe of one sector is exempt, since a warp may not lead back to its own sector and
    // there is no other.
    if (size > 1) {
      EXPECT_GE(warps.size(), 1u) << "sector " << s;
    }
    EXPECT_TRUE(std::is_sorted(warps.begin(), warps.end()));
    // Sorting alone would let 3, 3 pass; the set drops repeats, so equal sizes prove that no warp
    // is listed twice.
    EXPECT_EQ(std::set<int>(warps.begin(), warps.end()).size(), warps.size());
    for (const int w : warps) {
      EXPECT_TRUE(universe.Valid(w));
      EXPECT_NE(w, s);
    }
  }
}

TEST_P(UniverseShape, SpecialPortsArePlaced) {
  const auto [size, seed] = GetParam();
  const Universe universe = GenerateUniverse(size, seed);
  EXPECT_EQ(universe.At(1).port.port_class, 0);
  EXPECT_EQ(universe.class_zero[0], 1);
  if (size >= 2) {
    // This has to be an ASSERT, because the number is used to look up a sector on the next line.
    ASSERT_TRUE(universe.Valid(universe.stardock));
    EXPECT_EQ(universe.At(universe.stardock).port.port_class, 9);
    // The limit is 10 for sizes up to 100 and a tenth of the size beyond that: 100 for 1000
    // sectors, 3000 for 30000.
    EXPECT_LE(universe.stardock, std::max(10, size / 10));
  }
  // Smaller universes are only held to having entry 0 at sector 1. From 50 sectors up, every entry
  // must name a real sector with a class 0 port.
  if (size >= 50) {
    for (const int sector : universe.class_zero) {
      ASSERT_TRUE(universe.Valid(sector));
      EXPECT_EQ(universe.At(sector).port.port_class, 0);
    }
    EXPECT_NE(universe.class_zero[1], universe.class_zero[2]);
  }
}

// Both tests above run for each pair. Sizes 1, 2 and 50 sit on the edges of their size conditions,
// and 1000 appears with two seeds.
INSTANTIATE_TEST_SUITE_P(Sizes, UniverseShape,
                         ::testing::Values(std::pair<int, std::uint64_t>{1, 1},
                                           std::pair<int, std::uint64_t>{2, 1},
                                           std::pair<int, std::uint64_t>{7, 3},
                                           std::pair<int, std::uint64_t>{50, 4},
                                           std::pair<int, std::uint64_t>{1000, 1},
                                           std::pair<int, std::uint64_t>{1000, 99},
                                           std::pair<int, std::uint64_t>{5000, 12345},
                                           std::pair<int, std::uint64_t>{20000, 7},
                                           std::pair<int, std::uint64_t>{30000, 2}));

TEST(Universe, SameSeedSameUniverseOtherSeedOther) {
  const Universe a = GenerateUniverse(1000, 42);
  const Universe b = GenerateUniverse(1000, 42);
  const Universe c = GenerateUniverse(1000, 43);
  int differing = 0;
  for (int s = 1; s <= 1000; ++s) {
    EXPECT_EQ(a.At(s).warps, b.At(s).warps);
    EXPECT_EQ(a.At(s).port.port_class, b.At(s).port.port_class);
    EXPECT_EQ(a.At(s).port.amount, b.At(s).port.amount);
    if (a.At(s).warps != c.At(s).warps) ++differing;
  }
  EXPECT_EQ(a.underground_password, b.underground_password);
  // Two seeds may give some sectors the same warps by chance, so more than half must differ, not
  // all 1000.
  EXPECT_GT(differing, 500);
}

TEST(Universe, HoldsTheVarietyThePlayerMeets) {
  const Universe universe = GenerateUniverse(1000, 1);
  int one_way = 0, dead_ends = 0, ports = 0, own_planets = 0, corp_planets = 0, traders = 0,
      ships = 0;
  int own_fighters = 0, own_mines = 0, enemy_mines = 0, two_planet_sectors = 0;
  std::set<int> classes;
  for (int s = 1; s <= universe.size; ++s) {
    const Sector& sector = universe.At(s);
    for (const int w : sector.warps) {
      // Counts warps, not sectors: a sector with two warps that have no way back adds two.
      if (!universe.HasWarp(w, s)) ++one_way;
    }
    // Only outgoing warps matter here; several sectors may still lead into a dead end.
    if (sector.warps.size() == 1) ++dead_ends;
    if (sector.port.port_class >= 1 && sector.port.port_class <= 8) {
      ++ports;
      classes.insert(sector.port.port_class);
      for (int p = 0; p < kProducts; ++p) {
        EXPECT_GT(sector.port.maximum[static_cast<std::size_t>(p)], 0);
        EXPECT_LE(sector.port.amount[static_cast<std::size_t>(p)],
                  sector.port.maximum[static_cast<std::size_t>(p)]);
      }
    }
    for (const Planet& planet : sector.planets) {
      if (planet.owner == Owner::kPlayer) ++own_planets;
      if (planet.owner == Owner::kCorporation) ++corp_planets;
    }
    if (sector.planets.size() >= 2) ++two_planet_sectors;
    traders += static_cast<int>(sector.traders.size());
    ships += static_cast<int>(sector.ships.size());
    // This tally and the two for mines count sectors, so a sector adds one however many fighters
    // or mines it holds.
    if (sector.fighters.owner == Owner::kPlayer && sector.fighters.count > 0) ++own_fighters;
    if (sector.armid_mines.owner == Owner::kPlayer && sector.armid_mines.count > 0) ++own_mines;
    if (sector.armid_mines.owner == Owner::kOther && sector.armid_mines.count > 0) ++enemy_mines;
  }
  EXPECT_GT(one_way, 0);
  EXPECT_GT(dead_ends, 0);
  EXPECT_GT(ports, 250);  // about a third of the sectors
  EXPECT_LT(ports, 420);
  // Only classes 1 to 8 were inserted, so a size of 8 means each of them occurs at least once.
  EXPECT_EQ(classes.size(), 8u);
  EXPECT_GE(own_planets, 1);
  EXPECT_GE(corp_planets, 1);
  EXPECT_GE(two_planet_sectors, 1);
  EXPECT_GT(traders, 0);
  EXPECT_GT(ships, 0);
  EXPECT_GT(own_fighters, 0);
  EXPECT_GT(own_mines, 0);
  EXPECT_GT(enemy_mines, 0);
  EXPECT_EQ(universe.At(1).planets.front().name, "Terra");
}

TEST(Universe, ShortestPathFollowsWarps) {
  const Universe universe = GenerateUniverse(500, 5);
  for (const int target : {2, 17, 250, 499, 500}) {
    const auto route = ShortestPath(universe, 1, target);
    // None of the targets is sector 1, so a route has at least both ends. An empty result stops
    // the test here, before front and back are read.
    ASSERT_GE(route.size(), 2u);
    EXPECT_EQ(route.front(), 1);
    EXPECT_EQ(route.back(), target);
    for (std::size_t i = 1; i < route.size(); ++i)
      EXPECT_TRUE(universe.HasWarp(route[i - 1], route[i]));
    // No shortcut: no later sector of the route is a warp of an earlier one
    // more than one step ahead.
    for (std::size_t i = 0; i + 2 < route.size(); ++i) {
      for (std::size_t j = i + 2; j < route.size(); ++j)
        EXPECT_FALSE(universe.HasWarp(route[i], route[j]));
    }
  }
  // A route to the starting sector is that sector alone, not an empty list. Empty is the answer
  // for sectors out of range: 0 lies just below the first and 501 just above the last of 500.
  EXPECT_EQ(ShortestPath(universe, 3, 3), std::vector<int>{3});
  EXPECT_TRUE(ShortestPath(universe, 0, 3).empty());
  EXPECT_TRUE(ShortestPath(universe, 3, 501).empty());
}

}  // namespace
}  // namespace kz::practice
