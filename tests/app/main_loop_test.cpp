// Start-up, the main loop and the exit, run headless against a fake line.

#include "app/main_loop.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "app/batch.h"
#include "context/program.h"
#include "core/config_file.h"
#include "platform/exit_signals.h"
#include "platform/key_script.h"
#include "platform/run_error.h"
#include "support/client_calls.h"
#include "support/status_line_watch.h"
#include "support/temp_dir.h"
#include "support/test_machine.h"
#include "support/unanswered_listener.h"
#include "ui/graphics.h"
#include "ui/picture_file.h"
#include "ui/status_fields.h"
#include "universe/universe.h"

namespace kz {
namespace {

// What the fake line saw and what it will deliver.
struct LineLog {
  std::vector<int> ports_built;
  SerialSettings opened_with;
  bool opened = false;
  bool closed = false;
  int carrier_lost = 0;
  std::deque<uint8_t> incoming;
  std::string sent;
  // Called whenever the machine looks at the line, which it does on every
  // turn of every wait.
  std::function<void()> on_look;
};

class FakeLine : public SerialLine {
 public:
  explicit FakeLine(LineLog& log) : log_(log) {}
  void Open(const SerialSettings& settings) override {
    log_.opened = true;
    log_.opened_with = settings;
  }
  bool CarrierLost() override { return log_.carrier_lost; }
  int BytesWaiting() override { return log_.incoming.empty() ? 0 : 1; }
  uint8_t ReadByte() override {
    uint8_t b = log_.incoming.front();
    log_.incoming.pop_front();
    return b;
  }
  void Send(std::string_view bytes) override { log_.sent += bytes; }
  void Close() override { log_.closed = true; }
  uint64_t ReceivedCount() const override {
    if (log_.on_look) log_.on_look();
    return 0;
  }

