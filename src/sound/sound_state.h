#pragma once
// What the sound subsystem keeps between calls.

#include "sound/tune.h"

namespace kz {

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
