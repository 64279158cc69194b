// Random bytes from the line, through the terminal and both watchers, into a
// 1000-sector universe. The first byte picks the situation (location, screen
// height, carrier, sound); the rest arrives one byte per call, as the main
// loop hands it over. Whatever arrives, nothing may crash, and the tables
// and the current sector must hold only what a universe can have.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string_view>

#include "base/text.h"
#include "context/program.h"
#include "core/terminal.h"
#include "fuzz_machine.h"
#include "platform/machine.h"
#include "platform/test_line.h"
#include "universe/universe.h"

namespace {

constexpr int kUniverse = 1000;

const std::filesystem::path& WorkDirectory() {
  static const std::filesystem::path directory = [] {
    auto path = std::filesystem::temp_directory_path() / "kz_terminal_fuzz";
    std::filesystem::create_directories(path);
    return path;
  }();
  return directory;
}

void Check(bool condition) {
  if (!condition) std::abort();
}

void CheckTables(const kz::Program& program) {
  const kz::UniverseTables& tables = program.universe;
  Check(kz::SectorTableSize(tables) == kUniverse);
  Check(tables.BustedTable.size() == kUniverse + 1);
  for (int s = 1; s <= kUniverse; ++s) {
    const std::string_view record = kz::RecordText(tables, s);
    Check(record.size() == kz::kSectorRecordLength);
    const std::string_view code = record.substr(kz::kWarpAreaLength);
    Check(code == "  " || (code[0] == 'P' && code[1] >= '0' && code[1] <= '9'));
    for (int warp : kz::WarpsOf(tables, s)) Check(warp >= 1 && warp <= kUniverse);
    Check(tables.BustedTable[static_cast<size_t>(s)] == 0 ||
          tables.BustedTable[static_cast<size_t>(s)] == 1);
  }
  const std::string& current = program.vars[kz::kCurrentSectorVar];
  if (!current.empty()) {
    Check(current.size() == 4);
    const int n = kz::ParseInt(current);
    Check(n >= 1 && n <= kUniverse);
  }
  Check(program.watch.PromptState >= 0 && program.watch.PromptState <= 8);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  auto line = std::make_unique<kz::TestLine>();
  kz::TestLine& test_line = *line;
  kz::Machine& machine = FuzzMachine(WorkDirectory(), std::move(line));
  kz::Program program(machine, kz::Options{});
  kz::CreateSectorTable(program.universe, kUniverse);
  kz::CreateBustedTable(program.universe, kUniverse);

  const uint8_t setup = data[0];
  program.watch.PromptState = setup % 9;
  program.terminal.TerminalRows = (setup & 0x10) != 0 ? 40 : 24;
  test_line.SetCarrier((setup & 0x20) == 0);
  program.config.SoundOn = (setup & 0x40) != 0 ? 1 : 0;
  program.config.SpaceGraphics = (setup & 0x80) != 0 ? 1 : 0;

  for (size_t i = 1; i < size; ++i) {
    const char byte = static_cast<char>(data[i]);
    kz::TerminalFeed(program, std::string_view(&byte, 1));
  }
  CheckTables(program);
  return 0;
}