 private:
  LineLog& log_;
};

std::string TextRow(const TextScreen& screen, int row) {
  std::string text;
  for (int column = 0; column < kTextColumns; ++column)
    text.push_back(static_cast<char>(screen.chars[(row - 1) * kTextColumns + column]));
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

class MainLoopTest : public ::testing::Test {
 protected:
  MainLoopTest() : machine(MakeTestMachine(dir.path())) {
    // A small but well-formed picture file.
    dir.Write("kzview.gfx", EncodePictureFile(machine->display.Capture(0, 0, 15, 7)));
    // The game has been set up before, so start-up does not open the
    // configuration menu.
    dir.Write("TEST.cfg",
              " 1  1 LPT1\r\n 2  0 Class 0 Class 9\r\n 3  2400  1000 \r\n"
              "*             *             *\r\n5.5           4.5           1.2            92\r\n");
    options.game_argument = "test";
    options.seed = 7;
  }

  Program& MakeProgram() {
    program = std::make_unique<Program>(*machine, options);
    program->lifecycle.line_factory = [this](int port) {
      line.ports_built.push_back(port);
      return std::make_unique<FakeLine>(line);
    };
    return *program;
  }

  void Keys(std::string_view script) { machine->SetKeyScript(ParseKeyScript(script)); }

  int Run() { return RunProgram(MakeProgram()); }

  const TextScreen& text_screen() { return machine->display.text_screen(); }

  test::TempDir dir;
  std::unique_ptr<Machine> machine;
  Options options;
  LineLog line;
  std::unique_ptr<Program> program;
};

TEST(GameNameTest, OnlyNamesOfThisDirectoryFormFileNames) {
  for (const char* name : {"TRADE", "A", "MY GAME", "T-1_2"})
    EXPECT_TRUE(GameNameFormsFileName(name)) << name;
  for (const char* name : {"", "../X", "A/B", "A\\B", ".", "..", ".X", "C:X", "A*", "A?", "A\x01"})
    EXPECT_FALSE(GameNameFormsFileName(name)) << name;
}

TEST(GameNameTest, FromTheCommandLineArgument) {
  struct Case {
    std::string argument;
    std::string name;
    int major_bbs;
  };
  const Case cases[] = {
      {"trade", "TRADE", 0},
      {"/trade/m", "TRADE", 1},
      {"TRADE/M", "TRADE", 1},
      {"trade  /m", "TRADE", 1},  // blanks before the "/M" go too
      {"\\game", "GAME", 0},
      {"abcdefghij", "ABCDEFGH", 0},  // ten letters keep their first eight
      {"/abcdefghij/M", "ABCDEFGH", 1},
      {"/M", "", 1},
      {"", "", 0},
      {"a/mx", "A/MX", 0},
  };
  for (const Case& c : cases) {
    int major_bbs = 0;
    EXPECT_EQ(GameNameFromArgument(c.argument, major_bbs), c.name) << c.argument;
    EXPECT_EQ(major_bbs, c.major_bbs) << c.argument;
  }
}

TEST_F(MainLoopTest, ExitPromptAnsweredWithOtherKeysHandsThemOn) {
  // "n" reaches the game upper-cased, Enter as Enter, and a Ctrl-X given as
  // the answer is sent without opening the prompt again; then "y" ends.
  Keys("{CTRL-X}n{CTRL-X}{ENTER}{CTRL-X}{CTRL-X}a{CTRL-X}{F2}{CTRL-X}y");
  EXPECT_EQ(Run(), 0);
  // Start-up asks the game to repeat its prompt with one carriage return.
  EXPECT_EQ(line.sent, std::string("\rN\r\x18"
                                   "a"));
  EXPECT_TRUE(line.closed);
  EXPECT_TRUE(machine->script_exhausted());
}

TEST_F(MainLoopTest, ExitPromptIsShownAndClearedOnTheStatusLine) {
  Program& p = MakeProgram();
  ASSERT_TRUE(StartUp(p));
  Display& display = machine->display;
  auto band_pixels = [&](int colour) {
    int n = 0;
    for (int y = 336; y <= 344; ++y)
      for (int x = 4; x <= 634; ++x) n += display.Pixel(0, x, y) == colour;
    return n;
  };
  machine->keyboard.Push(std::string(1, keys::kCtrlX));
  // Headless without a script no answer can come: the run ends in the prompt.
  EXPECT_THROW(MainLoopPass(p), ScriptEnded);
  EXPECT_GT(band_pixels(14), 0);  // the question in yellow

  machine->keyboard.Push(std::string(1, keys::kCtrlX));
  machine->keyboard.Push("n");
  EXPECT_TRUE(MainLoopPass(p));
  EXPECT_EQ(band_pixels(9), 631 * 9);  // cleared to light blue
  EXPECT_EQ(line.sent, "\rN");
}

TEST_F(MainLoopTest, LineUsesThePortOfTheConfigurationOrTheCommandLine) {
  EXPECT_EQ(Run(), 0);
  ASSERT_EQ(line.ports_built, std::vector<int>{2});
  EXPECT_TRUE(line.opened);
  EXPECT_EQ(line.opened_with.port, 2);
  EXPECT_EQ(line.opened_with.baud_rate, 2400);
  EXPECT_EQ(line.opened_with.data_bits, 8);
  EXPECT_EQ(line.opened_with.parity, 'N');
  EXPECT_EQ(line.opened_with.handshaking, 0);
  EXPECT_EQ(line.opened_with.irq, 3);

  line = LineLog{};
  options.port = 4;
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(line.ports_built, std::vector<int>{4});
  EXPECT_EQ(line.opened_with.port, 4);
}

TEST_F(MainLoopTest, NoPortStartsWithTheCarrierPresentAndDropsWhatIsSent) {
  options.port = 0;
  Keys("abc{CTRL-X}n");
  Program& p = MakeProgram();
  p.lifecycle.line_factory = nullptr;  // the program's own devices
  EXPECT_EQ(RunProgram(p), 0);
  EXPECT_FALSE(machine->serial().CarrierLost());
  EXPECT_EQ(machine->serial().BytesWaiting(), 0);
  EXPECT_EQ(p.lifecycle.carrier_notice, CarrierNotice::kNotShown);  // no "NO CARRIER" line
  EXPECT_TRUE(machine->script_exhausted());
}

TEST_F(MainLoopTest, SerialDeviceThatCannotBeOpenedIsReportedAndHasNoCarrier) {
  options.port = 1;
  options.serial_device = "/no-such-dir/ttyKZ";
  const std::string alert =
      "Cannot open the serial port " + options.serial_device + ": No such file or directory";
  auto host = std::make_unique<test::WatchingHost>(std::vector<std::string>{alert},
                                                   std::vector<int>{test::AlertX(alert)});
  test::WatchingHost& watching = *host;
  machine =
      std::make_unique<Machine>(std::make_unique<VirtualClock>(), std::move(host), Dos(dir.path()));
  machine->data_dir = dir.path();
  Keys("abc");
  Program& p = MakeProgram();
  p.lifecycle.line_factory = nullptr;  // the program's own devices
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunProgram(p), 0);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Cannot open the serial port " + options.serial_device), std::string::npos)
      << err;
  EXPECT_NE(err.find("No such file or directory"), std::string::npos) << err;
  EXPECT_EQ(watching.seen, std::vector<std::string>{alert});
  EXPECT_TRUE(machine->serial().CarrierLost());
  EXPECT_EQ(p.lifecycle.carrier_notice, CarrierNotice::kShown);  // the "NO CARRIER" line came
}

TEST_F(MainLoopTest, StartUpDoesNotWaitForTheCallAndAKeyAbandonsIt) {
  // The board never answers: the call would take the modem's whole
  // connection wait.
  test::UnansweredListener board;
  ASSERT_TRUE(board.ok());
  options.port = 1;
  options.dial = board.address();
  Keys("x");
  Program& p = MakeProgram();
  p.lifecycle.line_factory = nullptr;  // the built-in modem
  std::vector<std::string> lines;
  test::ObserveClientCalls(p, [&](std::string_view event, const std::string& text) {
    if (event == "line") lines.push_back(text);
  });
  ASSERT_TRUE(StartUp(p));
  // Start-up is over and the window's loop runs while the call is made.
  EXPECT_TRUE(machine->serial().Dialing());
  EXPECT_TRUE(p.lifecycle.opening_call);
  // The key typed meanwhile abandons the call, as on a real modem; the
  // lost-carrier notice follows the modem's answer.
  while (!machine->script_exhausted() || machine->serial().BytesWaiting() != 0)
    ASSERT_TRUE(MainLoopPass(p));
  EXPECT_FALSE(machine->serial().Dialing());
  EXPECT_EQ(lines, (std::vector<std::string>{"", "NO CARRIER"}));
  EXPECT_FALSE(p.lifecycle.opening_call);
  EXPECT_EQ(p.lifecycle.carrier_notice, CarrierNotice::kNotShown);
  // The notice, then nothing is left to do: the headless run ends.
  EXPECT_FALSE(MainLoopPass(p));
  EXPECT_EQ(p.lifecycle.carrier_notice, CarrierNotice::kShown);
  EXPECT_EQ(ShutDown(p, 0), 0);
}

TEST_F(MainLoopTest, AFirstStartEndedInTheConfigurationMenuWritesTheFile) {
  std::filesystem::remove(dir.path() / "TEST.cfg");
  // Key 2 steps the COM port from 2 to 3; then the run ends in the menu.
  Keys("2");
  EXPECT_EQ(Run(), 0);
  ASSERT_TRUE(dir.Exists("TEST.cfg"));
  Configuration config;
  MacroVariables vars;
  ParseConfigFile(dir.Read("TEST.cfg"), config, vars);
  EXPECT_EQ(config.CommPort, 3);
  EXPECT_EQ(std::filesystem::status(dir.path() / "TEST.cfg").permissions(),
            std::filesystem::perms(0600));
}

TEST_F(MainLoopTest, StartUpRemovesTheCopiesOfASaveCutShort) {
  const pid_t ended = fork();
  ASSERT_GE(ended, 0);
  if (ended == 0) _exit(0);
  ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
  const std::string copy = ".kzview-" + std::to_string(ended) + "-7-0.tmp";
  dir.Write(copy, " 1  1 LPT1\r\n*             *             secret\r\n");
  Program& p = MakeProgram();
  ASSERT_TRUE(StartUp(p));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / copy));
}

