#pragma once
// Sound: digitised sound files played in the background through the sound
// driver, speaker tones and tunes, and the numbered effects. The status-line
// alert, the console-button press and the screen flashes that go with them
// draw, so they live with the drawing layer (ui/alerts.h).
//
// Nothing here waits: speaker tones and tunes are queued on the speaker and
// play on the audio device's own time, file sounds play in the background.
// A cue that comes while the speaker is far behind is dropped, so received
// bytes and keys are never held by a sound.

#include <cstdint>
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

// A cue starts only while the speaker has at most this much still to play;
// later ones are dropped whole.
inline constexpr int64_t kMaxSoundBacklogMs = 1000;

// One cue: a tone, a tune or an effect, queued whole or dropped whole. The
// outermost one decides, from the speaker's backlog, and counts a drop in
// SoundState::dropped_cues; those opened inside it follow it.
class SoundCue {
 public:
  explicit SoundCue(Program& program);
  ~SoundCue();
  SoundCue(const SoundCue&) = delete;
  SoundCue& operator=(const SoundCue&) = delete;
  bool dropped() const;

 private:
  Program& program_;
};

// Queues a speaker tone of duration_ticks timer ticks (fractions allowed;
// the fractions of a millisecond carry into the next tone) and returns;
// duration 0 does nothing, as the queue ends in silence by itself.
// Frequencies are rounded and kept within 37..32767 Hz.
void PlayTone(Program& program, double frequency_hz, double duration_ticks);

// Queues a tune in the music macro notation (see tune.h) on the speaker and
// returns; "MF" and "MB" tunes alike. A dropped tune still carries its
// settings over to the next one.
void PlayTune(Program& program, std::string_view tune);

// Ends the tone playing and drops what the speaker has queued, so that the
// next cue is heard at once.
void StopTones(Program& program);

// The PC bell.
void Beep(Program& program);

}  // namespace kz
