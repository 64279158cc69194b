#pragma once
// The game-line watcher: every completed line the game sends is looked at
// here and turned into database updates, the current location and cues.

#include <span>
#include <string>
#include <string_view>

namespace kz {

struct Program;

// Called by the terminal for each completed line (QuietMode 0), just after
// the line feed has been drawn and before the line is captured and stored in
// the scroll-back. The status icons go beside the line, which is on the row
// above the cursor.
void LineWatcher(Program& program, const std::string& line);

// One game line the watcher acts on: a line that begins with `start` and,
// where `ending` is set, ends with it, is handed to `action`.
struct WatchedLine;
struct LineRule {
  std::string_view start;
  std::string_view ending;
  void (*action)(const WatchedLine&);
};

// The rules in order of precedence: a line is acted on by the first rule it
// matches and by no other.
std::span<const LineRule> LineRules();

// The rule a line (one that passed the filter) is acted on by, or nullptr.
const LineRule* FindLineRule(std::string_view line);

// True when the line's first two characters occur somewhere in the filter
// text; every other line (and the empty line) is left alone at once.
bool PassesTriggerFilter(std::string_view line);

}  // namespace kz
