#include "macro/run_macro.h"

#include <algorithm>

#include "core/capture.h"
#include "core/main_loop.h"
#include "core/program.h"
#include "core/text.h"
#include "macro/haggle.h"
#include "macro/macro_texts.h"
#include "macro/step_macro.h"
#include "platform/keyboard.h"
#include "sound/sound.h"
#include "universe/universe.h"

namespace kz {

namespace {

using namespace macro_texts;

constexpr int kQuestionEffect = 6;
// The longest answer to a macro's question.
constexpr int kAnswerLength = 72;
// While a macro waits for the game, each quiet pass sleeps this long (or
// until a byte or a key arrives).
constexpr int kIdleStepMs = 55;
// A script that runs without waiting (jumps, arithmetic) yields to the
// window and the clock after this many commands.
constexpr int kBusyPassesPerYield = 16;
// While a long stream arrives the window is still kept alive.
constexpr int kBytesPerPump = 4096;

const std::string kEscapeKey(1, keys::kEscape);

bool IsEscape(const std::string& key) { return key == kEscapeKey; }

// Reads the player's answer at the cursor in yellow on black. Escape ends
// the question and stops the macro.
std::string ReadAnswer(Program& program, int row, int column) {
  Display& display = program.machine.display;
  std::string text;
  for (;;) {
    const std::string key = WaitKeyWithLights(program);
    if (key.size() != 1) continue;
    const auto code = static_cast<unsigned char>(key[0]);
    if (code == keys::kEnter) return text;
    if (code == keys::kEscape) {
      program.macro.abort_key = kEscapeKey;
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
std::string AskVariable(Program& program) {
  Display& display = program.machine.display;
  const int row = display.cursor_row();
  const int column = display.cursor_column();
  PlayEffect(program, kQuestionEffect);
  std::string answer = ReadAnswer(program, row, std::max(1, column - 1));
  display.SetCursor(row, column + 1);
  program.terminal.line_row = row;
  program.terminal.line_column = std::min(column + 1, 80);
  return answer;
}

StepContext ContextOf(Program& program) {
  StepContext context;
  context.current_line = program.terminal.CurrentLine;
  context.busted = [&program](int sector) { return Busted(program.universe, sector); };
  context.ask = [&program](int) { return AskVariable(program); };
  return context;
}

// Whether the run must end as if Escape had been pressed because no key can
// come any more: the window was closed, or a headless key script is used up.
bool NoMoreKeys(Program& program) {
  Machine& machine = program.machine;
  if (machine.host().close_requested()) return true;
  return machine.host().headless() && (!machine.has_script() || machine.script_exhausted());
}

// Hands the waiting bytes to the terminal one by one, recording them while
// the flight recorder records, and tests the wait after each. Returns the
// number of bytes read.
int DrainLine(Program& program) {
  Machine& machine = program.machine;
  MacroState& macro = program.macro;
  int received = 0;
  while (machine.serial().BytesWaiting() != 0) {
    const uint8_t byte = machine.serial().ReadByte();
    if (program.capture.FlightMode == kFlightRecording) RecordByte(program, byte);
    const char text = static_cast<char>(byte);
    TerminalFeed(program, std::string_view(&text, 1));
    const std::string& line = program.terminal.CurrentLine;
    if (macro.Waiting && WaitMet(line, macro.run.WaitText, macro.ResponderMode))
      macro.Waiting = false;
    if (StartsWith(line, kNotInterested)) {
      macro.abort_key = kEscapeKey;
      macro.run.Remaining.clear();
    }
    if (++received % kBytesPerPump == 0) machine.Pump();
  }
  if (received > 0) machine.NoteLineActivity();
  return received;
}

void SendCommand(Program& program) {
  MacroState& macro = program.macro;
  std::string text = macro.run.SendText;
  if (macro.ResponderMode == kResponderRobCap) {
    text = CapRobAmount(text, macro.rob_limit, macro.stop_after_run);
    macro.ResponderMode = kResponderNone;
  }
  program.machine.serial().Send(text);
}

}  // namespace

bool WaitMet(const std::string& current_line, const std::string& wait_text, int responder_mode) {
  if (wait_text.empty() || !EndsWith(current_line, wait_text)) return false;
  return responder_mode != kResponderBarePrompt || current_line.size() <= 2;
}

void ApplyResponder(Program& program) {
  MacroState& macro = program.macro;
  std::string& line = program.terminal.CurrentLine;
  SerialLine& serial = program.machine.serial();
  switch (macro.ResponderMode) {
    case kResponderStopIn:
      if (StartsWith(line, kStopIn)) {
        serial.Send("\r");
        line.insert(0, " ");
      }
      break;
    case kResponderPassword:
      if (StartsWith(line, kEnterPassword)) {
        serial.Send(program.vars[kShipPasswordVar] + "\r");
        line.insert(0, " ");
      }
      break;
    case kResponderHaggle:
    case kResponderHaggleOrStop:
      if (EndsWith(line, kCounterOfferEnd)) {
        // The first offer prompt of a command is the one the command has
        // answered itself.
        if (macro.PromptAnswered) {
          program.vars[17] = CounterOffer(macro.run.HaggleSign, macro.step_fraction,
                                          program.vars[17]);
          serial.Send(program.vars[17]);
        }
        line += " ";
        macro.PromptAnswered = true;
      }
      if (macro.ResponderMode == kResponderHaggleOrStop &&
          (EndsWith(line, program.vars[0] + " ") || EndsWith(line, kNoQuestionEnd))) {
        macro.abort_key = kEscapeKey;
        macro.Waiting = false;
      }
      break;
    default:
      break;
  }
}

void RunMacroScript(Program& program, std::string_view script) {
  Machine& machine = program.machine;
  MacroState& macro = program.macro;
  MacroRun& run = macro.run;
  run.FullScript = std::string(script);
  run.Remaining = run.FullScript;
  int busy_passes = 0;
  do {
    macro.Waiting = false;
    macro.PromptAnswered = false;
    do {
      bool active = false;
      if (!macro.Waiting) {
        const StepOutcome outcome = StepMacro(run, program.vars, ContextOf(program));
        if (outcome.haggle) macro.ResponderMode = kResponderHaggle;
        if (!outcome.alert.empty()) StatusAlert(program, outcome.alert, 1);
        if (outcome.beep) Beep(program);
        if (outcome.stop) macro.abort_key = kEscapeKey;
        if (!run.SendText.empty()) {
          SendCommand(program);
          macro.Waiting = true;
          active = true;
        }
        if (run.WaitText.empty()) macro.Waiting = false;
      }
      if (machine.serial().CarrierLost() != 0) NoCarrierNotice(program);
      if (IsEscape(macro.abort_key)) break;

      const std::string key = machine.PollKey();
      macro.abort_key = key;
      if (key.empty() && NoMoreKeys(program)) macro.abort_key = kEscapeKey;
      if (!key.empty()) active = true;
      if (program.terminal.TerminalRows == 24) ConsoleLights(program);

      ApplyResponder(program);
      if (DrainLine(program) > 0) active = true;

      if (macro.Waiting && !active && !IsEscape(macro.abort_key)) {
        machine.Idle(kIdleStepMs);
      } else if (!active && ++busy_passes % kBusyPassesPerYield == 0) {
        machine.Idle(1);
      }
    } while (macro.Waiting && !IsEscape(macro.abort_key));
  } while (!IsEscape(macro.abort_key) && !run.Remaining.empty());
  macro.ResponderMode = kResponderNone;
  macro.Waiting = false;
}

}  // namespace kz
