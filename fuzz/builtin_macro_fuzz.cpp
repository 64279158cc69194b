// The built-in macros (trading, robbing, planets, Stardock and the rest of
// the ALT-key table) against a board that echoes, floods, stalls or hangs
// up (fuzz_board.h). The input: the macro's place in the table, the board,
// a byte of settings (the hosted game's mode, a planet scanner and a
// transwarp drive on board, which of the game locations the macro may start
// from), then the keys the player types up to a NUL
// (a carriage return is Enter; Escape follows them), then the board's
// bytes. Whatever the board sends and the player types, nothing may crash,
// the macro must end (at Escape, at the end of the keys, or by itself), and
// the tables must hold only what a universe can have.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "context/program.h"
#include "fuzz_board.h"
#include "fuzz_machine.h"
#include "macro/builtin_macros.h"
#include "macro/macro_presets.h"
#include "platform/key_script.h"
#include "platform/machine.h"
#include "universe/universe.h"

namespace {

constexpr int kUniverse = 1000;
constexpr int kPromptStates = 9;
constexpr size_t kMostKeys = 64;

const std::filesystem::path& WorkDirectory() { return FuzzWorkDirectory("kz_builtin_macro_fuzz"); }

void Check(bool condition) {
  if (!condition) std::abort();
}

// The typed keys in the key script's notation: printable characters as
// they are, a carriage return or a line feed as Enter; then Escape.
std::string KeyScript(const std::string& typed) {
  std::string script;
  for (size_t i = 0; i < typed.size() && i < kMostKeys; ++i) {
    const char c = typed[i];
    if (c == '\r' || c == '\n')
      script += "{ENTER}";
    else if (c >= ' ' && c <= '~' && c != '{' && c != '}')
      script += c;
  }
  return script + "{ESC}";
}

// With KZ_FUZZ_REACH set, the target counts per macro the inputs that ran
// it and those in which it sent the board something, and prints the counts
// when the process ends: a short run shows which macros it reaches.
struct Reach {
  std::array<uint64_t, kz::kBuiltInMacroCount + 1> ran{};
  std::array<uint64_t, kz::kBuiltInMacroCount + 1> sent{};
  bool on = std::getenv("KZ_FUZZ_REACH") != nullptr;
  ~Reach() {
    if (!on) return;
    for (int p = 1; p <= kz::kBuiltInMacroCount; ++p)
      std::fprintf(stderr, "macro %2d %-28s ran %8llu  sent to the board %8llu\n", p,
                   std::string(kz::BuiltInMacroAt(p).name).c_str(),
                   static_cast<unsigned long long>(ran[static_cast<size_t>(p)]),
                   static_cast<unsigned long long>(sent[static_cast<size_t>(p)]));
  }
};
Reach reach;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const int position = 1 + data[0] % kz::kBuiltInMacroCount;
  const fuzz_support::BoardMode mode = fuzz_support::BoardModeOf(data[1]);
  const int major_bbs = data[2] & 1;
  const std::string rest(reinterpret_cast<const char*>(data + 3), size - 3);
  const size_t end_of_keys = rest.find('\0');
  const std::string typed = rest.substr(0, end_of_keys);
  const std::string board = end_of_keys == std::string::npos ? "" : rest.substr(end_of_keys + 1);

  // A game location the macro may start from, chosen among those it takes;
  // a macro that takes none is started all the same (its message shows).
  std::vector<int> starts;
  for (int state = 0; state < kPromptStates; ++state)
    if (!kz::BuiltInRequirement(position, state, major_bbs)) starts.push_back(state);
  const int prompt_state =
      starts.empty() ? 0 : starts[static_cast<size_t>(data[2] >> 3) % starts.size()];

  auto line = std::make_unique<fuzz_support::FuzzBoard>(mode, board);
  fuzz_support::FuzzBoard& board_line = *line;
  if (mode == fuzz_support::BoardMode::kEcho || mode == fuzz_support::BoardMode::kHangUp)
    line->Receive(board.substr(0, 256));
  kz::Machine& machine = FuzzMachine(WorkDirectory(), std::move(line));
  machine.SetKeyScript(kz::ParseKeyScript(KeyScript(typed)));
  kz::Program program(machine, kz::Options{});
  program.config.SpaceGraphics = 0;
  program.config.UniverseSize = kUniverse;
  program.MajorBbsMode = major_bbs;
  program.GameName = "FUZZ";
  kz::CreateSectorTable(program.universe, kUniverse);
  kz::CreateBustedTable(program.universe, kUniverse);
  kz::StoreMacroPresets(program.vars, major_bbs);
  program.watch.PromptState = prompt_state;
  // The ship's equipment, as the watcher found it: some macros need it.
  program.vars[kz::kPlanetScannerVar] = (data[2] & 2) != 0 ? "YES" : "NO ";
  program.vars[kz::kTranswarpVar] = (data[2] & 4) != 0 ? "YES" : "NO ";
  try {
    kz::RunBuiltInMacro(program, position);
  } catch (const kz::ScriptEnded&) {
    // The keys ran out in a question or a wait: the run would end here.
  }
  if (reach.on && !starts.empty()) {
    ++reach.ran[static_cast<size_t>(position)];
    if (!board_line.Sent().empty()) ++reach.sent[static_cast<size_t>(position)];
  }
  Check(program.macro.ResponderMode == 0);
  Check(kz::SectorTableSize(program.universe) == kUniverse);
  for (int s = 1; s <= kUniverse; ++s)
    for (int warp : kz::WarpsOf(program.universe, s)) Check(warp >= 1 && warp <= kUniverse);
  return 0;
}
