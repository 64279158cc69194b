#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "sound/tune.h"

namespace kz {
namespace {

struct ExpectedNote {
  double frequency_hz;  // 0: a pause
  double sound_ms;
  double silence_ms;
};

struct TuneCase {
  std::string text;
  std::vector<ExpectedNote> notes;
  bool background;
};

// A case is named by its tune, so the test's name is the same on every run.
void PrintTo(const TuneCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class TuneParse : public ::testing::TestWithParam<TuneCase> {};

TEST_P(TuneParse, GivesNotesFromTheDefaultSettings) {
  const TuneCase& c = GetParam();
  const ParsedTune tune = ParseTune(c.text);
  ASSERT_EQ(tune.notes.size(), c.notes.size());
  for (size_t i = 0; i < c.notes.size(); ++i) {
    SCOPED_TRACE("note " + std::to_string(i));
    EXPECT_NEAR(tune.notes[i].frequency_hz, c.notes[i].frequency_hz, 0.01);
    EXPECT_NEAR(tune.notes[i].sound_ms, c.notes[i].sound_ms, 0.01);
    EXPECT_NEAR(tune.notes[i].silence_ms, c.notes[i].silence_ms, 0.01);
    EXPECT_EQ(tune.notes[i].background, c.background);
  }
}

// Octave 3 begins at middle C; at tempo 120 a quarter note lasts 500 ms.
// Normal notes sound 7/8 of their length, staccato 3/4.
const ExpectedNote kLowC = {32.70, 54.6875, 7.8125};  // o0 c, 1/32 at 120

INSTANTIATE_TEST_SUITE_P(
    Tunes, TuneParse,
    ::testing::Values(TuneCase{"mb l32 o0 ccccccccc",
                               {kLowC, kLowC, kLowC, kLowC, kLowC, kLowC, kLowC, kLowC, kLowC},
                               true},
                      TuneCase{
                          "l16 b g", {{987.77, 109.375, 15.625}, {783.99, 109.375, 15.625}}, false},
                      // Tempo 180: a quarter lasts 333.33 ms.
                      TuneCase{"O0MST180G8P8.MNA16P32MSB-8.P32G",
                               {{49.00, 125.0, 41.667},
                                {0, 0, 250.0},
                                {55.00, 72.917, 10.417},
                                {0, 0, 41.667},
                                {58.27, 187.5, 62.5},
                                {0, 0, 41.667},
                                {49.00, 250.0, 83.333}},
                               false},
                      TuneCase{"P4P4", {{0, 0, 500}, {0, 0, 500}}, false},
                      // Legato, sharps and flats, two dots, a note number, octave steps.
                      TuneCase{"ML T60 C#4 D-2.. N46 >A <<A",
                               {{554.37, 1000, 0},
                                {554.37, 4500, 0},
                                {440.0, 1000, 0},
                                {1760.0, 1000, 0},
                                {440.0, 1000, 0}},
                               false},
                      // Out-of-range settings are ignored; unknown letters skipped.
                      TuneCase{"O9 L0 T20 Z A", {{880.0, 437.5, 62.5}}, false}));

TEST(TuneParse, SettingsCarryOverToTheNextTune) {
  const ParsedTune setup = ParseTune("L4<<T180MN");
  EXPECT_TRUE(setup.notes.empty());
  EXPECT_EQ(setup.end, (TuneState{2, 4, 180, Articulation::kNormal, false}));

  const ParsedTune alert = ParseTune("MNG8MSB8>D8G8MN<", setup.end);
  ASSERT_EQ(alert.notes.size(), 4u);
  EXPECT_NEAR(alert.notes[0].frequency_hz, NoteFrequency(2, 7), 1e-9);  // G, normal
  EXPECT_NEAR(alert.notes[0].sound_ms, 166.667 * 7 / 8, 0.01);
  EXPECT_NEAR(alert.notes[1].sound_ms, 166.667 * 3 / 4, 0.01);          // B, staccato
  EXPECT_NEAR(alert.notes[2].frequency_hz, NoteFrequency(3, 2), 1e-9);  // D one octave up
  EXPECT_EQ(alert.end.octave, 2);
  EXPECT_EQ(alert.end.articulation, Articulation::kNormal);

  // Octaves stop at 0 and 6.
  EXPECT_EQ(ParseTune(">>>>", TuneState{}).end.octave, 6);
  EXPECT_EQ(ParseTune("o1<<<").end.octave, 0);
  // Background play lasts until "MF".
  EXPECT_TRUE(ParseTune("MB").end.background);
  EXPECT_FALSE(ParseTune("A MF", TuneState{.background = true}).end.background);
}

TEST(TuneParse, TicksAndMilliseconds) {
  EXPECT_NEAR(TicksToMs(1), 54.9254, 1e-3);
  EXPECT_NEAR(MsToTicks(TicksToMs(36)), 36, 1e-9);
}

}  // namespace
}  // namespace kz
