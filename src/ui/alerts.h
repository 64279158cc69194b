#pragma once
// What goes with a sound on the screen: the status-line alert, the
// console-button press and the screen flashes of combat. The alert and the
// button block the caller for their length (on the machine's clock, so a
// virtual clock just moves on); the flashes run on while the caller goes on.

#include <string_view>

namespace kz {

struct Program;

// Shows text centred on the status line for two seconds with the alert
// sound. mode 1 always sounds; mode 0 only when the sound switch is on; the
// digitised buzz needs both a mode other than 0 and the switch on.
void StatusAlert(Program& program, std::string_view text, int mode);

// A short notice without sound, centred on the status line for `ticks`
// (18: about a second): what a key did where the screen shows nothing else (a capture
// started, a screenshot saved, a macro ended). It returns at once: the
// program goes on while the notice shows, and its end clears the status
// line only if nothing else has been written there meanwhile.
void StatusNotice(Program& program, std::string_view text, int ticks = 18);

// Redraws console button index (1..10 the function-key row, 11..14 the
// control-key buttons) pressed (border 8, shadow 15: the face moves one
// pixel down) or released (border 15, shadow 8: back up), with the click.
// Buttons by number: 1-10 the function keys, 11-14 the control-key block.
inline constexpr int kLibraryButton = 1;
inline constexpr int kCaptureButton = 3;
inline constexpr int kRecorderButton = 14;
inline constexpr int kButtonPressedBorder = 8;
inline constexpr int kButtonPressedShadow = 15;
inline constexpr int kButtonReleasedBorder = 15;
inline constexpr int kButtonReleasedShadow = 8;
void PressButton(Program& program, int index, int border, int shadow);
// The same, pressed or released.
void PressButtonDown(Program& program, int index);
void ReleaseButton(Program& program, int index);

// The screen effects of combat: palette flashes and expanding rings over the
// terminal area. These return at once; the effect goes on at each pump on
// the machine's clock (Machine::Animate).
void FlashRed(Program& program);
void FlashWhite(Program& program);
void ExplosionRings(Program& program);

}  // namespace kz
