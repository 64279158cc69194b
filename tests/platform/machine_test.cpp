#include "platform/machine.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/screenshot.h"
#include "platform/test_line.h"
#include "support/temp_dir.h"
#include "support/test_machine.h"

namespace kz {
namespace {

class ScriptedMachine : public ::testing::Test {
 protected:
  KeyScript& Script(std::string_view text) { return machine->SetKeyScript(ParseKeyScript(text)); }
  test::TempDir dir;
  std::unique_ptr<Machine> machine = MakeTestMachine(dir.path());
};

TEST_F(ScriptedMachine, WaitKeyDeliversTheScriptThenEnds) {
  Script("a{F1}{ENTER}");
  EXPECT_FALSE(machine->script_exhausted());
  EXPECT_EQ(machine->WaitKey(), "a");
  EXPECT_EQ(machine->WaitKey(), keys::FunctionKey(1));
  EXPECT_FALSE(machine->script_exhausted());
  EXPECT_EQ(machine->WaitKey(), "\r");
  EXPECT_TRUE(machine->script_exhausted());
  EXPECT_THROW(machine->WaitKey(), ScriptEnded);
  EXPECT_EQ(machine->PollKey(), "");
}

// The machine takes its keys from whatever source it is given, tells it of
// the line and the terminal, and ends a headless run once it is used up.
TEST_F(ScriptedMachine, AGivenKeySourceTypesIsToldAndEndsTheRunWhenUsed) {
  struct OneKey : KeySource {
    void Feed(Machine& m) override {
      if (!typed && m.keyboard.empty()) m.keyboard.Push("q");
      typed = true;
    }
    bool Used() const override { return typed; }
    void LineActivity() override { ++activity; }
    void LineShown(const Machine&, std::string_view line) override { shown.emplace_back(line); }
    bool typed = false;
    int activity = 0;
    std::vector<std::string> shown;
  };
  auto owned = std::make_unique<OneKey>();
  OneKey& source = *owned;
  machine->SetKeySource(std::move(owned));
  EXPECT_TRUE(machine->has_script());
  EXPECT_FALSE(machine->script_exhausted());
  machine->NoteLineActivity();
  machine->NoteLineShown("Command [TL=00:00:00]");
  EXPECT_EQ(source.activity, 1);
  EXPECT_EQ(source.shown, std::vector<std::string>{"Command [TL=00:00:00]"});
  EXPECT_EQ(machine->WaitKey(), "q");
  EXPECT_TRUE(machine->script_exhausted());
  EXPECT_THROW(machine->WaitKey(), ScriptEnded);
}

TEST_F(ScriptedMachine, HeadlessWaitKeyWithoutScriptEnds) {
  EXPECT_THROW(machine->WaitKey(), ScriptEnded);
  machine->keyboard.Push("x");
  EXPECT_EQ(machine->WaitKey(), "x");
}

TEST_F(ScriptedMachine, KeysAreFedOneAtATime) {
  Script("abc");
  machine->Pump();
  machine->Pump();
  EXPECT_EQ(machine->keyboard.Pop(), "a");
  EXPECT_TRUE(machine->keyboard.empty());
  EXPECT_EQ(machine->PollKey(), "b");
  EXPECT_EQ(machine->PollKey(), "c");
  EXPECT_EQ(machine->PollKey(), "");
}

TEST_F(ScriptedMachine, WaitPausesOnTheClockAfterThePreviousKeyIsRead) {
  Script("a{WAIT 18}b");
  Clock& clock = machine->clock();
  machine->Pump();
  clock.Advance(5000);  // "a" sits unread: the pause has not begun
  EXPECT_EQ(machine->PollKey(), "a");
  int64_t start = clock.MonotonicMs();
  // 18 ticks are 989 ms.
  while (clock.MonotonicMs() - start < 980) {
    ASSERT_EQ(machine->PollKey(), "") << "at " << clock.MonotonicMs() - start << " ms";
    clock.Advance(10);
  }
  clock.Advance(10);
  EXPECT_EQ(machine->PollKey(), "b");
}

TEST_F(ScriptedMachine, WaitKeyMovesTheVirtualClockThroughAPause) {
  Script("{WAIT 36}z");
  uint32_t ticks = machine->clock().Ticks();
  EXPECT_EQ(machine->WaitKey(), "z");
  uint32_t waited = machine->clock().Ticks() - ticks;
  EXPECT_GE(waited, 36u);
  EXPECT_LE(waited, 37u);
}

// The line's peer answers in real time, so moving the program's clock on
// does not make the line quiet; and while the script waits for quiet, idling
// does not move the program's clock, so its time does not depend on the
// peer's speed.
TEST_F(ScriptedMachine, IdleWaitsInRealTimeWithTheClockStill) {
  Script("j{IDLE}k");
  machine->NoteLineActivity();
  int64_t start = machine->clock().MonotonicMs();
  machine->Idle(500);  // "j" is not read yet: no pause has begun
  EXPECT_EQ(machine->clock().MonotonicMs() - start, 500);
  EXPECT_EQ(machine->PollKey(), "j");
  machine->clock().Advance(60000);
  EXPECT_EQ(machine->PollKey(), "");
  start = machine->clock().MonotonicMs();
  machine->Idle(500);
  EXPECT_EQ(machine->clock().MonotonicMs(), start);
  EXPECT_FALSE(machine->script_exhausted());
}

// {IDLE} ends only once the program has taken every byte that arrived, so
// the key after it meets a screen that shows them.
TEST_F(ScriptedMachine, IdleWaitsForTheArrivedBytesToBeRead) {
  auto owned = std::make_unique<TestLine>();
  TestLine& line = *owned;
  machine->SetSerial(std::move(owned));
  Script("{IDLE}k").set_line_quiet_ms(0);
  line.Receive("abc");
  for (int i = 0; i < 20; ++i) ASSERT_EQ(machine->PollKey(), "") << i;
  line.ReadByte();
  line.ReadByte();
  ASSERT_EQ(machine->PollKey(), "");
  line.ReadByte();
  EXPECT_EQ(machine->PollKey(), "k");
}

// While the program works with the board, {IDLE} goes on although the line
// is quiet: the key after it would land in the middle of the exchange. A
// question asked meanwhile ends the hold, and so does the guard time.
TEST_F(ScriptedMachine, IdleWaitsWhileTheProgramWorksWithTheBoard) {
  KeyScript& script = Script("{IDLE}a{IDLE}b{IDLE}c");
  script.set_line_quiet_ms(0);
  {
    const Machine::BoardWork working(*machine);
    { const Machine::BoardWork nested(*machine); }
    for (int i = 0; i < 20; ++i) ASSERT_EQ(machine->PollKey(), "") << i;
    // A question inside the work takes the key at once.
    EXPECT_EQ(machine->WaitKey(), "a");
    ASSERT_EQ(machine->PollKey(), "");
  }
  EXPECT_EQ(machine->PollKey(), "b");
  // A board that has been silent for the guard time holds the pause no
  // longer.
  const Machine::BoardWork working(*machine);
  ASSERT_EQ(machine->PollKey(), "");
  script.set_board_hold_ms(0);
  EXPECT_EQ(machine->PollKey(), "c");
}

// {WAITFOR} asks the terminal whether it shows the text, again on every
// pump, and fails with its text named once the time allowed has run out.
TEST_F(ScriptedMachine, WaitForEndsWhenTheTextShowsAndFailsWhenItNeverDoes) {
  std::string shown;
  std::vector<std::string> asked;
  machine->SetScriptTextProbe([&](std::string_view text) {
    asked.emplace_back(text);
    return shown.find(text) != std::string::npos;
  });
  KeyScript& script = Script("{WAITFOR Command [TL=}k{WAITFOR Warps}w{WAITFOR never}z");
  shown = "Command [TL";
  for (int i = 0; i < 5; ++i) ASSERT_EQ(machine->PollKey(), "") << i;
  EXPECT_EQ(asked.size(), 5u);
  EXPECT_EQ(asked.back(), "Command [TL=");
  shown = "Command [TL=00:00:00]:[1] (?=Help)? : ";
  machine->NoteLineShown("Warps to Sector(s) : 12 - 455");  // before its wait began
  EXPECT_EQ(machine->PollKey(), "k");
  ASSERT_EQ(machine->PollKey(), "");
  // A whole line shown counts although the current line has moved on.
  machine->NoteLineShown("Sector  : 274 in The Void");
  ASSERT_EQ(machine->PollKey(), "");
  machine->NoteLineShown("Warps to Sector(s) : 12 - 455");
  shown = "Command [TL=00:00:00]:[274]";
  EXPECT_EQ(machine->PollKey(), "w");
  script.set_wait_for_limit_ms(0);
  try {
    machine->PollKey();
    ADD_FAILURE() << "the script went on";
  } catch (const ScriptFailed& failed) {
    EXPECT_NE(std::string(failed.what()).find("{WAITFOR never}"), std::string::npos)
        << failed.what();
  }
}

TEST_F(ScriptedMachine, TheScreenshotKeysSaveTheScreenAndReachNoOne) {
  Script("a{F12}{PRTSC}b{F11}");
  EXPECT_EQ(machine->WaitKey(), "a");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "kzview-000.png"));
  EXPECT_EQ(machine->WaitKey(), "b");
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "kzview-000.png"));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "kzview-001.png"));
  EXPECT_EQ(machine->WaitKey(), keys::Extended(keys::kF11));
}

