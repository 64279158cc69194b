// The numbered sound effects: file sounds through the driver when there is
// one, tone sequences on the speaker otherwise.

#include <cstdint>

#include "base/text.h"
#include "context/program.h"
#include "sound/sound.h"

namespace kz {

namespace {

// Falling and rising sweeps interleaved.
void Sweep(Program& program) {
  int rising = 30;
  for (int falling = 700; falling >= 40; falling -= 10) {
    PlayTone(program, falling, 0.1);
    rising += 10;
    PlayTone(program, rising, 0.1);
  }
}

// Random tones over a range that narrows by 30 % a round.
void Whoosh(Program& program) {
  double range = 2400;
  for (int round = 0; round <= 350; round += 20) {
    for (int i = 0; i < 31; ++i) PlayTone(program, program.random.Next() * range + 37, 0.06);
    range = static_cast<double>(RoundEven(range * 0.7));
  }
}

void Phaser(Program& program) {
  for (int shot = 0; shot < 5; ++shot) {
    for (int f = 1000; f >= 400; f -= 10) PlayTone(program, f, 0.025);
    for (int f = 399; f >= 109; f -= 10) PlayTone(program, f, 0.03);
  }
}

// Low random tones in longer and longer runs, then silence and a one-second
// pause.
void Rumble(Program& program) {
  double range = 950;
  for (int run = 50; run <= 90; run += 10) {
    for (int i = 0; i < run; ++i) PlayTone(program, program.random.Next() * range + 80, 0.05);
    range = static_cast<double>(RoundEven(range * 0.7));
  }
  PlayTone(program, 40, 0);
  PlayTune(program, sounds::kTuneEffectEnd);
}

void Genesis(Program& program) {
  program.random.Seed(program.machine.clock().Ticks());
  double s = 2000;
  for (int c = 2400; c >= 184; c -= 46) {
    for (double f : {c / 2.5, static_cast<double>(c), c / 3.0, c * 1.3, s})
      PlayTone(program, f, 0.1);
    s -= 12;
  }
  Rumble(program);
}

void TripleTone(Program& program) {
  PlayTone(program, 3500, 0.9);
  PlayTone(program, 3000, 0.9);
  PlayTone(program, 4000, 0.9);
}

}  // namespace

void PlayEffect(Program& program, int effect) {
  // A dropped effect still draws its random numbers, so what comes after
  // does not depend on how far behind the speaker was.
  const SoundCue cue(program);
  const bool driver = program.sound.driver_found;
  switch (effect) {
    case effect::kSweep:
      Sweep(program);
      break;
    case effect::kWhoosh:
      driver ? PlaySoundFile(program, sounds::kWarp, 1) : Whoosh(program);
      break;
    case effect::kPhaser:
      driver ? PlaySoundFile(program, sounds::kPhaser, 1) : Phaser(program);
      break;
    case effect::kGenesis:
      driver ? PlaySoundFile(program, sounds::kGenesis, 1) : Genesis(program);
      break;
    case effect::kRumble:
      driver ? PlaySoundFile(program, sounds::kTorpedo, 1) : Rumble(program);
      break;
    case effect::kTripleTone:
      TripleTone(program);
      break;
    default:
      break;
  }
}

}  // namespace kz
