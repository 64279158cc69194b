/*
 * Feeds terminal output to a text screen and checks the characters, colours and cursor that
 * result. The fixture keeps screen and parser state together across feeds, so a sequence may be
 * cut anywhere between two calls. The last test covers the other direction, from a key to the
 * bytes a terminal sends.
 */
#include "util/text_console.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/keyboard.h"

namespace kz::test {
namespace {

// Rows count from 1. Trailing blanks are dropped, so a written space at the end looks the same as
// an empty cell.
std::string Row(const TextScreen& screen, int row) {
  std::string text(reinterpret_cast<const char*>(screen.chars.data()) + (row - 1) * kTextColumns,
                   kTextColumns);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

uint8_t AttributeAt(const TextScreen& screen, int row, int column) {
  return screen.attributes[static_cast<size_t>((row - 1) * kTextColumns + column - 1)];
}

class TextConsoleTest : public ::testing::Test {
 protected:
  TextConsoleTest() {
    screen_.attribute = 7;
    screen_.Clear();
  }
  void Feed(std::string_view bytes) { TextConsoleFeed(screen_, state_, bytes); }
  TextScreen screen_;
  TextConsoleState state_;
};

TEST_F(TextConsoleTest, LineControlsMoveTheCursor) {
  // CR lets T overwrite the t, the tab goes from column 4 to 9, and the backspace lets X replace
  // x, leaving the cursor in column 10.
  Feed("one\r\ntwo\rT\tx\bX");
  EXPECT_EQ(Row(screen_, 1), "one");
  EXPECT_EQ(Row(screen_, 2), "Two     X");
  EXPECT_EQ(screen_.cursor_row, 2);
  EXPECT_EQ(screen_.cursor_column, 10);
}

TEST_F(TextConsoleTest, TheEightiethColumnWrapsOnlyWithTheNextCharacter) {
  Feed(std::string(80, 'a'));
  EXPECT_EQ(screen_.cursor_row, 1);
  Feed("\r\nb");  // a line end right after the last column makes no empty line
  EXPECT_EQ(Row(screen_, 2), "b");
  Feed("\r\n" + std::string(80, 'c') + "d");
  EXPECT_EQ(Row(screen_, 3), std::string(80, 'c'));
  EXPECT_EQ(Row(screen_, 4), "d");
}

TEST_F(TextConsoleTest, TheScreenScrollsUpAtTheBottom) {
  for (int n = 1; n <= 26; ++n) Feed("line " + std::to_string(n) + "\r\n");
  EXPECT_EQ(Row(screen_, 1), "line 3");
  EXPECT_EQ(Row(screen_, 24), "line 26");
  EXPECT_EQ(Row(screen_, 25), "");
  EXPECT_EQ(screen_.cursor_row, 25);
}

TEST_F(TextConsoleTest, CursorEraseAndColourSequences) {
  Feed("garbage\x1b[2J\x1b[3;5HX\x1b[1;31mR\x1b[0m\x1b[44mB");
  EXPECT_EQ(Row(screen_, 1), "");
  EXPECT_EQ(Row(screen_, 3), "    XRB");
  EXPECT_EQ(AttributeAt(screen_, 3, 5), 7);
  // Red is 4 in the screen's palette and bold adds 8.
  EXPECT_EQ(AttributeAt(screen_, 3, 6), 12);          // bright red
  EXPECT_EQ(AttributeAt(screen_, 3, 7), 7 | 1 << 4);  // on blue
  // Erasing starts at the cursor's own column 6, so R and B go and X in column 5 stays.
  Feed("\x1b[0m\x1b[3;6H\x1b[K");
  EXPECT_EQ(Row(screen_, 3), "    X");
}

TEST_F(TextConsoleTest, SequencesItDoesNotKnowAreSkippedEvenWhenSplit) {
  Feed("a\x1b]0;title\x07");
  // The cut falls inside the sequence; its final l comes with the next feed and must not be
  // printed.
  Feed("b\x1b[?25");
  Feed("lc\x1b(Bd");
  EXPECT_EQ(Row(screen_, 1), "abcd");
}

TEST_F(TextConsoleTest, Utf8IsShownInCodePage437) {
  // "é" and "░" split across two feeds; a character the code page lacks.
  Feed("caf\xc3");
  Feed("\xa9 \xe2\x96\x91 \xe2\x82\xac");
  EXPECT_EQ(Row(screen_, 1), "caf\x82 \xb0 ?");
}

TEST(TerminalBytesOfKey, KeysAsATerminalSendsThem) {
  EXPECT_EQ(TerminalBytesOfKey("a"), "a");
  EXPECT_EQ(TerminalBytesOfKey("\r"), "\r");
  EXPECT_EQ(TerminalBytesOfKey("\b"), "\x7f");
  EXPECT_EQ(TerminalBytesOfKey("\x82"), "\xc3\xa9");
  EXPECT_EQ(TerminalBytesOfKey(keys::Extended(keys::kUp)), "\x1b[A");
  EXPECT_EQ(TerminalBytesOfKey(keys::Extended(keys::kDelete)), "\x1b[3~");
  EXPECT_EQ(TerminalBytesOfKey(keys::FunctionKey(1)), "");
}

}  // namespace
}  // namespace kz::test
