// The screen effects shown with the combat sounds: palette flashes and
// expanding rings.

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
// The rings are drawn one radius at a time with this pause, so they are seen
// to grow on a screen that draws a circle in no time.
constexpr int kRingStepMs = 2;

// Both first and last are included.
void SetRegisters(Display& display, int first, int last, int display_colour) {
  for (int reg = first; reg <= last; ++reg) SetPaletteRegister(display, reg, display_colour);
}

// The first pass draws the circles outward from the centre, the second goes over them in black.
// What lay under the rings is not restored.
void Rings(Program& program, int cx, int cy, int colour) {
  Display& display = program.machine.display;
  for (int pass_colour : {colour, kBlack}) {
    for (int radius = 1; radius <= kRingRadius; ++radius) {
      display.Ellipse(cx, cy, radius, pass_colour);
      Machine& machine = program.machine;
      // A virtual clock has to be moved on by hand before the machine is pumped. There one call
      // lasts 2 passes x 50 radii x 2 ms = 200 ms.
      if (machine.clock().is_virtual()) {
        machine.clock().Advance(kRingStepMs);
        machine.Pump();
      } else {
        machine.Idle(kRingStepMs);
      }
    }
  }
}

}  // namespace

// Register 0 climbs from dark grey to white, registers 1 to 7 join it, and then the colours fall
// to red in stages. The waits add up to 26 ticks, and the caller is held until they are over.
void FlashRed(Program& program) {
  Display& display = program.machine.display;
  Machine& machine = program.machine;
  SetPaletteRegister(display, 0, kDisplayDarkGrey);
  WaitTicks(machine, 1);
  SetPaletteRegister(display, 0, kDisplayLightGrey);
  WaitTicks(machine, 1);
  SetPaletteRegister(display, 0, kDisplayWhite);
  WaitTicks(machine, 1);
  SetRegisters(display, 1, 7, kDisplayWhite);
  WaitTicks(machine, 12);
  SetRegisters(display, 8, 15, kDisplayRed);
  SetPaletteRegister(display, 0, kDisplayRed);
  WaitTicks(machine, 1);
  SetPaletteRegister(display, 0, kDisplayLightGrey);
  WaitTicks(machine, 1);
  SetRegisters(display, 1, 7, kDisplayRed);
  WaitTicks(machine, 9);
  // At this point register 0 is light grey and 1 to 15 are red, so the whole palette has to be put
  // back.
  display.ResetPalette();
}

// Only register 0 is touched, and the last step sets it to black, so no palette reset follows. The
// waits total 4 ticks.
void FlashWhite(Program& program) {
  Display& display = program.machine.display;
  Machine& machine = program.machine;
  SetPaletteRegister(display, 0, kDisplayDarkGrey);
  SetPaletteRegister(display, 0, kDisplayLightGrey);
  WaitTicks(machine, 1);
  SetPaletteRegister(display, 0, kDisplayPaleBlue);
  WaitTicks(machine, 2);
  SetPaletteRegister(display, 0, kDisplayLightGrey);
  WaitTicks(machine, 1);
  SetPaletteRegister(display, 0, kDisplayDarkGrey);
  SetPaletteRegister(display, 0, kDisplayBlack);
}

// The second centre lies 10 pixels left of and 10 below the first, so its rings cross the area the
// first set has just blackened.
void ExplosionRings(Program& program) {
  for (int i = 0; i < 2; ++i) {
    Rings(program, 550, 110, kRed);
    Rings(program, 540, 120, kLightRed);
  }
}

}  // namespace kz
