/*
 * Small edits of the TerminalState passed in: nothing here draws, moves the display's own cursor
 * or checks a range, so callers must pass values that already fit.
 */
#include "core/terminal_control.h"

namespace kz {

namespace {

constexpr int kDefaultForeground = 7;
constexpr int kDefaultBackground = 0;

}  // namespace

void StartQuietMode(TerminalState& terminal, int quiet_mode) { terminal.QuietMode = quiet_mode; }

void EndQuietMode(TerminalState& terminal) { terminal.QuietMode = 0; }

void ForgetCurrentLine(TerminalState& terminal) { terminal.CurrentLine.clear(); }

// The text shifts one place right, so a comparison from its first character no longer matches;
// each further call adds another blank.
void MarkLineStartAnswered(TerminalState& terminal) { terminal.CurrentLine.insert(0, " "); }

// blanks must not be negative: the cast would turn -1 into a huge count.
void MarkLineEndAnswered(TerminalState& terminal, int blanks) {
  terminal.CurrentLine.append(static_cast<size_t>(blanks), ' ');
}

void SetTerminalColours(TerminalState& terminal, int foreground, int background) {
  terminal.TextAttribute = foreground;
  terminal.BackColour = background;
}

void ResetTerminalColours(TerminalState& terminal) {
  SetTerminalColours(terminal, kDefaultForeground, kDefaultBackground);
}

void SetTerminalRows(TerminalState& terminal, int rows) { terminal.TerminalRows = rows; }

void MoveTerminalCursor(TerminalState& terminal, int row, int column) {
  terminal.line_row = row;
  terminal.line_column = column;
}

}  // namespace kz
