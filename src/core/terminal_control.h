#pragma once
// What the rest of the program asks of the terminal's state. The terminal
// owns TerminalState; a macro, a scanner or the download that needs it to
// behave differently says so through one of these calls instead of writing
// the fields.

#include "context/terminal_state.h"

namespace kz {

// From now on received bytes are only collected into the current line
// (quiet_mode is one of the kQuiet constants); each line ended goes to the
// clients as a QuietLine.
void StartQuietMode(TerminalState& terminal, int quiet_mode);
// Back to drawing, watching, capturing and storing what is received.
void EndQuietMode(TerminalState& terminal);

// Starts the current line afresh: what was received since the last line
// feed no longer counts for a wait or a responder.
void ForgetCurrentLine(TerminalState& terminal);
// The beginning of the current line has been answered: a blank put in front
// of it keeps it from being recognised again.
void MarkLineStartAnswered(TerminalState& terminal);
// The ending of the current line has been answered: the blanks put after
// it keep it from ending like the prompt again.
void MarkLineEndAnswered(TerminalState& terminal, int blanks);

// The colours received text is drawn in until the game sets others
// (foreground 0..15, background 0..7).
void SetTerminalColours(TerminalState& terminal, int foreground, int background);
// Light grey on black, as at start-up.
void ResetTerminalColours(TerminalState& terminal);

// The terminal takes the screen's top `rows` rows: 24 above the console,
// 40 without it, more while a screen lets a question use the rows below.
void SetTerminalRows(TerminalState& terminal, int rows);

// The terminal goes on at (row, column): the program printed or asked
// something at the cursor and moved it there.
void MoveTerminalCursor(TerminalState& terminal, int row, int column);

}  // namespace kz
