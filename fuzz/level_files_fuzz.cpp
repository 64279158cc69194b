// The level files (GAME.LV1 to .LV3) and their assembly into the warp file.
// The input is split at NUL bytes into up to three level files. Each is read
// through the scanners' capture of received lines, as if the plotter had
// printed it, and then, as written, assembled with the others into GAME.WRP,
// which the data menu's merge reads back. Whatever the files hold, nothing
// may crash, every warp must be a sector of the universe, and every line of
// the .WRP file is a sector and its record.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "analysis/level_scan.h"
#include "context/program.h"
#include "fuzz_machine.h"
#include "platform/dos.h"
#include "platform/machine.h"
#include "platform/test_line.h"
#include "universe/data_merge.h"
#include "universe/universe.h"

namespace {

// Small, because every input loads, checks and saves every sector: the
// paths for numbers beyond it are taken all the same.
constexpr int kUniverse = 200;

void Check(bool condition) {
  if (!condition) std::abort();
}

const std::filesystem::path& WorkDirectory() { return FuzzWorkDirectory("kz_level_files_fuzz"); }

void CheckWarps(const kz::UniverseTables& tables) {
  for (int s = 1; s <= kz::SectorTableSize(tables); ++s)
    for (int warp : kz::WarpsOf(tables, s)) Check(warp >= 1 && warp <= kUniverse);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  for (const auto& entry : std::filesystem::directory_iterator(WorkDirectory()))
    std::filesystem::remove_all(entry.path());
  const kz::Dos dos(WorkDirectory());

  // The capture of the plotter's lines.
  kz::LevelCapture capture;
  capture.Reset(kUniverse);
  for (size_t start = 0; start <= input.size();) {
    const size_t end = std::min(input.find('\n', start), input.size());
    kz::CaptureLevelLine(capture, input.substr(start, end - start), kUniverse);
    start = end + 1;
  }
  Check(capture.reached.size() == kUniverse + 1);
  Check(capture.file_text.empty() ||
        capture.file_text.compare(capture.file_text.size() - 2, 2, "\r\n") == 0);

  // The assembly of the three level files.
  std::string_view rest = input;
  for (int level = 1; level <= 3; ++level) {
    const size_t split = level < 3 ? rest.find('\0') : std::string_view::npos;
    dos.ReplaceFile("GAME.LV" + std::to_string(level), rest.substr(0, split));
    if (split == std::string_view::npos) break;
    rest.remove_prefix(split + 1);
  }
  kz::Machine& machine = FuzzMachine(WorkDirectory(), std::make_unique<kz::TestLine>());
  kz::Program program(machine, kz::Options{});
  program.GameName = "GAME";
  program.config.UniverseSize = kUniverse;
  program.config.SpaceGraphics = 0;
  kz::LoadDatabase(program, false);
  kz::AssembleWarps(program, 2);
  CheckWarps(program.universe);

  const std::string wrp = dos.ReadFile("GAME.WRP").value_or("");
  for (size_t start = 0; start < wrp.size();) {
    const size_t end = wrp.find("\r\n", start);
    Check(end != std::string::npos);
    Check(end - start == 4 + 1 + kz::kSectorRecordLength);
    start = end + 2;
  }
  // The data menu's merge of the warp file into the database.
  kz::LoadDatabase(program, false);
  kz::MergeDataFile(program, "GAME.WRP");
  kz::LoadDatabase(program, false);
  CheckWarps(program.universe);
  return 0;
}
