#pragma once
// The PC speaker's music macro notation, parsed into notes. Parsing is a pure
// function of the text and the player's settings at its start; the settings
// it leaves behind carry over to the next tune, as the notation prescribes
// (a tune of only "L4<<T180MN" sets up the one that follows it).

#include <string_view>
#include <vector>
#include "context/sound_state.h"

namespace kz {

struct TuneNote {
  double frequency_hz = 0;  // 0 for a pause
  double sound_ms = 0;      // how long the tone sounds
  double silence_ms = 0;    // the silent rest of the note's length
  bool background = false;  // played while the program goes on
  double total_ms() const { return sound_ms + silence_ms; }
};

struct ParsedTune {
  std::vector<TuneNote> notes;
  TuneState end;  // the settings after the last command
};

// Notes "A".."G" with "#" or "+" (sharp) or "-" (flat), an optional length
// and dots (each multiplies the length by 3/2); "N" n plays note n of 1..84
// (0 is a pause); "P" n pauses; "L", "O", "<", ">", "T", "MN", "ML", "MS",
// "MF", "MB" change the settings. Letters may be in either case; blanks and
// anything the notation does not know are skipped, and numbers outside their
// range leave the setting unchanged.
ParsedTune ParseTune(std::string_view text, const TuneState& start = {});

// The frequency of semitone `semitone` (0 = C .. 11 = B, may step outside by
// one for a sharp or flat) of an octave: equal temperament, A of octave 3 at
// 440 Hz.
double NoteFrequency(int octave, int semitone);

// Timer ticks (about 18.2 a second) and milliseconds.
double TicksToMs(double ticks);
double MsToTicks(double ms);

}  // namespace kz