TEST_F(ScriptedMachine, IdleMovesTheVirtualClock) {
  int64_t start = machine->clock().MonotonicMs();
  machine->Idle(500);
  EXPECT_EQ(machine->clock().MonotonicMs() - start, 500);
}

// A clock of real time that moves only while the front end below waits, so
// the test runs at once.
class SteppedRealClock : public Clock {
 public:
  uint32_t Ticks() const override { return 0; }
  LocalTime Now() const override { return {}; }
  int64_t MonotonicMs() const override { return ms; }
  bool is_virtual() const override { return false; }
  void Advance(int64_t) override {}
  int64_t ms = 0;
};

// A window whose waits end after at most 15 ms for a repaint, as the SDL
// window's do, and that delivers a key, a byte or a close at a set time.
class EarlyWakingHost : public HeadlessHost {
 public:
  EarlyWakingHost(SteppedRealClock& clock, TestLine& line) : clock_(clock), line_(line) {}
  void Pump(Display&, Keyboard& keyboard) override {
    if (clock_.ms < event_at_ms || delivered_) return;
    delivered_ = true;
    if (event == 'k') keyboard.Push("k");
    if (event == 'b') line_.Receive("b");
    if (event == 'c') closed_ = true;
  }
  void WaitEvent(int timeout_ms) override {
    ++waits;
    clock_.ms += std::min(timeout_ms, 15);
  }
  bool close_requested() const override { return closed_; }
  bool headless() const override { return !window; }
  bool window = false;
  char event = 0;  // 'k' key, 'b' byte on the line, 'c' window closed
  int64_t event_at_ms = 0;
  int waits = 0;