TEST_F(MainLoopTest, WithoutCarrierNothingIsSentAndTheNoticeComesOnce) {
  line.carrier_lost = 1;
  Keys("abc");
  Program& p = MakeProgram();
  EXPECT_EQ(RunProgram(p), 0);
  EXPECT_EQ(line.sent, "");  // no carriage return at start, typed keys dropped
  EXPECT_EQ(p.lifecycle.carrier_notice, CarrierNotice::kShown);
  // The notice is on the terminal's second row, not in the console.
  int cyan = 0;
  for (int x = 0; x < 80; ++x)
    for (int y = 8; y < 16; ++y) cyan += machine->display.Pixel(0, x, y) == 3;
  EXPECT_GT(cyan, 0);
}

TEST_F(MainLoopTest, NoCarrierNoticeIsPrintedOnlyTheFirstTime) {
  Program& p = MakeProgram();
  Display& display = machine->display;
  display.SetCursor(5, 30);
  NoCarrierNotice(p);
  EXPECT_EQ(display.cursor_row(), 7);  // printed on row 6, then the line ended
  EXPECT_EQ(display.cursor_column(), 1);
  // Cyan text on row 6 from column 1.
  int cyan = 0;
  for (int y = 40; y < 48; ++y)
    for (int x = 0; x < 80; ++x) cyan += display.Pixel(0, x, y) == 3;
  EXPECT_GT(cyan, 0);

  std::vector<uint8_t> before(display.PageData(0),
                              display.PageData(0) + kScreenWidth * kScreenHeight);
  NoCarrierNotice(p);
  std::vector<uint8_t> after(display.PageData(0),
                             display.PageData(0) + kScreenWidth * kScreenHeight);
  EXPECT_EQ(before, after);
  EXPECT_EQ(display.cursor_row(), 7);
}

TEST_F(MainLoopTest, NoCarrierNoticeOnTheLastRowScrollsLikeAnyLine) {
  Program& p = MakeProgram();
  p.config.SpaceGraphics = 0;  // no stars among the colours counted
  Display& display = machine->display;
  for (int rows : {24, 40}) {
    SCOPED_TRACE(rows);
    p.lifecycle.carrier_notice = CarrierNotice::kNotShown;
    p.terminal.TerminalRows = rows;
    display.FilledBox(0, 0, kScreenWidth - 1, 8 * rows - 1, 0);
    // A line of the game in white on the terminal's last row.
    GraphicsPrint(display, 0, "Command [TL=00:00:00]", 0, 8 * (rows - 1), 15, 0, 8);
    display.SetCursor(rows, 30);
    const std::vector<uint8_t> before(display.PageData(0),
                                      display.PageData(0) + kScreenWidth * kScreenHeight);
    NoCarrierNotice(p);
    auto count_in_row = [&](int row, int colour) {
      int n = 0;
      for (int y = 8 * (row - 1); y < 8 * row; ++y)
        for (int x = 0; x < kScreenWidth; ++x) n += display.Pixel(0, x, y) == colour;
      return n;
    };
    // The notice and the line before it went up like received lines; the
    // cursor waits at the start of the terminal's last row.
    EXPECT_GT(count_in_row(rows - 1, 3), 0);
    EXPECT_GT(count_in_row(rows - 2, 15), 0);
    EXPECT_EQ(count_in_row(rows, 3), 0);
    EXPECT_EQ(display.cursor_row(), rows);
    EXPECT_EQ(display.cursor_column(), 1);
    EXPECT_EQ(p.terminal.line_row, rows);
    // Nothing below the terminal changed.
    const size_t below = static_cast<size_t>(8 * rows) * kScreenWidth;
    EXPECT_TRUE(std::equal(before.begin() + static_cast<std::ptrdiff_t>(below), before.end(),
                           display.PageData(0) + below));
  }
}

