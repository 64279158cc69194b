/*
 * Couples the script loop to the receive pump through the fields of one ScriptRun. RunScript's
 * pass hook writes abort_key, its byte hook clears waiting, and the loop reads both after each
 * ReceivePump to choose between pumping on and taking the next command. WaitNotice times the
 * silence beside it: Heard restarts the clock, StillWaiting compares it with the limits, and Hide
 * puts back the image that Save captured.
 */
#include "core/script_runner.h"

#include <string>

#include "context/program.h"
#include "core/receive_pump.h"
#include "ui/alerts.h"
#include "ui/graphics.h"

namespace kz {

namespace {

// The longest piece of the awaited text the status line shows.
constexpr size_t kShownWaitLength = 24;

// The awaited text as the status line shows it: control characters as
// blanks, a long text cut.
std::string ShownWaitText(std::string_view wait_text) {
  std::string shown(wait_text.substr(0, kShownWaitLength));
  // The cast keeps bytes from 128 up as they are; where char is signed they would be negative and
  // turn into blanks.
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < ' ') c = ' ';
  return shown;
}

}  // namespace

int64_t WaitSilenceLimitMs(const Program& program) {
  const int seconds = program.settings.GetInt(kWaitSilenceSetting, kDefaultWaitSilenceSeconds);
  // Zero or a negative setting gives 0, no limit; 15 gives 15000. Widening before the
  // multiplication keeps a large setting from overflowing int.
  return seconds > 0 ? int64_t{seconds} * 1000 : 0;
}

WaitNotice::WaitNotice(Program& program)
    : program_(program), limit_ms_(WaitSilenceLimitMs(program)) {
  Heard();
}

WaitNotice::~WaitNotice() { Hide(); }

void WaitNotice::Heard() { quiet_since_ms_ = Now(); }

bool WaitNotice::StillWaiting(std::string_view wait_text) {
  const int64_t quiet_ms = Now() - quiet_since_ms_;
  // Tested before the notice, so a limit of 1 second ends the wait at 1000 ms without the notice
  // of 2000 ms ever showing.
  if (limit_ms_ > 0 && quiet_ms >= limit_ms_) {
    // Once the notice is up, saved_ already holds the original status line; capturing again would
    // save the notice itself.
    if (!shown_) Save();
    StatusAlert(
        program_,
        std::string(kWaitSilenceEnded) + ShownWaitText(wait_text) + std::string(kWaitTextClose), 1);
    Hide();
    return false;
  }
  if (quiet_ms >= kWaitNoticeAfterMs && !shown_) Show(wait_text);
  return true;
}

void WaitNotice::Hide() {
  if (!shown_) return;
  shown_ = false;
  program_.machine.display.Place(kStatusLineLeft, kStatusLineTop, saved_, PlaceMode::kReplace);
}

int64_t WaitNotice::Now() const { return program_.machine.clock().MonotonicMs(); }

void WaitNotice::Save() {
  saved_ = program_.machine.display.Capture(kStatusLineLeft, kStatusLineTop, kStatusLineRight,
                                            kStatusLineBottom);
  shown_ = true;
}

void WaitNotice::Show(std::string_view wait_text) {
  Display& display = program_.machine.display;
  Save();
  const std::string text =
      std::string(kWaitingFor) + ShownWaitText(wait_text) + std::string(kWaitEscapeStops);
  ClearStatusLine(display);
  // Centres the text at 8 pixels a character. With the awaited text cut to 24, it is at most 30 +
  // 24 + 16 = 70 characters, 560 pixels.
  const int x = (kScreenWidth - 8 * static_cast<int>(text.size())) / 2;
  GraphicsPrint(display, 0, text, x, kStatusTextY, kYellow, kLightBlue, 8);
}

ScriptRules MacroRunRules() {
  ScriptRules rules;
  rules.drop_key_before_command = false;
  rules.key_before_answers = true;
  return rules;
}

ScriptRules DownloadRunRules() {
  ScriptRules rules;
  rules.drop_key_before_command = true;
  rules.key_before_answers = false;
  return rules;
}

bool LineEndsWith(std::string_view line, std::string_view wait_text) {
  // The size test must come before the subtraction, which would wrap round for a shorter line and
  // make substr throw.
  return !wait_text.empty() && line.size() >= wait_text.size() &&
         line.substr(line.size() - wait_text.size()) == wait_text;
}

void RunScript(Program& program, ScriptRun& run, const StepFunction& step,
               const ScriptRules& rules) {
  Machine& machine = program.machine;
  // A key script's {IDLE} waits for the whole run: the game's answers are
  // still to come between the commands.
  const Machine::BoardWork working(machine);
  // Its destructor restores the status line also when ScriptEnded leaves this function.
  WaitNotice notice(program);
  bool key_this_pass = false;
  const auto read_key = [&] {
    run.abort_key = machine.PollKey();
    key_this_pass = !run.abort_key.empty();
  };
  const auto answer = [&] {
    if (rules.answers) rules.answers(program, run);
  };
  // The per-pass part between the carrier check and the drain; false ends
  // the run at Escape.
  const PassHook per_pass = [&] {
    // Looked at before read_key, which overwrites abort_key even with an empty key and would lose
    // an Escape already there.
    if (run.escaped()) return false;
    if (rules.key_before_answers) {
      read_key();
      answer();
    } else {
      answer();
      read_key();
    }
    return true;
  };
  const ByteHook on_byte = [&](uint8_t byte) {
    bool matched = false;
    if (run.waiting && LineEndsWith(program.terminal.CurrentLine, run.wait_text) &&
        (!rules.wait_counts || rules.wait_counts(program, run))) {
      // Cleared at the first match, so later bytes of the same drain are not tested again, though
      // after_byte still sees them.
      run.waiting = false;
      matched = true;
    }
    if (rules.after_byte) rules.after_byte(program, run, byte);
    return matched;
  };

  do {
    // A signal to end stops a script that never waits, too.
    if (machine.exit_requested()) throw ScriptEnded{};
    run.waiting = false;
    if (rules.drop_key_before_command) machine.PollKey();
    step(program, run);
    if (!run.send_text.empty()) {
      machine.serial().Send(run.send_text);
      run.waiting = true;
    }
    // An empty wait text never matches, so waiting on it would last until Escape or the silence
    // limit.
    if (run.wait_text.empty()) run.waiting = false;

    notice.Heard();
    for (;;) {
      key_this_pass = false;
      const DrainResult drained = ReceivePump(program, per_pass, on_byte);
      if (!run.waiting || run.escaped()) break;
      if (drained.received != 0) notice.Heard();
      // A key skips the sleep and the silence test for this pass, but does not restart the
      // silence.
      if (drained.received == 0 && !key_this_pass) {
        if (!notice.StillWaiting(run.wait_text)) {
          run.Abort();
          break;
        }
        IdleWhileWaiting(program);
      }
    }
    notice.Hide();
  } while (!run.escaped() && !run.remaining.empty());
}

}  // namespace kz
