#include "macro/start_macro.h"

#include "context/program.h"
#include "macro/builtin_macros.h"
#include "macro/macro_numbers.h"
#include "macro/macro_table.h"
#include "macro/macro_texts.h"
#include "macro/run_macro.h"
#include "ui/alerts.h"

namespace kz {

namespace {

using namespace macro_texts;

// Palette register 9 takes another tint while a macro runs on the
// full-height terminal, so the player sees that the program is typing.
constexpr int kMacroPaletteRegister = 9;
constexpr int kMacroRunningColour = 21;
constexpr int kMacroIdleColour = 57;

// What follows the macro's name when it has ended.
std::string EndNotice(MacroEnd end) {
  std::string_view why;
  switch (end) {
    case MacroEnd::kFinished:
      return std::string(kMacroFinished);
    case MacroEnd::kEscape:
      why = kStoppedByEscape;
      break;
    case MacroEnd::kBusted:
      why = kStoppedByBust;
      break;
    case MacroEnd::kNotInterested:
      why = kNotInterested;
      break;
    case MacroEnd::kError:
      why = kStoppedByError;
      break;
  }
  return std::string(kMacroStopped) + std::string(why);
}

float Fraction(const std::string& percent) {
  return static_cast<float>(NumericValue(percent)) / 100.0f;
}

}  // namespace

void StartMacro(Program& program, const std::string& key) {
  if (key.size() != 2) return;
  if (program.machine.serial().CarrierLost()) return;
  const auto scan_code = static_cast<uint8_t>(key[1]);
  const int slot = UserMacroSlot(scan_code);
  const int position = slot == 0 ? BuiltInMacroPosition(scan_code) : 0;
  // A refused built-in macro leaves the macro state as it was.
  if (position != 0 && RefuseBuiltInMacro(program, position)) return;
  Display& display = program.machine.display;
  MacroState& macro = program.macro;
  const bool tinted = !program.terminal.ConsoleShown();
  if (tinted) display.SetPaletteRegister(kMacroPaletteRegister, kMacroRunningColour);

  macro.sell_fraction = Fraction(program.vars[kSellPercentVar]);
  macro.buy_fraction = Fraction(program.vars[kBuyPercentVar]);
  macro.step_fraction = Fraction(program.vars[kStepPercentVar]);
  // The key that started the macro is the last key read.
  macro.abort_key = key;
  macro.stop_after_run = false;

  if (slot != 0) {
    const std::string script = GetUserMacro(program, slot);
    if (!script.empty()) {
      const std::string name = std::string(kMacroNotice) + UserMacroKeyName(slot);
      StatusNotice(program, name + std::string(kMacroStarted));
      RunMacroScript(program, script);
      StatusNotice(program, name + EndNotice(macro.last_end));
    }
  } else if (position != 0) {
    // The built-in macros take the keys the player's table does not hold.
    RunBuiltInMacro(program, position);
  }

  if (tinted) display.SetPaletteRegister(kMacroPaletteRegister, kMacroIdleColour);
}

}  // namespace kz
