/*
 * Builds a practice universe from a size and a seed, and finds routes through it. GenerateUniverse
 * runs the stages in a fixed order: warps first, then ports, then planets, traders and
 * deployments, then the player's fleet. The stages draw from one shared Random, so an added,
 * removed or reordered draw shifts what the later draws produce for the same seed. The set of
 * tunnel sectors chosen with the warps is passed on, so later stages can keep certain ports out of
 * them and mark them with beacons. ShortestPath relies on the ascending warp lists that the first
 * stage leaves behind.
 */
#include "practice/universe.h"

#include <algorithm>
#include <deque>
#include <set>

#include "practice/random.h"

namespace kz::practice {
namespace {

// Buy (B) or sell (S) for Fuel Ore, Organics and Equipment, by class 1..8.
constexpr const char* kClassPatterns[] = {"",    "BBS", "BSB", "SBB", "SSB",
                                          "SBS", "BSS", "SSS", "BBB"};

// Pick takes its range from the table length, so adding or removing an entry in these name tables
// can change what an existing seed generates.
constexpr const char* kNameFronts[] = {"Nebula", "Raven",   "Orion",  "Vega",   "Altair",  "Cygnus",
                                       "Draco",  "Lyra",    "Hydra",  "Sirius", "Polaris", "Rigel",
                                       "Deneb",  "Antares", "Castor", "Mira"};
constexpr const char* kNameBacks[] = {"Ridge", "Gate",    "Hold",    "Point", "Reach",  "Haven",
                                      "Depot", "Landing", "Cross",   "Mines", "Market", "Yards",
                                      "Works", "Outpost", "Station", "Bazaar"};
constexpr const char* kPlanetNames[] = {"Fertile", "Cinder",  "Oasis",  "Glacier", "Tempest",
                                        "Marrow",  "Verdant", "Basalt", "Mirage",  "Ember",
                                        "Coral",   "Shale",   "Zephyr", "Obsidian"};
// MakePlanet indexes this table with a fixed range of 0 to 6, so the table must keep at least
// seven entries, and an eighth would not be drawn until that range grows.
constexpr char kPlanetTypes[] = {'M', 'K', 'L', 'O', 'C', 'H', 'U'};
constexpr const char* kTraderNames[] = {"Captain Zyrain", "Admiral Vex",  "Lady Morwen",
                                        "Commander Tal",  "Pilot Dree",   "Baron Kessel",
                                        "Captain Orla",   "Smuggler Fenn"};
constexpr const char* kShipNames[] = {"Iron Maiden",  "Star Wanderer", "Dust Devil",  "Night Heron",
                                      "Lucky Strike", "Cold Comfort",  "Red Horizon", "Silver Fox"};
constexpr const char* kShipTypes[] = {"Merchant Cruiser",   "Imperial StarShip",  "Scout Marauder",
                                      "Corporate FlagShip", "Colonial Transport", "Missile Frigate",
                                      "Merchant Freighter", "Havoc GunStar"};

// The array length is deduced, so the inclusive range 0 to N - 1 follows the table. The result
// refers into the table itself.
template <typename T, std::size_t N>
const T& Pick(Random& random, const T (&items)[N]) {
  return items[random.Range(0, static_cast<int>(N) - 1)];
}

// Adds one direction only, and refuses a self-loop, a full sector or a duplicate. At does no range
// check, so both numbers must already be valid sectors.
bool AddWarp(Universe& universe, int from, int to) {
  auto& warps = universe.At(from).warps;
  if (from == to || static_cast<int>(warps.size()) >= kMaxWarps) return false;
  if (std::find(warps.begin(), warps.end(), to) != warps.end()) return false;
  warps.push_back(to);
  return true;
}

// Adds both directions or neither. A pair already linked in even one direction is refused, so
// false can mean "already linked" as well as "no room".
bool AddTwoWay(Universe& universe, int a, int b) {
  if (a == b || universe.HasWarp(a, b) || universe.HasWarp(b, a)) return false;
  // Both ends are tested before either changes, because the AddWarp results below are ignored and
  // a late refusal would leave a one-way warp.
  if (universe.At(a).warps.size() >= kMaxWarps || universe.At(b).warps.size() >= kMaxWarps)
    return false;
  AddWarp(universe, a, b);
  AddWarp(universe, b, a);
  return true;
}

std::string PortName(Random& random) {
  return std::string(Pick(random, kNameFronts)) + " " + Pick(random, kNameBacks);
}

// A sector from 2..size that holds nothing special yet.
int FreeSector(Random& random, const Universe& universe, const std::set<int>& taken) {
  // The attempt limit ends the search when nearly every sector is taken. The 0 returned then is no
  // valid sector, and callers test for it.
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const int sector = random.Range(2, universe.size);
    if (!taken.count(sector)) return sector;
  }
  return 0;
}

// Fills tunnel_sectors for the later stages. The tunnels are picked first but linked last, so the
// core's random links can't turn them into through routes.
void BuildWarps(Universe& universe, Random& random, std::set<int>& tunnel_sectors) {
  const int size = universe.size;
  if (size < 2) return;

  // Dead-end tunnels: chains of 1 to 4 sectors hanging off the core.
  const int tunnel_count = size >= 20 ? std::max(1, size / 60) : 0;
  std::vector<std::vector<int>> tunnels;
  // Sizes 20 to 119 get one tunnel and size 300 gets five; below 20 there are none.
  for (int t = 0; t < tunnel_count; ++t) {
    std::vector<int> chain;
    const int length = random.Range(1, 4);
    for (int i = 0; i < length; ++i) {
      const int sector = random.Range(std::min(size, 11), size);
      // A sector drawn before is skipped rather than redrawn, so a chain may end up shorter than
      // its drawn length, or empty.
      if (sector == 1 || tunnel_sectors.count(sector)) continue;
      tunnel_sectors.insert(sector);
      chain.push_back(sector);
    }
    if (!chain.empty()) tunnels.push_back(chain);
  }

  // Sector 1 is always the first entry, since tunnels draw from 11 upwards. The shuffle below
  // leaves it out because the tree starts from it.
  std::vector<int> core;
  for (int s = 1; s <= size; ++s) {
    if (!tunnel_sectors.count(s)) core.push_back(s);
  }
  // A random spanning tree keeps every core sector reachable both ways.
  std::vector<int> order(core.begin() + 1, core.end());
  for (std::size_t i = order.size(); i > 1; --i) {
    std::swap(order[i - 1],
              order[static_cast<std::size_t>(random.Range(0, static_cast<int>(i) - 1))]);
  }
  std::vector<int> joined = {1};
  for (const int sector : order) {
    // Random tries come first for variety, then the scan below as a guarantee. With k sectors
    // joined, the tree uses 2(k - 1) of their 6k warp slots, so some joined sector always has
    // room.
    for (int attempt = 0; attempt < 50; ++attempt) {
      const int other =
          joined[static_cast<std::size_t>(random.Range(0, static_cast<int>(joined.size()) - 1))];
      if (AddTwoWay(universe, sector, other)) break;
    }
    if (universe.At(sector).warps.empty()) {
      for (const int other : joined) {
        if (AddTwoWay(universe, sector, other)) break;
      }
    }
    joined.push_back(sector);
  }
  // More two-way warps, so most sectors have two to four.
  const int core_size = static_cast<int>(core.size());
  for (const int sector : core) {
    // This is a target, not a limit: tree links or later sectors' links can push a sector past it,
    // up to kMaxWarps, and eight failed tries can leave it short.
    const int wanted = random.Chance(20) ? random.Range(5, 6) : random.Range(2, 4);
    for (int attempt = 0;
         attempt < 8 && static_cast<int>(universe.At(sector).warps.size()) < wanted; ++attempt) {
      AddTwoWay(universe, sector, core[static_cast<std::size_t>(random.Range(0, core_size - 1))]);
    }
  }
  // Some one-way warps on top of the two-way core.
  for (const int sector : core) {
    if (core_size > 3 && random.Chance(6)) {
      const int target = core[static_cast<std::size_t>(random.Range(0, core_size - 1))];
      // If the target already warps back, adding this direction would only complete a two-way
      // link, so it is skipped.
      if (!universe.HasWarp(target, sector)) AddWarp(universe, sector, target);
    }
  }
  // Hang the tunnels on core sectors that still have room.
  for (const auto& chain : tunnels) {
    // 0 means no entrance found yet; if it stays 0, the chain's first sector takes the fallback
    // below. Later links in the chain always fit, as a tunnel sector gets at most two warps.
    int entrance = 0;
    for (int attempt = 0; attempt < 100 && entrance == 0; ++attempt) {
      const int candidate = core[static_cast<std::size_t>(random.Range(0, core_size - 1))];
      if (universe.At(candidate).warps.size() < kMaxWarps) entrance = candidate;
    }
    int previous = entrance;
    for (const int sector : chain) {
      if (previous == 0 || !AddTwoWay(universe, previous, sector)) {
        // No room anywhere: join the sector to the core directly.
        for (const int other : core) {
          if (AddTwoWay(universe, sector, other)) break;
        }
      }
      previous = sector;
    }
  }
  // Sorting waits until all links exist. ShortestPath depends on this order to settle ties.
  for (int s = 1; s <= size; ++s) {
    auto& warps = universe.At(s).warps;
    std::sort(warps.begin(), warps.end());
  }
}

// On entry, taken holds the tunnel sectors, which keeps the two extra class 0 ports and the
// trading ports out of them. Each special port is added as it is placed, so the trading loop can't
// overwrite it.
void PlacePorts(Universe& universe, Random& random, std::set<int>& taken) {
  const int size = universe.size;
  Port& sol = universe.At(1).port;
  sol.port_class = 0;
  sol.name = "Sol";
  universe.class_zero[0] = 1;
  taken.insert(1);
  // Upper bound for the Stardock draw: size 5 gives 5, size 50 gives 10 and size 1000 gives 100.
  const int low = std::max(2, std::min(size, std::max(10, size / 10)));
  if (size >= 2) {
    const int dock = random.Range(2, low);
    universe.stardock = dock;
    universe.At(dock).port.port_class = 9;
    universe.At(dock).port.name = "Stargate Alpha I";
    taken.insert(dock);
  }
  constexpr const char* kSpecialNames[] = {"Alpha Centauri", "Rylos"};
  for (int i = 0; i < 2; ++i) {
    // Below four sectors there isn't room for both ports beside sector 1 and Stardock, so their
    // class_zero entries stay 0.
    const int sector = size > 3 ? FreeSector(random, universe, taken) : 0;
    if (sector == 0) continue;
    universe.class_zero[static_cast<std::size_t>(i) + 1] = sector;
    universe.At(sector).port.port_class = 0;
    universe.At(sector).port.name = kSpecialNames[i];
    taken.insert(sector);
  }
  for (int s = 2; s <= size; ++s) {
    if (taken.count(s) || !random.Chance(33)) continue;
    Port& port = universe.At(s).port;
    port.port_class = random.Range(1, 8);
    port.name = PortName(random);
    const std::string pattern = ClassPattern(port.port_class);
    for (int p = 0; p < kProducts; ++p) {
      // Class 3 has the pattern "SBB", so buys becomes false, true, true.
      port.buys[static_cast<std::size_t>(p)] = pattern[static_cast<std::size_t>(p)] == 'B';
      // Gives 800 to 3290 in steps of 10. The stock is rounded down: 35 percent of 2450 is stored
      // as 857.
      const int maximum = random.Range(8, 32) * 100 + random.Range(0, 9) * 10;
      const int percent = random.Chance(60) ? 100 : random.Range(35, 99);
      port.maximum[static_cast<std::size_t>(p)] = maximum;
      port.amount[static_cast<std::size_t>(p)] = maximum * percent / 100;
    }
    port.credits = random.Range(20, 400) * 250;
    // The base margin is 30 to 60, so a port ends up between 25 and 65 tenths of a percent.
    port.margin_tenths = universe.haggle_margin_tenths + random.Range(-5, 5);
    if (random.Chance(40)) {
      port.docked_trader = Pick(random, kTraderNames);
      // Starts at 1 because 0 means nobody docked.
      port.docked_minutes_ago = random.Range(1, 60 * 30);
    }
  }
}

// The owner decides which draws happen: an unowned planet skips the citadel draw and a player's
// planet skips the creator draw. Changing an owner therefore shifts the random sequence that
// follows.
Planet MakePlanet(Random& random, int number, Owner owner) {
  Planet planet;
  planet.number = number;
  planet.type = kPlanetTypes[random.Range(0, 6)];
  planet.name = Pick(random, kPlanetNames);
  planet.owner = owner;
  planet.creator = owner == Owner::kPlayer ? "You" : Pick(random, kTraderNames);
  planet.citadel_level = owner == Owner::kNobody ? 0 : random.Range(0, 3);
  planet.fighters = random.Range(0, 40) * 50;
  for (int p = 0; p < kProducts; ++p) {
    planet.colonists[static_cast<std::size_t>(p)] = random.Range(0, 600);
    planet.stock[static_cast<std::size_t>(p)] = random.Range(0, 300) * 10;
  }
  return planet;
}

void PlaceOccupants(Universe& universe, Random& random, const std::set<int>& tunnel_sectors) {
  const int size = universe.size;
  // One counter numbers every planet, Terra included, which keeps the registry numbers unique.
  int next_planet = 1;
  Planet terra;
  terra.number = next_planet++;
  terra.type = 'M';
  terra.name = "Terra";
  terra.owner = Owner::kNobody;
  terra.creator = "The Federation";
  terra.colonists = {20000, 20000, 20000};
  universe.At(1).planets.push_back(terra);
  if (size < 2) return;

  // Without allow_low the draw starts at sector 11. In a universe of 11 sectors or fewer it always
  // gives the last one, so occupants pile up there.
  auto random_sector = [&](bool allow_low) {
    const int low = allow_low ? 2 : std::min(size, 11);
    return random.Range(low, size);
  };
  const int planet_count = std::max(3, size / 12);
  for (int i = 0; i < planet_count; ++i) {
    const int sector = random_sector(false);
    // A draw that hits Stardock is dropped, not repeated. The index still advances, so that
    // planet's owner slot goes with it.
    if (sector == universe.stardock) continue;
    Owner owner = Owner::kNobody;
    if (i < 2)
      owner = Owner::kPlayer;
    else if (i < 4)
      owner = Owner::kCorporation;
    else if (random.Chance(15))
      owner = Owner::kOther;
    universe.At(sector).planets.push_back(MakePlanet(random, next_planet++, owner));
    if (owner == Owner::kPlayer && i == 0) {
      // The player's first planet keeps a second one company, so the
      // landing list and the second planet line both occur.
      universe.At(sector).planets.push_back(MakePlanet(random, next_planet++, Owner::kNobody));
      universe.At(sector).fighters = {random.Range(2, 20) * 100, Owner::kPlayer, "", false};
    }
  }
  for (int i = 0; i < std::max(1, size / 40); ++i) {
    Trader trader{Pick(random, kTraderNames), Pick(random, kShipNames), Pick(random, kShipTypes),
                  random.Range(1, 60) * 50};
    universe.At(random_sector(true)).traders.push_back(trader);
  }
  for (int i = 0; i < std::max(1, size / 60); ++i) {
    ParkedShip ship{Pick(random, kShipNames), "Corp Falcons", Pick(random, kShipTypes),
                    random.Range(1, 20) * 10};
    universe.At(random_sector(false)).ships.push_back(ship);
  }
  // Assigning a deployment replaces whatever the sector held, so when two draws hit the same
  // sector the later loop wins. The same goes for the armid mines below.
  for (int i = 0; i < std::max(2, size / 50); ++i) {
    Sector& sector = universe.At(random_sector(false));
    // Indexes 2, 5, 8 and so on go to the corporation; the minimum of two rounds yields only
    // player fighters.
    const Owner owner = i % 3 == 2 ? Owner::kCorporation : Owner::kPlayer;
    sector.fighters = {random.Range(1, 30) * 25, owner, "", random.Chance(50)};
  }
  for (int i = 0; i < std::max(1, size / 100); ++i) {
    universe.At(random_sector(false)).fighters = {random.Range(1, 40) * 25, Owner::kOther,
                                                  "Captain Zyrain", true};
  }
  for (int i = 0; i < std::max(2, size / 80); ++i) {
    universe.At(random_sector(false)).armid_mines = {random.Range(1, 25), Owner::kPlayer, "",
                                                     false};
  }
  for (int i = 0; i < std::max(1, size / 150); ++i) {
    universe.At(random_sector(false)).limpet_mines = {random.Range(1, 10), Owner::kPlayer, "",
                                                      false};
  }
  for (int i = 0; i < std::max(1, size / 120); ++i) {
    universe.At(random_sector(false)).armid_mines = {random.Range(1, 25), Owner::kOther,
                                                     "Admiral Vex", false};
  }
  for (int s = 1; s <= std::min(size, 10); ++s) universe.At(s).beacon = "FedSpace, FedLaw Enforced";
  // Tunnels start at sector 11, so these beacons never replace the FedSpace ones.
  for (const int s : tunnel_sectors) {
    if (random.Chance(30)) universe.At(s).beacon = "Dead end - turn back";
  }
  for (int s = 2; s <= size; ++s) {
    if (random.Chance(4)) universe.At(s).nav_hazard = random.Range(1, 25);
  }
}

// The ship the player flies must be pushed first, since entry 0 has that meaning. The second ship
// needs a sector other than 1, so a one-sector universe has none.
void BuildFleet(Universe& universe, Random& random) {
  universe.fleet.push_back({1, 1, "Practice Run", "Merchant Cruiser", 30, 20, ""});
  if (universe.size >= 2) {
    universe.fleet.push_back({2, random.Range(2, universe.size), "Second Wind",
                              "Colonial Transport", 250, 100, "PASSWORD"});
  }
}

}  // namespace

