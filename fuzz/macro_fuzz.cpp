// Random macro scripts and variable contents through the interpreter, then
// through the run loop against a line that echoes what is sent. The input is
// split at its first two NUL bytes: the variables' contents (separated by
// line feeds), the line the game is showing, and the script. Whatever the
// script says, nothing may crash, every step must leave a tail of the
// script to run, and the run loop must end when Escape is pressed, even for
// a script that only jumps.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "context/program.h"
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

const std::filesystem::path& WorkDirectory() {
  static const std::filesystem::path directory = [] {
    auto path = std::filesystem::temp_directory_path() / "kz_macro_fuzz";
    std::filesystem::create_directories(path);
    return path;
  }();
  return directory;
}

void Check(bool condition) {
  if (!condition) std::abort();
}

bool IsTailOf(const std::string& tail, const std::string& text) {
  return tail.size() <= text.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// A line that answers every text sent with the same text and a line end,
// so waits for sent text are met.
class EchoLine : public kz::TestLine {
 public:
  void Send(std::string_view bytes) override {
    kz::TestLine::Send(bytes);
    Receive(std::string(bytes) + "\r\n");
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t first = input.find('\0');
  const size_t second =
      first == std::string::npos ? std::string::npos : input.find('\0', first + 1);
  const std::string variables = first == std::string::npos ? "" : input.substr(0, first);
  const std::string current_line =
      second == std::string::npos ? "" : input.substr(first + 1, second - first - 1);
  const std::string script = second == std::string::npos ? input : input.substr(second + 1);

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

  // The run loop, with Escape pressed after a moment.
  auto machine = kz::MakeTestMachine(WorkDirectory());
  machine->SetSerial(std::make_unique<EchoLine>());
  machine->SetKeyScript(kz::ParseKeyScript("{WAIT 2}{ESC}"));
  kz::Program program(*machine, kz::Options{});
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
