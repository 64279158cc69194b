/*
 * Paints two panels over the upper part of the screen: the level scanners' control panel and the
 * ether-probe help. The control panel lays down its background, buttons and description, then
 * looks for the game's files, and finally shows the resulting status table above the buttons. That
 * table belongs to the caller, so drawing the panel also updates what the caller holds. Later
 * drawing covers earlier drawing, which fixes the order of the steps.
 */
#include "ui/level_panel_screen.h"

#include <string>

#include "context/program.h"
#include "ui/graphics.h"
#include "ui/stroke_font.h"

namespace kz {

namespace {

constexpr std::string_view kTitle = "LEVEL-DIAGRAM";
constexpr std::string_view kControlPanel = "Control Panel";

// The description under the buttons, one line every 10 pixels from y 100.
constexpr std::array<std::string_view, 9> kDescription = {
    "  Does      Does      Does                           Formats       Finds",
    "outbound  outbound  outbound                       found warps  best routes",
    "  from      from      from                         the same as  for sending",
    "sector 1  Stardock  unexplrd                       CIM's  .SCT     Ether",
    "to every  to every  sectors                           file.        Probe",
    " other     other      to                           Merge with",
    " sector    sector   sector 1                        your .SCT",
    "Saved as  Saved as  Saved as                         Saved as     Saved as",
    "  .LV1      .LV2      .LV3                             .WRP         .EP",
};

// Lines are printed unclipped from x 15, so 77 characters is the limit: they end at 631, short of
// the frame's edge at 634.
constexpr std::array<std::string_view, 5> kProbeHelp = {
    "Here you can find the best routes for sending Ether Probes. Simply enter the",
    "sector where they will be launched from, then enter the sector number you",
    "want to start a search at. KZVIEW will start plotting routes to all the",
    "unexplored sectors in your database. If you see a route you like, hit Y to",
    "save that location for later launching, any other key for NO, and Q to quit.",
};

// Buttons 1 to 5 stand 80 pixels apart from x 25 and share the loop for what they have in common;
// the rest of the captions of 4 and 5 follow after it.
void DrawLevelButtons(Display& display) {
  for (int k = 1; k <= 5; ++k) {
    const int x = 25 + 80 * (k - 1);
    DrawFramedBox(display, x, 50, 50, 40, kWhite, kDarkGrey, kLightGrey, 1);
    GraphicsPrint(display, 0, "(" + std::to_string(k) + ")", x + 15, 55, kBlack, kLightGrey, 8);
    if (k <= 4) GraphicsPrint(display, 0, "Level", x + 7, 67, kRed, kLightGrey, 8);
    // The leading blank puts the digit at x + 23, right under the one in the "(k)" above.
    if (k <= 3) GraphicsPrint(display, 0, " " + std::to_string(k), x + 15, 78, kRed, kLightGrey, 8);
  }
  GraphicsPrint(display, 0, "1 & 2", 271, 78, kRed, kLightGrey, 8);
  GraphicsPrint(display, 0, "All 3", 352, 67, kRed, kLightGrey, 8);
  // An advance of 7 keeps the word on its button, which ends at x 395: the last cell starts at
  // 386. With 8 it would start at 391 and run over the edge.
  GraphicsPrint(display, 0, "Levels", 351, 78, kRed, kLightGrey, 7);

  DrawFramedBox(display, 430, 50, 80, 40, kWhite, kDarkGrey, kLightGrey, 1);
  DrawFramedBox(display, 530, 50, 80, 40, kWhite, kDarkGrey, kLightGrey, 1);
  GraphicsPrint(display, 0, "(6)", 457, 55, kBlack, kLightGrey, 8);
  GraphicsPrint(display, 0, "(7)", 558, 55, kBlack, kLightGrey, 8);
  GraphicsPrint(display, 0, "Assemble", 438, 67, kRed, kLightGrey, 8);
  GraphicsPrint(display, 0, "Assemble", 538, 67, kRed, kLightGrey, 8);
  GraphicsPrint(display, 0, "WRP File", 438, 78, kRed, kLightGrey, 8);
  GraphicsPrint(display, 0, ".EP File", 538, 78, kRed, kLightGrey, 8);
}

// Entries are set but never cleared, so a "DONE" the caller brought along survives without its
// file and also counts towards the combined entries. The extensions are appended to game_name,
// which therefore has to come without one.
void MarkFilesDone(Program& program, std::string_view game_name, LevelStatusTable& status) {
  const std::string name(game_name);
  const auto mark = [&](const char* extension, size_t entry) {
    if (FileExists(program.machine.dos, name + extension)) status[entry] = kLevelDone;
  };
  mark(".WRP", 5);
  mark(".EP", 6);
  mark(".LV1", 0);
  mark(".LV2", 1);
  mark(".LV3", 2);
  // Entry 3 has to be settled before the next line reads it for entry 4. With only .LV1 and .LV2
  // present and an empty table, entry 3 becomes "DONE" and entry 4 stays empty.
  if (status[0] == kLevelDone && status[1] == kLevelDone) status[3] = kLevelDone;
  if (status[3] == kLevelDone && status[2] == kLevelDone) status[4] = kLevelDone;
}

}  // namespace

void DrawLevelPanel(Program& program, std::string_view game_name, LevelStatusTable& status) {
  Display& display = program.machine.display;
  DrawBevelPanel(display, 0, 0, 640, 200, kWhite, kDarkGrey, kLightGrey);
  DrawFramedBox(display, 7, 6, 627, 188, kDarkGrey, kWhite, kLightGrey, 0);
  DrawFramedBox(display, 16, 10, 266, 15, kDarkGrey, kWhite, kLightGrey, 0);
  DrawLevelButtons(display);
  GraphicsPrint(display, 0, kControlPanel, 150, 14, kDarkGrey, kLightGrey, 10);
  for (size_t i = 0; i < kDescription.size(); ++i) {
    const int x = i == 5 ? 23 : 19;
    GraphicsPrint(display, 0, kDescription[i], x, 100 + 10 * static_cast<int>(i), kDarkGrey,
                  kLightGrey, 8);
  }
  // Placed after the description, whose blanks are opaque too and would wipe it out; the upright
  // bars and the cyan field come later for the same reason. DrawMainScreen captures the image, and
  // without one the gap stays bare.
  if (!program.ui.PlanetImage.empty())
    display.Place(310, 140, program.ui.PlanetImage, PlaceMode::kReplace);
  for (const int x : {88, 168, 248, 412, 519})
    DrawFramedBox(display, x, 96, 3, 94, kWhite, kDarkGrey, kLightGrey, 0);
  DrawFramedBox(display, 289, 102, 82, 12, kDarkGrey, kWhite, kCyan, 0);

  // Has to run before the loop below, which prints the table.
  MarkFilesDone(program, game_name, status);
  // One x for each status entry, in table order. "DONE" starts 10 pixels inside its 60-pixel box
  // and takes 40; an empty entry leaves the box plain red.
  constexpr std::array<int, 7> kStatusX = {23, 102, 181, 260, 339, 440, 541};
  for (size_t k = 0; k < kStatusX.size(); ++k) {
    DrawFramedBox(display, kStatusX[k], 32, 60, 12, kDarkGrey, kWhite, kRed, 0);
    GraphicsPrint(display, 0, status[k], kStatusX[k] + 10, 35, kYellow, kRed, 10);
  }
  // The same colour twice, one pixel apart, thickens the strokes.
  DrawWideText(program, 25, 20, kTitle, kLightBlue);
  DrawWideText(program, 26, 20, kTitle, kLightBlue);
}

void DrawProbeHelp(Program& program) {
  Display& display = program.machine.display;
  DrawBevelPanel(display, 0, 0, 640, 77, kWhite, kDarkGrey, kLightGrey);
  DrawFramedBox(display, 7, 6, 627, 66, kDarkGrey, kWhite, kLightGrey, 0);
  // The five lines start at y 15 to 55; with 8-pixel cells a sixth at 65 would touch the frame's
  // bottom edge at 72.
  for (size_t i = 0; i < kProbeHelp.size(); ++i)
    GraphicsPrint(display, 0, kProbeHelp[i], 15, 15 + 10 * static_cast<int>(i), kBlack, kLightGrey,
                  8);
}

}  // namespace kz
