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

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key_source.h"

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

// A parsed key script typing into a Machine: each key goes into the keyboard
// once the one before has been read; a pause begins once the key before it
// has been read.
class KeyScript : public KeySource {
 public:
  explicit KeyScript(std::vector<ScriptStep> steps);

  void Feed(Machine& machine) override;
  bool Used() const override { return next_ >= steps_.size(); }
  // While the script waits for the line to fall quiet the clock stands
  // still: how many idle turns that takes depends on the peer's real speed,
  // and the program's time must not.
  bool HoldsClock(const Machine& machine) const override;
  void LineActivity() override;
  // Every whole line the terminal has shown: a {WAITFOR} under way ends on
  // one that holds its text, even when later lines followed before the
  // script's next look.
  void LineShown(const Machine& machine, std::string_view line) override;

  // How long the line must be quiet for {IDLE}, and how long a {WAITFOR}
  // may take, in real milliseconds (tests shorten them).
  void set_line_quiet_ms(int64_t ms) { line_quiet_ms_ = ms; }
  void set_wait_for_limit_ms(int64_t ms) { wait_for_limit_ms_ = ms; }
  // How long a silent board may hold an {IDLE} while the program works with
  // it (Machine::BoardWork), in real milliseconds.
  void set_board_hold_ms(int64_t ms) { board_hold_ms_ = ms; }

 private:
  // True when the step goes on to the next one now; false: it waits.
  bool StepDone(Machine& machine, const ScriptStep& step);

  std::vector<ScriptStep> steps_;
  size_t next_ = 0;
  int64_t wait_until_ms_ = -1;      // a pause in progress
  int64_t idle_since_ms_ = -1;      // real time an {IDLE} began
  int64_t wait_for_since_ms_ = -1;  // real time a {WAITFOR} began
  bool wait_for_seen_ = false;      // a line shown since held its text
  int64_t last_line_activity_ms_ = 0;
  int64_t line_quiet_ms_;
  int64_t wait_for_limit_ms_;
  int64_t board_hold_ms_;
};

}  // namespace kz
