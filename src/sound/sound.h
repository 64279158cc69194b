#pragma once
// Sound: digitised sound files played in the background through the sound
// driver, speaker tones and tunes, the numbered effects, and the status-line
// alert, console-button press and screen flashes that go with them.
//
// Speaker tones, foreground tunes and the screen effects block the caller
// for their length (on the machine's clock, so a virtual clock just moves
// on); file sounds and "MB" tunes play while the program goes on.

#include <string_view>

#include "sound/sound_files.h"
#include "sound/sound_state.h"
#include "sound/tune.h"

namespace kz {

struct Program;

// Notes whether the machine has a sound driver. Called once at start-up;
// until then, and when there is none, file sounds are skipped and the
// effects play on the speaker.
void DetectSoundDriver(Program& program);

// Starts a sound file in the background, ending the one still playing. The
// name is looked up in the current directory, then in the data directory; a
// missing or unreadable file, an empty name, no driver or enabled = 0 skip it
// silently. Names are cut at 79 characters for the driver.
void PlaySoundFile(Program& program, std::string_view name, int enabled);
// The same, subject to the sound switch (config.SoundOn).
void PlaySoundFile(Program& program, std::string_view name);

// Effect 1 sweep, 2 whoosh, 3 phaser, 4 genesis, 5 rumble, 6 triple tone;
// other numbers do nothing. With a driver, 2 to 5 are the sound files. The
// sound switch is the caller's business.
void PlayEffect(Program& program, int effect);

// A speaker tone for duration_ticks timer ticks (fractions allowed), waiting
// for its end; duration 0 stops the tone without waiting. Frequencies are
// rounded and kept within 37..32767 Hz.
void PlayTone(Program& program, double frequency_hz, double duration_ticks);

// Plays a tune in the music macro notation (see tune.h) on the speaker: in
// the foreground it returns when the tune is over, after "MB" at once.
void PlayTune(Program& program, std::string_view tune);

// The PC bell.
void Beep(Program& program);

// Shows text centred on the status line for two seconds with the alert
// sound. mode 1 always sounds; mode 0 only when the sound switch is on; the
// digitised buzz needs both a mode other than 0 and the switch on.
void StatusAlert(Program& program, std::string_view text, int mode);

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

// The screen effects of combat: palette flashes and expanding rings over the
// terminal area.
void FlashRed(Program& program);
void FlashWhite(Program& program);
void ExplosionRings(Program& program);

}  // namespace kz
