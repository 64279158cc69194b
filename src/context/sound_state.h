#pragma once
// What the sound subsystem keeps between calls.

namespace kz {

enum class Articulation {
  kNormal,    // "MN": sounds 7/8 of the note's length
  kLegato,    // "ML": sounds the whole length
  kStaccato,  // "MS": sounds 3/4 of the length
};

struct TuneState {
  int octave = 4;   // "O" 0..6; octave 3 begins at middle C
  int length = 4;   // "L" 1..64: 1/length of a whole note
  int tempo = 120;  // "T" 32..255 quarter notes per minute
  Articulation articulation = Articulation::kNormal;
  bool background = false;  // "MB" (true) / "MF" (false)
  bool operator==(const TuneState&) const = default;
};

struct SoundState {
  // Set once at start-up: whether a digitised-sound driver could be opened.
  // Without one, file sounds are skipped and the numbered effects use the
  // speaker.
  bool driver_found = false;
  // The tune player's settings, carried from one tune to the next.
  TuneState tune;
  // Tones are queued in whole milliseconds; the fraction left over from
  // the last one is carried into the next, so a run of 1.4 ms tones lasts
  // as long as their sum.
  double queue_carry_ms = 0;
  // A cue (a tone, a tune, an effect) is queued whole or dropped whole:
  // nested calls inside one follow the outermost one's decision.
  int cue_depth = 0;
  bool cue_dropped = false;
  // Cues dropped because the speaker was too far behind.
  uint64_t dropped_cues = 0;
};

}  // namespace kz