// Tests one direction only. From is checked because At is not; an invalid to is simply not found.
bool Universe::HasWarp(int from, int to) const {
  if (!Valid(from)) return false;
  const auto& warps = At(from).warps;
  return std::find(warps.begin(), warps.end(), to) != warps.end();
}

// Any class outside 1 to 8 gives an empty string, so check the class before indexing the result.
std::string ClassPattern(int port_class) {
  if (port_class < 1 || port_class > 8) return "";
  return kClassPatterns[port_class];
}

Universe GenerateUniverse(int size, std::uint64_t seed) {
  Universe universe;
  universe.size = std::clamp(size, 1, kMaxSectors);
  universe.seed = seed;
  // The extra element lets sector numbers index the vector directly.
  universe.sectors.resize(static_cast<std::size_t>(universe.size) + 1);
  Random random(seed);
  // Must be drawn before PlacePorts, which derives each port's margin from it.
  universe.haggle_margin_tenths = random.Range(30, 60);

  std::set<int> tunnel_sectors;
  BuildWarps(universe, random, tunnel_sectors);
  // A copy, because PlacePorts adds port sectors to it while PlaceOccupants still needs the
  // tunnels alone.
  std::set<int> taken = tunnel_sectors;
  PlacePorts(universe, random, taken);
  PlaceOccupants(universe, random, tunnel_sectors);
  BuildFleet(universe, random);

  static constexpr char kLetters[] = "ABCDEFGHJKLMNPQRSTUVWXYZ";
  for (int i = 0; i < 8; ++i) universe.underground_password += kLetters[random.Range(0, 23)];
  return universe;
}

