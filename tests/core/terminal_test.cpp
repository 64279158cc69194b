// The terminal: bytes from the line in, cells drawn, cursor moves, colours
// and the calls made for completed lines out.

#include "core/terminal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "context/program.h"
#include "core/capture.h"
#include "core/download_hooks.h"
#include "core/scrollback.h"
#include "platform/display.h"
#include "support/client_calls.h"
#include "support/temp_dir.h"
#include "support/test_machine.h"

namespace kz {
namespace {

class TerminalTest : public ::testing::Test {
 protected:
  TerminalTest() : machine(MakeTestMachine(dir.path())), program(*machine, Options{}) {
    test::ObserveClientCalls(program, [this](std::string_view event, const std::string& text) {
      events.push_back(std::string(event) + ":" + text);
    });
  }

  // One byte per call, as the main loop hands them over.
  void Feed(std::string_view bytes) {
    for (char c : bytes) TerminalFeed(program, std::string_view(&c, 1));
  }

  Display& display() { return machine->display; }
  int Row() { return display().cursor_row(); }
  int Column() { return display().cursor_column(); }

  // True when the 8 x 8 cell shows the glyph of c in fg on bg.
  bool CellShows(int row, int column, uint8_t c, int fg, int bg) {
    for (int r = 0; r < 8; ++r) {
      const uint8_t bits = kFont8x8[c * 8 + r];
      for (int k = 0; k < 8; ++k) {
        const int expected = (bits & (0x80 >> k)) ? fg : bg;
        if (display().Pixel(0, 8 * (column - 1) + k, 8 * (row - 1) + r) != expected) return false;
      }
    }
    return true;
  }

  // Non-black pixels in the rectangle.
  int LitPixels(int x1, int y1, int x2, int y2) {
    int lit = 0;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) lit += display().Pixel(0, x, y) != 0;
    return lit;
  }

