/*
 * Checks what sound files, tunes, tones and the bell send to the speaker and the sound driver.
 * Both record into one list, log_, so a test can compare the order of events as well as their
 * values. Time is virtual: ElapsedMs staying at 0 shows that a call returned without waiting. File
 * tests call WithDriver first, because an installed driver is not used until DetectSoundDriver has
 * run.
 */
#include <gtest/gtest.h>

#include <string>

#include "sound_fixture.h"

namespace kz::test {
namespace {

using Kind = SoundEvent::Kind;

class SoundFiles : public SoundFixture {};

SoundEvent Stop() { return {Kind::kStop}; }
// The zeros are the frequency and duration, which a file event leaves unused. The path is the full
// one, not the bare name given to PlaySoundFile.
SoundEvent Play(const std::filesystem::path& path) { return {Kind::kPlay, 0, 0, path.string()}; }

TEST_F(SoundFiles, ANewSoundEndsTheOneStillPlaying) {
  WithDriver();
  const auto a = dir_.Write("kzvhail.snd", "VOC");
  const auto b = dir_.Write("kzsit.snd", "VOC");
  PlaySoundFile(program(), "kzvhail.snd");
  PlaySoundFile(program(), "kzsit.snd");
  // A stop goes out before the first play too, when nothing is sounding yet.
  EXPECT_EQ(log_, (std::vector<SoundEvent>{Stop(), Play(a), Stop(), Play(b)}));
  EXPECT_EQ(ElapsedMs(), 0);  // never waits for a sound
}

TEST_F(SoundFiles, SkippedSilently) {
  dir_.Write("kzsit.snd", "VOC");
  // No driver detected yet.
  machine_->SetSoundDriver(std::make_unique<RecordingSoundDriver>(log_));
  PlaySoundFile(program(), "kzsit.snd", 1);
  EXPECT_TRUE(log_.empty());

  DetectSoundDriver(program());
  PlaySoundFile(program(), "kzsit.snd", 0);  // not enabled
  program().config.SoundOn = 0;
  PlaySoundFile(program(), "kzsit.snd");  // the switch is off
  // Switched on again so that only the names can silence the next two calls.
  program().config.SoundOn = 1;
  PlaySoundFile(program(), "missing.snd");  // the sound still playing goes on
  PlaySoundFile(program(), "");
  // Not even a stop is logged: all four calls give up before reaching the driver.
  EXPECT_TRUE(log_.empty());
}

TEST_F(SoundFiles, FoundHereFirstThenInTheDataDirectory) {
  WithDriver();
  TempDir data;
  // The fixture points data_dir at dir_ itself; a second directory makes the two places differ.
  machine_->data_dir = data.path();
  const auto installed = data.Write("kzcine.snd", "VOC");
  PlaySoundFile(program(), "kzcine.snd");
  // Written only now, so the first call had to fall back to data_dir. The upper-case name also
  // shows that case does not matter.
  const auto own = dir_.Write("KZCINE.SND", "VOC");
  PlaySoundFile(program(), "kzcine.snd");
  EXPECT_EQ(Events(Kind::kPlay), (std::vector<SoundEvent>{Play(installed), Play(own)}));
}

TEST_F(SoundFiles, TheDriverGetsAtMost79Characters) {
  WithDriver();
  const std::string long_name(80, 'a');
  dir_.Write(long_name, "VOC");
  PlaySoundFile(program(), long_name);
  // Found, so the sound playing is ended, but the cut name cannot be opened.
  EXPECT_EQ(log_, (std::vector<SoundEvent>{Stop()}));
  // The same request now plays this file, whose name is the first 79 of the 80 characters.
  const auto cut = dir_.Write(long_name.substr(0, 79), "VOC");
  PlaySoundFile(program(), long_name);
  EXPECT_EQ(Events(Kind::kPlay), (std::vector<SoundEvent>{Play(cut)}));
}

class Tunes : public SoundFixture {};

TEST_F(Tunes, ForegroundTunesAreQueuedWithTheirRests) {
  PlayTune(program(), "l16 b g");
  // Each 1/16 note sounds 7/8 of its 125 ms; the rest of it is a rest.
  EXPECT_EQ(log_, (std::vector<SoundEvent>{{Kind::kTune, 0, 0, {}, "l16 b g"},
                                           Tone(988, 109),
                                           Tone(0, 16),
                                           Tone(784, 109),
                                           Tone(0, 16)}));
  // 109.375 and 15.625 ms round to 109 and 16, so each note still fills 125 ms.
  EXPECT_EQ(QueuedMs(), 250);
  EXPECT_EQ(ElapsedMs(), 0);
  log_.clear();
  PlayTune(program(), "P4P4");
  // A pause is a single tone of frequency 0. P4 gives its own length, so the l16 carried over does
  // not shorten it.
  EXPECT_EQ(log_,
            (std::vector<SoundEvent>{{Kind::kTune, 0, 0, {}, "P4P4"}, Tone(0, 500), Tone(0, 500)}));
  EXPECT_EQ(ElapsedMs(), 0);
}

TEST_F(Tunes, BackgroundTunesAreQueuedAndSettingsCarryOver) {
  PlayTune(program(), "mb l32 o0 ccccccccc");
  const auto queued = Events(Kind::kQueue);
  // Nine notes, each with its rest.
  ASSERT_EQ(queued.size(), 18u);
  EXPECT_EQ(queued[0], (SoundEvent{Kind::kQueue, 33, 55}));
  EXPECT_EQ(queued[1], (SoundEvent{Kind::kQueue, 0, 8}));
  EXPECT_EQ(ElapsedMs(), 0);
  // Still in the background, octave 0, 1/32 notes.
  log_.clear();
  PlayTune(program(), "b");
  // In the starting octave b is 988 Hz; four octaves lower it is 61.7, rounded to 62.
  EXPECT_EQ(Events(Kind::kQueue).front(), (SoundEvent{Kind::kQueue, 62, 55}));
  EXPECT_EQ(ElapsedMs(), 0);
}

TEST_F(Tunes, ToneOfNoDurationQueuesNothingAndFrequenciesAreKeptInRange) {
  PlayTone(program(), 40, 0);
  PlayTone(program(), 20, 1);     // below the speaker's range
  PlayTone(program(), 40000, 1);  // above it
  // One tick is 54.9 ms.
  EXPECT_EQ(log_, (std::vector<SoundEvent>{Tone(37, 55), Tone(32767, 55)}));
  EXPECT_EQ(ElapsedMs(), 0);
}

TEST_F(Tunes, BeepIsTheBell) {
  Beep(program());
  EXPECT_EQ(log_, (std::vector<SoundEvent>{{Kind::kBeep}}));
}

}  // namespace
}  // namespace kz::test
