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
  // When the last blocking tone or pause is due to end, on the clock's
  // millisecond scale. Consecutive short tones are timed from here rather
  // than from "now", so their fractions of a millisecond add up.
  double sound_due_ms = -1;
};

}  // namespace kz
