#pragma once
// A player's game kept between connections: where the ship is, what it
// carries, what the player has explored, and what the player changed in the
// universe (port stock and busts, planets). The universe itself comes from
// the seed; this file holds only what play changed.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "practice/universe.h"

namespace kz::practice {

struct PortState {
  int sector = 0;
  std::array<int, kProducts> amount{};
  bool busted = false;
};

struct PlanetState {
  int sector = 0;
  int number = 0;  // registry number of the planet in that sector
  Owner owner = Owner::kNobody;
  int citadel_level = 0;
  int fighters = 0;
  std::array<int, kProducts> colonists{};
  std::array<int, kProducts> stock{};
};

struct PlayerState {
  // The universe the game was played in; a state of another universe is not
  // restored.
  std::uint64_t seed = 0;
  int sectors = 0;

  int sector = 1;
  int turns = 0;
  int credits = 0;
  int holds = 0;
  std::array<int, kProducts> cargo{};
  int colonists = 0;
  int fighters = 0;
  int shields = 0;
  int probes = 0;
  int photons = 0;
  int disruptors = 0;
  bool transwarp = false;
  int experience = 0;
  int alignment = 0;
  int moves = 0;
  std::int64_t clock_seconds = 0;
  std::vector<int> explored;  // ascending
  std::vector<PortState> ports;
  std::vector<PlanetState> planets;
};

// The state as the lines of its file, and back. Parse returns false with a
// message when the text is not a state file or names impossible values.
std::string FormatPlayerState(const PlayerState& state);
bool ParsePlayerState(std::string_view text, PlayerState& state, std::string& error);

// Reads the file. `missing` is set (and false returned) when there is no
// file yet, which is a new player's first game.
bool LoadPlayerState(const std::string& path, PlayerState& state, bool& missing,
                     std::string& error);
// Writes the file through a temporary file in the same directory and a
// rename, so a crash leaves the old state or the new one, never half.
bool SavePlayerState(const std::string& path, const PlayerState& state, std::string& error);

}  // namespace kz::practice
