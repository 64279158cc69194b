#pragma once
// The main screen: the console in the lower part (function-key buttons, the
// control-key block, the planet, the status fields, the console lights, the
// location panel and the status bar) and the striped start-up picture above.

namespace kz {

struct Program;

// Places of the console's fields that other parts of the program fill.
namespace console {
inline constexpr int kButtonTop = 302;  // function-key buttons 1..10
inline constexpr int kButtonLeft = 4;   // x of button n is 4 + 55 (n - 1)
inline constexpr int kButtonPitch = 55;
inline constexpr int kButtonWidth = 52;  // each covers x .. x + 52
inline constexpr int kButtonHeight = 25;
inline constexpr int kLightsLeft = 121;  // the ten console lights, two rows of five
inline constexpr int kLightsPitch = 11;
inline constexpr int kLightsTopRow = 209;
inline constexpr int kLightsBottomRow = 220;
inline constexpr int kLightSize = 10;
}  // namespace console

// Builds the whole main screen on page 0 while page 1 is shown, loads the
// sprites on the way and captures the planet into PlanetImage, then shows
// page 0. Leaves the 80 x 43 text grid and page 0 shown and drawn on.
void DrawMainScreen(Program& program);

// Lights console light 1..10 (1 to 5 on the upper row, 6 to 10 on the lower)
// in a random colour other than light grey.
void DrawConsoleLight(Program& program, int light);

}  // namespace kz
