#pragma once
// What the watchers know about where the game is.

#include <cstdint>

namespace kz {

// PromptState values: the game location last recognised.
inline constexpr int kNoPromptSeen = 0;
inline constexpr int kMainPrompt = 1;
inline constexpr int kComputerPrompt = 2;
inline constexpr int kPlanetPrompt = 3;
inline constexpr int kStardock = 4;
inline constexpr int kCorporationMenu = 5;
inline constexpr int kCitadel = 6;
inline constexpr int kStardockShop = 7;  // the hardware shop or another shop
inline constexpr int kTavern = 8;

struct WatchState {
  // The game location last recognised, 0 to 8 (the constants above). Starts
  // at 0 and never returns there.
  int PromptState = kNoPromptSeen;
  // 1 from a "Long Range" line to the next main prompt: sectors displayed
  // meanwhile are not the player's own.
  int ScanInProgress = 0;
  // -1 once the current sector has been taken from a sector header at its
  // "Warps to" line; the next main prompt stores that sector's warps.
  int WarpsPending = 0;
  // The sector of that display: its warps are stored under it, never under
  // whatever %18 names by then (a port line of the next display moves it).
  int warps_pending_sector = 0;
  // A sector an ether probe displayed, whose warps line is stored once it is
  // complete: at the next display's "Warps to" or at the next main prompt,
  // so a probe that passes several sectors teaches each of them. 0 = none.
  int probe_warps_sector = 0;
  // True while the player's own sector, as last displayed, lies above the
  // universe size: %18 still names the sector before it, so nothing the
  // game reports about "this" sector (a bust, a theft) may be filed there.
  bool current_sector_above_universe = false;
  // The burst of received bytes (TerminalState::receive_burst) in which the
  // player was last asked to enlarge the universe; 0 = none.
  uint64_t universe_alert_burst = 0;
  // The background colour of the "blow" flicker, 0..10, carried from one
  // flicker to the next.
  int flicker_colour = 0;
};

}  // namespace kz
