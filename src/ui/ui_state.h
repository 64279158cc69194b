#pragma once
// The user interface's share of the program's state.

#include "platform/display.h"
#include "ui/sprites.h"
#include "ui/stroke_font.h"

namespace kz {

struct UiState {
  StrokePen pen;           // the stroke fonts' pen
  SpriteTable sprites;     // the console's icons
  ImageBlock PlanetImage;  // the console's planet, captured by DrawMainScreen
  // The panel of the next sector map: 0 left, 1 right; it alternates for the
  // whole run, so the last two maps stand side by side.
  int MapPanelRight = 0;
};

}  // namespace kz
