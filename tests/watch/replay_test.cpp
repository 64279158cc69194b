// A game recorded by the flight recorder while it was played over the line,
// then replayed off-line in a new run: the replay learns what the live game
// taught, and ends on the same location panel.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/main_loop.h"
#include "context/program.h"
#include "core/capture.h"
#include "game_transcript.h"
#include "platform/test_line.h"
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

}  // namespace
}  // namespace kz::test