TEST_F(MainLoopTest, ReceivedBytesGoThroughTheTerminal) {
  for (char c : std::string("Hello\r\nPrompt? ")) line.incoming.push_back(static_cast<uint8_t>(c));
  std::vector<std::string> events;
  Program& p = MakeProgram();
  test::ObserveClientCalls(p, [&](std::string_view event, const std::string& text) {
    events.push_back(std::string(event) + ":" + text);
  });
  EXPECT_EQ(RunProgram(p), 0);
  EXPECT_EQ(events, (std::vector<std::string>{"line:Hello", "capture:Hello", "scrollback:Hello",
                                              "prompt:Prompt? "}));
  EXPECT_EQ(p.terminal.CurrentLine, "Prompt? ");
}

TEST_F(MainLoopTest, RunTimeErrorInsideACommandSavesTheDataAndShowsTheReport) {
  for (char c : std::string("boom\n")) line.incoming.push_back(static_cast<uint8_t>(c));
  Program& p = MakeProgram();
  test::ObserveClientCalls(p, [&](std::string_view event, const std::string&) {
    if (event != "line") return;
    // Something learned during the run, then a table bound is exceeded.
    StoreWarps(p.universe, 5, "    1    6");
    throw RunError(error_code::kArrayLimits, "index 5001 of the sector table");
  });
  testing::internal::CaptureStderr();
  const int status = RunProgram(p);
  const std::string err = testing::internal::GetCapturedStderr();

  EXPECT_NE(status, 0);
  EXPECT_TRUE(line.closed);
  EXPECT_TRUE(machine->display.text_mode());
  EXPECT_EQ(TextRow(text_screen(), 1), "WARNING!");
  EXPECT_EQ(TextRow(text_screen(), 7), "ARRAY LIMITS EXCEEDED");
  EXPECT_EQ(text_screen().cursor_row, 24);
  EXPECT_EQ(text_screen().cursor_column, 1);
  EXPECT_NE(err.find("ARRAY LIMITS EXCEEDED"), std::string::npos);
  EXPECT_NE(err.find("KZVIEW has detected an error"), std::string::npos);
  // The data was saved before the report.
  const std::string sct = dir.Read("TEST.SCT");
  EXPECT_NE(sct.find("   5 "), std::string::npos) << sct;
}

TEST_F(MainLoopTest, AnyExceptionIsTrappedWithItsCode) {
  struct Case {
    std::function<void()> raise;
    std::string line;
  };
  const Case cases[] = {
      {[] { throw std::bad_alloc(); }, "OUT OF MEMORY"},
      {[] { throw RunError(error_code::kBadDataFile, "short read"); }, "BAD DATA FILE BEING READ"},
      {[] { throw RunError(error_code::kDiskFull, "no space"); }, "DISK IS FULL"},
      {[] { throw std::logic_error("unexpected"); }, "UNDETERMINED ERROR"},
      {[] { throw 42; }, "UNDETERMINED ERROR"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    line = LineLog{};
    line.incoming.push_back('\n');
    Program& p = MakeProgram();
    test::ObserveClientCalls(p, [&](std::string_view event, const std::string&) {
      if (event == "line") c.raise();
    });
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunProgram(p), 1);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(TextRow(text_screen(), 7), c.line);
  }
}

TEST_F(MainLoopTest, ErrorBeforeTheDatabaseIsLoadedLeavesTheFilesAlone) {
  const std::string sct = "   1    2    3                    \r\n";
  dir.Write("TEST.SCT", sct);
  Program& p = MakeProgram();
  p.lifecycle.line_factory = [](int) -> std::unique_ptr<SerialLine> {
    throw RunError(error_code::kDiskFull, "cannot open the line");
  };
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunProgram(p), 1);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(dir.Read("TEST.SCT"), sct);
  EXPECT_FALSE(dir.Exists("TEST.DAT"));
  EXPECT_EQ(TextRow(text_screen(), 7), "DISK IS FULL");
}

