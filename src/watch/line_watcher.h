#pragma once
// The game-line watcher: every completed line the game sends is looked at
// here and turned into database updates, the current location and cues.

#include <string>
#include <string_view>

namespace kz {

struct Program;

// Called by the terminal for each completed line (QuietMode 0), just after
// the line feed has been drawn and before the line is captured and stored in
// the scroll-back. The status icons go beside the line, which is on the row
// above the cursor.
void LineWatcher(Program& program, const std::string& line);

// True when the line's first two characters occur somewhere in the filter
// text; every other line (and the empty line) is left alone at once.
bool PassesTriggerFilter(std::string_view line);

}  // namespace kz