  test::TempDir dir;
  std::unique_ptr<Machine> machine;
  Program program;
  std::vector<std::string> events;
};

TEST_F(TerminalTest, ClearSequencesBlankTheTerminalAndSprinkleStars) {
  for (std::string_view clear : {"\x1b[2J", "\x1b[J", "\x1b[1J"}) {
    SCOPED_TRACE(std::string(clear.substr(1)));
    display().FilledBox(0, 0, 639, 201, 4);
    Feed("\x1b[10;20H");
    Feed(clear);
    EXPECT_EQ(Row(), 1);
    EXPECT_EQ(Column(), 1);
    // y 0..200 is cleared; the stars lie in y 1..184; row 201 is the panel's.
    EXPECT_EQ(display().Pixel(0, 639, 200), 0);
    EXPECT_EQ(display().Pixel(0, 0, 201), 4);
    EXPECT_EQ(LitPixels(0, 0, 639, 0) + LitPixels(0, 185, 639, 200), 0);
    const int stars = LitPixels(0, 1, 639, 184);
    EXPECT_GE(stars, 95);  // a few of the 100 may fall on one another
    EXPECT_LE(stars, 100);
  }
}

TEST_F(TerminalTest, ClearInFullHeightModeReachesRow330) {
  program.terminal.TerminalRows = 40;
  display().FilledBox(0, 0, 639, 349, 4);
  Feed("\x1b[2J");
  EXPECT_EQ(display().Pixel(0, 320, 330), 0);
  EXPECT_EQ(display().Pixel(0, 320, 331), 4);
  EXPECT_EQ(LitPixels(0, 315, 639, 330), 0);
  EXPECT_GE(LitPixels(0, 1, 639, 314), 95);
}

TEST_F(TerminalTest, WithoutSpaceGraphicsNoStars) {
  program.config.SpaceGraphics = 0;
  display().FilledBox(0, 0, 639, 200, 4);
  Feed("\x1b[2J");
  EXPECT_EQ(LitPixels(0, 0, 639, 200), 0);
  SprinkleStars(program, 640, 8, 0, 50);
  EXPECT_EQ(LitPixels(0, 0, 639, 7), 0);
}

TEST_F(TerminalTest, SelectGraphicRendition) {
  struct Case {
    std::string sequence;
    int attribute;
    int back;
  };
  const Case cases[] = {
      {"\x1b[1;31m", 12, 0},
      {"\x1b[1;31m\x1b[32m", 10, 0},  // the colour changes, bright stays
      {"\x1b[1;31m\x1b[m", 7, 0},     // no parameter resets
      {"\x1b[1;31m\x1b[0m", 7, 0},
      {"\x1b[0;1;33;44m", 14, 1},
      {"\x1b[44;1m\x1b[2m", 7, 1},  // 2 clears bright only
      {"\x1b[5;35m", 16 + 5, 0},    // blink bit
      {"\x1b[1;5;36m\x1b[30m", 8 + 16, 0},
      {"\x1b[7m", 0, 7},
      {"\x1b[1;41m\x1b[8m", 0, 0},
      {"\x1b[47;34m", 1, 7},
      {"\x1b[40m\x1b[46m", 7, 3},
      {"\x1b[99;4;38;48m", 7, 0},  // unknown numbers do nothing
      {"\x1b[1;m", 15, 0},         // nothing after the last ";"
      {"\x1b[;1m", 15, 0},         // an empty first parameter is 0
      {"\x1b[0031m", 4, 0},        // leading zeros
      {"\x1b[65566m", 0, 0},       // numbers are 16 bits: 65566 is 30
      {"\x1b[-31m", 7, 0},         // a negative number is unknown
      {"\x1b[1=;32m", 10, 0},      // a number ends at its first non-digit
      {"\x1b(1;33m", 14, 0},       // any byte may stand after ESC
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sequence.substr(1));
    program.terminal.TextAttribute = 7;
    program.terminal.BackColour = 0;
    Feed(c.sequence);
    EXPECT_EQ(program.terminal.TextAttribute, c.attribute);
    EXPECT_EQ(program.terminal.BackColour, c.back);
    EXPECT_EQ(program.terminal.escape_state, 0);
  }
}

TEST_F(TerminalTest, CharactersAreDrawnInTheSelectedColours) {
  Feed("\x1b[1;31;44mA\x1b[0mB\x1b[5;32mC");
  EXPECT_TRUE(CellShows(1, 1, 'A', 12, 1));
  EXPECT_TRUE(CellShows(1, 2, 'B', 7, 0));
  // Blinking text is drawn steady in its colour.
  EXPECT_TRUE(CellShows(1, 3, 'C', 2, 0));
  EXPECT_EQ(program.terminal.CurrentLine, "ABC");
  EXPECT_EQ(Column(), 4);
}

TEST_F(TerminalTest, UnknownFinalLetterShowsTheSequence) {
  Feed("\x1b[1;33m\x1b[5nX");
  EXPECT_TRUE(CellShows(1, 1, '[', 14, 0));
  EXPECT_TRUE(CellShows(1, 2, '5', 14, 0));
  EXPECT_TRUE(CellShows(1, 3, 'X', 14, 0));
  EXPECT_EQ(program.terminal.CurrentLine, "X");  // the shown sequence is not part of the line
}

TEST_F(TerminalTest, MusicStringsAreNotSwallowed) {
  // ESC [ M ends at the M like any sequence: "[" is shown, the notes and the
  // closing byte 14 arrive as text.
  Feed("\x1b[MCDE\x0e");
  EXPECT_TRUE(CellShows(1, 1, '[', 7, 0));
  EXPECT_TRUE(CellShows(1, 2, 'C', 7, 0));
  EXPECT_TRUE(CellShows(1, 5, 0x0e, 7, 0));
  EXPECT_EQ(program.terminal.CurrentLine, "CDE\x0e");
}

