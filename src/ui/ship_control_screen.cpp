/*
 * Paints the ship control panel at fixed pixel positions: frames, labels, column headings and
 * title, but no ship data. Later shapes lie on top of earlier ones, so the drawing runs from the
 * large panel to the boxes and then their text. The nearby-ships button has a function of its own,
 * so it can be redrawn in either state without repainting the rest.
 */
#include "ui/ship_control_screen.h"

#include "context/program.h"
#include "ui/graphics.h"
#include "ui/stroke_font.h"

namespace kz {

namespace {

constexpr std::string_view kTitle = "SHIP CONTROL CENTER";
constexpr std::string_view kColumns = "#  SECT      SHIP CLASS        FIGHTERS  SHIELDS  DIST";

// A label in brown with its key letter in black over it.
void Label(Display& display, std::string_view text, int x, int y, std::string_view key, int key_x,
           int advance) {
  // The key letter must land on its twin in the label: the P of "Ship Password:" is at 310 + 5 x 8
  // = 350. The order matters, as the black letter has to cover the brown one.
  GraphicsPrint(display, 0, text, x, y, kBrown, kLightGrey, advance);
  GraphicsPrint(display, 0, key, key_x, y, kBlack, kLightGrey, advance);
}

}  // namespace

// Pressing only swaps the two edge colours; the label stays where it is and is drawn again over
// the fresh box.
void DrawNearbyShipsButton(Program& program, bool pressed) {
  Display& display = program.machine.display;
  if (pressed)
    DrawFramedBox(display, 419, 176, 115, 14, kDarkGrey, kWhite, kLightGrey, 0);
  else
    DrawFramedBox(display, 419, 176, 115, 14, kWhite, kDarkGrey, kLightGrey, 0);
  Label(display, "Nearby Ships", 431, 180, "N", 430, 8);
}

void DrawShipControl(Program& program) {
  Display& display = program.machine.display;
  DrawBevelPanel(display, 70, 0, 500, 201, kWhite, kDarkGrey, kLightGrey);
  DrawFramedBox(display, 77, 6, 487, 189, kDarkGrey, kWhite, kLightGrey, 0);

  DrawFramedBox(display, 300, 12, 257, 14, kDarkGrey, kWhite, kLightGrey, 0);
  Label(display, "Ship Password:", 310, 16, "P", 350, 8);
  DrawFramedBox(display, 84, 176, 130, 14, kWhite, kDarkGrey, kLightGrey, 0);
  Label(display, "Transwarp:", 94, 180, "T", 94, 8);
  DrawFramedBox(display, 220, 176, 150, 14, kDarkGrey, kWhite, kLightGrey, 0);
  Label(display, "Planet Scanner:", 230, 180, "S", 278, 7);
  DrawNearbyShipsButton(program, false);

  GraphicsPrint(display, 0, kColumns, 114, 33, kBrown, kLightGrey, 8);
  DrawFramedBox(display, 84, 43, 473, 128, kDarkGrey, kWhite, kLightGrey, 0);
  DrawFramedBox(display, 84, 10, 193, 18, kDarkGrey, kWhite, kLightGrey, 0);
  // The black copy, one pixel right and down, goes first and serves as the shadow of the yellow
  // title.
  DrawWideText(program, 98, 23, kTitle, kBlack);
  DrawWideText(program, 97, 22, kTitle, kYellow);
}

}  // namespace kz