// A .SCT naming a sector above the universe size: the game starts all the
// same, and the exit keeps that line in the file.
TEST_F(MainLoopTest, ASectorAboveTheSizeNeitherStopsTheStartNorLeavesTheFile) {
  const std::string sct = "2000    1    2                    \r\n";
  dir.Write("TEST.SCT", sct);
  const int status = Run();
  EXPECT_EQ(status, 0);
  EXPECT_EQ(program->universe.sectors_beyond, 1);
  EXPECT_EQ(dir.Read("TEST.SCT"), sct);
  EXPECT_NE(TextRow(text_screen(), 1).substr(0, 16), "Program aborted!");
  EXPECT_TRUE(line.closed);
}

TEST_F(MainLoopTest, MissingPictureFileEndsTheProgram) {
  std::filesystem::remove(dir.path() / "kzview.gfx");
  testing::internal::CaptureStderr();
  EXPECT_EQ(Run(), 1);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(TextRow(text_screen(), 1),
            "Sorry, It seems you are missing KZVIEW's graphic file, KZVIEW.GFX.");
  EXPECT_NE(err.find("KZVIEW.GFX"), std::string::npos);
  EXPECT_TRUE(line.ports_built.empty());  // nothing was opened
}

TEST_F(MainLoopTest, MissingGameNameIsAskedForUntilGiven) {
  options.game_argument = "";
  Keys("{ENTER}{ENTER}trade{ENTER}");
  Program& p = MakeProgram();
  EXPECT_EQ(RunProgram(p), 0);
  EXPECT_EQ(p.GameName, "TRADE");
  EXPECT_EQ(p.terminal.TerminalRows, 24);
}

TEST_F(MainLoopTest, AGameNameThatCannotNameAFileHereIsAskedAgain) {
  for (const char* argument : {"../evil", "a/b", "x\\y", ".hidden", "c:game", "a*"}) {
    SCOPED_TRACE(argument);
    options.game_argument = argument;
    // The typed name is refused the same way before a usable one is taken.
    Keys("../up{ENTER}trade{ENTER}");
    Program& p = MakeProgram();
    EXPECT_EQ(RunProgram(p), 0);
    EXPECT_EQ(p.GameName, "TRADE");
    EXPECT_TRUE(dir.Exists("TRADE.SCT") || dir.Exists("TRADE.cfg"));
  }
  EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path() / "EVIL.cfg"));
  EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path() / "UP.cfg"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "A"));

  options.batch = {"load", "../evil"};
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunBatch(MakeProgram()), 2);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot name a file"), std::string::npos);
}

TEST_F(MainLoopTest, MajorBbsArgumentSetsTheFlavour) {
  options.game_argument = "/trade/m";
  Program& p = MakeProgram();
  EXPECT_EQ(RunProgram(p), 0);
  EXPECT_EQ(p.GameName, "TRADE");
  EXPECT_EQ(p.MajorBbsMode, 1);
  EXPECT_EQ(p.vars[0], "p)? :");
  EXPECT_EQ(p.vars[30], "6");
}

TEST_F(MainLoopTest, StartUpLeavesTheConsoleOnTheSecondPageAndTheTerminalReady) {
  Program& p = MakeProgram();
  ASSERT_TRUE(StartUp(p));
  const Display& display = machine->display;
  EXPECT_FALSE(display.text_mode());
  EXPECT_EQ(display.shown_page(), 0);
  for (int y = 200; y < kScreenHeight; y += 7)
    for (int x = 0; x < kScreenWidth; x += 13)
      ASSERT_EQ(display.Pixel(1, x, y), display.Pixel(0, x, y)) << x << "," << y;
  for (int x = 0; x < kScreenWidth; ++x) ASSERT_EQ(display.Pixel(0, x, 5), 0);
  EXPECT_EQ(p.terminal.TextAttribute, 7);
  EXPECT_FALSE(p.capture.CaptureOn);
  EXPECT_EQ(display.cursor_row(), 1);
  EXPECT_EQ(line.sent, "\r");
  // The opening animation took about a second of the program's clock.
  EXPECT_GE(machine->clock().MonotonicMs(), 900);
}

// A key typed before the opening animation has ended (a key script's
// first key too) ends its waiting: the same picture at once, and the key is
// still there to be handled.
TEST_F(MainLoopTest, AKeyTypedAheadEndsTheOpeningAnimationsWait) {
  ASSERT_TRUE(StartUp(MakeProgram()));
  const int64_t unhurried_ms = machine->clock().MonotonicMs();
  const ImageBlock unhurried = machine->display.Capture(0, 0, kScreenWidth - 1, kScreenHeight - 1);

  machine = MakeTestMachine(dir.path());
  line = LineLog{};
  Keys("x");
  ASSERT_TRUE(StartUp(MakeProgram()));
  EXPECT_LT(machine->clock().MonotonicMs(), unhurried_ms - 900);
  const ImageBlock hurried = machine->display.Capture(0, 0, kScreenWidth - 1, kScreenHeight - 1);
  EXPECT_TRUE(hurried == unhurried);
  EXPECT_EQ(machine->PollKey(), "x");
}

