#pragma once
// The location panel: the console box that lists the game's one-key
// commands for the location the player is at.

#include <span>

#include "watch/watch_texts.h"

namespace kz {

struct Program;

// Where a list goes and what it holds.
struct PanelList {
  const watch_texts::PanelPlaces* places;
  std::span<const watch_texts::PanelItem> middle;  // the extra middle column
  int left_x;                                      // x of the left column
  int middle_x;                                    // x of the middle column
};

// The list shown for a PromptState (0 shows the main prompt's list).
PanelList PanelListFor(int prompt_state);

// Draws the list for the current PromptState into the panel box; does
// nothing unless the terminal has 24 rows (with 40 the console is hidden).
void LocationPanel(Program& program);

// Outlines the panel box and fills it with the panel tile: the look of a
// Stardock shop without a list of its own. Only with 24 rows.
void TiledLocationPanel(Program& program);

}  // namespace kz
