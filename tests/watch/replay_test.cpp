// A game recorded by the flight recorder while it was played over the line,
// then replayed off-line in a new run: the replay learns what the live game
// taught, and ends on the same location panel.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "app/main_loop.h"
#include "context/program.h"
#include "core/capture.h"
#include "game_transcript.h"
#include "platform/test_line.h"
#include "sound/sound.h"
#include "support/test_machine.h"
#include "universe/universe.h"
#include "watch_fixture.h"

namespace kz::test {
namespace {

class ReplayTest : public WatchFixture {};

// The rectangle's pixels, row by row.
std::string Pixels(const Display& display, int x1, int y1, int x2, int y2) {
  std::string out;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) out.push_back(static_cast<char>(display.Pixel(0, x, y)));
  return out;
}

TEST_F(ReplayTest, TheReplayLearnsWhatTheGameTaught) {
  program().GameName = "TEST";
  LoadDatabase(program(), false);
  ToggleFlightRecorder(program());
  ASSERT_EQ(program().capture.FlightMode, kFlightRecording);
  line_->Receive(kTranscript);
  while (line_->BytesWaiting() != 0) MainLoopPass(program());
  ToggleFlightRecorder(program());
  ASSERT_EQ(program().capture.FlightMode, kFlightNone);
  ASSERT_EQ(DumpTables(program()), kTranscriptDump);

  // A new run without a carrier plays the recording back.
  auto machine = MakeTestMachine(dir_.path());
  auto line = std::make_unique<TestLine>();
  line->SetCarrier(false);
  machine->SetSerial(std::move(line));
  Program replay(*machine, Options{});
  replay.config.SpaceGraphics = 0;
  replay.GameName = "TEST";
  LoadDatabase(replay, false);
  ToggleFlightRecorder(replay);
  ASSERT_EQ(replay.capture.FlightMode, kFlightPlayback);
  for (int pass = 0; pass < 10000 && replay.capture.FlightMode == kFlightPlayback; ++pass)
    MainLoopPass(replay);
  EXPECT_EQ(replay.capture.FlightMode, kFlightNone);

  EXPECT_EQ(DumpTables(replay), kTranscriptDump);
  EXPECT_EQ(replay.vars[18], program().vars[18]);
  EXPECT_EQ(replay.vars[15], program().vars[15]);
  EXPECT_EQ(replay.watch.PromptState, kMainPrompt);
  // The location panel of the last prompt and the last-move field.
  EXPECT_EQ(Pixels(machine->display, 285, 205, 636, 293), Pixels(display(), 285, 205, 636, 293));
  EXPECT_EQ(Pixels(machine->display, 183, 272, 270, 279), Pixels(display(), 183, 272, 270, 279));
  EXPECT_TRUE(CellShows(297, 206, '!', 4, 7));
}

// A recording of an autopilot flight from 2923 to 924, played back: each of
// the three sectors on the way learns its own warps and port.
TEST_F(ReplayTest, AnAutopilotFlightFilesEachSectorUnderItself) {
  std::ifstream in(KZ_TEST_DATA_DIR "/watch/autopilot_2923_924.rec", std::ios::binary);
  ASSERT_TRUE(in);
  dir_.Write("FLIGHT.rec", std::string(std::istreambuf_iterator<char>(in), {}));
  program().GameName = "FLIGHT";
  program().config.UniverseSize = 5000;
  LoadDatabase(program(), false);
  program().watch.PromptState = kMainPrompt;
  program().vars[18] = "2923";
  line_->SetCarrier(false);
  ToggleFlightRecorder(program());
  ASSERT_EQ(program().capture.FlightMode, kFlightPlayback);
  for (int pass = 0; pass < 10000 && program().capture.FlightMode == kFlightPlayback; ++pass)
    MainLoopPass(program());
  ASSERT_EQ(program().capture.FlightMode, kFlightNone);

  const UniverseTables& tables = program().universe;
  EXPECT_EQ(RecordText(tables, 3575), " 439  476 1688 1706 2923 2980   ");
  EXPECT_EQ(RecordText(tables, 476), " 924 3575 4208 4248 4678      P7");
  EXPECT_EQ(RecordText(tables, 924), " 476 1688 3241 4271           P3");
  EXPECT_FALSE(HasData(tables, 2923));
  EXPECT_EQ(program().vars[18], " 924");
  ExpectTablesSound();
}

// A speaker whose device never gets to play: it holds every queued tone, so
// its backlog only grows.
class HoldingSpeaker : public Speaker {
 public:
  void Tone(int, int) override {}
  void Beep() override {}
  void Queue(int frequency_hz, int duration_ms) override {
    if (frequency_hz > 0) ++tones;
    queued_ms += duration_ms;
  }
  int64_t QueuedMs() override { return queued_ms; }
  int tones = 0;
  int64_t queued_ms = 0;
};

// A replay full of lines that each cue a sound: with sound on, the terminal
// still takes every byte of it, the tones wait in the speaker's queue, and
// what comes once the queue is far behind is dropped.
TEST_F(ReplayTest, TonesOfAReplayQueueAndNeverHoldTheTerminal) {
  constexpr int kSectors = 300;
  std::string game;
  for (int sector = 1; sector <= kSectors; ++sector) {
    game += "Sector  : " + std::to_string(sector) + " in uncharted space.\r\n";
    game += "Ports   : Fuelbury, Class " + std::to_string(sector % 8 + 1) + " (SBB)\r\n";
    game += "Planets : (M) Nowhere\r\n";  // two cues of two tones each
  }
  program().GameName = "TEST";
  program().config.SoundOn = 0;
  LoadDatabase(program(), false);
  ToggleFlightRecorder(program());
  line_->Receive(game);
  while (line_->BytesWaiting() != 0) MainLoopPass(program());
  ToggleFlightRecorder(program());

  auto machine = MakeTestMachine(dir_.path());
  auto speaker = std::make_unique<HoldingSpeaker>();
  HoldingSpeaker& held = *speaker;
  machine->SetSpeaker(std::move(speaker));
  auto line = std::make_unique<TestLine>();
  line->SetCarrier(false);
  machine->SetSerial(std::move(line));
  Program replay(*machine, Options{});
  replay.config.SpaceGraphics = 0;
  replay.config.SoundOn = 1;
  replay.GameName = "TEST";
  LoadDatabase(replay, false);
  ToggleFlightRecorder(replay);
  ASSERT_EQ(replay.capture.FlightMode, kFlightPlayback);
  for (int pass = 0; pass < 100000 && replay.capture.FlightMode == kFlightPlayback; ++pass)
    MainLoopPass(replay);
  ASSERT_EQ(replay.capture.FlightMode, kFlightNone);

  // Every port line was read, the last one too.
  for (int sector = 1; sector <= kSectors; ++sector)
    ASSERT_EQ(ClassDigit(replay.universe, sector), '0' + sector % 8 + 1) << sector;
  // Every cue was either queued whole or dropped whole.
  const int cues = 2 * kSectors;
  const auto dropped = static_cast<int>(replay.sound.dropped_cues);
  EXPECT_GT(held.tones, 0);
  EXPECT_GT(dropped, 0);
  EXPECT_EQ(held.tones, 2 * (cues - dropped));
  // A cue starts only while the backlog is within the limit; the planet's
  // cue is 6 ticks long.
  EXPECT_LE(held.queued_ms, kMaxSoundBacklogMs + static_cast<int64_t>(TicksToMs(6)) + 1);
  // The playback did not wait for the tones it queued.
  EXPECT_LT(machine->clock().MonotonicMs(), held.queued_ms);
}

}  // namespace
}  // namespace kz::test