// A speaker that plays on the program's clock, as a device plays on its own.
class ClockedSpeaker : public Speaker {
 public:
  explicit ClockedSpeaker(Clock& clock) : clock_(clock) {}
  void Tone(int, int duration_ms) override { until_ms_ = clock_.MonotonicMs() + duration_ms; }
  void Beep() override {}
  void Queue(int, int duration_ms) override {
    until_ms_ = std::max(until_ms_, clock_.MonotonicMs()) + duration_ms;
  }
  int64_t QueuedMs() override { return std::max<int64_t>(0, until_ms_ - clock_.MonotonicMs()); }

 private:
  Clock& clock_;
  int64_t until_ms_ = 0;
};

// Ctrl-X, Y: the program ends at once, the exit prompt's sound still
// playing, instead of waiting for it to end.
TEST_F(MainLoopTest, AConfirmedExitDoesNotWaitForTheExitSound) {
  auto speaker = std::make_unique<ClockedSpeaker>(machine->clock());
  ClockedSpeaker& device = *speaker;
  machine->SetSpeaker(std::move(speaker));
  Keys("{CTRL-X}Y");
  EXPECT_EQ(Run(), 0);
  EXPECT_GT(device.QueuedMs(), 0);
}

// What the game shows when the player moves to sector 274.
std::string MoveTo274() {
  return "Command [TL=00:00:00]:[12] (?=Help)? M\r\n"
         "Sector  : 274 in The Void\r\n"
         "Warps to Sector(s) :  12 - 455\r\n\r\n"
         "Command [TL=00:00:00]:[274] (?=Help)? ";
}

// Ctrl-C in the starting terminal, a kill or the terminal closing: the run
// takes the confirmed exit, so the sector learned in the session is saved.
TEST_F(MainLoopTest, ASignalToEndTakesTheOrderlyExit) {
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal_number);
    std::filesystem::remove(dir.path() / "TEST.SCT");
    machine = MakeTestMachine(dir.path());
    line = LineLog{};
    ClearExitSignal();
    const ExitSignals signals;
    for (char c : MoveTo274()) line.incoming.push_back(static_cast<uint8_t>(c));
    // A run that would otherwise go on for a long time.
    Keys("{WAIT 5000}x");
    Program& p = MakeProgram();
    // The signal comes as the second main prompt is recognised.
    int prompts = 0;
    test::ObserveClientCalls(p, [&](std::string_view event, const std::string& text) {
      if (event == "prompt" && text == "Command " && ++prompts == 2) std::raise(signal_number);
    });
    EXPECT_EQ(RunProgram(p), 0);
    EXPECT_EQ(ExitSignalNumber(), signal_number);
    EXPECT_TRUE(line.closed);
    EXPECT_EQ(line.sent, "\r");  // the key script's "x" was never typed
    EXPECT_EQ(dir.Read("TEST.SCT"), " 274   12  455\r\n");
    EXPECT_FALSE(machine->display.text_mode() && TextRow(text_screen(), 1) == "WARNING!");
  }
  ClearExitSignal();
}

// The same inside a menu or a question: their key waits end the run the
// same way.
TEST_F(MainLoopTest, ASignalInAMenuOrAQuestionTakesTheOrderlyExit) {
  struct Case {
    const char* keys;
    std::function<bool(const Display&)> shown;  // the menu or question is up
  };
  auto status_line_text = [](const Display& display) {
    for (int x = 20; x < 600; ++x)
      if (display.Pixel(0, x, 340) == kYellow) return true;
    return false;
  };
  auto configuration_menu = [](const Display& display) {
    return display.Pixel(0, 80, 136) == kLightGrey && display.Pixel(0, 560, 136) == kLightGrey;
  };
  const Case cases[] = {
      {"{WAIT 40}{CTRL-X}{WAIT 5000}n", status_line_text},  // the exit question
      {"{WAIT 40}{CTRL-Y}{WAIT 5000}d", status_line_text},  // the reset menu
      {"{WAIT 40}{F8}{WAIT 5000}{ENTER}", configuration_menu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    std::filesystem::remove(dir.path() / "TEST.SCT");
    machine = MakeTestMachine(dir.path());
    line = LineLog{};
    ClearExitSignal();
    const ExitSignals signals;
    for (char ch : MoveTo274()) line.incoming.push_back(static_cast<uint8_t>(ch));
    // The key comes after start-up and after the line has been read.
    Keys(c.keys);
    Program& p = MakeProgram();
    line.on_look = [&] {
      if (p.lifecycle.database_loaded && HasData(p.universe, 274) && !ExitSignalReceived() &&
          c.shown(machine->display))
        std::raise(SIGTERM);
    };
    EXPECT_EQ(RunProgram(p), 0);
    EXPECT_TRUE(ExitSignalReceived());
    EXPECT_TRUE(line.closed);
    EXPECT_EQ(dir.Read("TEST.SCT"), " 274   12  455\r\n");
  }
  ClearExitSignal();
}

// A crash signal: the message on standard error, a non-zero status, and no
// data file touched (the tables in memory cannot be trusted any more).
TEST_F(MainLoopTest, ACrashSignalLeavesTheFilesAsTheyWere) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string sct = "  12  274\r\n";
  for (int signal_number : {SIGSEGV, SIGBUS, SIGFPE, SIGABRT}) {
    SCOPED_TRACE(signal_number);
    dir.Write("TEST.SCT", sct);
    for (char c : MoveTo274()) line.incoming.push_back(static_cast<uint8_t>(c));
    Keys("{WAIT 5000}x");
    auto crash = [&] {
      ExitSignals::SetCrashMessage(signal_number, CrashMessage(signal_number));
      const ExitSignals signals;
      Program& p = MakeProgram();
      int prompts = 0;
      test::ObserveClientCalls(p, [&](std::string_view event, const std::string& text) {
        if (event == "prompt" && text == "Command " && ++prompts == 2) std::raise(signal_number);
      });
      RunProgram(p);
      std::exit(0);
    };
    EXPECT_EXIT(
        crash(), [](int status) { return !WIFEXITED(status) || WEXITSTATUS(status) != 0; },
        "WARNING!\nKZVIEW has crashed and was stopped at once. No data file was written");
    EXPECT_EQ(dir.Read("TEST.SCT"), sct);
    EXPECT_FALSE(dir.Exists("TEST.DAT"));
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
  }
}

