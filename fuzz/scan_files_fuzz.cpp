// The log scanners as the program runs them, on files: the input is split at
// its first NUL byte into the capture log (GameName.LOG) and the previous
// statistics file (GameName.DAT). The statistics scan writes the new .DAT
// and the asset listing, the trader scan appends to the .TRD, the purge
// shortens it, and the database is loaded from what was written. Whatever
// the files hold, nothing may crash and the tables must stay whole.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "context/program.h"
#include "fuzz_machine.h"
#include "logscan/log_operations.h"
#include "platform/dos.h"
#include "platform/machine.h"
#include "platform/test_line.h"
#include "universe/universe.h"

namespace {

constexpr int kUniverse = 1000;

void Check(bool condition) {
  if (!condition) std::abort();
}

const std::filesystem::path& WorkDirectory() { return FuzzWorkDirectory("kz_scan_files_fuzz"); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  for (const auto& entry : std::filesystem::directory_iterator(WorkDirectory()))
    std::filesystem::remove_all(entry.path());
  const size_t split = input.find('\0');
  const kz::Dos dos(WorkDirectory());
  dos.ReplaceFile("FUZZ.LOG", input.substr(0, split));
  if (split != std::string_view::npos) dos.ReplaceFile("FUZZ.DAT", input.substr(split + 1));

  kz::Machine& machine = FuzzMachine(WorkDirectory(), std::make_unique<kz::TestLine>());
  kz::Program program(machine, kz::Options{});
  program.GameName = "FUZZ";
  program.config.UniverseSize = kUniverse;
  program.config.SpaceGraphics = 0;
  kz::CreateSectorTable(program.universe, kUniverse);
  kz::CreateBustedTable(program.universe, kUniverse);
  const auto quiet = [](std::string_view) {};

  const kz::LogScanSummary summary = kz::ScanLogToFiles(program, quiet);
  Check(summary.log_read);
  Check(summary.found_entries >= 0 && summary.busted_marks >= 0);
  const kz::TraderScanSummary traders = kz::ScanTradersToFile(program, "FUZZ.LOG", quiet);
  Check(traders.log_read);
  if (traders.appended) {
    const std::string trd = dos.ReadFile("FUZZ.TRD").value_or("");
    Check(trd.size() >= 2 && trd.compare(trd.size() - 2, 2, "\r\n") == 0);
  }
  kz::PurgeTraderFile(program, "1");

  kz::LoadDatabase(program, false);
  Check(kz::SectorTableSize(program.universe) == kUniverse);
  for (size_t s = 0; s < program.universe.BustedTable.size(); ++s)
    Check(program.universe.BustedTable[s] == 0 || program.universe.BustedTable[s] == 1);
  return 0;
}
