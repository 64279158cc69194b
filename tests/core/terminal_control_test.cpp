// What the program asks of the terminal's state: quiet mode, the current
// line answered or forgotten, the colours and the cursor.

#include "core/terminal_control.h"

#include <gtest/gtest.h>

#include <string>

#include "base/text.h"

namespace kz {
namespace {

TEST(TerminalControlTest, QuietModeStartsAndEnds) {
  TerminalState terminal;
  StartQuietMode(terminal, kQuietScan);
  EXPECT_EQ(terminal.QuietMode, kQuietScan);
  StartQuietMode(terminal, kQuietDownload);
  EXPECT_EQ(terminal.QuietMode, kQuietDownload);
  EndQuietMode(terminal);
  EXPECT_EQ(terminal.QuietMode, 0);
}

// An answered line keeps what was received, but no longer begins or ends
// like the prompt that was answered.
TEST(TerminalControlTest, AnsweredLinesNoLongerMatch) {
  TerminalState terminal;
  terminal.CurrentLine = "Opening of a line";
  MarkLineStartAnswered(terminal);
  EXPECT_EQ(terminal.CurrentLine, " Opening of a line");
  EXPECT_FALSE(StartsWith(terminal.CurrentLine, "Opening"));

  terminal.CurrentLine = "A question ? ";
  MarkLineEndAnswered(terminal, 1);
  EXPECT_FALSE(EndsWith(terminal.CurrentLine, "? "));
  EXPECT_TRUE(EndsWith(terminal.CurrentLine, "?  "));
  MarkLineEndAnswered(terminal, 2);
  EXPECT_TRUE(EndsWith(terminal.CurrentLine, "?    "));

  ForgetCurrentLine(terminal);
  EXPECT_TRUE(terminal.CurrentLine.empty());
}

TEST(TerminalControlTest, ColoursRowsAndCursor) {
  TerminalState terminal;
  SetTerminalColours(terminal, 12, 4);
  EXPECT_EQ(terminal.TextAttribute, 12);
  EXPECT_EQ(terminal.BackColour, 4);
  ResetTerminalColours(terminal);
  EXPECT_EQ(terminal.TextAttribute, 7);
  EXPECT_EQ(terminal.BackColour, 0);

  SetTerminalRows(terminal, kFullTerminalRows);
  EXPECT_FALSE(terminal.ConsoleShown());
  SetTerminalRows(terminal, kConsoleTerminalRows);
  EXPECT_TRUE(terminal.ConsoleShown());

  MoveTerminalCursor(terminal, 17, 42);
  EXPECT_EQ(terminal.line_row, 17);
  EXPECT_EQ(terminal.line_column, 42);
}

}  // namespace
}  // namespace kz