 private:
  SteppedRealClock& clock_;
  TestLine& line_;
  bool delivered_ = false;
  bool closed_ = false;
};

TEST(Machine, IdleOnARealClockSleepsItsTimeUnlessSomethingArrives) {
  struct Case {
    char event;
    int64_t event_at_ms;
    int64_t idle_ends_at_ms;
  };
  const Case cases[] = {
      {0, 0, 55},     // only repaint wake-ups: the whole 55 ms are slept
      {'k', 30, 30},  // a key ends the sleep
      {'b', 20, 30},  // a byte on the line (the first wait after it arrives)
      {'c', 40, 45},  // the window closed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "event '" << c.event << "' at " << c.event_at_ms);
    auto clock = std::make_unique<SteppedRealClock>();
    SteppedRealClock& clock_ref = *clock;
    auto line = std::make_unique<TestLine>();
    TestLine& line_ref = *line;
    auto host = std::make_unique<EarlyWakingHost>(clock_ref, line_ref);
    EarlyWakingHost& host_ref = *host;
    host_ref.event = c.event;
    host_ref.event_at_ms = c.event_at_ms;
    Machine machine(std::move(clock), std::move(host), Dos(std::filesystem::temp_directory_path()));
    machine.SetSerial(std::move(line));
    machine.Idle(55);
    EXPECT_EQ(clock_ref.ms, c.idle_ends_at_ms);
  }
}

// The window closed while a menu waits for a key: the run ends as at the
// confirmed exit prompt instead of waiting for a key that cannot come.
TEST(Machine, ClosingTheWindowEndsAWaitForAKey) {
  auto clock = std::make_unique<SteppedRealClock>();
  SteppedRealClock& clock_ref = *clock;
  auto line = std::make_unique<TestLine>();
  auto host = std::make_unique<EarlyWakingHost>(clock_ref, *line);
  host->window = true;
  host->event = 'c';
  host->event_at_ms = 1000;
  Machine machine(std::move(clock), std::move(host), Dos(std::filesystem::temp_directory_path()));
  machine.SetSerial(std::move(line));
  EXPECT_THROW(machine.WaitKey(), ScriptEnded);
  EXPECT_GE(clock_ref.ms, 1000);
}

