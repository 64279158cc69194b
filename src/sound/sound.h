#pragma once
// Sound: digitised sound files played in the background through the sound
// driver, speaker tones and tunes, and the numbered effects. The status-line
// alert, the console-button press and the screen flashes that go with them
// draw, so they live with the drawing layer (ui/alerts.h).
//
// Speaker tones and foreground tunes block the caller
// for their length (on the machine's clock, so a virtual clock just moves
// on); file sounds and "MB" tunes play while the program goes on.

#include <string_view>

#include "context/sound_state.h"
#include "sound/sound_files.h"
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

// The numbered effects.
namespace effect {
inline constexpr int kSweep = 1;
inline constexpr int kWhoosh = 2;
inline constexpr int kPhaser = 3;
inline constexpr int kGenesis = 4;
inline constexpr int kRumble = 5;
inline constexpr int kTripleTone = 6;  // the attention sound of questions and prompts
}  // namespace effect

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

}  // namespace kz