TEST_F(TerminalTest, AbandonedSequencesDropTheirLastByte) {
  struct Case {
    std::string bytes;
    std::string line;
  };
  const Case cases[] = {
      {"\x1b A", "A"},                               // ESC + blank: the blank is dropped
      {"\x1b[1\rA", "A"},                            // a control byte abandons
      {"\x1b\x1b[2J", "[2J"},                        // a second ESC is dropped too
      {"\x1b[" + std::string(60, '1') + "2A", "A"},  // more than 60: given up at the "2"
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    program.terminal.CurrentLine.clear();
    Feed("\x1b[10;10H");
    Feed(c.bytes);
    EXPECT_EQ(program.terminal.CurrentLine, c.line);
    EXPECT_EQ(program.terminal.escape_state, 0);
    EXPECT_EQ(Row(), 10);  // no sequence moved the cursor
  }
}

TEST_F(TerminalTest, CursorSequences) {
  struct Case {
    std::string sequence;
    int row;
    int column;
  };
  // Each starts at row 10, column 20.
  const Case cases[] = {
      {"\x1b[A", 9, 20},
      {"\x1b[0A", 9, 20},
      {"\x1b[3A", 7, 20},
      {"\x1b[99A", 1, 20},
      {"\x1b[B", 11, 20},
      {"\x1b[99B", 25, 20},
      {"\x1b[C", 10, 21},
      {"\x1b[99C", 10, 80},
      {"\x1b[D", 10, 19},
      {"\x1b[99D", 10, 1},
      {"\x1b[H", 1, 1},
      {"\x1b[5;7H", 5, 7},
      {"\x1b[5f", 5, 1},
      {"\x1b[;7H", 1, 7},
      {"\x1b[30;90H", 25, 80},
      {"\x1b[-3;0f", 1, 1},
      {"\x1b[3h", 10, 20},
      {"\x1b[3l", 10, 20},
      {"\x1b[" + std::string(59, '0') + "3A", 7, 20},  // 61 collected: still acted on
      {"\x1b[2a", 10, 20},  // lower-case a is not "up": it is shown as text
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sequence.substr(1));
    Feed("\x1b[10;20H");
    Feed(c.sequence);
    if (c.sequence == "\x1b[2a") {
      EXPECT_TRUE(CellShows(10, 20, '[', 7, 0));
      EXPECT_EQ(Column(), 22);
      continue;
    }
    EXPECT_EQ(Row(), c.row);
    EXPECT_EQ(Column(), c.column);
  }
}

TEST_F(TerminalTest, CursorDownGoesBelowThe24RowTerminalButTextStaysInIt) {
  Feed("\x1b[10;1H\x1b[99B");
  EXPECT_EQ(Row(), 25);
  Feed("X");
  EXPECT_TRUE(CellShows(24, 1, 'X', 7, 0));
  EXPECT_EQ(Row(), 24);
}

TEST_F(TerminalTest, SaveAndRestoreCursor) {
  Feed("\x1b[u");  // nothing saved: no move
  EXPECT_EQ(Row(), 1);
  Feed("\x1b[4;9H\x1b[s\x1b[20;1H\x1b[u");
  EXPECT_EQ(Row(), 4);
  EXPECT_EQ(Column(), 9);
  // Collecting quietly does not save.
  program.terminal.QuietMode = kQuietDownload;
  Feed("\x1b[12;3H\x1b[s\x1b[1;1H\x1b[u");
  EXPECT_EQ(Row(), 4);
  EXPECT_EQ(Column(), 9);
}

TEST_F(TerminalTest, EraseToEndOfLine) {
  Feed("\x1b[3;1H" + std::string(80, 'X'));
  Feed("\x1b[41m\x1b[3;10H\x1b[K");
  EXPECT_EQ(Row(), 3);
  EXPECT_EQ(Column(), 80);
  EXPECT_TRUE(CellShows(3, 9, 'X', 7, 0));
  for (int column = 10; column <= 80; ++column) EXPECT_TRUE(CellShows(3, column, ' ', 7, 4));
}

