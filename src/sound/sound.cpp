// Sound files, speaker tones and tunes, and the bell.

#include "sound/sound.h"

#include <algorithm>
#include <cmath>

#include "base/text.h"
#include "context/program.h"

namespace kz {

namespace {

constexpr size_t kDriverNameLimit = 79;
constexpr int kLowestTone = 37;
constexpr int kHighestTone = 32767;
// A blocking sound that starts later than this after the previous one ended
// is timed from now; closer ones continue the previous one's timeline.
constexpr double kTimelineSlackMs = 20;

int ToneFrequency(double frequency_hz) {
  return static_cast<int>(std::clamp<int64_t>(RoundEven(frequency_hz), kLowestTone, kHighestTone));
}

int WholeMs(double ms) { return static_cast<int>(RoundEven(ms)); }

// Blocks for ms on the machine's clock. The due time runs on from the
// previous blocking sound, so a run of 1.4 ms tones lasts as long as their
// sum. A virtual clock is simply moved on; a real one is slept on in short
// naps that keep the window alive.
void BlockFor(Program& program, double ms) {
  Machine& machine = program.machine;
  Clock& clock = machine.clock();
  double& due = program.sound.sound_due_ms;
  const auto now = static_cast<double>(clock.MonotonicMs());
  if (due < 0 || now - due > kTimelineSlackMs || due - now > kTimelineSlackMs) due = now;
  due += ms;
  for (;;) {
    const int64_t current = clock.MonotonicMs();
    const double left = due - static_cast<double>(current);
    if (left <= 0) break;
    const int step = static_cast<int>(std::ceil(left));
    if (clock.is_virtual()) {
      clock.Advance(step);
      machine.Pump();
    } else {
      machine.Idle(step);
    }
  }
}

}  // namespace

void DetectSoundDriver(Program& program) {
  program.sound.driver_found = program.machine.sound().available();
}

void PlaySoundFile(Program& program, std::string_view name, int enabled) {
  if (!program.sound.driver_found || enabled == 0) return;
  Machine& machine = program.machine;
  const auto found = machine.FindResource(name);
  if (!found) return;
  SoundDriver& driver = machine.sound();
  driver.Stop();
  // The driver takes at most 79 characters of the name.
  const std::string_view open_name = name.substr(0, kDriverNameLimit);
  if (open_name.empty()) return;
  const auto path = open_name.size() == name.size() ? found : machine.FindResource(open_name);
  if (!path) return;
  driver.Play(path->string());
}

void PlaySoundFile(Program& program, std::string_view name) {
  PlaySoundFile(program, name, program.config.SoundOn);
}

void PlayTone(Program& program, double frequency_hz, double duration_ticks) {
  Speaker& speaker = program.machine.speaker();
  if (duration_ticks <= 0) {
    speaker.Tone(ToneFrequency(frequency_hz), 0);
    return;
  }
  const double ms = TicksToMs(duration_ticks);
  speaker.Tone(ToneFrequency(frequency_hz), WholeMs(ms));
  BlockFor(program, ms);
}

void PlayTune(Program& program, std::string_view tune) {
  Speaker& speaker = program.machine.speaker();
  speaker.StartTune(tune);
  ParsedTune parsed = ParseTune(tune, program.sound.tune);
  program.sound.tune = parsed.end;
  for (const TuneNote& note : parsed.notes) {
    const int frequency =
        note.frequency_hz > 0 ? static_cast<int>(RoundEven(note.frequency_hz)) : 0;
    if (note.background) {
      if (frequency > 0 && note.sound_ms > 0) speaker.Queue(frequency, WholeMs(note.sound_ms));
      if (note.silence_ms > 0) speaker.Queue(0, WholeMs(note.silence_ms));
      continue;
    }
    if (frequency > 0 && note.sound_ms > 0) {
      speaker.Tone(frequency, WholeMs(note.sound_ms));
      BlockFor(program, note.sound_ms);
    }
    if (note.silence_ms > 0) BlockFor(program, note.silence_ms);
  }
}

void Beep(Program& program) { program.machine.speaker().Beep(); }

}  // namespace kz
