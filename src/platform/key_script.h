#pragma once
// Scripted keys for automation and tests (--keys, --keys-file).
//
// Notation: ordinary characters stand for themselves; braces name special
// keys and pauses, case-insensitively:
//   {ENTER} {ESC} {BS} {TAB} {SPACE} {LBRACE} {RBRACE}
//   {CTRL-A} .. {CTRL-Z}
//   {F1} .. {F11}, {ALT-F1} .. {ALT-F10}, {ALT-A} .. {ALT-Z}, {ALT-0} .. {ALT-9}
//   {F12} {PRTSC}  the screenshot key: the screen is saved as kzview-NNN.png
//   {UP} {DOWN} {LEFT} {RIGHT} {HOME} {END} {PGUP} {PGDN} {INS} {DEL}
//   {CHR n}     the byte n (0-255) as an ordinary key
//   {SCAN n}    the extended key NUL + n
//   {WAIT n}    pause for n timer ticks
//   {IDLE}      pause until the line has been quiet for a moment and the
//               program has shown everything that arrived, and is not in
//               the middle of an exchange with the board (Machine::BoardWork)
//   {WAITFOR text}  pause until a line shown since the pause began, or the
//               terminal's current line, contains the text (inner blanks
//               and case count); the script fails after 30 seconds without it
// A newline in a keys file is ignored; write {ENTER} for Enter. A "}" outside
// braces stands for itself; an unclosed "{" is an error.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kz {

struct ScriptStep {
  enum class Kind { kKey, kWait, kIdle, kWaitFor, kScreenshot };
  Kind kind = Kind::kKey;
  std::string key;   // for kKey
  int ticks = 0;     // for kWait
  std::string text;  // for kWaitFor
};

// Parses a key script; throws std::invalid_argument naming the bad token.
std::vector<ScriptStep> ParseKeyScript(std::string_view text);

}  // namespace kz
