// The console buttons' press and release.

#include "context/program.h"
#include "sound/sound.h"
#include "ui/alerts.h"
#include "ui/graphics.h"
#include "ui/main_screen.h"

namespace kz {

namespace {

constexpr int kButtonFill = 7;

struct ButtonPosition {
  int x, y;
};

// Buttons 1..10 are the function-key row at the bottom of the console; 11..14
// the control-key buttons in two columns above it.
bool FindButton(int index, ButtonPosition& position) {
  if (index >= 1 && index <= 10) {
    position = {55 * index - 51, 302};
    return true;
  }
  static constexpr ButtonPosition kControlButtons[4] = {{4, 241}, {59, 241}, {4, 268}, {59, 268}};
  if (index >= 11 && index <= 14) {
    position = kControlButtons[index - 11];
    return true;
  }
  return false;
}

}  // namespace

void PressButton(Program& program, int index, int border, int shadow) {
  ButtonPosition at;
  if (!FindButton(index, at)) return;
  PlaySoundFile(program, sounds::kButton, program.config.SoundOn);
  Display& display = program.machine.display;
  const ImageBlock face = display.Capture(at.x + 3, at.y + 2, at.x + 50, at.y + 23);
  DrawFramedBox(display, at.x, at.y, console::kButtonWidth, console::kButtonHeight, border, shadow,
                kButtonFill, 1);
  // Pressed, the face sits one pixel lower; released, one pixel higher.
  const int face_y = border == kButtonPressedBorder ? at.y + 3 : at.y + 1;
  display.Place(at.x + 3, face_y, face, PlaceMode::kReplace);
}

void PressButtonDown(Program& program, int index) {
  PressButton(program, index, kButtonPressedBorder, kButtonPressedShadow);
}

void ReleaseButton(Program& program, int index) {
  PressButton(program, index, kButtonReleasedBorder, kButtonReleasedShadow);
}

}  // namespace kz
