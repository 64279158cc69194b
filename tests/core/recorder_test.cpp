// The flight recorder: Ctrl-B records with a carrier and plays back without
// one; the recording's file format and reading rule; a playback drives the
// terminal and the watchers as the received bytes did.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "context/program.h"
#include "core/capture.h"
#include "core/terminal.h"
#include "platform/test_line.h"
#include "sound/sound.h"
#include "support/client_calls.h"
#include "support/status_line_watch.h"
#include "support/temp_dir.h"
#include "support/test_machine.h"
#include "ui/alerts.h"

namespace kz {
namespace {

using test::ButtonFrame;

// The one text the fixture's host watches for. An empty host->seen in these tests therefore means
// that this alert was not shown, not that the status line stayed blank: starting a recording puts
// up a notice that leaves no entry here.
const std::string kNoRecordingText(kNoRecording);

// A machine on a temporary directory with a test line that starts with a carrier, so the first
// toggle records; a test that wants playback drops the carrier first.
class RecorderTest : public ::testing::Test {
 protected:
  RecorderTest()
      : machine(test::MakeWatchingMachine(dir.path(), host, {kNoRecordingText},
                                          {test::AlertX(kNoRecordingText)})),
        program(*machine, Options{}) {
    auto test_line = std::make_unique<TestLine>();
    line = test_line.get();
    // The machine takes ownership here, which is why the raw pointer is saved one step earlier;
    // the tests use it to change the carrier and to deliver bytes.
    machine->SetSerial(std::move(test_line));
    program.GameName = "TRADE";
    program.config.SoundOn = 0;
    // Calls from the terminal to its watchers are kept as "event:text", for example "line:x", so
    // that both their order and their text can be compared between a live run and a playback.
    test::ObserveClientCalls(program, [this](std::string_view event, const std::string& text) {
      events.push_back(std::string(event) + ":" + text);
    });
  }

  // Records the bytes as the main loop does while FlightMode is 2.
  void Record(std::string_view bytes) {
    for (char c : bytes) RecordByte(program, static_cast<uint8_t>(c));
  }
  std::string Recording() { return dir.Read("TRADE.rec"); }

