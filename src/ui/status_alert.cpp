// The status-line alert.

#include <string>

#include "context/program.h"
#include "sound/sound.h"
#include "ui/alerts.h"
#include "ui/graphics.h"

namespace kz {

namespace {
constexpr int kAlertTicks = 36;  // about two seconds
constexpr size_t kMaxAlertLength = 80;

// The text centred on the status line for `ticks`, then the line cleared.
void ShowCentred(Program& program, std::string_view text, int ticks) {
  // A longer text would start left of the screen; the line holds 80 cells.
  text = text.substr(0, kMaxAlertLength);
  Display& display = program.machine.display;
  ClearStatusLine(display);
  const int x = (kScreenWidth - 8 * static_cast<int>(text.size())) / 2;
  GraphicsPrint(display, 0, text, x, kStatusTextY, kYellow, kLightBlue, 8);
  WaitTicks(program.machine, ticks);
  ClearStatusLine(display);
}

}  // namespace

void StatusAlert(Program& program, std::string_view text, int mode) {
  if (mode != 0) PlaySoundFile(program, sounds::kAlertBuzz, program.config.SoundOn);
  if (program.config.SoundOn == 1) mode = 1;
  if (mode == 1) PlayTune(program, sounds::kTuneAlert);
  ShowCentred(program, text, kAlertTicks);
}

void StatusNotice(Program& program, std::string_view text, int ticks) {
  ShowCentred(program, text, ticks);
}

}  // namespace kz
