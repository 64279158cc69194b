// The status-line alert.

#include <string>

#include "context/program.h"
#include "platform/clock.h"
#include "sound/sound.h"
#include "ui/alerts.h"
#include "ui/graphics.h"

namespace kz {

namespace {
constexpr int kAlertTicks = 36;  // about two seconds
constexpr size_t kMaxAlertLength = 80;

// The text centred on the status line.
void DrawCentred(Display& display, std::string_view text) {
  // A longer text would start left of the screen; the line holds 80 cells.
  text = text.substr(0, kMaxAlertLength);
  ClearStatusLine(display);
  const int x = (kScreenWidth - 8 * static_cast<int>(text.size())) / 2;
  GraphicsPrint(display, 0, text, x, kStatusTextY, kYellow, kLightBlue, 8);
}

// The text centred on the status line for `ticks`, then the line cleared.
void ShowCentred(Program& program, std::string_view text, int ticks) {
  Display& display = program.machine.display;
  DrawCentred(display, text);
  WaitTicks(program.machine, ticks);
  ClearStatusLine(display);
}

ImageBlock StatusLinePixels(const Display& display) {
  return display.Capture(kStatusLineLeft, kStatusLineTop, kStatusLineRight, kStatusLineBottom);
}

}  // namespace

void StatusAlert(Program& program, std::string_view text, int mode) {
  if (mode != 0) PlaySoundFile(program, sounds::kAlertBuzz, program.config.SoundOn);
  if (program.config.SoundOn == 1) mode = 1;
  if (mode == 1) PlayTune(program, sounds::kTuneAlert);
  ShowCentred(program, text, kAlertTicks);
}

void StatusNotice(Program& program, std::string_view text, int ticks) {
  // The notice stays for its time while the program goes on; it is cleared
  // then unless something else has been written to the status line since.
  Display& display = program.machine.display;
  DrawCentred(display, text);
  program.machine.Pump();
  const int64_t shown_ms = static_cast<int64_t>(ticks * 1000.0 / kTicksPerSecond);
  program.machine.Animate(
      [&display, shown_ms, pixels = StatusLinePixels(display)](int64_t elapsed_ms) {
        if (elapsed_ms < shown_ms) return true;
        if (StatusLinePixels(display) == pixels) ClearStatusLine(display);
        return false;
      });
}

}  // namespace kz