TEST_F(TerminalTest, CompletedLinesAreWatchedCapturedAndStoredInThatOrder) {
  struct Case {
    std::string bytes;
    int quiet;
    bool capture;
    std::vector<std::string> events;
  };
  // The capture file is told every line and writes it only while the
  // capture is on (the capture tests hold that); the download capture is
  // told every quiet line and keeps only the download's.
  const Case cases[] = {
      {"abc\r\n", 0, false, {"line:abc", "capture:abc", "scrollback:abc"}},
      {"abc\r\n", 0, true, {"line:abc", "capture:abc", "scrollback:abc"}},
      {"ABCDEFGH\n",
       0,
       false,
       {"prompt:ABCDEFGH", "line:ABCDEFGH", "capture:ABCDEFGH", "scrollback:ABCDEFGH"}},
      {"ABCDEFGHIJ\n",
       0,
       false,
       {"prompt:ABCDEFGH", "line:ABCDEFGHIJ", "capture:ABCDEFGHIJ", "scrollback:ABCDEFGHIJ"}},
      {"ABCDEFG\n", 0, false, {"line:ABCDEFG", "capture:ABCDEFG", "scrollback:ABCDEFG"}},
      // Each time the line grows to eight characters the prompt watcher looks.
      {"ABCDEFGH\bI\n",
       0,
       false,
       {"prompt:ABCDEFGH", "prompt:ABCDEFGI", "line:ABCDEFGI", "capture:ABCDEFGI",
        "scrollback:ABCDEFGI"}},
      {"\x1b[1mABCD\x1b[0mEFGH\n",
       0,
       false,
       {"prompt:ABCDEFGH", "line:ABCDEFGH", "capture:ABCDEFGH", "scrollback:ABCDEFGH"}},
      {"ABCDEFGH\n", kQuietBuiltInMacro, true, {"download:ABCDEFGH"}},
      {"ABCDEFGH\n", kQuietScan, false, {"download:ABCDEFGH"}},
      {"ABCDEFGH\n", kQuietDownload, true, {"download:ABCDEFGH"}},
      {"\n", 0, false, {"line:", "capture:", "scrollback:"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    events.clear();
    program.terminal.QuietMode = c.quiet;
    program.capture.CaptureOn = c.capture;
    // Only a download's quiet lines go into its capture.
    OpenDownloadCapture(program, "GAME.SCT", ReportKind::kSectors, 1000);
    Feed(c.bytes);
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(program.terminal.CurrentLine, "");
    EXPECT_EQ(program.download_capture.tally.lines, c.quiet == kQuietDownload ? 1 : 0);
    CloseDownloadCapture(program, false);
  }
}

// Letters and digits, never a control byte.
std::string RunOnText(size_t size) {
  std::string text;
  for (size_t i = 0; i < size; ++i) text.push_back(static_cast<char>('0' + i % 75));
  return text;
}

TEST_F(TerminalTest, ALineThatNeverEndsKeepsOnlyItsFirstBytes) {
  const std::string endless = RunOnText(200000);
  for (int quiet : {0, kQuietBuiltInMacro, kQuietDownload}) {
    SCOPED_TRACE(quiet);
    program.terminal.QuietMode = quiet;
    program.capture.CaptureOn = true;
    events.clear();
    Feed(endless);
    EXPECT_EQ(program.terminal.CurrentLine, endless.substr(0, kLineLengthLimit));
    Feed("\r\n");
    // What is passed on (to the watcher, the capture and the scroll-back,
    // or to the download) is the kept beginning.
    int passed_on = 0;
    for (const std::string& event : events) {
      const std::string text = event.substr(event.find(':') + 1);
      if (text.size() <= 8) continue;  // the prompt watcher's look
      EXPECT_EQ(text, endless.substr(0, kLineLengthLimit)) << event.substr(0, 20);
      ++passed_on;
    }
    // Every quiet line goes to the download capture, which keeps only the
    // download's.
    EXPECT_EQ(passed_on, quiet == 0 ? 3 : 1);
    EXPECT_EQ(program.terminal.CurrentLine, "");
  }
}

TEST_F(TerminalTest, TheScrollBackHoldsAtMostItsLinesOfTheKeptLength) {
  const std::string line = RunOnText(5000) + "\r\n";
  for (int i = 0; i < 150; ++i) Feed(line);
  ASSERT_EQ(program.scrollback.ScrollBackCount(), kScrollBackSize);
  for (const std::string& entry : program.scrollback.entries)
    EXPECT_EQ(entry, line.substr(0, kLineLengthLimit));
  // Whoever stores a line, it is kept at that length.
  StoreScrollBack(program, RunOnText(3 * kLineLengthLimit));
  EXPECT_EQ(program.scrollback.entries.back().size(), kLineLengthLimit);
}

TEST_F(TerminalTest, LineFeedGoesToColumnOneOfTheNextRowAndCarriageReturnDoesNothing) {
  Feed("\x1b[5;1Habc\r");
  EXPECT_EQ(Row(), 5);
  EXPECT_EQ(Column(), 4);
  Feed("\n");
  EXPECT_EQ(Row(), 6);
  EXPECT_EQ(Column(), 1);
}

TEST_F(TerminalTest, QuietModeOnlyCollects) {
  Feed("\x1b[5;3H");
  program.terminal.QuietMode = kQuietBuiltInMacro;
  Feed("Hello");
  EXPECT_EQ(program.terminal.CurrentLine, "Hello");
  EXPECT_EQ(LitPixels(0, 0, 639, 199), 0);
}

TEST_F(TerminalTest, BackspaceSteppingBackAndAtColumnOne) {
  Feed("\x1b[2;1Hxyz\b");
  EXPECT_EQ(Column(), 3);
  EXPECT_TRUE(CellShows(2, 3, ' ', 7, 0));
  EXPECT_EQ(program.terminal.CurrentLine, "xy");

  Feed("\x1b[2;1H\b");
  EXPECT_EQ(Row(), 2);
  EXPECT_EQ(Column(), 1);  // nothing moves
  EXPECT_EQ(program.terminal.CurrentLine, "x");

  program.terminal.CurrentLine.clear();
  Feed("\b");  // on an empty line nothing is removed
  EXPECT_EQ(program.terminal.CurrentLine, "");
}

TEST_F(TerminalTest, LineFeedOnTheLastRowScrollsAndStarsTheFreedRow) {
  Feed("\x1b[2;1HSECOND\x1b[24;1HLAST");
  Feed("\n");
  EXPECT_EQ(Row(), 24);
  EXPECT_EQ(Column(), 1);
  EXPECT_TRUE(CellShows(1, 1, 'S', 7, 0));
  EXPECT_TRUE(CellShows(23, 1, 'L', 7, 0));
  const int stars = LitPixels(0, 184, 639, 191);
  EXPECT_GE(stars, 1);
  EXPECT_LE(stars, 5);
  EXPECT_EQ(LitPixels(0, 192, 639, 199), 0);  // the rows below are untouched
}

TEST_F(TerminalTest, TextWrapsOverTheLastRowUntilTheLineFeed) {
  Feed("\x1b[24;1H" + std::string(80, 'A') + "BC");
  EXPECT_TRUE(CellShows(24, 1, 'B', 7, 0));
  EXPECT_TRUE(CellShows(24, 2, 'C', 7, 0));
  EXPECT_EQ(LitPixels(0, 192, 639, 199), 0);
  EXPECT_EQ(program.terminal.CurrentLine.size(), 82u);
}

TEST_F(TerminalTest, LongLinesAtTheComputerPromptAreCutAndScrolled) {
  program.watch.PromptState = kComputerPrompt;
  Feed("\x1b[20;1H");
  Feed(std::string(81, 'W'));
  events.clear();
  const int row = Row();
  EXPECT_EQ(row, 21);  // wrapped onto the next row
  Feed("x");
  EXPECT_EQ(events, (std::vector<std::string>{"capture:" + std::string(81, 'W'),
                                              "scrollback:" + std::string(81, 'W')}));
  EXPECT_EQ(program.terminal.CurrentLine, " x");
  EXPECT_EQ(program.terminal.long_line_flag, 1);
  // The first overlong line scrolls twice; the 'x' lands one row up.
  EXPECT_TRUE(CellShows(18, 1, 'W', 7, 0));
  EXPECT_TRUE(CellShows(19, 1, 'W', 7, 0));
  EXPECT_TRUE(CellShows(20, 2, 'x', 7, 0));

  // A later one scrolls once; leaving the prompt resets the flag.
  Feed(std::string(80, 'V'));
  Feed("y");
  EXPECT_EQ(program.terminal.long_line_flag, 1);
  program.watch.PromptState = kMainPrompt;
  Feed("z");
  EXPECT_EQ(program.terminal.long_line_flag, 0);
}

TEST_F(TerminalTest, PlayedBackLinesAreCutAfterTheirFirstLineEndPair) {
  TerminalFeed(program, "junk\n\rABC");
  EXPECT_EQ(program.terminal.CurrentLine, "ABC");
  EXPECT_TRUE(events.empty());
  // Two characters are never cut: the line feed counts.
  TerminalFeed(program, "\n\r");
  EXPECT_EQ(events, (std::vector<std::string>{"line:ABC", "capture:ABC", "scrollback:ABC"}));
}

TEST(StarColourTest, RemapsTheRandomColours) {
  const int expected[15] = {0, 3, 8, 3, 8, 8, 6, 7, 8, 15, 7, 11, 7, 7, 3};
  for (int c = 1; c <= 14; ++c) EXPECT_EQ(StarColour(c), expected[c]) << c;
}

TEST_F(TerminalTest, StarsLieInTheirStripInTheRemappedColours) {
  SprinkleStars(program, 640, 8, 100, 200);
  EXPECT_EQ(LitPixels(0, 0, 639, 99) + LitPixels(0, 108, 639, 349), 0);
  for (int y = 100; y < 108; ++y)
    for (int x = 0; x < 640; ++x) {
      const int c = display().Pixel(0, x, y);
      EXPECT_TRUE(c == 0 || c == 3 || c == 6 || c == 7 || c == 8 || c == 11 || c == 15) << c;
    }
}

}  // namespace
}  // namespace kz