// Runs main-loop passes until the key script is used up and the line read.
void RunUntilScriptDone(Machine& machine, Program& p, LineLog& line) {
  for (int pass = 0; pass < 10000 && !(machine.script_exhausted() && line.incoming.empty()); ++pass)
    ASSERT_TRUE(MainLoopPass(p));
}

void Arrive(LineLog& line, std::string_view bytes) {
  for (char c : bytes) line.incoming.push_back(static_cast<uint8_t>(c));
}

// Every menu, question and reload puts the terminal's cursor back: the next
// character from the game is drawn where the terminal left off.
TEST_F(MainLoopTest, CommandsPutTheTerminalCursorBack) {
  const char* scripts[] = {"{CTRL-Y}d",    "{CTRL-Y}p",       "{CTRL-Y}{ESC}", "{F1}{ESC}",
                           "{F3}{ENTER}",  "{F4}{ESC}",       "{F6}{ESC}",     "{F8}{ENTER}",
                           "{F8}9{ENTER}", "{CTRL-B}{CTRL-B}"};
  dir.Write("TEST.SCT", "   1    2\r\n   2    1\r\n");
  for (const char* script : scripts) {
    SCOPED_TRACE(script);
    machine = MakeTestMachine(dir.path());
    line = LineLog{};
    Program& p = MakeProgram();
    ASSERT_TRUE(StartUp(p));
    Arrive(line, "Hello\r\nabc");
    ASSERT_TRUE(MainLoopPass(p));
    const int row = machine->display.cursor_row();
    ASSERT_EQ(machine->display.cursor_column(), 4);
    Keys(script);
    RunUntilScriptDone(*machine, p, line);
    EXPECT_EQ(machine->display.cursor_row(), row);
    EXPECT_EQ(machine->display.cursor_column(), 4);
    Arrive(line, "d");
    ASSERT_TRUE(MainLoopPass(p));
    EXPECT_EQ(machine->display.cursor_row(), row);
    EXPECT_EQ(machine->display.cursor_column(), 5);
  }
}

// F8 raises the universe size: a sector above the old size that the player
// then visits is learned at once and saved at the exit.
TEST_F(MainLoopTest, AUniverseMadeLargerTakesItsNewSectorsAtOnce) {
  Program& p = MakeProgram();
  ASSERT_TRUE(StartUp(p));
  Arrive(line, "Command [TL=00:00:00]:[12] (?=Help)? ");
  Keys("{F8}61500{ENTER}{ENTER}");
  RunUntilScriptDone(*machine, p, line);
  EXPECT_EQ(p.config.UniverseSize, 1500);
  Arrive(line,
         "M\r\nSector  : 1400 in The Void\r\nPorts   : Far Out, Class 3 (SBB)\r\n"
         "Warps to Sector(s) :  12 - 1499\r\n\r\nCommand [TL=00:00:00]:[1400] (?=Help)? ");
  ASSERT_TRUE(MainLoopPass(p));
  EXPECT_EQ(p.vars[kCurrentSectorVar], "1400");
  EXPECT_EQ(RecordText(p.universe, 1400), "  12 1499                     P3");
  EXPECT_EQ(ShutDown(p, 0), 0);
  EXPECT_EQ(dir.Read("TEST.SCT"), "1400   12 1499\r\n");
}

// The macro variables that start-up takes from the game flavour and from the
// game's .cfg: the prompt endings, the ship settings and the percentages.
constexpr int kFlavourVars[] = {0, 9, 20, 21, 22, 23, 24, 25, 26, 27, 28, 30, 31, 32, 33};