// Breadth-first search over the directed warps, so the route back may differ or not exist.
std::vector<int> ShortestPath(const Universe& universe, int from, int to) {
  if (!universe.Valid(from) || !universe.Valid(to)) return {};
  if (from == to) return {from};
  // Serves as both visited mark and back pointer; 0 can mean "not reached" because sectors start
  // at 1.
  std::vector<int> previous(static_cast<std::size_t>(universe.size) + 1, 0);
  std::deque<int> queue = {from};
  // The start points to itself, so a warp leading back to it is not followed again.
  previous[static_cast<std::size_t>(from)] = from;
  while (!queue.empty()) {
    const int sector = queue.front();
    queue.pop_front();
    for (const int next : universe.At(sector).warps) {
      if (previous[static_cast<std::size_t>(next)] != 0) continue;
      previous[static_cast<std::size_t>(next)] = sector;
      // The first time a sector is reached is by a shortest route, so the search can stop here. If
      // 1 warps to 3 and 5 and both warp to 9, sector 3 is expanded first and the route is 1, 3,
      // 9.
      if (next == to) {
        std::vector<int> route = {to};
        // Follows the back pointers from the destination to the start, which yields the route
        // reversed.
        for (int at = to; at != from;) {
          at = previous[static_cast<std::size_t>(at)];
          route.push_back(at);
        }
        std::reverse(route.begin(), route.end());
        return route;
      }
      queue.push_back(next);
    }
  }
  return {};
}

}  // namespace kz::practice
