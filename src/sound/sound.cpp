// Sound files, speaker tones and tunes, and the bell.

#include "sound/sound.h"

#include <algorithm>

#include "base/text.h"
#include "context/program.h"

namespace kz {

namespace {

constexpr size_t kDriverNameLimit = 79;
constexpr int kLowestTone = 37;
constexpr int kHighestTone = 32767;

int ToneFrequency(double frequency_hz) {
  return static_cast<int>(std::clamp<int64_t>(RoundEven(frequency_hz), kLowestTone, kHighestTone));
}

int WholeMs(double ms) { return static_cast<int>(RoundEven(ms)); }

// Queues ms of the frequency (0: a rest), carrying the fraction of a
// millisecond into the next tone.
void QueueFor(Program& program, int frequency_hz, double ms) {
  double& carry = program.sound.queue_carry_ms;
  const double exact = ms + carry;
  const int whole = std::max(WholeMs(exact), 0);
  carry = exact - whole;
  if (whole > 0) program.machine.speaker().Queue(frequency_hz, whole);
}

}  // namespace

SoundCue::SoundCue(Program& program) : program_(program) {
  SoundState& sound = program.sound;
  if (sound.cue_depth++ > 0) return;
  const int64_t backlog = program.machine.speaker().QueuedMs();
  // After silence there is no run of tones for the fraction to continue.
  if (backlog == 0) sound.queue_carry_ms = 0;
  sound.cue_dropped = backlog > kMaxSoundBacklogMs;
  if (sound.cue_dropped) ++sound.dropped_cues;
}

SoundCue::~SoundCue() { --program_.sound.cue_depth; }

bool SoundCue::dropped() const { return program_.sound.cue_dropped; }

void StopTones(Program& program) {
  program.machine.speaker().Tone(0, 0);
  program.sound.queue_carry_ms = 0;
}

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
  if (duration_ticks <= 0) return;  // the queue ends in silence by itself
  const SoundCue cue(program);
  if (cue.dropped()) return;
  QueueFor(program, ToneFrequency(frequency_hz), TicksToMs(duration_ticks));
}

void PlayTune(Program& program, std::string_view tune) {
  const SoundCue cue(program);
  // The settings still carry over, so that the next tune sounds as it
  // would have.
  ParsedTune parsed = ParseTune(tune, program.sound.tune);
  program.sound.tune = parsed.end;
  if (cue.dropped()) return;
  program.machine.speaker().StartTune(tune);
  for (const TuneNote& note : parsed.notes) {
    const int frequency =
        note.frequency_hz > 0 ? static_cast<int>(RoundEven(note.frequency_hz)) : 0;
    if (frequency > 0 && note.sound_ms > 0) QueueFor(program, frequency, note.sound_ms);
    if (note.silence_ms > 0) QueueFor(program, 0, note.silence_ms);
  }
}

void Beep(Program& program) { program.machine.speaker().Beep(); }

}  // namespace kz
