#pragma once
// What the watchers know about where the game is.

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
  // The background colour of the "blow" flicker, 0..10, carried from one
  // flicker to the next.
  int flicker_colour = 0;
};

}  // namespace kz
