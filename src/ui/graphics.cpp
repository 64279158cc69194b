// The shared drawing layer on top of the display adapter.

#include "ui/graphics.h"

#include <algorithm>

#include "platform/machine.h"
#include "platform/run_error.h"

namespace kz {

namespace {}  // namespace

// Each cell goes to the page as whole glyph rows (one store per row), so a
// full 80-character line costs a few hundred stores.
int GraphicsPrint(Display& display, int /*rop*/, std::string_view text, int x, int y, int fg,
                  int bg, int advance) {
  for (unsigned char c : text) {
    display.DrawGlyph(0, x, y, c, fg, bg);
    x += advance;
  }
  return x;
}

void PlotPixel(Display& display, int /*rop*/, int colour, int x, int y) {
  display.SetPixel(0, x, y, colour);
}

void SetPaletteRegister(Display& display, int reg, int display_colour) {
  display.SetPaletteRegister(reg, display_colour);
}

void DrawBevelPanel(Display& display, int x, int y, int w, int h, int face, int shadow,
                    int centre) {
  display.FilledBox(x, y, x + w, y + h, face);
  display.FilledBox(x + 3, y + 3, x + w, y + h, centre);
  for (int i = 0; i < 3; ++i) display.Line(x + i, y + h - i, x + w, y + h - i, shadow);
  for (int i = 0; i < 3; ++i) display.Line(x + w - i, y + i, x + w - i, y + h, shadow);
}

void DrawFramedBox(Display& display, int x, int y, int w, int h, int border, int shadow, int fill,
                   int outline) {
  display.FilledBox(x, y, x + w, y + h, fill);
  display.Box(x, y, x + w, y + h, border);
  display.Line(x, y + h, x + w, y + h, shadow);
  display.Line(x + w, y + h, x + w, y, shadow);
  if (outline == 1) display.Box(x - 1, y - 1, x + w + 1, y + h + 1, kDarkGrey);
}

void ClearStatusLine(Display& display) {
  display.FilledBox(kStatusLineLeft, kStatusLineTop, kStatusLineRight, kStatusLineBottom,
                    kLightBlue);
}

bool FileExists(const Dos& dos, std::string_view name) { return dos.FileExists(name); }

// Ticks are counted as they are seen, each change of the count adding its
// distance (a step back is the reset at midnight and counts as one tick), so
// the count is the elapsed ticks modulo 256 of the low byte for any wait the
// program makes, and a wait across midnight still ends.
//
// The wait sleeps in as few naps as it can without ever sleeping through
// the tick it waits for: before it has seen a tick begin, a nap shorter than
// r - 1 ticks crosses at most r - 1 tick boundaries; once it has seen one,
// it sleeps until shortly before the last needed boundary is due.
void WaitTicks(Machine& machine, int n) {
  constexpr double kTickMs = 1000.0 / kTicksPerSecond;
  constexpr int kNapMs = 5;
  constexpr int kMarginMs = 10;
  Clock& clock = machine.clock();
  uint32_t last = clock.Ticks();
  int64_t elapsed = 0;
  int64_t tick_seen_ms = -1;
  while (elapsed < n) {
    const int64_t remaining = n - elapsed;
    const int64_t now_ms = clock.MonotonicMs();
    const double nap = tick_seen_ms < 0 ? (remaining - 1) * kTickMs - 1
                                        : static_cast<double>(tick_seen_ms - now_ms) +
                                              remaining * kTickMs - kMarginMs;
    machine.Idle(static_cast<int>(std::max<double>(kNapMs, nap)));
    const uint32_t ticks = clock.Ticks();
    if (ticks != last) {
      elapsed += ticks > last ? ticks - last : 1;
      last = ticks;
      tick_seen_ms = clock.MonotonicMs();
    }
  }
}

}  // namespace kz
