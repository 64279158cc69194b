// The console buttons' press and release.

#include "context/program.h"
#include "sound/sound.h"
#include "ui/alerts.h"
#include "ui/console_layout.h"
#include "ui/graphics.h"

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
    position = {console::FunctionButtonLeft(index), console::kButtonTop};
    return true;
  }
  if (index >= 11 && index <= 14) {
    const console::ButtonCorner& corner = console::kControlButtons[index - 11];
    position = {corner.x, corner.y};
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
  // The inside of the button, within its one-pixel edge: the icon and the
  // key name reach from its top row to its bottom row.
  const int left = at.x + 1;
  const int top = at.y + 1;
  const int right = at.x + console::kButtonWidth - 1;
  const int bottom = at.y + console::kButtonHeight - 1;
  ImageBlock& raised = program.ui.raised_button_faces[static_cast<size_t>(index)];
  const bool pressed = border == kButtonPressedBorder;
  ImageBlock face;
  if (!raised.empty()) {
    face = raised;
  } else if (pressed) {
    face = display.Capture(left, top, right, bottom);
  } else {
    // Shown pressed without a press seen here (a restored picture): the
    // face sits one pixel low.
    face = display.Capture(left, top + 1, right, bottom);
  }
  DrawFramedBox(display, at.x, at.y, console::kButtonWidth, console::kButtonHeight, border, shadow,
                kButtonFill, 1);
  if (pressed) {
    // The face moves one pixel down; its bottom row goes under the lower
    // edge until the release brings it back.
    display.Place(left, top + 1, face, PlaceMode::kReplace);
    display.Line(left, bottom + 1, right, bottom + 1, shadow);
    raised = std::move(face);
  } else {
    display.Place(left, top, face, PlaceMode::kReplace);
    raised.clear();
  }
}

void PressButtonDown(Program& program, int index) {
  PressButton(program, index, kButtonPressedBorder, kButtonPressedShadow);
}

void ReleaseButton(Program& program, int index) {
  PressButton(program, index, kButtonReleasedBorder, kButtonReleasedShadow);
}

}  // namespace kz
