/*
 * Shows the macro menu and runs its key loop over two views, the player's macros and the list of
 * built-in ones. The loop keeps the current view and the choice between descriptions and scripts
 * in one small state, and the drawing functions must leave the screen matching it. Edits go
 * straight into the macro table, which is loaded before the first drawing and written back after
 * each edit.
 */
#include "macro/macro_menu.h"

#include <array>
#include <string>

#include "base/text.h"
#include "context/macro_state.h"
#include "context/program.h"
#include "macro/macro_table.h"
#include "macro/macro_texts.h"
#include "platform/colours.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "sound/sound.h"
#include "ui/alerts.h"
#include "ui/console_lights.h"
#include "ui/graphics.h"
#include "ui/line_editor.h"
#include "ui/menu_frame.h"
#include "ui/stroke_font.h"

namespace kz {

namespace {

using namespace macro_texts;

constexpr int kMacroButton = 7;

// The keys of slots 11 to 23, in slot order.
constexpr std::string_view kSlotKeys = "BHIJNDVW;<=>?";

// The blue list of the thirteen one-line macros: one text row per slot, the
// text from column 6 (x = 40) on.
constexpr int kListTextX = 40;
// Slot 11 starts at y = 16, which is text row 3 with rows of 8 pixels. EditSlot relies on this
// match when it places the editor over the graphics text.
constexpr int kListTopY = 16;
constexpr int kListAdvance = 8;
constexpr int kFirstEditColumn = 6;
constexpr int kLastEditColumn = 78;
constexpr char kBlock = static_cast<char>(219);
// Cursor text in colour 3 by exclusive-or: red on the grey frame.
constexpr int kKeyLabelColourValue = 128 + kCyan;

enum class MenuView { kUser, kBuiltIn };

// The defaults describe what DrawUserView paints, the player's view with descriptions, so the two
// have to change together.
struct MenuState {
  MenuView view = MenuView::kUser;
  bool descriptions_shown = true;
};

// Each piece of a button's label is drawn twice, one pixel apart, for bold.
void BoldWideText(Program& program, int x, int y, std::string_view text, int colour) {
  DrawWideText(program, x, y, text, colour);
  DrawWideText(program, x + 1, y, text, colour);
}

void DrawButton(Program& program, int top, int key_x, std::string_view key, int rest_x,
                std::string_view rest) {
  DrawFramedBox(program.machine.display, 565, top, 50, 12, kWhite, kDarkGrey, kLightGrey, 0);
  BoldWideText(program, key_x, top + 9, key, kRed);
  BoldWideText(program, rest_x, top + 9, rest, kBlack);
}

// The thirteen lines of one kind (descriptions or scripts) in the blue list.
void DrawListLines(Program& program, bool descriptions) {
  const MacroState& macro = program.macro;
  for (int slot = kFirstLineSlot; slot <= kLastLineSlot; ++slot) {
    const auto i = static_cast<size_t>(slot);
    const std::string& line = descriptions ? macro.MacroDescriptions[i] : macro.UserMacros[i];
    GraphicsPrint(program.machine.display, 0, line, kListTextX,
                  kListTopY + kListAdvance * (slot - kFirstLineSlot), kYellow, kBlue, kListAdvance);
  }
}

// The box of the macro files on ALT-0 to ALT-9.
void DrawMacroFiles(Program& program) {
  Display& display = program.machine.display;
  const MacroState& macro = program.macro;
  // Testing the first slot is enough, since LoadMacroTable fills the file slots from there without
  // gaps.
  if (macro.UserMacros[kFirstFileSlot].empty()) {
    GraphicsPrint(display, 0, kNoMacroFiles, 103, 165, kRed, kLightGrey, 8);
    return;
  }
  constexpr std::array<int, 4> kColumnsX = {25, 156, 287, 418};
  for (int i = 0; i <= 9; ++i) {
    // Four names go on a row, so 8 and 9 are left for the third. The 9 would fall into the second
    // column and is moved to the last, under 3 and 7.
    int x = kColumnsX[static_cast<size_t>(i % 4)];
    int y = 155 + 10 * (i / 4);
    if (i == 9) x = kColumnsX[3];
    const std::string name = macro.UserMacros[static_cast<size_t>(kFirstFileSlot + i)];
    GraphicsPrint(display, 0, "(" + std::to_string(i) + ")", x, y, kDarkGrey, kLightGrey, 8);
    // The name starts 26 pixels in and its 12 characters take 96, so it ends at 122 and stays
    // clear of the next column, 131 pixels on.
    GraphicsPrint(display, 0, name.substr(0, 12), x + 26, y, kBlack, kLightGrey, 8);
  }
}

void DrawUserView(Program& program) {
  Display& display = program.machine.display;
  display.FilledBox(10, 9, 633, 190, kLightGrey);
  DrawFramedBox(display, 33, 11, 598, 114, kDarkGrey, kWhite, kBlue, 0);
  DrawFramedBox(display, 17, 150, 531, 37, kDarkGrey, kWhite, kLightGrey, 0);
  GraphicsPrint(display, 0, kEditHint, 20, 130, kDarkGrey, kLightGrey, 8);
  GraphicsPrint(display, 0, kRunHint, 20, 139, kDarkGrey, kLightGrey, 8);
  // The first eight slots have one-letter keys on text rows 3 to 10. The five function keys follow
  // from y = 80, the line of slot 19, with closer spacing for their longer labels.
  for (int n = 1; n <= 8; ++n) {
    display.SetCursor(n + 2, 3);
    display.PrintText(std::string(1, kSlotKeys[static_cast<size_t>(n - 1)]) + ":",
                      kKeyLabelColourValue);
  }
  for (int f = 1; f <= 5; ++f)
    GraphicsPrint(display, 0, "F" + std::to_string(f) + ":", 12, 72 + 8 * f, kRed, kLightGrey, 6);
  DrawListLines(program, true);
  DrawMacroFiles(program);
  DrawWideText(program, 527, 136, kMacroMenuTitle, kBlack);
  DrawWideText(program, 526, 135, kMacroMenuTitle, kYellow);
  DrawButton(program, 154, 576, "F", 585, "LIP");
  DrawButton(program, 172, 573, "M", 583, "ORE");
}

struct BuiltInEntry {
  std::string_view name;
  int x;
  int y;
};

// Two columns of ten keys each; a blank stands for an empty row. Changing the length of a group
// moves the keys after it away from the names, whose places are fixed in kBuiltInEntries.
constexpr std::string_view kBuiltInKeys = "PTE  RZSCQKOMY GLFUA";

constexpr std::array<BuiltInEntry, 17> kBuiltInEntries = {{
    {"Single-Port Trading", 74, 32},
    {"Paired-Port Trading", 74, 41},
    {"Buy-Sell Equipment Trading", 74, 50},
    {"Single-Port Rob", 74, 77},
    {"Paired-Port Robbing", 74, 86},
    {"Steal Load of Equipment", 74, 95},
    {"Sell/Steal/Move", 74, 104},
    {"Sell/Steal/Transport", 74, 113},
    {"Colonize Planet", 395, 32},
    {"Planet Trader", 395, 41},
    {"Maintain Planet", 395, 50},
    {"Planet Transfers", 395, 59},
    {"Transport To Ship", 395, 77},
    {"Launch Disruptors", 395, 86},
    {"Fire Photon", 395, 95},
    {"Unlock/Lock Underground", 395, 104},
    {"Lower Alignment", 395, 113},
}};

void DrawBuiltInView(Program& program) {
  Display& display = program.machine.display;
  display.FilledBox(10, 9, 633, 190, kLightGrey);
  for (size_t i = 0; i < kBuiltInKeys.size(); ++i) {
    const char key = kBuiltInKeys[i];
    const int x = i < 10 ? 42 : 363;
    // Index 5, the "R", lands on y = 78, beside "Single-Port Rob" at 77; index 15, the "G", has
    // the same height in the right column.
    const int y = 33 + 9 * static_cast<int>(i % 10);
    // The gaps between the groups keep their brackets, in the background colour.
    const int colour = key == ' ' ? kLightGrey : kDarkGrey;
    GraphicsPrint(display, 0, std::string("(") + key + ") ", x, y, colour, kLightGrey, 8);
  }
  for (const BuiltInEntry& entry : kBuiltInEntries)
    GraphicsPrint(display, 0, entry.name, entry.x, entry.y, kBlack, kLightGrey, 8);
  // The game hosted on MajorBBS has no way to lower the alignment.
  if (program.MajorBbsMode == 1) display.FilledBox(360, 112, 514, 122, kLightGrey);
  DrawWideText(program, 567, 157, kMacroTitleFirst, kBlack);
  DrawWideText(program, 566, 156, kMacroTitleFirst, kYellow);
  DrawWideText(program, 571, 168, kMacroTitleSecond, kBlack);
  DrawWideText(program, 570, 167, kMacroTitleSecond, kYellow);
  DrawButton(program, 175, 573, "M", 583, "ORE");
}

// Edits slot n + 10 on text row n + 2, then saves every slot at once.
void EditSlot(Program& program, int n, const MenuState& state) {
  Display& display = program.machine.display;
  const int row = n + 2;
  const auto slot = static_cast<size_t>(n + kFirstLineSlot - 1);
  display.SetCursor(row, kFirstEditColumn);
  XorPrint(display, std::string_view(&kBlock, 1), kGreen, kBlue);
  // This is a reference to the table entry, so the edited text needs no copying back before the
  // save. The list on show decides whether the description or the script is edited.
  std::string& text = state.descriptions_shown ? program.macro.MacroDescriptions[slot]
                                               : program.macro.UserMacros[slot];
  int column = kFirstEditColumn;
  LineEditor(program, row, column, text, kFirstEditColumn, kLastEditColumn);
  // The result can be ignored: a failed save has shown its own alert and the edit stays in the
  // table.
  SaveMacroLines(program);
}

}  // namespace

int MacroMenuSlot(std::string_view key) {
  // Accepts a plain key of one character, or an extended key of two whose first is 0.
  if (key.empty() || key.size() > 2 || (key.size() == 2 && key[0] != 0)) return 0;
  char last = key.back();
  // Only plain keys are folded to upper case; the second character of an extended key is a code
  // and is compared unchanged.
  if (key.size() == 1 && last >= 'a' && last <= 'z') last = static_cast<char>(last - 'a' + 'A');
  // "B" is at index 0 and gives slot 11; F1 arrives as 0 and ";", index 8, and gives slot 19.
  const size_t at = kSlotKeys.find(last);
  return at == std::string_view::npos ? 0 : kFirstLineSlot + static_cast<int>(at);
}

void MacroMenu(Program& program) {
  Display& display = program.machine.display;
  MenuFrame frame(program, {.button = kMacroButton, .saved = {0, 0, 639, 200}},
                  &program.screen_buffer);
  // Has to come before DrawUserView, which draws the lines and file names from the table.
  LoadMacroTable(program);
  DrawBevelPanel(display, 0, 0, 640, 200, kWhite, kDarkGrey, kLightGrey);
  DrawFramedBox(display, 7, 6, 627, 188, kDarkGrey, kWhite, kLightGrey, 0);
  DrawUserView(program);
  MenuState state;

  for (;;) {
    const std::string key = UpperKey(WaitKeyWithLights(program));
    if (IsKey(key, keys::kEnter) || IsKey(key, keys::kEscape)) break;
    // Slot keys and "F" work only in the player's view; in the built-in list they fall through and
    // do nothing.
    if (state.view == MenuView::kUser) {
      if (const int slot = MacroMenuSlot(key); slot != 0) {
        EditSlot(program, slot - kFirstLineSlot + 1, state);
        continue;
      }
      if (IsKey(key, 'F')) {
        // The blue area is cleared first, or the ends of longer lines would remain beside the
        // shorter ones of the other list.
        display.FilledBox(34, 13, 627, 122, kBlue);
        state.descriptions_shown = !state.descriptions_shown;
        DrawListLines(program, state.descriptions_shown);
        continue;
      }
    }
    if (IsKey(key, 'M')) {
      if (state.view == MenuView::kUser) {
        state.view = MenuView::kBuiltIn;
        DrawBuiltInView(program);
      } else {
        // Coming back starts with the descriptions again, even when the scripts were on show
        // before.
        state = MenuState{};
        DrawUserView(program);
      }
    }
  }
}

}  // namespace kz
