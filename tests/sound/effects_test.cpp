#include <gtest/gtest.h>

#include <algorithm>

#include "sound_fixture.h"

namespace kz::test {
namespace {

using Kind = SoundEvent::Kind;

class Effects : public SoundFixture {};

TEST_F(Effects, SweepInterleavesFallingAndRisingTones) {
  PlayEffect(program(), 1);
  const auto tones = Events(Kind::kQueue);
  ASSERT_EQ(tones.size(), 134u);  // f = 700 down to 40: 67 pairs
  const int expected_hz[][2] = {{0, 700}, {1, 40}, {2, 690}, {3, 50}, {132, 40}, {133, 700}};
  for (const auto& [i, hz] : expected_hz) EXPECT_EQ(tones[i].frequency_hz, hz) << i;
  // 0.1 tick is 5.49 ms: whole milliseconds whose fractions carry over.
  for (const SoundEvent& tone : tones) {
    EXPECT_GE(tone.duration_ms, 5);
    EXPECT_LE(tone.duration_ms, 6);
  }
  // The whole sweep is queued, 13.4 ticks of it, and the caller goes on at once.
  EXPECT_NEAR(QueuedMs(), TicksToMs(13.4), 1.0);
  EXPECT_EQ(ElapsedMs(), 0);
}

TEST_F(Effects, TripleToneIsTheSameWithAndWithoutTheDriver) {
  for (bool driver : {false, true}) {
    SCOPED_TRACE(driver ? "driver" : "no driver");
    if (driver) WithDriver();
    log_.clear();
    const int64_t start = ElapsedMs();
    PlayEffect(program(), 6);
    // 0.9 tick is 49.4 ms; the fractions carry into the next tone.
    EXPECT_EQ(log_, (std::vector<SoundEvent>{Tone(3500, 49), Tone(3000, 50), Tone(4000, 49)}));
    EXPECT_EQ(ElapsedMs(), start);
  }
}

TEST_F(Effects, WhooshNarrowsItsRandomRangeEachRound) {
  PlayEffect(program(), 2);
  const auto tones = Events(Kind::kQueue);
  ASSERT_EQ(tones.size(), 18u * 31u);
  // The range shrinks by 30 % a round, rounded: 2400, 1680, 1176, 823, ...
  double range = 2400;
  for (size_t round = 0; round < 18; ++round) {
    for (size_t i = 0; i < 31; ++i) {
      const SoundEvent& tone = tones[round * 31 + i];
      EXPECT_GE(tone.frequency_hz, 37);
      EXPECT_LE(tone.frequency_hz, 37 + range) << "round " << round;
      EXPECT_GE(tone.duration_ms, 3);  // 0.06 tick: 3.3 ms
      EXPECT_LE(tone.duration_ms, 4);
    }
    range = std::nearbyint(range * 0.7);
  }
  EXPECT_EQ(range, 4);  // the last round drew from [0, 6)
  EXPECT_EQ(Events(Kind::kPlay).size(), 0u);
}

TEST_F(Effects, PhaserRunsFiveFallingSweeps) {
  PlayEffect(program(), 3);
  const auto tones = Events(Kind::kQueue);
  // A tone shorter than half a millisecond of what is carried is left out.
  ASSERT_EQ(tones.size(), 5u * (61 + 30));
  const int expected_hz[][2] = {{0, 1000}, {60, 400}, {61, 399}, {90, 109}, {91, 1000}};
  for (const auto& [i, hz] : expected_hz) EXPECT_EQ(tones[i].frequency_hz, hz) << i;
  // 0.025 tick is 1.4 ms, 0.03 tick 1.6 ms: the short tones still add up to
  // their true length.
  EXPECT_NEAR(QueuedMs(), TicksToMs(5 * (61 * 0.025 + 30 * 0.03)), 1.0);
  EXPECT_EQ(ElapsedMs(), 0);
}

TEST_F(Effects, RumbleEndsInSilenceAndASecondsPause) {
  PlayEffect(program(), 5);
  // 350 tones, the tune "P4P4" and its two rests of half a second.
  ASSERT_EQ(log_.size(), 350u + 3u);
  for (size_t i = 0; i < 350; ++i) {
    EXPECT_EQ(log_[i].kind, Kind::kQueue);
    EXPECT_GE(log_[i].frequency_hz, 80);
    EXPECT_LE(log_[i].frequency_hz, 80 + 950);
  }
  // The range narrows, 950, 665, 466, 326: the last run draws from [0, 228).
  for (size_t i = 260; i < 350; ++i) EXPECT_LE(log_[i].frequency_hz, 80 + 228);
  EXPECT_EQ(log_[350].kind, Kind::kTune);
  EXPECT_EQ(log_[350].tune, "P4P4");
  EXPECT_EQ(log_[351].frequency_hz, 0);
  EXPECT_EQ(log_[352].frequency_hz, 0);
  EXPECT_NEAR(QueuedMs(), TicksToMs(350 * 0.05) + 1000, 1.0);
  EXPECT_EQ(ElapsedMs(), 0);
}

TEST_F(Effects, GenesisReseedsThenChordsThenRumble) {
  auto run = [this] {
    log_.clear();
    PlayEffect(program(), 4);
    return log_;
  };
  const auto first = run();
  ASSERT_EQ(first.size(), 49u * 5 + 350 + 3);
  // c = 2400: c / 2.5, c, c / 3, c * 1.3, s = 2000.
  auto frequencies = [&first](size_t from) {
    std::vector<int> hz;
    for (size_t i = from; i < from + 5; ++i) hz.push_back(first[i].frequency_hz);
    return hz;
  };
  EXPECT_EQ(frequencies(0), (std::vector<int>{960, 2400, 800, 3120, 2000}));
  // c = 192, s = 2000 - 48 * 12; 192 / 2.5 = 76.8 rounds to 77.
  EXPECT_EQ(frequencies(240), (std::vector<int>{77, 192, 64, 250, 1424}));
  EXPECT_EQ(first[first.size() - 3].tune, "P4P4");

  // The generator is seeded from the clock: at the same tick the rumble
  // repeats, whatever was drawn before.
  auto& clock = static_cast<VirtualClock&>(machine_->clock());
  clock.SetTicks(5000);
  const auto a = run();
  program().random.Next();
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
  EXPECT_EQ(plays[0].path, (dir_.path() / "kzvwarp.snd").string());
  EXPECT_EQ(plays[1].path, (dir_.path() / "kzvphsr1.snd").string());
  EXPECT_EQ(plays[2].path, (dir_.path() / "KZVgenis.snd").string());
  EXPECT_EQ(plays[3].path, (dir_.path() / "kzvtorp1.snd").string());
  EXPECT_TRUE(Events(Kind::kQueue).empty());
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
