#pragma once
// The one loop that runs a script of the macro language against the live
// game. A step function (the interpreter's StepMacro) executes one command
// at a time and says what to send and what to wait for; the runner sends,
// waits through the receive pump and reads the keyboard for Escape. The two
// users differ only in a few rules, given as ScriptRules: the macro run
// (MacroRunRules) and the download's scripts (DownloadRunRules).
//
// One command pass:
//   1. (download) one key is read and dropped;
//   2. step: a non-empty send text is sent and the run waits, unless the
//      wait text is empty;
//   3. inner pass, at least once and again while waiting:
//      carrier check; Escape ends the run; then the key read (it becomes
//      abort_key) and the per-pass answers, in the order of the rules; then
//      the waiting bytes are drained and after each one the wait test runs
//      (CurrentLine ends with wait_text) and then after_byte.
// Command passes go on while abort_key is not Escape and remaining is not
// empty. An inner pass that received nothing sleeps; a headless run whose
// key script is used up ends there with ScriptEnded, as a confirmed exit.
// A wait the game leaves silent is not silent to the player: after
// kWaitNoticeAfterMs the status line says what is awaited and that Escape
// stops it, and after the silence limit (the setting wait.silence_seconds,
// 15 by default, 0 = no limit) the run ends as at Escape, with a message.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/display.h"

namespace kz {

struct Program;

inline constexpr std::string_view kEscapeKey = "\x1b";

// The status line of a wait on the game, and its end after a silence.
inline constexpr std::string_view kWaitingFor = "Waiting for the game to show \"";
inline constexpr std::string_view kWaitEscapeStops = "\" - Escape stops";
inline constexpr std::string_view kWaitSilenceEnded =
    "No answer from the game: stopped waiting for \"";
inline constexpr std::string_view kWaitTextClose = "\".";
inline constexpr int64_t kWaitNoticeAfterMs = 2000;
inline constexpr std::string_view kWaitSilenceSetting = "wait.silence_seconds";
inline constexpr int kDefaultWaitSilenceSeconds = 15;

// How long a wait on the game may go without a byte received before it
// stops, in milliseconds; 0 = for as long as it takes.
int64_t WaitSilenceLimitMs(const Program& program);

// What a wait on the game tells the player, for RunScript and for any other
// loop that waits on the game. Once the game has been silent for
// kWaitNoticeAfterMs the status line names the awaited text and says that
// Escape stops the wait; after the silence limit StillWaiting shows the
// message and returns false. Hide (or the end of the notice) puts the status
// line back as it was.
class WaitNotice {
 public:
  explicit WaitNotice(Program& program);
  ~WaitNotice();
  WaitNotice(const WaitNotice&) = delete;
  WaitNotice& operator=(const WaitNotice&) = delete;

  // A new wait, or bytes from the game: the silence counts from now.
  void Heard();
  // Called while waiting with nothing received; false once the silence has
  // lasted too long.
  bool StillWaiting(std::string_view wait_text);
  void Hide();

 private:
  int64_t Now() const;
  void Save();
  void Show(std::string_view wait_text);

  Program& program_;
  const int64_t limit_ms_;
  int64_t quiet_since_ms_ = 0;
  bool shown_ = false;
  ImageBlock saved_;
};

// The state of one run, open to the step function and the hooks.
struct ScriptRun {
  ScriptRun(std::string_view script, std::string abort_key = {})
      : full_script(script), remaining(script), abort_key(std::move(abort_key)) {}

  std::string full_script;  // labels are searched here
  std::string remaining;    // consumed from the front by the step function
  std::string send_text;    // what the last command sends
  std::string wait_text;    // what the last command waits for
  bool waiting = false;
  // The last key read; Escape stops the run. A macro's abort key carries
  // over from one run to the next.
  std::string abort_key;

  bool escaped() const { return abort_key == kEscapeKey; }
  // Ends the run as Escape does, with the rest of the script dropped.
  void Abort() {
    abort_key = std::string(kEscapeKey);
    remaining.clear();
    waiting = false;
  }
};

// Executes the next command of run.remaining: consumes it, sets send_text
// and wait_text (both empty when the script is finished).
using StepFunction = std::function<void(Program& program, ScriptRun& run)>;

struct ScriptRules {
  // A key is read and dropped before each command (the download).
  bool drop_key_before_command = false;
  // The key is read before the per-pass answers (the macro run) or after
  // them (the download).
  bool key_before_answers = true;
  // The per-pass answers (responders, automatic answers), tested on the
  // current line before the waiting bytes are drained.
  std::function<void(Program&, ScriptRun&)> answers;
  // Whether a wait match counts now (a macro waiting for a bare prompt
  // takes it only on a short line). Unset: every match counts.
  std::function<bool(Program&, const ScriptRun&)> wait_counts;
  // Runs after the wait test of every byte (capture hooks, abort lines).
  std::function<void(Program&, ScriptRun&, uint8_t byte)> after_byte;
};

// The macro run loop: the key read comes before the responders.
ScriptRules MacroRunRules();
// The download's script runner: one key dropped before each command, the
// automatic answers before the key read.
ScriptRules DownloadRunRules();

// Runs the script in run to its end, to Escape or to an abort. Returns with
// run.abort_key telling whether Escape ended it. Throws ScriptEnded when a
// headless run has no key left to come while the script waits.
void RunScript(Program& program, ScriptRun& run, const StepFunction& step,
               const ScriptRules& rules);

// The wait test: the current line ends with the wait text (exact,
// case-sensitive). An empty wait text never matches.
bool LineEndsWith(std::string_view line, std::string_view wait_text);

}  // namespace kz