// Changing the game in the data menu leaves these as starting the program
// with the new game would: the new flavour's prompt endings and haggling
// presets, and only the new game's own ship settings.
TEST_F(MainLoopTest, AGameChangeTakesTheNewFlavourAndSettingsAsAStartWould) {
  struct Case {
    const char* from;
    const char* to;  // as typed in the data menu
    const char* to_argument;
  };
  const Case cases[] = {
      {"test", "major /M", "major/m"},
      {"major/m", "test", "test"},
      {"test", "plain", "plain"},
  };
  // TEST keeps its own password and percentages; MAJOR's file has no
  // percentage line, PLAIN's no settings at all.
  dir.Write(
      "TEST.cfg",
      " 1  1 LPT1\r\n 2  0 Class 0 Class 9\r\n 3  2400  1000 \r\n"
      "YES           NO            SECRET\r\n7             3             2              80\r\n");
  dir.Write("MAJOR.cfg",
            " 1  1 LPT1\r\n 2  0 Class 0 Class 9\r\n 3  2400  1000 \r\n"
            "*             *             *\r\n");
  dir.Write("PLAIN.cfg", " 1  1 LPT1\r\n 2  0 Class 0 Class 9\r\n 3  2400  1000 \r\n");
  line.carrier_lost = 1;  // a game is changed off-line
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
    options.game_argument = c.to_argument;
    Program& started = MakeProgram();
    ASSERT_TRUE(StartUp(started));
    const MacroVariables expected = started.vars;

    options.game_argument = c.from;
    Program& p = MakeProgram();
    ASSERT_TRUE(StartUp(p));
    Keys(std::string("{F4}c") + c.to + "{ENTER}{ESC}");
    RunUntilScriptDone(*machine, p, line);
    for (int var : kFlavourVars) EXPECT_EQ(p.vars[var], expected[var]) << "%" << var;
  }
}

// F8 changing the universe size recomputes the console's KNOWN percentage
// from the sectors known, as the next load would, and shows it at once.
TEST_F(MainLoopTest, AChangedUniverseSizeRecountsTheKnownPercentage) {
  dir.Write("TEST.cfg",
            " 1  1 LPT1\r\n 2  0 Class 0 Class 9\r\n 3  2400  100 \r\n"
            "*             *             *\r\n5.5           4.5           1.2            92\r\n");
  std::string sectors;
  for (int sector = 1; sector <= 10; ++sector)
    sectors += (sector < 10 ? "   " : "  ") + std::to_string(sector) + "    1\r\n";
  dir.Write("TEST.SCT", sectors);
  struct Case {
    const char* size;
    int percent;
  };
  // 10 known sectors; 10 of 800 is 1.25 %, 10 of 4000 is 0.25 %.
  const Case cases[] = {{"200", 5}, {"40", 25}, {"800", 1}, {"4000", 0}};
  Program& p = MakeProgram();
  ASSERT_TRUE(StartUp(p));
  EXPECT_EQ(p.universe.ExploredPercent, 10);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    Keys(std::string("{F8}6") + c.size + "{ENTER}{ENTER}");
    RunUntilScriptDone(*machine, p, line);
    EXPECT_EQ(p.universe.ExploredPercent, c.percent);
    // The field shows the new figure: drawing it again changes nothing.
    const ImageBlock shown = machine->display.Capture(127, 270, 167, 280);
    DrawExploredField(p, true);
    EXPECT_EQ(machine->display.Capture(127, 270, 167, 280), shown);
  }
}

TEST_F(MainLoopTest, IdlePassSleepsInsteadOfSpinning) {
  Keys("{WAIT 36}x");
  Program& p = MakeProgram();
  ASSERT_TRUE(StartUp(p));
  const int64_t before = machine->clock().MonotonicMs();
  EXPECT_TRUE(MainLoopPass(p));
  EXPECT_GE(machine->clock().MonotonicMs() - before, 50);
}

TEST_F(MainLoopTest, HeadlessRunWithNothingLeftToDoEnds) {
  Program& p = MakeProgram();
  ASSERT_TRUE(StartUp(p));
  line.incoming.push_back('x');
  EXPECT_TRUE(MainLoopPass(p));  // a byte arrived: not finished
  EXPECT_FALSE(MainLoopPass(p));
}

TEST_F(MainLoopTest, ConsoleLightsCycleThroughTheTenSquares) {
  Program& p = MakeProgram();
  Display& display = machine->display;
  for (int light = 1; light <= 10; ++light) {
    ConsoleLights(p);
    const int x = 121 + 11 * ((light - 1) % 5);
    const int y = light <= 5 ? 209 : 220;
    EXPECT_EQ(display.Pixel(0, x, y), 15) << light;           // white edge
    EXPECT_EQ(display.Pixel(0, x + 10, y + 10), 8) << light;  // dark grey shadow
    EXPECT_NE(display.Pixel(0, x + 5, y + 5), 7) << light;    // never light grey
  }
  EXPECT_EQ(p.lifecycle.light_counter, 10);
  ConsoleLights(p);
  EXPECT_EQ(p.lifecycle.light_counter, 1);

  p.config.SpaceGraphics = 0;
  display.FilledBox(121, 209, 131, 219, 4);
  ConsoleLights(p);
  EXPECT_EQ(p.lifecycle.light_counter, 1);
  EXPECT_EQ(display.Pixel(0, 121, 209), 4);
}

}  // namespace
}  // namespace kz
