// The status icons' boxes, colours and sprites.

#include "ui/console_layout.h"

#include "context/program.h"
#include "ui/graphics.h"

namespace kz::console {

namespace {

struct IconLook {
  IconPlace place;
  int border, shadow, fill;
  PlaceMode mode;
  ImageBlock SpriteTable::*sprite;
};

const IconLook& LookOf(StatusIcon icon) {
  // The mines, planet and ships sprites are laid by exclusive-or onto their
  // coloured boxes; the port-alert and trader sprites replace what is there.
  static constexpr IconLook kLooks[] = {
      {{514, 32, 515, -1},
       kWhite,
       kDarkGrey,
       kLightBlue,
       PlaceMode::kXor,
       &SpriteTable::IconShipControl},
      {{547, 22, 548, -1}, kWhite, kDarkGrey, kRed, PlaceMode::kXor, &SpriteTable::IconStatus1},
      {{570, 22, 572, 0},
       kLightGreen,
       kDarkGrey,
       kGreen,
       PlaceMode::kReplace,
       &SpriteTable::IconStatus4},
      {{593, 22, 594, -1},
       kLightGrey,
       kDarkGrey,
       kLightGreen,
       PlaceMode::kXor,
       &SpriteTable::IconStatus2},
      {{616, 22, 617, -1},
       kLightCyan,
       kDarkGrey,
       kLightGreen,
       PlaceMode::kReplace,
       &SpriteTable::IconStatus3},
  };
  return kLooks[static_cast<int>(icon)];
}

}  // namespace

void DrawStatusBar(Display& display) {
  DrawFramedBox(display, 0, kStatusBarTop, kScreenWidth, 18, kWhite, kDarkGrey, kLightGrey, 0);
  DrawFramedBox(display, 2, kStatusBarTop + 2, kScreenWidth - 4, 14, kDarkGrey, kWhite, kLightGrey,
                0);
  display.FilledBox(kStatusBand.left, kStatusBand.top, kStatusBand.right, kStatusBand.bottom,
                    kLightBlue);
}

IconPlace IconPlaceOf(StatusIcon icon) { return LookOf(icon).place; }

int IconReferenceY(int cursor_row) {
  int y = 8 * cursor_row - 28;
  // A line on row 25, below the 24-row terminal (only cursor moves put one
  // there), shows its icon about where a line on row 24 would.
  if (y == 180) y = 171;
  if (y < 1) y = 1;
  return y;
}

void DrawStatusIcon(Program& program, StatusIcon icon, int cursor_row) {
  const IconLook& look = LookOf(icon);
  Display& display = program.machine.display;
  const int y = IconReferenceY(cursor_row);
  DrawFramedBox(display, look.place.box_left, y - 2, look.place.box_width, kIconHeight, look.border,
                look.shadow, look.fill, 0);
  display.Place(look.place.sprite_x, y + look.place.sprite_dy, program.ui.sprites.*look.sprite,
                look.mode);
}

}  // namespace kz::console
