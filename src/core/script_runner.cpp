#include "core/script_runner.h"

#include "context/program.h"
#include "core/receive_pump.h"

namespace kz {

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
  return !wait_text.empty() && line.size() >= wait_text.size() &&
         line.substr(line.size() - wait_text.size()) == wait_text;
}

void RunScript(Program& program, ScriptRun& run, const StepFunction& step,
               const ScriptRules& rules) {
  Machine& machine = program.machine;
  // A key script's {IDLE} waits for the whole run: the game's answers are
  // still to come between the commands.
  const Machine::BoardWork working(machine);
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
    if (run.wait_text.empty()) run.waiting = false;

    for (;;) {
      key_this_pass = false;
      const DrainResult drained = ReceivePump(program, per_pass, on_byte);
      if (!run.waiting || run.escaped()) break;
      if (drained.received == 0 && !key_this_pass) IdleWhileWaiting(program);
    }
  } while (!run.escaped() && !run.remaining.empty());
}

}  // namespace kz
