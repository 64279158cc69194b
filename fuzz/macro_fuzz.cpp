// Random macro scripts and variable contents through the interpreter, then
// through the run loop against a board. The input is split at its first two
// NUL bytes: the variables' contents (separated by line feeds), the line the
// game is showing, and the script; a third NUL splits off the start of the
// script as bytes the board sends while the macro runs, and the first of
// them picks the board (fuzz_board.h): it echoes every text sent with a
// piece of those bytes after it, floods, stalls or hangs up. Whatever the
// script says, nothing may crash, every step must leave a tail of the
// script to run, and the run loop must end when Escape is pressed or the
// keys run out, even for a script that only jumps or one that the board
// answers forever.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "context/program.h"
#include "fuzz_board.h"
#include "fuzz_machine.h"
#include "macro/macro.h"
#include "macro/macro_presets.h"
#include "platform/key_script.h"
#include "platform/machine.h"
#include "platform/test_line.h"
#include "universe/universe.h"

namespace {

constexpr int kUniverse = 1000;
// Escape comes after this many commands of the interpreter alone.
constexpr int kStepsBeforeEscape = 2000;
// Escape comes in the run loop after this many other keys.
constexpr size_t kKeysBeforeEscape = 40;

const std::filesystem::path& WorkDirectory() { return FuzzWorkDirectory("kz_macro_fuzz"); }

void Check(bool condition) {
  if (!condition) std::abort();
}

bool IsTailOf(const std::string& tail, const std::string& text) {
  return tail.size() <= text.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t first = input.find('\0');
  const size_t second =
      first == std::string::npos ? std::string::npos : input.find('\0', first + 1);
  const std::string variables = first == std::string::npos ? "" : input.substr(0, first);
  const std::string current_line =
      second == std::string::npos ? "" : input.substr(first + 1, second - first - 1);
  std::string script = second == std::string::npos ? input : input.substr(second + 1);
  std::string board;
  if (const size_t third = script.find('\0'); third != std::string::npos) {
    board = script.substr(0, third);
    script.erase(0, third + 1);
  }

  kz::MacroVariables vars;
  kz::StoreMacroPresets(vars, 0);
  for (size_t start = 0, n = 0; start < variables.size() && n < kz::kMacroVariableCount; ++n) {
    const size_t end = std::min(variables.find('\n', start), variables.size());
    vars[static_cast<int>(n)] = variables.substr(start, end - start);
    start = end + 1;
  }

  // The interpreter alone.
  {
    kz::MacroVariables step_vars = vars;
    kz::MacroRun run;
    run.FullScript = script;
    run.Remaining = script;
    kz::StepContext context;
    context.current_line = current_line;
    context.busted = [](int sector) { return sector % 7 == 0; };
    context.ask = [](int variable) { return std::to_string(variable); };
    for (int i = 0; i < kStepsBeforeEscape && !run.Remaining.empty(); ++i) {
      const kz::StepOutcome outcome = kz::StepMacro(run, step_vars, context);
      Check(IsTailOf(run.Remaining, run.FullScript));
      if (!outcome.alert.empty()) Check(run.Remaining.empty() && run.SendText.empty());
    }
  }

  // The run loop, with Escape pressed after a moment, against a board that
  // echoes, floods, stalls or hangs up, as the board's first byte says.
  const fuzz_support::BoardMode mode =
      board.empty() ? fuzz_support::BoardMode::kEcho
                    : fuzz_support::BoardModeOf(static_cast<uint8_t>(board[0]));
  auto line = std::make_unique<fuzz_support::FuzzBoard>(mode, board);
  if (mode == fuzz_support::BoardMode::kEcho || mode == fuzz_support::BoardMode::kHangUp)
    line->Receive(board.substr(0, 256));
  kz::Machine& machine = FuzzMachine(WorkDirectory(), std::move(line));
  // The clock of a test machine moves only while the program waits, and a
  // macro against a board that always answers never waits: Escape comes
  // after a number of keys instead, one taken on each pass of the run loop.
  machine.SetKeyScript(kz::ParseKeyScript(std::string(kKeysBeforeEscape, '.') + "{ESC}"));
  kz::Program program(machine, kz::Options{});
  program.config.SpaceGraphics = 0;
  kz::CreateSectorTable(program.universe, kUniverse);
  kz::CreateBustedTable(program.universe, kUniverse);
  program.vars = vars;
  program.terminal.CurrentLine = current_line;
  try {
    kz::RunMacroScript(program, script);
  } catch (const kz::ScriptEnded&) {
    // A question took the last key.
  }
  Check(program.macro.ResponderMode == 0);
  return 0;
}
