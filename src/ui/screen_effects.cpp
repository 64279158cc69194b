// The screen effects shown with the combat sounds: palette flashes and
// expanding rings. They run on the machine's clock at every pump, so the
// program goes on handling the line and the keys meanwhile.

#include <vector>

#include "context/program.h"
#include "sound/sound.h"
#include "ui/alerts.h"
#include "ui/graphics.h"

namespace kz {

namespace {

// Display colours (rgbRGB).
constexpr int kDisplayDarkGrey = 56;
constexpr int kDisplayLightGrey = 7;
constexpr int kDisplayWhite = 63;
// Light grey (7) plus the b bit (8).
constexpr int kDisplayPaleBlue = 15;
constexpr int kDisplayRed = 4;
constexpr int kDisplayBlack = 0;
constexpr int kRingRadius = 50;
// The rings are drawn one radius at a time this far apart, so they are seen
// to grow on a screen that draws a circle in no time.
constexpr int kRingStepMs = 2;

// Both first and last are included.
void SetRegisters(Display& display, int first, int last, int display_colour) {
  for (int reg = first; reg <= last; ++reg) SetPaletteRegister(display, reg, display_colour);
}

// One change of a flash: at `tick` ticks after its start, registers first to
// last take the display colour; first < 0 resets the whole palette.
struct PaletteStep {
  int tick;
  int first;
  int last;
  int display_colour;
};

// Runs the steps on the machine's clock while the program goes on, each at
// its tick; the look is that of a flash that waited between its steps.
void RunFlash(Machine& machine, std::vector<PaletteStep> steps) {
  Display& display = machine.display;
  machine.Animate([&display, steps = std::move(steps),
                   next = size_t{0}](int64_t elapsed_ms) mutable {
    while (next < steps.size() && TicksToMs(steps[next].tick) <= static_cast<double>(elapsed_ms)) {
      const PaletteStep& step = steps[next++];
      if (step.first < 0)
        display.ResetPalette();
      else
        SetRegisters(display, step.first, step.last, step.display_colour);
    }
    return next < steps.size();
  });
}

}  // namespace

void FlashRed(Program& program) {
  RunFlash(program.machine, {
                                {0, 0, 0, kDisplayDarkGrey},
                                {1, 0, 0, kDisplayLightGrey},
                                {2, 0, 0, kDisplayWhite},
                                {3, 1, 7, kDisplayWhite},
                                {15, 8, 15, kDisplayRed},
                                {15, 0, 0, kDisplayRed},
                                {16, 0, 0, kDisplayLightGrey},
                                {17, 1, 7, kDisplayRed},
                                {26, -1, -1, 0},
                            });
}

void FlashWhite(Program& program) {
  RunFlash(program.machine, {
                                {0, 0, 0, kDisplayDarkGrey},
                                {0, 0, 0, kDisplayLightGrey},
                                {1, 0, 0, kDisplayPaleBlue},
                                {3, 0, 0, kDisplayLightGrey},
                                {4, 0, 0, kDisplayDarkGrey},
                                {4, 0, 0, kDisplayBlack},
                            });
}

// Two rounds of a red and a light red ring, each drawn in its colour one
// radius every kRingStepMs and then wiped in black, on the machine's clock.
void ExplosionRings(Program& program) {
  struct Ring {
    int cx, cy, colour;
  };
  static constexpr Ring kRings[] = {{550, 110, kRed}, {540, 120, kLightRed}};
  constexpr int kPasses = 2;  // the colour, then black
  constexpr int kRounds = 2;
  constexpr int kSteps = kRounds * 2 * kPasses * kRingRadius;
  Display& display = program.machine.display;
  program.machine.Animate([&display, next = 0](int64_t elapsed_ms) mutable {
    for (; next < kSteps && next * kRingStepMs <= elapsed_ms; ++next) {
      const int radius = next % kRingRadius + 1;
      const int pass = next / kRingRadius % kPasses;
      const Ring& ring = kRings[next / (kRingRadius * kPasses) % 2];
      display.Ellipse(ring.cx, ring.cy, radius, pass == 0 ? ring.colour : kBlack);
    }
    return next < kSteps;
  });
}

}  // namespace kz
