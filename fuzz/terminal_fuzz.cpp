// Random bytes from the line, through the terminal and both watchers, into a
// 1000-sector universe. The first byte picks the situation (location, screen
// height, carrier, sound); the second the capture the terminal works for:
// none (the terminal displays and watches), the download's capture of the
// sector or the port report (QuietMode 12, through the capture file's
// temporary and its check), or a level scan's (QuietMode 6, each line
// through the level capture as the scan's hook takes it). The rest arrives
// one byte per call, as the loops hand it over. Whatever arrives, nothing
// may crash, the tables and the current sector must hold only what a
// universe can have, and a report that replaces its file must pass the
// report check.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string_view>

#include "analysis/level_scan.h"
#include "base/text.h"
#include "context/program.h"
#include "core/download_hooks.h"
#include "core/terminal.h"
#include "fuzz_machine.h"
#include "platform/dos.h"
#include "platform/machine.h"
#include "platform/test_line.h"
#include "universe/line_reader.h"
#include "universe/universe.h"

namespace {

constexpr int kUniverse = 1000;

const std::filesystem::path& WorkDirectory() { return FuzzWorkDirectory("kz_terminal_fuzz"); }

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

enum class Capture { kNone, kSectorReport, kPortReport, kLevelScan };

// With KZ_FUZZ_REACH set, the target counts the inputs of each capture and
// how the download's captures ended, and prints the counts when the process
// ends: a short run shows that both capture modes are reached.
struct Reach {
  std::array<uint64_t, 4> inputs{};
  std::array<uint64_t, 7> outcomes{};  // by kz::CaptureOutcome
  uint64_t level_lines = 0;            // lines the level capture kept
  bool on = std::getenv("KZ_FUZZ_REACH") != nullptr;
  ~Reach() {
    if (!on) return;
    static constexpr const char* kCaptures[] = {"none", "sector report", "port report",
                                                "level scan"};
    static constexpr const char* kOutcomes[] = {"not open", "dropped",    "replaced", "no report",
                                                "foreign",  "above size", "too large"};
    for (size_t c = 0; c < inputs.size(); ++c)
      std::fprintf(stderr, "capture %-14s inputs %8llu\n", kCaptures[c],
                   static_cast<unsigned long long>(inputs[c]));
    for (size_t o = 0; o < outcomes.size(); ++o)
      std::fprintf(stderr, "report %-11s %8llu\n", kOutcomes[o],
                   static_cast<unsigned long long>(outcomes[o]));
    std::fprintf(stderr, "level lines kept %8llu\n", static_cast<unsigned long long>(level_lines));
  }
};
Reach reach;

// A report that replaced its file: every line that starts with a number is
// a report line of the universe, and the file is no larger than such a
// report can be.
void CheckReplacedReport(const kz::Dos& dos, const std::string& name, kz::ReportKind kind) {
  kz::LineReader reader;
  Check(reader.Open(dos, name));
  Check(reader.file_length() <= kz::ReportByteLimit(kUniverse));
  kz::ReportTally tally;
  while (auto line = reader.Next()) kz::TallyReportLine(tally, kind, *line);
  Check(tally.foreign_lines == 0 && tally.report_lines > 0 && tally.highest <= kUniverse);
}

// No temporary of a capture is left in the directory.
void CheckNoTemporaries() {
  for (const auto& entry : std::filesystem::directory_iterator(WorkDirectory()))
    Check(entry.path().filename().string()[0] != '.');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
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

  const Capture capture = static_cast<Capture>(data[1] % 4);
  if (reach.on) ++reach.inputs[static_cast<size_t>(capture)];
  const kz::Dos dos(WorkDirectory());
  const kz::ReportKind kind =
      capture == Capture::kPortReport ? kz::ReportKind::kPorts : kz::ReportKind::kSectors;
  const std::string report_name = kind == kz::ReportKind::kPorts ? "FUZZ.PRT" : "FUZZ.SCT";
  dos.DeleteFile(report_name);
  kz::LevelCapture level;
  if (capture == Capture::kSectorReport || capture == Capture::kPortReport) {
    program.terminal.QuietMode = kz::kQuietDownload;
    kz::OpenDownloadCapture(program, report_name, kind, kUniverse);
  } else if (capture == Capture::kLevelScan) {
    program.terminal.QuietMode = kz::kQuietScan;
    level.Reset(kUniverse);
    level.file = dos.BeginReplace("FUZZ.LV1");
  }

  for (size_t i = 2; i < size; ++i) {
    const char byte = static_cast<char>(data[i]);
    kz::TerminalFeed(program, std::string_view(&byte, 1));
    if (capture == Capture::kLevelScan && byte == '\r') {
      kz::CaptureLevelLine(level, program.terminal.CurrentLine, kUniverse);
      if (reach.on && !level.file_text.empty()) ++reach.level_lines;
      level.file.Write(level.file_text);
      level.file_text.clear();
    }
  }
  CheckTables(program);

  if (capture == Capture::kSectorReport || capture == Capture::kPortReport) {
    const kz::CaptureResult result = kz::CloseDownloadCapture(program, true);
    program.terminal.QuietMode = 0;
    Check(result.tally.bytes <=
          kz::ReportByteLimit(kUniverse) + 2 * static_cast<int64_t>(size) + 2);
    if (reach.on) ++reach.outcomes[static_cast<size_t>(result.outcome)];
    if (result.outcome == kz::CaptureOutcome::kReplaced)
      CheckReplacedReport(dos, report_name, kind);
    else
      Check(!dos.FileExists(report_name));
  } else if (capture == Capture::kLevelScan) {
    level.file.Commit();
    for (int s = 0; s <= kUniverse; ++s) Check(!level.Reached(s) || (s >= 1 && s <= kUniverse));
  }
  CheckNoTemporaries();
  return 0;
}
