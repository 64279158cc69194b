/*
 * Paints the data menu over the console area: a bevelled panel with two sunken boxes, the hint,
 * sixteen entries in two columns and the title. Each entry joins a key letter with the label at
 * the same index. It only draws and reads no keys.
 */
#include "ui/data_menu_screen.h"

#include <array>
#include <string>

#include "context/program.h"
#include "ui/graphics.h"
#include "ui/stroke_font.h"

namespace kz {

namespace {

// The index ties a label to its letter in kDataMenuLetters, so both must change together; index 12
// is blank in both.
constexpr std::array<std::string_view, 16> kLabels = {
    "Change Game Files",
    "Merge Database",
    "Scan .LOG File",
    "Export Map To .TWX File",
    "Display Nearest Ports",
    "Find/Save Paired Ports",
    "Find/Save Ports To Rob",
    "Delete Busted Ports",
    "Nearest Unexplored Sectors",
    "Display Path Between Sectors",
    "Find/Save Dead Ends",
    "Display/Save One-Way Warps",
    "",
    "Find/Save Trader Locations",
    "Delete Old Trader Findings",
    "Add Reminder To .NOT File",
};

constexpr std::string_view kExitHint = "Hit <ENTER> to exit, or red letter of item to run.";
constexpr std::string_view kTitle = "DATA MENU";

}  // namespace

void DrawDataMenu(Program& program) {
  Display& display = program.machine.display;
  DrawBevelPanel(display, 0, 201, 640, 128, kWhite, kDarkGrey, kLightGrey);
  DrawFramedBox(display, 7, 207, 627, 116, kDarkGrey, kWhite, kLightGrey, 0);
  DrawFramedBox(display, 40, 232, 559, 83, kDarkGrey, kWhite, kLightGrey, 0);
  GraphicsPrint(display, 0, kExitHint, 20, 215, kDarkGrey, kLightGrey, 8);
  for (int e = 1; e <= 16; ++e) {
    const int x = e <= 8 ? 112 : 350;
    // Both columns start at y 239 and end at 302: entry 1 gives 230 + 9, entry 9 gives 158 + 81.
    const int y = e <= 8 ? 230 + 9 * e : 158 + 9 * e;
    const char letter = kDataMenuLetters[static_cast<size_t>(e - 1)];
    // The empty places keep their brackets, drawn in the background colour.
    const int key_colour = letter == ' ' ? kLightGrey : kRed;
    GraphicsPrint(display, 0, std::string("(") + letter + ") ", x - 32, y, key_colour, kLightGrey,
                  8);
    GraphicsPrint(display, 0, kLabels[static_cast<size_t>(e - 1)], x, y, kBlack, kLightGrey, 8);
  }
  // The black copy goes first, so the yellow one covers all but its shadow.
  DrawWideText(program, 529, 222, kTitle, kBlack);
  DrawWideText(program, 528, 221, kTitle, kYellow);
}

}  // namespace kz