  test::TempDir dir;
  // Must stay declared before machine. Members are initialised in declaration order, and building
  // the machine fills this pointer in; declared later, its nullptr initialiser would run
  // afterwards and wipe it.
  test::WatchingHost* host = nullptr;
  std::unique_ptr<Machine> machine;
  // Declared after machine, which it refers to, so that it is also destroyed first.
  Program program;
  TestLine* line = nullptr;
  std::vector<std::string> events;
};

TEST_F(RecorderTest, EachReceivedLineIsStoredThenALineOfJustTheLineFeed) {
  struct Case {
    const char* name;
    std::string received;
    std::string file;
  };
  // A line's text is written up to its line feed and closed with CR LF, then the line feed itself
  // is written and closed with CR LF. With no text the first part is left out: the second line
  // feed of "\r\n\n" adds just LF, CR, LF. A received CR counts as text, hence the doubled CR in
  // the first row.
  const Case cases[] = {
      // a, b, c, CR, LF -> a, b, c, CR, CR, LF, LF, CR, LF
      {"abc", "abc\r\n", "abc\r\r\n\n\r\n"},
      {"x and y", "x\ny\n", "x\r\n\n\r\ny\r\n\n\r\n"},
      {"empty line", "\r\n\n", "\r\r\n\n\r\n\n\r\n"},
      {"carriage return first", "a\n\rb\n", "a\r\n\n\r\n\rb\r\n\n\r\n"},
      {"escape sequences kept", "\x1b[1;33mS\x1b[0m\r\n", "\x1b[1;33mS\x1b[0m\r\r\n\n\r\n"},
      // What came after the last line feed (usually the prompt) is dropped.
      {"unfinished prompt", "one\r\nCommand? ", "one\r\r\n\n\r\n"},
      {"nothing complete", "Command? ", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case records to the same TRADE.rec, so starting must discard what the case before it
    // left. The last case, which stores nothing, would otherwise still find "one" in the file.
    ToggleFlightRecorder(program);
    ASSERT_EQ(program.capture.FlightMode, kFlightRecording);
    EXPECT_EQ(ButtonFrame(machine->display, 14), kButtonPressedBorder);
    Record(c.received);
    ToggleFlightRecorder(program);
    EXPECT_EQ(program.capture.FlightMode, kFlightNone);
    EXPECT_EQ(ButtonFrame(machine->display, 14), kButtonReleasedBorder);
    EXPECT_EQ(Recording(), c.file);
  }
}

TEST(PlaybackReadingTest, EachReceivedLineComesBackWithItsLineFeed) {
  struct Case {
    std::string data;
    std::vector<std::string> lines;  // the last one read reaches the end
  };
  // Reading undoes the recorder's format: a CR LF pair is dropped, and a line feed without a CR
  // directly before it is kept and ends the line. In "abc\r\r\n\n\r\n" the first CR stays, the
  // pair after it goes, the lone LF ends the line, and the closing pair is consumed by the same
  // call, so that one call already reports the end.
  const Case cases[] = {
      {"abc\r\r\n\n\r\n", {"abc\r\n"}},
      {"x\r\n\n\r\ny\r\n\n\r\n", {"x\n", "y\n"}},
      // Line feeds received one after the other stay as many.
      {"\n\r\n\n\r\n\n\r\n", {"\n", "\n", "\n"}},
      {"a\r\n\n\r\n\rb\r\n\n\r\n", {"a\n", "\rb\n"}},
      {"\x1b[1\rm\r\n\n\r\n", {"\x1b[1\rm\n"}},
      // Files not written by the recorder are played as they are.
      {"line1\r\nline2\r\n", {"line1line2"}},
      {"no line end", {"no line end"}},
      {"\r", {"\r"}},
      {"", {""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.data));
    size_t position = 0;
    std::vector<std::string> lines;
    for (;;) {
      PlaybackLine line = ReadPlaybackLine(c.data, position);
      lines.push_back(line.text);
      if (line.end_of_file) break;
      // Stops the test instead of looping forever if the reader never reports the end.
      ASSERT_LT(lines.size(), 20u);
    }
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(position, c.data.size());
  }
}

// Checks the reader against a second, simpler statement of its rule: joined together, the pieces
// must equal the data with its CR LF pairs removed.
TEST(PlaybackReadingTest, AnyFileIsReadToItsEndLosingOnlyTheLineEnds) {
  // The fixed seed gives the same 500 inputs on every run, so a failure can be repeated.
  std::mt19937 random(99);
  // Ctrl-Z and NUL are included because neither may end the reading early. The array is a plain
  // list without a terminator, so sizeof gives exactly the number of choices.
  const char alphabet[] = {'a', '\r', '\n', '\x1a', '\0'};
  for (int n = 0; n < 500; ++n) {
    std::string data;
    const int length = static_cast<int>(random() % 40);
    for (int i = 0; i < length; ++i) data.push_back(alphabet[random() % sizeof alphabet]);
    SCOPED_TRACE(testing::PrintToString(data));
    std::string without_line_ends;
    for (size_t i = 0; i < data.size(); ++i) {
      // Pairs are matched from left to right: in "\r\r\n" the first CR is kept and the other two
      // bytes go. At the last byte compare sees a single character, so a CR at the very end is
      // kept too.
      if (data.compare(i, 2, "\r\n") == 0)
        ++i;
      else
        without_line_ends.push_back(data[i]);
    }
    std::string read;
    size_t position = 0;
    for (;;) {
      const size_t before = position;
      PlaybackLine line = ReadPlaybackLine(data, position);
      read += line.text;
      if (line.end_of_file) break;
      // A call that does not report the end must consume something, or a playback would never
      // finish.
      ASSERT_GT(position, before);
      ASSERT_EQ(line.text.back(), '\n') << "only the last line may lack its line feed";
    }
    EXPECT_EQ(position, data.size());
    EXPECT_EQ(read, without_line_ends);
  }
}

// Runs main-loop passes until the playback has stopped; returns the passes.
int PlayBack(Program& program) {
  int passes = 0;
  // The body has to run before the mode is tested, because the playback starts only when a pass
  // takes the waiting Ctrl-B. The limit of 1000 passes keeps a playback that never stops from
  // hanging the test.
  do {
    MainLoopPass(program);
    ++passes;
  } while (program.capture.FlightMode == kFlightPlayback && passes < 1000);
  return passes;
}

TEST_F(RecorderTest, RecordedOnLineThroughTheMainLoopAndPlayedBackOffLine) {
  // Ctrl-B, then the game sends two lines; Ctrl-B again.
  machine->keyboard.Push(std::string(1, keys::kCtrlB));
  // The key and the bytes are both waiting when the pass begins. The file can hold "x" only if the
  // key is acted on before the bytes are taken from the line.
  line->Receive("x\ny\n");
  MainLoopPass(program);
  EXPECT_EQ(program.capture.FlightMode, kFlightRecording);
  machine->keyboard.Push(std::string(1, keys::kCtrlB));
  MainLoopPass(program);
  EXPECT_EQ(program.capture.FlightMode, kFlightNone);
  EXPECT_EQ(Recording(), "x\r\n\n\r\ny\r\n\n\r\n");
  // Copied before events is cleared, to be compared with what the playback causes.
  const std::vector<std::string> live = events;

  // Off-line the same key plays it back: one recorded line per pass, the
  // last one still shown after the playback has stopped.
  line->SetCarrier(false);
  events.clear();
  machine->keyboard.Push(std::string(1, keys::kCtrlB));
  // The first pass both takes the key and plays "x"; the second plays "y" and reaches the end.
  EXPECT_EQ(PlayBack(program), 2);
  EXPECT_EQ(program.capture.FlightMode, kFlightNone);
  EXPECT_EQ(ButtonFrame(machine->display, 14), kButtonReleasedBorder);
  EXPECT_EQ(events, live);
  EXPECT_EQ(events, (std::vector<std::string>{"line:x", "capture:x", "scrollback:x", "line:y",
                                              "capture:y", "scrollback:y"}));
  EXPECT_EQ(program.scrollback.Entry(program.scrollback.ScrollBackCount()), "y");
  // Playing back leaves the recording as it was.
  EXPECT_EQ(Recording(), "x\r\n\n\r\ny\r\n\n\r\n");
}

TEST_F(RecorderTest, CtrlBOnLineAlwaysRecordsAndAThirdPressReplacesTheOldRecording) {
  // This name differs from TRADE.rec only in letter case. The reads below use it too, so the
  // recorder is expected to write to the file already there.
  dir.Write("trade.REC", "an earlier recording\r\n");
  ToggleFlightRecorder(program);
  EXPECT_EQ(program.capture.FlightMode, kFlightRecording);
  Record("old\n");
  ToggleFlightRecorder(program);
  EXPECT_EQ(program.capture.FlightMode, kFlightNone);
  EXPECT_EQ(dir.Read("trade.REC"), "old\r\n\n\r\n");

  ToggleFlightRecorder(program);
  EXPECT_EQ(program.capture.FlightMode, kFlightRecording);
  EXPECT_EQ(dir.Read("trade.REC"), "") << "the old recording is gone at once";
  Record("new\n");
  ToggleFlightRecorder(program);
  EXPECT_EQ(dir.Read("trade.REC"), "new\r\n\n\r\n");
  EXPECT_TRUE(host->seen.empty());
}

TEST_F(RecorderTest, OffLineWithoutARecordingSaysSoAndStaysOff) {
  std::vector<SoundEvent> sounds;
  machine->SetSpeaker(std::make_unique<RecordingSpeaker>(sounds));
  line->SetCarrier(false);
  ToggleFlightRecorder(program);
  EXPECT_EQ(program.capture.FlightMode, kFlightNone);
  EXPECT_EQ(host->seen, std::vector<std::string>{kNoRecordingText});
  EXPECT_FALSE(sounds.empty()) << "the alert sounds even with sound off";
  EXPECT_EQ(ButtonFrame(machine->display, 14), kButtonReleasedBorder);
  // Looking for a recording must not leave an empty file behind.
  EXPECT_TRUE(machine->dos.FindFiles("*.*").empty());
}

TEST_F(RecorderTest, AnEmptyRecordingIsDeletedSilently) {
  // An existing file of no bytes is a different case from a missing one: it is removed, and the
  // alert is not shown.
  dir.Write("TRADE.rec", "");
  line->SetCarrier(false);
  ToggleFlightRecorder(program);
  EXPECT_EQ(program.capture.FlightMode, kFlightNone);
  EXPECT_FALSE(dir.Exists("TRADE.rec"));
  EXPECT_TRUE(host->seen.empty());
  EXPECT_EQ(ButtonFrame(machine->display, 14), kButtonReleasedBorder);
}

TEST_F(RecorderTest, StoppingEndsAQuietModeLeftBehindAndCtrlBStopsAPlayback) {
  dir.Write("TRADE.rec", "a\r\n\n\r\nb\r\n\n\r\nc\r\n\n\r\n");
  line->SetCarrier(false);
  ToggleFlightRecorder(program);
  ASSERT_EQ(program.capture.FlightMode, kFlightPlayback);
  EXPECT_EQ(ButtonFrame(machine->display, 14), kButtonPressedBorder);
  // One of the three lines is played, so the stop below comes in the middle of the file.
  TerminalFeed(program, NextPlaybackLine(program).text);

  // A download was collecting when the recorder stopped.
  program.terminal.QuietMode = kQuietDownload;
  // Sets up by hand the traces of a running download: button 12 pressed and the status line filled
  // with colour 4. Stopping has to undo both.
  PressButton(program, 12, kButtonPressedBorder, kButtonPressedShadow);
  machine->display.FilledBox(4, 336, 634, 344, 4);
  ToggleFlightRecorder(program);
  EXPECT_EQ(program.capture.FlightMode, kFlightNone);
  EXPECT_EQ(program.terminal.QuietMode, 0);
  EXPECT_EQ(ButtonFrame(machine->display, 12), kButtonReleasedBorder);
  EXPECT_TRUE(test::StatusLineShows(machine->display, "", 0));
  EXPECT_EQ(NextPlaybackLine(program).text, "") << "nothing is left to play";
  EXPECT_EQ(dir.Read("TRADE.rec"), "a\r\n\n\r\nb\r\n\n\r\nc\r\n\n\r\n");

  // Without a quiet mode the stop leaves button 12 and the status line alone.
  ToggleFlightRecorder(program);
  ASSERT_EQ(program.capture.FlightMode, kFlightPlayback);
  // Fills the status line again as a marker. The pixel checked at (100, 340) lies inside this box
  // and must keep colour 4, which shows that the stop did not clear the line this time.
  machine->display.FilledBox(4, 336, 634, 344, 4);
  ToggleFlightRecorder(program);
  EXPECT_EQ(ButtonFrame(machine->display, 12), kButtonReleasedBorder);
  EXPECT_EQ(machine->display.Pixel(0, 100, 340), 4);
}

// Feeds the received bytes once as the main loop does on-line (one byte per
// call) and once recorded and played back (one line per call); the calls
// the terminal makes and the screen must be the same.
struct TerminalRun {
  std::vector<std::string> events;
  // The whole page is copied, although SameTerminal compares just its upper part.
  std::vector<uint8_t> screen;
  std::string current_line;
  std::vector<std::string> scrollback;
};

// The reference run, with no recorder involved. Everything compared is copied into the result,
// because the program and its machine end with this function.
TerminalRun Live(const std::string& received) {
  test::TempDir dir;
  auto machine = MakeTestMachine(dir.path());
  Program program(*machine, Options{});
  TerminalRun run;
  test::ObserveClientCalls(program, [&run](std::string_view event, const std::string& text) {
    run.events.push_back(std::string(event) + ":" + text);
  });
  for (char c : received) TerminalFeed(program, std::string_view(&c, 1));
  const uint8_t* page = machine->display.PageData(0);
  run.screen.assign(page, page + kScreenWidth * kScreenHeight);
  run.current_line = program.terminal.CurrentLine;
  run.scrollback.assign(program.scrollback.entries.begin(), program.scrollback.entries.end());
  return run;
}

// Recording and playback use separate machines and programs that share only the directory. The
// playback thus starts on a fresh terminal, as Live does, and can get its text from nowhere but
// the file.
TerminalRun RecordAndPlay(const std::string& received) {
  test::TempDir dir;
  std::string recording;
  {
    auto machine = MakeTestMachine(dir.path());
    auto line = std::make_unique<TestLine>();
    machine->SetSerial(std::move(line));
    Program program(*machine, Options{});
    program.GameName = "G";
    ToggleFlightRecorder(program);
    for (char c : received) RecordByte(program, static_cast<uint8_t>(c));
    ToggleFlightRecorder(program);
  }
  auto machine = MakeTestMachine(dir.path());
  auto line = std::make_unique<TestLine>();
  // Without a carrier the toggle below plays back; with one it would start a new recording over
  // the file.
  line->SetCarrier(false);
  machine->SetSerial(std::move(line));
  Program program(*machine, Options{});
  program.GameName = "G";
  program.config.SoundOn = 0;
  TerminalRun run;
  ToggleFlightRecorder(program);
  // The button is part of the console, not of the terminal being compared.
  test::ObserveClientCalls(program, [&run](std::string_view event, const std::string& text) {
    run.events.push_back(std::string(event) + ":" + text);
  });
  // When nothing complete was received the recording is empty, the toggle leaves the mode off and
  // this loop does not run. The result is then an untouched terminal, matching Live with an empty
  // string.
  while (program.capture.FlightMode == kFlightPlayback) {
    PlaybackLine played = NextPlaybackLine(program);
    // Stopping before the last text is fed follows the main loop, where the last line is still
    // shown after the playback has stopped. The text is already held in played, so the stop does
    // not lose it.
    if (played.end_of_file) ToggleFlightRecorder(program);
    TerminalFeed(program, played.text);
  }
  const uint8_t* page = machine->display.PageData(0);
  run.screen.assign(page, page + kScreenWidth * kScreenHeight);
  run.current_line = program.terminal.CurrentLine;
  run.scrollback.assign(program.scrollback.entries.begin(), program.scrollback.entries.end());
  return run;
}

// The terminal area only: the console below it holds the recorder button.
bool SameTerminal(const TerminalRun& a, const TerminalRun& b) {
  // Pixel rows 0 to 199, one byte per pixel; the console panel begins at row 200.
  const size_t terminal_bytes = static_cast<size_t>(kScreenWidth) * 200;
  return std::equal(a.screen.begin(), a.screen.begin() + terminal_bytes, b.screen.begin());
}

// The received text up to and including its last line feed: a recording
// keeps no more.
std::string UpToLastLineFeed(const std::string& received) {
  const size_t last = received.rfind('\n');
  // "a\n\rb\n\r" gives "a\n\rb\n"; a text without a line feed gives an empty string.
  return last == std::string::npos ? std::string() : received.substr(0, last + 1);
}

TEST(PlaybackTest, PlayingARecordingDrivesTheTerminalAsTheReceivedBytesDid) {
  std::string game_screen = "\x1b[2J\x1b[H";
  game_screen += "\x1b[1;33mSector  \x1b[0;33m: \x1b[1;36m274 \x1b[0;32min \x1b[1;34mThe Void\r\n";
  game_screen += "\x1b[0;32mWarps to Sector(s) \x1b[1;33m:  \x1b[1;36m12 \x1b[0;32m- 455\r\n\r\n";
  game_screen += "\x1b[s\x1b[1;60H\x1b[1;37;44m Turns left: 812 \x1b[0m\x1b[u";
  game_screen += "\x1b[7m REVERSE \x1b[0m \x1b[1;31mbright red\x1b[32m green\x1b[m plain\r\n";
  game_screen += "\x1b[10;30HCentred\x1b[5D\x1b[2Bbelow\x1b[A\x1b[3Cup\x1b[K\r\n";
  std::string scrolling = "\x1b[20;1H";
  // Thirty lines starting at row 20 run past the bottom of the 24-row terminal, so this case also
  // compares scrolling.
  for (int i = 1; i <= 30; ++i) scrolling += "line " + std::to_string(i) + "\r\n";
  const std::string cases[] = {
      game_screen,
      scrolling,
      "abc\r\n",
      "x\ny\n",
      "a\n\rb\n\r",
      "\r\n\r\n\n\nafter blank lines\r\n",
      "abc\rdef\r\n",
      "backspace\b\b\bX\r\n",
      "Command [TL=00:00:00]:[274] (?=Help)? : D\r\n<Re-Display>\r\n",
  };
  for (const std::string& received : cases) {
    SCOPED_TRACE(testing::PrintToString(received));
    // Only the live side is cut by hand. The recorder gets the full text and has to drop the
    // unfinished end itself.
    const TerminalRun live = Live(UpToLastLineFeed(received));
    const TerminalRun played = RecordAndPlay(received);
    EXPECT_EQ(played.events, live.events);
    EXPECT_EQ(played.scrollback, live.scrollback);
    // Each recorded line ends in a line feed, so nothing may be left on the current line.
    EXPECT_EQ(played.current_line, "");
    EXPECT_TRUE(SameTerminal(played, live));
  }
}

// The received text a recording gives back, line by line.
std::string Replayed(const std::string& received) {
  test::TempDir dir;
  auto machine = MakeTestMachine(dir.path());
  machine->SetSerial(std::make_unique<TestLine>());
  Program program(*machine, Options{});
  program.GameName = "G";
  ToggleFlightRecorder(program);
  for (char c : received) RecordByte(program, static_cast<uint8_t>(c));
  ToggleFlightRecorder(program);
  // Reads the file directly, without a terminal or a playback, so that a fault in the stored
  // format shows apart from one in the display.
  const std::string file = dir.Read("G.rec");
  std::string replayed;
  size_t position = 0;
  while (position < file.size()) replayed += ReadPlaybackLine(file, position).text;
  return replayed;
}

TEST_F(RecorderTest, ALineThatRunsOnIsRecordedInPiecesAndPlayedBackWhole) {
  std::string long_line;
  // Alternating CR and "x" puts a CR on one side of any point where the recorder may cut the line.
  // A cut that added or lost a byte beside a CR would show in the comparison.
  for (int i = 0; i < 50000; ++i) long_line.push_back(static_cast<char>(i % 2 ? 'x' : '\r'));
  ToggleFlightRecorder(program);
  Record("first\r\n");
  // No line feed arrives in these 50000 bytes, so with fewer than 8192 pending, more than 41000
  // must already have left the buffer.
  Record(long_line);
  // The unfinished line is not all held in memory.
  EXPECT_LT(program.capture.pending.size(), 8192u);
  Record("\r\n");
  Record(long_line);  // unfinished at the stop: stays out of the recording
  ToggleFlightRecorder(program);
  const std::string file = Recording();
  std::vector<std::string> lines;
  size_t position = 0;
  while (position < file.size()) lines.push_back(ReadPlaybackLine(file, position).text);
  EXPECT_EQ(lines, (std::vector<std::string>{"first\r\n", long_line + "\r\n"}));
}

TEST(PlaybackTest, RandomStreamsPlayBackAsReceived) {
  std::mt19937 random(2024);
  // The characters can form whole escape sequences as well as broken ones, and CR and LF in any
  // order.
  const char alphabet[] = {'a', ' ', '\r', '\n', '\b', 'Z', '\x1b', '[', '1', ';', 'm', 'H', 'K'};
  for (int n = 0; n < 300; ++n) {
    std::string received;
    const int length = static_cast<int>(random() % 80);
    for (int i = 0; i < length; ++i) received.push_back(alphabet[random() % sizeof alphabet]);
    SCOPED_TRACE(testing::PrintToString(received));
    // Checked before the terminal runs, so a stream the file does not give back exactly stops the
    // test here.
    ASSERT_EQ(Replayed(received), UpToLastLineFeed(received));
    const TerminalRun live = Live(UpToLastLineFeed(received));
    const TerminalRun played = RecordAndPlay(received);
    ASSERT_EQ(played.events, live.events);
    ASSERT_TRUE(SameTerminal(played, live));
  }
}

}  // namespace
}  // namespace kz
