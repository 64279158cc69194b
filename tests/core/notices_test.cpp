// The short status-line notices where a key shows nothing else: capture and
// recording started and stopped, a playback finished, a screenshot saved;
// and the line's reports: why a call failed, and the window title.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_loop.h"
#include "context/program.h"
#include "core/capture.h"
#include "platform/key_script.h"
#include "platform/test_line.h"
#include "support/status_line_watch.h"
#include "support/temp_dir.h"

namespace kz {
namespace {

// A line whose call the test describes.
class CallLine : public TestLine {
 public:
  bool Dialing() const override { return dialing; }
  std::string CallHost() const override { return host; }
  std::string TakeDialFailure() override { return std::exchange(failure, {}); }
  bool AcceptsCommandsOffline() const override { return modem; }
  bool dialing = false;
  bool modem = true;
  std::string host;
  std::string failure;
};

// The front end also keeps every window title set.
class TitleHost : public test::WatchingHost {
 public:
  using WatchingHost::WatchingHost;
  void SetTitle(std::string_view title) override { titles.emplace_back(title); }
  std::vector<std::string> titles;
};

const char kDialFailure[] = "NO ANSWER: bbs.example.net:23 refused the connection";

std::vector<std::string> Watched() {
  return {"Capture started: myfile.LOG",
          "Capture stopped: myfile.LOG",
          "Recording started: TRADE.rec",
          "Recording stopped: TRADE.rec",
          "Playback finished: TRADE.rec",
          "Screenshot saved: kzview-000.png",
          kDialFailure};
}

class NoticesTest : public ::testing::Test {
 protected:
  NoticesTest() {
    std::vector<int> xs;
    for (const std::string& text : Watched()) xs.push_back(test::AlertX(text));
    auto watching = std::make_unique<TitleHost>(Watched(), xs);
    host = watching.get();
    machine = std::make_unique<Machine>(std::make_unique<VirtualClock>(), std::move(watching),
                                        Dos(dir.path()));
    machine->data_dir = dir.path();
    auto call_line = std::make_unique<CallLine>();
    line = call_line.get();
    machine->SetSerial(std::move(call_line));
    program = std::make_unique<Program>(*machine, Options{});
    program->GameName = "TRADE";
    program->config.SoundOn = 0;
  }
  void Keys(std::string_view script) {
    machine->SetKeyScript(ParseKeyScript(std::string(script) + "{WAIT 60000}"));
  }

  test::TempDir dir;
  TitleHost* host = nullptr;
  std::unique_ptr<Machine> machine;
  CallLine* line = nullptr;
  std::unique_ptr<Program> program;
};

TEST_F(NoticesTest, CaptureStartedAndStoppedWithTheFileName) {
  Keys("myfile{ENTER}");
  ToggleCapture(*program);
  ToggleCapture(*program);
  EXPECT_EQ(host->seen, (std::vector<std::string>{"Capture started: myfile.LOG",
                                                  "Capture stopped: myfile.LOG"}));
  // An empty answer starts no capture, and says nothing.
  host->seen.clear();
  Keys("{ENTER}");
  ToggleCapture(*program);
  EXPECT_FALSE(program->capture.CaptureOn);
  EXPECT_TRUE(host->seen.empty());
}

TEST_F(NoticesTest, RecordingStartedAndStoppedAndAPlaybackFinished) {
  line->SetCarrier(true);
  ToggleFlightRecorder(*program);
  ASSERT_EQ(program->capture.FlightMode, kFlightRecording);
  RecordByte(*program, 'a');
  RecordByte(*program, '\n');
  ToggleFlightRecorder(*program);
  EXPECT_EQ(host->seen, (std::vector<std::string>{"Recording started: TRADE.rec",
                                                  "Recording stopped: TRADE.rec"}));

  // Off-line Ctrl-B plays the recording back; its end is told after its
  // last line is shown. A playback stopped with Ctrl-B says nothing.
  host->seen.clear();
  line->SetCarrier(false);
  ToggleFlightRecorder(*program);
  ASSERT_EQ(program->capture.FlightMode, kFlightPlayback);
  ToggleFlightRecorder(*program);
  EXPECT_TRUE(host->seen.empty());
  ToggleFlightRecorder(*program);
  for (;;) {
    PlaybackLine next = NextPlaybackLine(*program);
    if (next.end_of_file) {
      FinishPlayback(*program, next.text);
      break;
    }
  }
  EXPECT_EQ(program->capture.FlightMode, kFlightNone);
  EXPECT_EQ(host->seen, (std::vector<std::string>{"Playback finished: TRADE.rec"}));
}

TEST_F(NoticesTest, TheScreenshotKeyTellsTheFileName) {
  Keys("{F12}");
  machine->Pump();
  ReportToPlayer(*program);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "kzview-000.png"));
  EXPECT_EQ(host->seen, (std::vector<std::string>{"Screenshot saved: kzview-000.png"}));
  // Told once.
  host->seen.clear();
  ReportToPlayer(*program);
  EXPECT_TRUE(host->seen.empty());
}

TEST_F(NoticesTest, AFailedCallIsToldOnTheStatusLineAndStandardError) {
  line->failure = kDialFailure;
  ::testing::internal::CaptureStderr();
  ReportToPlayer(*program);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, std::string("kzview: ") + kDialFailure + "\n");
  EXPECT_EQ(host->seen, (std::vector<std::string>{kDialFailure}));
  host->seen.clear();
  ReportToPlayer(*program);
  EXPECT_TRUE(host->seen.empty());
}

TEST_F(NoticesTest, TheWindowTitleFollowsTheLine) {
  program->lifecycle.line_port = 1;
  line->SetCarrier(false);
  ReportToPlayer(*program);
  line->dialing = true;
  line->host = "bbs.example.net:23";
  ReportToPlayer(*program);
  ReportToPlayer(*program);  // unchanged: not set again
  line->dialing = false;
  line->SetCarrier(true);
  ReportToPlayer(*program);
  line->host.clear();
  line->SetCarrier(false);
  ReportToPlayer(*program);
  // A serial device is on-line while it has a carrier.
  line->modem = false;
  line->SetCarrier(true);
  ReportToPlayer(*program);
  EXPECT_EQ(host->titles, (std::vector<std::string>{
                              "KZVIEW - TRADE - off-line",
                              "KZVIEW - TRADE - dialing bbs.example.net:23",
                              "KZVIEW - TRADE - connected to bbs.example.net:23",
                              "KZVIEW - TRADE - off-line",
                              "KZVIEW - TRADE - on-line",
                          }));
  // No port at all is off-line, although its carrier counts as present.
  program->lifecycle.line_port = 0;
  ReportToPlayer(*program);
  EXPECT_EQ(host->titles.back(), "KZVIEW - TRADE - off-line");
}

}  // namespace
}  // namespace kz