namespace kz {
namespace {

// Whatever arrives on the line, the cursor stays near the terminal and the
// escape buffer stays bounded (the sanitizers watch the drawing).
TEST_F(TerminalTest, SurvivesArbitraryBytes) {
  std::mt19937 random(1234);
  const std::string alphabet = "\x1b[;0123456789ABCDHJKfmsuhlMn\r\n\b -?\x0e\xff";
  for (int round = 0; round < 4; ++round) {
    program.terminal.TerminalRows = round % 2 == 0 ? 24 : 40;
    program.watch.PromptState = round >= 2 ? kComputerPrompt : 0;
    for (int i = 0; i < 50000; ++i) {
      const char c = random() % 4 == 0 ? static_cast<char>(random() % 256)
                                       : alphabet[random() % alphabet.size()];
      TerminalFeed(program, std::string_view(&c, 1));
      // A sequence may take the cursor to row 25, and a shown sequence may
      // wrap one row further; a line feed brings it back.
      ASSERT_GE(Row(), 1);
      ASSERT_LE(Row(), std::max(program.terminal.TerminalRows, 25) + 2);
      ASSERT_GE(Column(), 1);
      ASSERT_LE(Column(), 80);
      ASSERT_LE(program.terminal.escape_buffer.size(), 61u);
    }
    display().FilledBox(0, 0, 639, 349, 0);
  }
}

}  // namespace
}  // namespace kz
