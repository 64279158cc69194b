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
};

}  // namespace kz
