/*
 * Runs a modal menu over the lower part of the screen: it saves that area, draws the menu and
 * turns each key into a function number until Enter or Escape. What it changes on the way in,
 * namely the capture button, the picture and TerminalRows, is put back on the way out, so every
 * exit must pass through the code behind the loop.
 */
#include "analysis/data_menu.h"

#include <string>

#include "analysis/exploration_menu.h"
#include "base/text.h"
#include "context/program.h"
#include "core/terminal.h"
#include "platform/keyboard.h"
#include "ui/alerts.h"
#include "ui/data_menu_screen.h"
#include "ui/graphics.h"
#include "ui/status_fields.h"

namespace kz {

namespace {

// The menus that cover the whole screen let the input line use it all.
constexpr int kWholeScreenRows = 41;

}  // namespace

// Choices count from 1 because 0 means no choice: the first key in kDataMenuKeys gives 1. Empty
// and multi-character key strings give 0.
int DataMenuChoice(std::string_view key) {
  if (key.size() != 1) return 0;
  const size_t at = kDataMenuKeys.find(UpperChar(key[0]));
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

void DataMenu(Program& program) {
  Display& display = program.machine.display;
  CursorGuard cursor(display);
  const bool console = program.terminal.ConsoleShown();
  const bool capture_on = program.capture.CaptureOn == kCaptureOn;
  if (capture_on && console) ReleaseButton(program, kCaptureButton);
  ScreenBuffer saved;
  saved.Save(display, 0, 128, kScreenWidth - 1, 329);
  DrawDataMenu(program);
  const int rows = program.terminal.TerminalRows;
  program.terminal.TerminalRows = kWholeScreenRows;

  // Once a function asks for clearing, later ones cannot take it back.
  bool clear_terminal = false;
  bool file_list_shown = false;
  for (;;) {
    GraphicsPrint(display, 0, kChooseAnOption, 244, kStatusTextY, kWhite, kLightBlue, 9);
    const std::string key = UpperKey(program.machine.WaitKey());
    ClearStatusLine(display);
    if (IsKey(key, keys::kEnter) || IsKey(key, keys::kEscape)) break;
    const int choice = DataMenuChoice(key);
    if (choice != 0 && PerformDataFunction(program, choice, file_list_shown)) clear_terminal = true;
  }

  program.terminal.TerminalRows = rows;
  // Must precede the restore: both areas include pixel row 128, which would otherwise stay black.
  if (clear_terminal) display.FilledBox(0, 0, kScreenWidth - 1, 128, kBlack);
  saved.Restore(display, 0, 128);
  if (console) {
    DrawGameNameField(program);
    DrawStardockField(program);
    DrawExploredBox(program);
    if (program.universe.ExploredPercent > 0) DrawExploredPercent(program);
    if (capture_on) PressButtonDown(program, kCaptureButton);
  }
  if (clear_terminal) SprinkleStars(program, kScreenWidth, 128, 1, 66);
  cursor.Restore();
}

}  // namespace kz
