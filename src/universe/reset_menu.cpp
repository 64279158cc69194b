#include "universe/reset_menu.h"

#include <string>

#include "base/text.h"
#include "context/program.h"
#include "core/config_file.h"
#include "platform/keyboard.h"
#include "ui/alerts.h"
#include "ui/graphics.h"
#include "ui/status_fields.h"
#include "ui/status_prompt.h"
#include "universe/port_format.h"
#include "universe/universe.h"

namespace kz {

namespace {

constexpr int kResetButton = 11;

void ResetTradingPercentages(Program& program) {
  // The file gives back the stored settings and %33; the three haggling
  // percentages return to the game flavour's presets.
  ReadConfigFile(program);
  MacroVariables& vars = program.vars;
  if (program.MajorBbsMode == 1) {
    vars[kSellPercentVar] = "6";
    vars[kStepPercentVar] = "1";
  } else {
    vars[kSellPercentVar] = "5.5";
    vars[kStepPercentVar] = "1.2";
  }
  vars[kBuyPercentVar] = "4.5";
}

void FormatPortFileCommand(Program& program) {
  if (program.MajorBbsMode == 1) {
    std::string version;
    StatusPrompt(program, kPortFormatQuestion, version, 1, kQuestionStyle, program.config.SoundOn);
    FormatPortFile(program, version);
  } else {
    StatusAlert(program, kNoFormatNeeded, program.config.SoundOn);
  }
}

}  // namespace

void ResetMenu(Program& program) {
  Display& display = program.machine.display;
  // The reload prints the explored percentage in the console; the next
  // character from the game still belongs where the terminal left off.
  const CursorGuard cursor(display);
  const bool console = program.terminal.ConsoleShown();
  if (console) PressButtonDown(program, kResetButton);
  GraphicsPrint(display, 0, kResetMenuText, 24, kStatusTextY, kYellow, kLightBlue, 8);
  GraphicsPrint(display, 0, "P", 199, kStatusTextY, kBlack, kLightBlue, 8);
  GraphicsPrint(display, 0, "D", 391, kStatusTextY, kBlack, kLightBlue, 8);
  GraphicsPrint(display, 0, "F", 519, kStatusTextY, kBlack, kLightBlue, 8);
  // Blank, Enter and Escape leave; any key but P, D and F is ignored.
  char choice = 0;
  while (choice == 0) {
    const std::string key = UpperKey(program.machine.WaitKey());
    if (key.size() != 1) continue;
    const char c = key[0];
    if (c == 'P' || c == 'D' || c == 'F') choice = c;
    if (c == ' ' || c == keys::kEnter || c == keys::kEscape) choice = ' ';
  }
  ClearStatusLine(display);
  if (choice == 'P') {
    ResetTradingPercentages(program);
  } else if (choice == 'D') {
    WriteBustedList(program);
    LoadDatabase(program);
  } else if (choice == 'F') {
    FormatPortFileCommand(program);
  }
  if (console) {
    DrawStardockField(program);
    DrawExploredField(program, true);
    ReleaseButton(program, kResetButton);
  }
}

}  // namespace kz
