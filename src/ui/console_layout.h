#pragma once
// Where everything on the console sits: the status line, the value fields,
// the buttons, the lights and the status icons beside a watched line. Every
// part of the program that draws on the console takes its places from here.

namespace kz {

class Display;
struct Program;

// The band at the bottom of the screen for questions and messages.
inline constexpr int kStatusLineLeft = 4;
inline constexpr int kStatusLineRight = 634;
inline constexpr int kStatusLineTop = 336;
inline constexpr int kStatusLineBottom = 344;
inline constexpr int kStatusTextY = 337;

namespace console {

// A rectangle of pixels, both corners included.
struct Rect {
  int left, top, right, bottom;
};

// The console fills the screen from this row down; the terminal's 24 rows
// end just above it. A copy of this area is kept on the second page.
inline constexpr int kTop = 200;

// The status bar's raised frame begins on this row; the full-height
// terminal reaches down to the row above it.
inline constexpr int kStatusBarTop = 331;

// The status line's band with its one-pixel rim, as the console first fills it.
inline constexpr Rect kStatusBand{kStatusLineLeft, kStatusLineTop - 1, kStatusLineRight,
                                  kStatusLineBottom + 1};

// Draws the status bar: its raised frame, the sunken well inside and the
// empty light-blue band.
void DrawStatusBar(Display& display);

// The function-key buttons 1..10 along the bottom; button n's left edge is
// kButtonLeft + kButtonPitch (n - 1).
inline constexpr int kButtonTop = 302;
inline constexpr int kButtonLeft = 4;
inline constexpr int kButtonPitch = 55;
inline constexpr int kButtonWidth = 52;  // each covers x .. x + 52
inline constexpr int kButtonHeight = 25;
constexpr int FunctionButtonLeft(int n) { return kButtonLeft + kButtonPitch * (n - 1); }

// The control-key buttons 11..14, in two columns above the function keys
// (the block's top pair, Exit and Toggle, are not pressed as buttons).
struct ButtonCorner {
  int x, y;
};
inline constexpr ButtonCorner kControlButtons[4] = {{4, 241}, {59, 241}, {4, 268}, {59, 268}};
inline constexpr int kControlButtonRows[3] = {214, 241, 268};

// The ten console lights, two rows of five.
inline constexpr int kLightsLeft = 121;
inline constexpr int kLightsPitch = 11;
inline constexpr int kLightsTopRow = 209;
inline constexpr int kLightsBottomRow = 220;
inline constexpr int kLightSize = 10;

// The patterned location panel on the right of the console, and the point
// its pattern is flood-filled from.
inline constexpr Rect kLocationPanel{285, 205, 636, 293};
inline constexpr int kLocationPanelSeedX = 290;
inline constexpr int kLocationPanelSeedY = 210;

// The value fields: the cyan area each is cleared to and where its text goes.
inline constexpr Rect kGameNameField{128, 242, 218, 251};
inline constexpr int kGameNameTextY = 244;
inline constexpr int kGameNameCentreLeft = 126;  // the name is centred in 92 pixels from here
inline constexpr int kGameNameCentreWidth = 92;
inline constexpr Rect kStardockField{231, 243, 271, 251};
inline constexpr int kStardockTextX = 237;
inline constexpr int kStardockTextY = 244;
inline constexpr Rect kExploredField{127, 270, 167, 280};
inline constexpr int kExploredTextRow = 35;  // text cell of "####%"
inline constexpr int kExploredTextColumn = 16;
inline constexpr int kLastPathTextX = 183;
inline constexpr int kLastPathTextY = 272;
inline constexpr Rect kTheftField{580, 306, 614, 314};
inline constexpr int kTheftTextX = 581;
inline constexpr int kTheftTextY = 307;
// The input field inside the console panel, beside the DOS button, that a
// few questions type into instead of the status line.
inline constexpr Rect kPanelInputField{456, 302, 480, 312};

// The status icons put beside a game line the watcher recognised: a framed
// box whose lower edge meets the bottom of the line's row, with a sprite
// inside.
enum class StatusIcon { kShips, kMines, kTraders, kPlanets, kPortAlert };
inline constexpr int kIconHeight = 21;

struct IconPlace {
  int box_left;
  int box_width;
  int sprite_x;
  int sprite_dy;  // the sprite's top relative to the reference y
};
IconPlace IconPlaceOf(StatusIcon icon);

// The reference y of the icons beside the line that ends with the cursor on
// `cursor_row` (the line itself is on the row above).
int IconReferenceY(int cursor_row);

// Draws the icon beside that line.
void DrawStatusIcon(Program& program, StatusIcon icon, int cursor_row);

}  // namespace console

}  // namespace kz
