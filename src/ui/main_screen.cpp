// The main screen, drawn once at start-up.

#include "ui/main_screen.h"

#include <string>

#include "context/program.h"
#include "ui/graphics.h"
#include "ui/panel_tile.h"
#include "ui/sprites.h"
#include "ui/stroke_font.h"

namespace kz {

namespace {

constexpr char kTitle[] = "KZVIEW@ 3.2";  // "@" is the font's small TM sign

void Raised(Display& display, int x, int y, int w, int h) {
  DrawFramedBox(display, x, y, w, h, kWhite, kDarkGrey, kLightGrey, 0);
}

void Sunken(Display& display, int x, int y, int w, int h) {
  DrawFramedBox(display, x, y, w, h, kDarkGrey, kWhite, kLightGrey, 0);
}

// The sunken cyan fields the console's values are written into.
void CyanField(Display& display, int x, int y, int w, int h) {
  DrawFramedBox(display, x, y, w, h, kDarkGrey, kWhite, kCyan, 0);
}

void Button(Display& display, int x, int y) {
  DrawFramedBox(display, x, y, console::kButtonWidth, console::kButtonHeight, kWhite, kDarkGrey,
                kLightGrey, 1);
}

// Narrow text embossed: in colour a at x, b at x + 2 and c at x + 1.
void Embossed(Program& program, int x, int y, const std::string& text, int a, int b, int c) {
  DrawNarrowText(program, x, y, text, a);
  DrawNarrowText(program, x + 2, y, text, b);
  DrawNarrowText(program, x + 1, y, text, c);
}

}  // namespace

void DrawConsoleLight(Program& program, int light) {
  int colour = kLightGrey;
  while (colour == kLightGrey) colour = program.lights_random.Below(16) + 1;
  const int index = (light - 1) % 5;
  const int y = light <= 5 ? console::kLightsTopRow : console::kLightsBottomRow;
  // Colour 16 is black, as the adapter keeps only the low four bits.
  DrawFramedBox(program.machine.display, console::kLightsLeft + console::kLightsPitch * index, y,
                console::kLightSize, console::kLightSize, kWhite, kDarkGrey, colour, 0);
}

void DrawMainScreen(Program& program) {
  Display& display = program.machine.display;

  // 1. The 350-line graphics mode with the 43-row text grid, built out of
  // sight: drawing on page 0 while the cleared page 1 is shown.
  display.SetTextMode(false);
  display.SetTextRows(43);
  display.ResetPalette();
  for (int page : {1, 0}) {
    display.SetDrawPage(page);
    display.FilledBox(0, 0, kScreenWidth - 1, kScreenHeight - 1, kBlack);
  }
  display.SetShownPage(1);

  // 2. Status bar.
  console::DrawStatusBar(display);

  // 3. Button bar.
  Raised(display, 0, 298, 640, 32);
  Sunken(display, 2, 300, 552, 29);

  // 4. The ten function-key buttons with their embossed key names.
  for (int n = 1; n <= 10; ++n) {
    const int x = console::FunctionButtonLeft(n);
    Button(display, x, console::kButtonTop);
    Embossed(program, x + 8, 312, "F", kDarkGrey, kWhite, kRed);
    Embossed(program, x, 322, " " + std::to_string(n), kDarkGrey, kWhite, kRed);
  }

  // 5. Last-theft box.
  Raised(display, 558, 301, 78, 27);
  CyanField(display, 575, 304, 44, 12);
  Embossed(program, 563, 325, "LAST THEFT", kWhite, kDarkGrey, kMagenta);

  // 6. Console panel and the patterned location panel.
  Raised(display, 0, 202, 640, 95);
  Sunken(display, 284, 204, 354, 91);
  const console::Rect& panel = console::kLocationPanel;
  display.Box(panel.left, panel.top, panel.right, panel.bottom, kDarkGrey);
  display.FloodFillPattern(console::kLocationPanelSeedX, console::kLocationPanelSeedY,
                           PanelPattern(), kDarkGrey);

  // 7. - 10. The control-key block.
  Embossed(program, 27, 210, "CTRL KEYS", kWhite, kDarkGrey, kRed);
  Sunken(display, 2, 212, 111, 83);
  Sunken(display, 5, 204, 11, 6);
  Sunken(display, 99, 204, 11, 6);
  for (int y : console::kControlButtonRows) {
    Button(display, 4, y);
    Button(display, 59, y);
  }
  struct KeyLetter {
    const char* letter;
    int x, y;
  };
  for (const KeyLetter& key :
       {KeyLetter{"X", 9, 224}, KeyLetter{"Z", 100, 224}, KeyLetter{"Y", 9, 251},
        KeyLetter{"C", 100, 251}, KeyLetter{"P", 9, 278}, KeyLetter{"B", 100, 278}})
    Embossed(program, key.x, key.y, key.letter, kDarkGrey, kWhite, kRed);

  // 11. The planet, kept for the screens that show it again.
  display.Ellipse(189, 250, 15, kYellow);
  display.Ellipse(189, 250, 14, kBrown);
  display.Ellipse(189, 250, 13, kYellow);
  display.Line(181, 238, 195, 251, kBrown);
  display.Line(195, 251, 182, 249, kBrown);
  display.Line(182, 249, 197, 262, kBrown);
  display.Line(180, 238, 193, 250, kYellow);
  display.Line(193, 250, 183, 248, kYellow);
  display.Line(183, 248, 198, 261, kYellow);
  program.ui.PlanetImage = display.Capture(170, 235, 208, 265);

  // 12. Status fields: game name, explored percentage, last path, Stardock,
  // and the load progress field.
  Sunken(display, 120, 237, 158, 57);
  Raised(display, 122, 239, 100, 25);
  CyanField(display, 125, 241, 94, 12);
  Raised(display, 176, 267, 100, 25);
  CyanField(display, 179, 269, 94, 12);
  Raised(display, 122, 267, 50, 25);
  CyanField(display, 125, 269, 44, 12);
  Raised(display, 226, 239, 50, 25);
  CyanField(display, 229, 241, 44, 12);
  Raised(display, 186, 206, 90, 16);
  CyanField(display, 189, 208, 84, 12);

  // 13. - 14. Title and labels.
  DrawWideText(program, 182, 233, kTitle, kBrown);
  DrawWideText(program, 183, 232, kTitle, kYellow);
  Embossed(program, 129, 290, "KNOWN", kWhite, kDarkGrey, kMagenta);
  Embossed(program, 197, 290, "LAST PATH", kWhite, kDarkGrey, kMagenta);
  Embossed(program, 140, 262, "GAME NAME", kWhite, kDarkGrey, kMagenta);
  Embossed(program, 243, 262, "SD", kWhite, kDarkGrey, kMagenta);

  // 15. The console lights window, all ten lights lit. Until the
  // configuration is read the lights are always on, so the light cycle
  // starts afresh with light 1.
  Sunken(display, 120, 208, 56, 23);
  if (program.config.SpaceGraphics != 0)
    for (int light = 1; light <= 10; ++light) DrawConsoleLight(program, light);

  // 16. The icons.
  LoadGraphics(program);

  // 17. - 18. Start-up stripes over the upper area, and the centre box.
  for (int y = 6; y < 197; y += 7)
    DrawFramedBox(display, 0, y, 640, 6, kWhite, kDarkGrey, kLightGrey, 0);
  display.FilledBox(149, 94, 491, 111, kLightGrey);
  display.Line(149, 90, 149, 117, kWhite);
  display.Line(491, 90, 491, 117, kDarkGrey);

  // 19. Show the finished screen at once.
  display.SetShownPage(0);
}

}  // namespace kz
