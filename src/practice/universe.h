#pragma once
// The practice universe: sectors, warps, ports, planets and the other
// occupants, generated from a seed. Plain data; a game session copies it and
// changes its copy (port stock, planet products, the player's deployments).

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kz::practice {

inline constexpr int kMaxSectors = 30000;
// The interrogation reports right-align sector numbers in as many columns as
// the universe size has digits: 4 up to 9,999 sectors, 5 from 10,000.
constexpr std::size_t ReportWidth(int universe_size) { return universe_size >= 10000 ? 5 : 4; }
inline constexpr int kMaxWarps = 6;
inline constexpr int kProducts = 3;  // Fuel Ore, Organics, Equipment

struct Port {
  int port_class = -1;  // -1 none, 0 special, 1..8 trading, 9 Stardock
  std::string name;
  // For classes 1..8: whether the port buys each product (the player sells).
  std::array<bool, kProducts> buys{};
  std::array<int, kProducts> amount{};
  std::array<int, kProducts> maximum{};
  int credits = 0;        // cash in the port's vault (robbing)
  int margin_tenths = 0;  // haggling margin in tenths of a percent
  bool busted = false;    // the player was caught here
  // The chance, in percent, that the guards catch a robbery or a theft that
  // asks no more than the port has (asking more is always caught).
  int rob_bust_percent = 8;
  int steal_bust_percent = 10;
  // The last visitor shown in the commerce report's docking log.
  std::string docked_trader;
  int docked_minutes_ago = 0;  // 0 = nobody docked

  int Percent(int product) const {
    return maximum[product] > 0 ? amount[product] * 100 / maximum[product] : 0;
  }
};

enum class Owner { kNobody, kPlayer, kCorporation, kOther };

struct Planet {
  int number = 0;  // registry number, unique in the universe
  char type = 'M';
  std::string name;
  Owner owner = Owner::kNobody;
  std::string creator;
  int citadel_level = 0;
  int fighters = 0;
  std::array<int, kProducts> colonists{};  // in groups of 1000
  std::array<int, kProducts> stock{};
};

struct Trader {
  std::string name;
  std::string ship_name;
  std::string ship_type;
  int fighters = 0;
};

struct ParkedShip {
  std::string name;
  std::string owner;  // corporation or trader name
  std::string ship_type;
  int fighters = 0;
};

struct Deployment {
  int count = 0;
  Owner owner = Owner::kNobody;  // kPlayer, kCorporation or kOther
  std::string other;             // the owner's name when kOther
  bool offensive = false;
};

struct Sector {
  std::vector<int> warps;  // ascending, the order the game lists them in
  std::string beacon;
  Port port;
  std::vector<Planet> planets;
  std::vector<Trader> traders;
  std::vector<ParkedShip> ships;
  Deployment fighters;
  Deployment armid_mines;
  Deployment limpet_mines;
  int nav_hazard = 0;  // percent
};

// One of the player's ships, for the fleet list and the transporter.
struct FleetShip {
  int number = 0;
  int sector = 0;
  std::string name;
  std::string ship_type;
  int fighters = 0;
  int shields = 0;
  std::string password;
};

struct Universe {
  int size = 0;
  std::uint64_t seed = 0;
  std::vector<Sector> sectors;  // index 0 unused; 1..size
  int stardock = 0;
  std::array<int, 3> class_zero{};  // sector 1 and two more (0 when none)
  std::string underground_password;
  int haggle_margin_tenths = 0;  // the seed's base margin
  std::vector<FleetShip> fleet;  // entry 0 is the ship the player flies

  Sector& At(int sector) { return sectors[static_cast<std::size_t>(sector)]; }
  const Sector& At(int sector) const { return sectors[static_cast<std::size_t>(sector)]; }
  bool Valid(int sector) const { return sector >= 1 && sector <= size; }
  bool HasWarp(int from, int to) const;
};

// Builds the universe of `size` sectors (clamped to 1..kMaxSectors).
Universe GenerateUniverse(int size, std::uint64_t seed);

// Shortest route from `from` to `to` over the warps, both ends included;
// empty when there is none. Ties go to the lower-numbered neighbour, so the
// route is the same every time.
std::vector<int> ShortestPath(const Universe& universe, int from, int to);

// The three-letter pattern of a trading class ("SBB" for class 3).
std::string ClassPattern(int port_class);

}  // namespace kz::practice
