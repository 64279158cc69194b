// The music macro notation.

#include "sound/tune.h"

#include <cmath>
#include <optional>

#include "platform/clock.h"

namespace kz {

namespace {

constexpr int kMaxOctave = 6;
// Numbered from 1, so N1 is the C of octave 0 and N84 the B of octave 6; 0 stands for a pause.
constexpr int kHighestNote = 84;  // seven octaves of twelve

// Semitones of the note letters A..G from C.
constexpr int kLetterSemitone[7] = {9, 11, 0, 2, 4, 5, 7};

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Reads the tune one character at a time. Each read first skips blanks and tabs, so "C # 8" reads
// like "C#8", and letters come back in upper case.
class TuneReader {
 public:
  explicit TuneReader(std::string_view text) : text_(text) {}

  bool done() {
    SkipBlanks();
    return pos_ >= text_.size();
  }
  // At the end of the text this gives '\0', which matches no command, so a tune that ends in a
  // bare "M" changes nothing.
  char Next() {
    SkipBlanks();
    return pos_ < text_.size() ? Upper(text_[pos_++]) : '\0';
  }
  // Takes the character if it comes next.
  bool Take(char c) {
    SkipBlanks();
    if (pos_ < text_.size() && Upper(text_[pos_]) == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  // Nothing when no digit comes next, which callers must keep apart from a written 0: "N0" is a
  // pause, "N" alone is skipped.
  std::optional<int> Number() {
    SkipBlanks();
    if (pos_ >= text_.size() || text_[pos_] < '0' || text_[pos_] > '9') return std::nullopt;
    int value = 0;
    while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
      // Once the value reaches 100000 further digits are consumed but not added, so a long run
      // cannot overflow and still fails every range check.
      if (value < 100000) value = value * 10 + (text_[pos_] - '0');
      ++pos_;
    }
    return value;
  }
  int Dots() {
    int dots = 0;
    while (Take('.')) ++dots;
    return dots;
  }

 private:
  void SkipBlanks() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
  }
  std::string_view text_;
  size_t pos_ = 0;
};

bool InRange(const std::optional<int>& n, int low, int high) {
  return n && *n >= low && *n <= high;
}

// The full length of a note of 1/length at the tempo, with its dots.
double LengthMs(int length, int tempo, int dots) {
  // A quarter note at tempo 120 lasts 60000 / 120 * 4 / 4 = 500 ms; one dot makes it 750, two
  // 1125.
  double ms = 60000.0 / tempo * 4.0 / length;
  for (int i = 0; i < dots; ++i) ms *= 1.5;
  return ms;
}

// Splits the length into sound and the gap after it, so the sum keeps the beat whatever the
// articulation: 500 ms gives 437.5 + 62.5 normally, 375 + 125 in staccato.
TuneNote Sounded(double frequency_hz, double length_ms, const TuneState& state) {
  double share = 7.0 / 8.0;
  if (state.articulation == Articulation::kLegato) share = 1.0;
  if (state.articulation == Articulation::kStaccato) share = 3.0 / 4.0;
  return {frequency_hz, length_ms * share, length_ms * (1.0 - share), state.background};
}

TuneNote Pause(double length_ms, const TuneState& state) {
  return {0.0, 0.0, length_ms, state.background};
}

}  // namespace

double NoteFrequency(int octave, int semitone) {
  // Semitone 45, the A of octave 3, is 440 Hz. Semitones outside 0 to 11 run into the neighbouring
  // octave, so "C-" (-1) and "B#" (12) need no special case.
  return 440.0 * std::pow(2.0, (octave * 12 + semitone - 45) / 12.0);
}

double TicksToMs(double ticks) { return ticks * 1000.0 / kTicksPerSecond; }
double MsToTicks(double ms) { return ms * kTicksPerSecond / 1000.0; }

// Turns the text into notes and returns the settings in force at its end, which PlayTune passes in
// as the start of the next tune. Unknown characters and out-of-range settings are passed over
// without stopping the tune.
ParsedTune ParseTune(std::string_view text, const TuneState& start) {
  ParsedTune tune;
  TuneState& state = tune.end;
  state = start;
  TuneReader in(text);
  while (!in.done()) {
    const char c = in.Next();
    if (c >= 'A' && c <= 'G') {
      int semitone = kLetterSemitone[c - 'A'];
      if (in.Take('#') || in.Take('+')) {
        ++semitone;
      } else if (in.Take('-')) {
        --semitone;
      }
      std::optional<int> n = in.Number();
      // A length after the letter holds for this note only; a missing or out-of-range one falls
      // back to the L setting.
      const int length = InRange(n, 1, 64) ? *n : state.length;
      const int dots = in.Dots();
      tune.notes.push_back(Sounded(NoteFrequency(state.octave, semitone),
                                   LengthMs(length, state.tempo, dots), state));
    } else if (c == 'N') {
      std::optional<int> n = in.Number();
      const int dots = in.Dots();
      if (!InRange(n, 0, kHighestNote)) continue;
      const double length_ms = LengthMs(state.length, state.tempo, dots);
      if (*n == 0) {
        tune.notes.push_back(Pause(length_ms, state));
      } else {
        // N counts from 1 across all octaves, so the O setting plays no part: N46 becomes semitone
        // 45, 440 Hz.
        tune.notes.push_back(Sounded(NoteFrequency(0, *n - 1), length_ms, state));
      }
    } else if (c == 'P') {
      std::optional<int> n = in.Number();
      const int dots = in.Dots();
      if (InRange(n, 1, 64)) tune.notes.push_back(Pause(LengthMs(*n, state.tempo, dots), state));
    } else if (c == 'L') {
      std::optional<int> n = in.Number();
      if (InRange(n, 1, 64)) state.length = *n;
    } else if (c == 'O') {
      std::optional<int> n = in.Number();
      if (InRange(n, 0, kMaxOctave)) state.octave = *n;
    } else if (c == 'T') {
      std::optional<int> n = in.Number();
      if (InRange(n, 32, 255)) state.tempo = *n;
    } else if (c == '<') {
      if (state.octave > 0) --state.octave;
    } else if (c == '>') {
      if (state.octave < kMaxOctave) ++state.octave;
    } else if (c == 'M') {
      // The second letter is consumed here, so the B of "MB" is not played as a note. Each note
      // carries its own background flag, so a switch affects only the notes after it.
      switch (in.Next()) {
        case 'N':
          state.articulation = Articulation::kNormal;
          break;
        case 'L':
          state.articulation = Articulation::kLegato;
          break;
        case 'S':
          state.articulation = Articulation::kStaccato;
          break;
        case 'F':
          state.background = false;
          break;
        case 'B':
          state.background = true;
          break;
        default:
          break;
      }
    }
  }
  return tune;
}

}  // namespace kz