TEST(HeadlessHost, WakeEndsTheNextWait) {
  HeadlessHost host;
  host.Wake();
  auto start = std::chrono::steady_clock::now();
  host.WaitEvent(60000);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

TEST(Machine, FindResourceLooksHereThenInTheDataDirectory) {
  test::TempDir here, installed;
  auto machine = MakeTestMachine(here.path());
  machine->data_dir = installed.path();
  EXPECT_EQ(machine->FindResource("KZVIEW.GFX"), std::nullopt);
  installed.Write("kzview.gfx", "installed");
  EXPECT_EQ(machine->FindResource("KZVIEW.GFX"), installed.path() / "kzview.gfx");
  here.Write("KZview.gfx", "local");
  EXPECT_EQ(machine->FindResource("kzview.GFX"), here.path() / "KZview.gfx");
}

TEST(VirtualClock, TicksCountFromMidnight) {
  VirtualClock clock;
  EXPECT_EQ(clock.Ticks(), 786521u);  // 12:00:00
  clock.Advance(1000);
  EXPECT_EQ(clock.Ticks(), 786539u);
  clock.SetTicks(0);
  EXPECT_EQ(clock.Now().hour, 0);
  EXPECT_EQ(clock.Now().day, 1);
  clock.SetTicks(1573042);  // the last tick of the day
  EXPECT_EQ(clock.Now().hour, 23);
  clock.Advance(60);
  EXPECT_EQ(clock.Ticks(), 0u);
  EXPECT_EQ(clock.Now().day, 2);
}

TEST(VirtualClock, SetTicksLeavesTheMonotonicScale) {
  VirtualClock clock;
  clock.Advance(700);
  clock.SetTicks(250);
  EXPECT_EQ(clock.Ticks(), 250u);
  EXPECT_EQ(clock.MonotonicMs(), 700);
  // Ten ticks later the low byte has wrapped past 255.
  clock.Advance(550);
  EXPECT_EQ(clock.Ticks() & 0xFF, 4u);
  EXPECT_EQ(clock.Ticks(), 260u);
}

TEST(VirtualClock, CalendarRollsOver) {
  struct Case {
    LocalTime start;
    int64_t advance_ms;
    int year, month, day, hour, minute, second, weekday;
  };
  const Case cases[] = {
      {{1996, 12, 31, 23, 59, 59}, 1000, 1997, 1, 1, 0, 0, 0, 3},
      {{1996, 2, 28, 23, 59, 59}, 1000, 1996, 2, 29, 0, 0, 0, 4},
      {{1997, 2, 28, 23, 0, 0}, 3600 * 1000, 1997, 3, 1, 0, 0, 0, 6},
      {{1996, 1, 1, 12, 0, 0}, 0, 1996, 1, 1, 12, 0, 0, 1},
      {{1996, 1, 1, 12, 0, 0}, 40 * 86400000LL + 3723500, 1996, 2, 10, 13, 2, 3, 6},
  };
  for (const Case& c : cases) {
    VirtualClock clock(c.start);
    clock.Advance(c.advance_ms);
    LocalTime t = clock.Now();
    EXPECT_EQ((std::vector<int>{t.year, t.month, t.day, t.hour, t.minute, t.second, t.weekday}),
              (std::vector<int>{c.year, c.month, c.day, c.hour, c.minute, c.second, c.weekday}))
        << c.start.year << "-" << c.start.month << "-" << c.start.day << " + " << c.advance_ms;
  }
}

TEST(RealClock, TicksAgreeWithTimeOfDay) {
  auto clock = MakeRealClock();
  EXPECT_FALSE(clock->is_virtual());
  double seconds = clock->Now().seconds_since_midnight;
  double ticks = clock->Ticks();
  if (seconds < 86000) {  // not across midnight
    EXPECT_NEAR(ticks / kTicksPerSecond, seconds, 2.0);
  }
}

}  // namespace
}  // namespace kz

namespace kz {
namespace {

TEST(NumberedScreenshotTest, TakesTheFirstFreeNumber) {
  test::TempDir dir;
  auto machine = MakeTestMachine(dir.path());
  dir.Write("kzview-000.png", "taken");
  machine->display.FilledBox(0, 0, 9, 9, 14);
  std::string path = machine->SaveNumberedScreenshot();
  EXPECT_EQ(std::filesystem::path(path).filename(), "kzview-001.png");
  int w = 0, h = 0;
  std::vector<uint32_t> pixels;
  ASSERT_TRUE(ReadPng(path, w, h, pixels));
  EXPECT_EQ(w, 640);
  EXPECT_EQ(pixels[0], 0xFFFF55u);  // yellow
  EXPECT_EQ(dir.Read("kzview-000.png"), "taken");
}

}  // namespace
}  // namespace kz
