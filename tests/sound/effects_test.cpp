/*
 * Plays the numbered sound effects and checks the events they leave in log_ and the time that
 * passes on the machine's clock. Events() picks one kind out of the log, which keeps growing until
 * a test clears it. Without a driver the effects come out as tones; after WithDriver(), effects 2
 * to 5 play sound files instead, while effect 6 keeps its tones.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "sound_fixture.h"

namespace kz::test {
namespace {

using Kind = SoundEvent::Kind;

class Effects : public SoundFixture {};

TEST_F(Effects, SweepInterleavesFallingAndRisingTones) {
  PlayEffect(program(), 1);
  const auto tones = Events(Kind::kTone);
  ASSERT_EQ(tones.size(), 134u);  // f = 700 down to 40: 67 pairs
  // 0.1 tick is 5.5 ms.
  EXPECT_EQ(tones[0], Tone(700, 5));
  // The second tone of a pair mirrors the first as 740 - f: 700 goes with 40, 690 with 50, and the
  // last pair is 40 with 700.
  EXPECT_EQ(tones[1], Tone(40, 5));
  EXPECT_EQ(tones[2], Tone(690, 5));
  EXPECT_EQ(tones[3], Tone(50, 5));
  EXPECT_EQ(tones[132], Tone(40, 5));
  EXPECT_EQ(tones[133], Tone(700, 5));
  // The caller waits for the whole sweep: 13.4 ticks.
  EXPECT_NEAR(ElapsedMs(), TicksToMs(13.4), 1.0);
}

TEST_F(Effects, TripleToneIsTheSameWithAndWithoutTheDriver) {
  for (bool driver : {false, true}) {
    SCOPED_TRACE(driver ? "driver" : "no driver");
    if (driver) WithDriver();
    log_.clear();
    // The clock runs on from one pass to the next, so each pass is measured from its own start.
    // Three tones of 0.9 tick, logged as 49 ms, make the 2.7 ticks.
    const int64_t start = ElapsedMs();
    PlayEffect(program(), 6);
    EXPECT_EQ(log_, (std::vector<SoundEvent>{Tone(3500, 49), Tone(3000, 49), Tone(4000, 49)}));
    EXPECT_NEAR(ElapsedMs() - start, TicksToMs(2.7), 1.0);
  }
}

TEST_F(Effects, WhooshNarrowsItsRandomRangeEachRound) {
  PlayEffect(program(), 2);
  const auto tones = Events(Kind::kTone);
  ASSERT_EQ(tones.size(), 18u * 31u);
  // The range shrinks by 30 % a round, rounded: 2400, 1680, 1176, 823, ...
  double range = 2400;
  for (size_t round = 0; round < 18; ++round) {
    for (size_t i = 0; i < 31; ++i) {
      const SoundEvent& tone = tones[round * 31 + i];
      EXPECT_GE(tone.frequency_hz, 37);
      EXPECT_LE(tone.frequency_hz, 37 + range) << "round " << round;
      EXPECT_EQ(tone.duration_ms, 3);
    }
    // The rounded value is what the next round shrinks: 823.2 goes on as 823, and the 6 of the
    // last round ends as 4.2, rounded to 4.
    range = std::nearbyint(range * 0.7);
  }
  EXPECT_EQ(range, 4);  // the last round drew from [0, 6)
  EXPECT_EQ(Events(Kind::kPlay).size(), 0u);
}

TEST_F(Effects, PhaserRunsFiveFallingSweeps) {
  PlayEffect(program(), 3);
  const auto tones = Events(Kind::kTone);
  // One sweep is 61 tones from 1000 down to 400, then 30 from 399 down to 109, so index 91 starts
  // the second sweep.
  ASSERT_EQ(tones.size(), 5u * (61 + 30));
  EXPECT_EQ(tones[0], Tone(1000, 1));  // 0.025 tick
  EXPECT_EQ(tones[60], Tone(400, 1));
  EXPECT_EQ(tones[61], Tone(399, 2));  // 0.03 tick
  EXPECT_EQ(tones[90], Tone(109, 2));
  // The logged durations are rounded to whole milliseconds and add up to only 605, while the clock
  // must show about 666.
  EXPECT_EQ(tones[91], Tone(1000, 1));
  // Short tones still add up to their true length.
  EXPECT_NEAR(ElapsedMs(), TicksToMs(5 * (61 * 0.025 + 30 * 0.03)), 1.0);
}

TEST_F(Effects, RumbleEndsInSilenceAndASecondsPause) {
  PlayEffect(program(), 5);
  ASSERT_EQ(log_.size(), 350u + 2u);
  for (size_t i = 0; i < 350; ++i) {
    EXPECT_GE(log_[i].frequency_hz, 80);
    EXPECT_LE(log_[i].frequency_hz, 80 + 950);
  }
  // The range narrows, 950, 665, 466, 326: the last run draws from [0, 228).
  for (size_t i = 260; i < 350; ++i) EXPECT_LE(log_[i].frequency_hz, 80 + 228);
  // The tone of no duration adds no time; the two quarter rests of the tune account for the 1000
  // ms.
  EXPECT_EQ(log_[350], Tone(40, 0));
  EXPECT_EQ(log_[351].kind, Kind::kTune);
  EXPECT_EQ(log_[351].tune, "P4P4");
  EXPECT_NEAR(ElapsedMs(), TicksToMs(350 * 0.05) + 1000, 1.0);
}

TEST_F(Effects, GenesisReseedsThenChordsThenRumble) {
  // The lambda returns a copy of the log, so a result stays intact when the next run clears log_.
  auto run = [this] {
    log_.clear();
    PlayEffect(program(), 4);
    return log_;
  };
  const auto first = run();
  // 49 chords of five tones, followed by the 350 tones and two closing events of the rumble.
  ASSERT_EQ(first.size(), 49u * 5 + 350 + 2);
  // c = 2400: c / 2.5, c, c / 3, c * 1.3, s = 2000.
  EXPECT_EQ(std::vector<SoundEvent>(first.begin(), first.begin() + 5),
            (std::vector<SoundEvent>{Tone(960, 5), Tone(2400, 5), Tone(800, 5), Tone(3120, 5),
                                     Tone(2000, 5)}));
  // c = 192, s = 2000 - 48 * 12; 192 / 2.5 = 76.8 rounds to 77.
  EXPECT_EQ(std::vector<SoundEvent>(first.begin() + 240, first.begin() + 245),
            (std::vector<SoundEvent>{Tone(77, 5), Tone(192, 5), Tone(64, 5), Tone(250, 5),
                                     Tone(1424, 5)}));
  EXPECT_EQ(first.back().tune, "P4P4");

  // The generator is seeded from the clock: at the same tick the rumble
  // repeats, whatever was drawn before.
  auto& clock = static_cast<VirtualClock&>(machine_->clock());
  clock.SetTicks(5000);
  const auto a = run();
  // An extra draw leaves the generator in a different state, which the reseeding has to override.
  program().random.Next();
  // The run before moved the clock on, so the tick is set back to get the same seed.
  clock.SetTicks(5000);
  const auto b = run();
  EXPECT_EQ(a, b);
}

TEST_F(Effects, DriverPlaysFilesForEffectsTwoToFive) {
  WithDriver();
  for (auto name : {sounds::kWarp, sounds::kPhaser, sounds::kGenesis, sounds::kTorpedo})
    dir_.Write(name, "VOC");
  for (int effect = 2; effect <= 5; ++effect) PlayEffect(program(), effect);
  const auto plays = Events(Kind::kPlay);
  ASSERT_EQ(plays.size(), 4u);
  // The names are spelled out instead of using the constants, so a changed constant fails here,
  // even if only its letter case differs.
  EXPECT_EQ(plays[0].path, (dir_.path() / "kzvwarp.snd").string());
  EXPECT_EQ(plays[1].path, (dir_.path() / "kzvphsr1.snd").string());
  EXPECT_EQ(plays[2].path, (dir_.path() / "KZVgenis.snd").string());
  EXPECT_EQ(plays[3].path, (dir_.path() / "kzvtorp1.snd").string());
  EXPECT_TRUE(Events(Kind::kTone).empty());
  EXPECT_EQ(ElapsedMs(), 0);
}

TEST_F(Effects, DriverWithTheFileMissingIsSilent) {
  WithDriver();
  // With a driver present, a missing file does not bring the speaker tones back.
  PlayEffect(program(), 2);
  EXPECT_TRUE(log_.empty());
}

TEST_F(Effects, SoundOffDoesNotSilenceEffects) {
  // The sound switch is the callers' business; with a driver the effect
  // files play regardless.
  WithDriver();
  program().config.SoundOn = 0;
  dir_.Write("kzvwarp.snd", "VOC");
  PlayEffect(program(), 2);
  EXPECT_EQ(Events(Kind::kPlay).size(), 1u);
}

TEST_F(Effects, OtherNumbersDoNothing) {
  // The pass without a driver comes first, since nothing in the loop takes the driver away again.
  for (bool driver : {false, true}) {
    if (driver) WithDriver();
    for (int effect : {0, 7, -1, 100}) PlayEffect(program(), effect);
  }
  EXPECT_TRUE(log_.empty());
  EXPECT_EQ(ElapsedMs(), 0);
}

}  // namespace
}  // namespace kz::test
