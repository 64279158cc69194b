#include "macro/run_macro.h"

#include <algorithm>

#include "base/text.h"
#include "context/program.h"
#include "core/script_runner.h"
#include "core/terminal_control.h"
#include "macro/haggle.h"
#include "macro/macro_texts.h"
#include "macro/step_macro.h"
#include "platform/keyboard.h"
#include "sound/sound.h"
#include "ui/alerts.h"
#include "ui/console_lights.h"
#include "universe/universe.h"

namespace kz {

namespace {

using namespace macro_texts;

constexpr int kQuestionEffect = effect::kTripleTone;
// The longest answer to a macro's question.
constexpr int kAnswerLength = 72;
// A script that runs without waiting for the game (jumps, arithmetic,
// sends without a wait) lets the window and the clock move on after this
// many commands, so such a loop still sees the Escape key of a timed key
// script and does not flood the line.
constexpr int kBusyCommandsPerYield = 16;
constexpr int kBusyYieldMs = 1;

// Reads the player's answer at the cursor in yellow on black. Escape ends
// the question and stops the macro.
std::string ReadAnswer(Program& program, int row, int column, bool& escaped) {
  Display& display = program.machine.display;
  std::string text;
  for (;;) {
    const std::string key = WaitKeyWithLights(program);
    if (key.size() != 1) continue;
    const auto code = static_cast<unsigned char>(key[0]);
    if (code == keys::kEnter) return text;
    if (code == keys::kEscape) {
      escaped = true;
      return text;
    }
    if (code == keys::kBackspace) {
      if (text.empty()) {
        Beep(program);
        continue;
      }
      text.pop_back();
      display.SetCursor(row, column);
      display.PrintText(text + " ", kYellow);
    } else if (code >= 32 && code != 127 && static_cast<int>(text.size()) < kAnswerLength) {
      text.push_back(key[0]);
      display.SetCursor(row, column);
      display.PrintText(text, kYellow);
    } else {
      Beep(program);
    }
  }
}

// The question for an empty variable that a SEND names: asked at the
// terminal's cursor, one column to its left.
std::string AskVariable(Program& program, bool& escaped) {
  Display& display = program.machine.display;
  const int row = display.cursor_row();
  const int column = display.cursor_column();
  PlayEffect(program, kQuestionEffect);
  std::string answer = ReadAnswer(program, row, std::max(1, column - 1), escaped);
  display.SetCursor(row, column + 1);
  MoveTerminalCursor(program.terminal, row, std::min(column + 1, 80));
  return answer;
}

// One command of the script: the interpreter decides, and what it asks for
// (an alert, the bell, the end of the macro, haggling) happens here.
void Step(Program& program, ScriptRun& run, int& busy_commands) {
  MacroState& macro = program.macro;
  MacroRun& state = macro.run;
  state.FullScript = run.full_script;
  state.Remaining = std::move(run.remaining);
  macro.PromptAnswered = false;

  bool escaped = false;
  StepContext context;
  context.current_line = program.terminal.CurrentLine;
  context.busted = [&program](int sector) { return Busted(program.universe, sector); };
  context.ask = [&program, &escaped](int) { return AskVariable(program, escaped); };
  const StepOutcome outcome = StepMacro(state, program.vars, context);

  run.remaining = std::move(state.Remaining);
  run.send_text = state.SendText;
  run.wait_text = state.WaitText;
  if (outcome.haggle) macro.ResponderMode = kResponderHaggle;
  if (!outcome.alert.empty()) StatusAlert(program, outcome.alert, 1);
  if (outcome.beep) Beep(program);
  if (outcome.stop || escaped) run.abort_key = std::string(kEscapeKey);
  if (!outcome.alert.empty())
    macro.last_end = MacroEnd::kError;
  else if (outcome.stop)
    macro.last_end = MacroEnd::kBusted;

  if (!run.send_text.empty() && macro.ResponderMode == kResponderRobCap) {
    run.send_text = CapRobAmount(run.send_text, macro.rob_limit, macro.stop_after_run);
    macro.ResponderMode = kResponderNone;
  }
  if (!run.send_text.empty() && !run.wait_text.empty()) {
    busy_commands = 0;
  } else if (++busy_commands % kBusyCommandsPerYield == 0) {
    program.machine.Idle(kBusyYieldMs);
  }
}

}  // namespace

void StepScriptCommand(Program& program, ScriptRun& run) {
  MacroRun state;
  state.FullScript = run.full_script;
  state.Remaining = std::move(run.remaining);
  StepContext context;
  context.current_line = program.terminal.CurrentLine;
  context.busted = [&program](int sector) { return Busted(program.universe, sector); };
  bool escaped = false;
  context.ask = [&program, &escaped](int) { return AskVariable(program, escaped); };
  const StepOutcome outcome = StepMacro(state, program.vars, context);
  run.remaining = std::move(state.Remaining);
  run.send_text = state.SendText;
  run.wait_text = state.WaitText;
  if (!outcome.alert.empty()) StatusAlert(program, outcome.alert, 1);
  if (outcome.beep) Beep(program);
  if (outcome.stop || escaped) run.abort_key = std::string(kEscapeKey);
}

bool CounterOfferPrompt(std::string_view line) {
  // Some servers end the offer prompt at the "?", without the blank.
  return EndsWith(line, kCounterOfferEnd) || EndsWith(line, kCounterOfferBareEnd);
}

bool WaitMet(const std::string& current_line, const std::string& wait_text, int responder_mode) {
  if (!LineEndsWith(current_line, wait_text)) return false;
  return responder_mode != kResponderBarePrompt || current_line.size() <= 2;
}

void ApplyResponder(Program& program, ScriptRun& run) {
  MacroState& macro = program.macro;
  const std::string& line = program.terminal.CurrentLine;
  SerialLine& serial = program.machine.serial();
  switch (macro.ResponderMode) {
    case kResponderStopIn:
      if (StartsWith(line, kStopIn)) {
        serial.Send("\r");
        MarkLineStartAnswered(program.terminal);
      }
      break;
    case kResponderPassword:
      if (StartsWith(line, kEnterPassword)) {
        serial.Send(program.vars[kShipPasswordVar] + "\r");
        MarkLineStartAnswered(program.terminal);
      }
      break;
    case kResponderHaggle:
    case kResponderHaggleOrStop:
      if (CounterOfferPrompt(line)) {
        // The first offer prompt of a command is the one the command has
        // answered itself.
        if (macro.PromptAnswered) {
          program.vars[kLastOfferVar] =
              CounterOffer(macro.run.HaggleSign, macro.step_fraction, program.vars[kLastOfferVar]);
          serial.Send(program.vars[kLastOfferVar]);
        }
        // The prompt answered no longer ends like one: a blank after the
        // blank, or two after a bare "?".
        MarkLineEndAnswered(program.terminal, EndsWith(line, kCounterOfferEnd) ? 1 : 2);
        macro.PromptAnswered = true;
      }
      if (macro.ResponderMode == kResponderHaggleOrStop &&
          (EndsWith(line, program.vars[kMainPromptVar] + " ") || EndsWith(line, kNoQuestionEnd))) {
        run.abort_key = std::string(kEscapeKey);
        run.waiting = false;
      }
      break;
    default:
      break;
  }
}

std::string WithFlavourWaits(std::string_view script,
                             const std::map<std::string, std::string>& waits) {
  if (waits.empty()) return std::string(script);
  std::string out;
  bool after_command = false;
  size_t at = 0;
  while (at < script.size()) {
    const size_t open = script.find('{', at);
    const size_t close = open == std::string_view::npos ? open : script.find('}', open);
    if (close == std::string_view::npos) break;
    out.append(script.substr(at, open - at));
    const std::string_view group = script.substr(open + 1, close - open - 1);
    const std::string word = UpperCase(group.substr(0, group.find(' ')));
    const auto replaced = after_command ? waits.find(LowerCase(group)) : waits.end();
    out += "{" + (replaced == waits.end() ? std::string(group) : replaced->second) + "}";
    after_command = !after_command && (word == "SEND" || word == "HAGGLE");
    at = close + 1;
  }
  out.append(script.substr(at));
  return out;
}

void RunBuiltInScript(Program& program, std::string_view script) {
  RunMacroScript(program, WithFlavourWaits(script, program.flavour.texts.waits));
}

void RunMacroScript(Program& program, std::string_view script) {
  MacroState& macro = program.macro;
  ScriptRun run(script, macro.abort_key);
  int busy_commands = 0;

  ScriptRules rules = MacroRunRules();
  rules.answers = [](Program& p, ScriptRun& r) { ApplyResponder(p, r); };
  rules.wait_counts = [](Program& p, const ScriptRun& r) {
    return WaitMet(p.terminal.CurrentLine, r.wait_text, p.macro.ResponderMode);
  };
  rules.after_byte = [](Program& p, ScriptRun& r, uint8_t) {
    if (!StartsWith(p.terminal.CurrentLine, kNotInterested)) return;
    r.Abort();
    p.macro.last_end = MacroEnd::kNotInterested;
  };
  const StepFunction step = [&busy_commands](Program& p, ScriptRun& r) {
    Step(p, r, busy_commands);
  };

  macro.last_end = MacroEnd::kFinished;
  try {
    RunScript(program, run, step, rules);
  } catch (...) {
    macro.ResponderMode = kResponderNone;
    macro.abort_key = run.abort_key;
    throw;
  }
  macro.ResponderMode = kResponderNone;
  macro.abort_key = run.abort_key;
  macro.run.Remaining = run.remaining;
  if (macro.last_end == MacroEnd::kFinished && run.escaped()) macro.last_end = MacroEnd::kEscape;
}

}  // namespace kz
