// The program's data-file readers, one libFuzzer target per file kind (the
// kind is chosen when the target is compiled, KZ_FUZZ_FILE below). Each
// input is the whole file: it is put where the program looks for it and
// read the way the program reads it, then written back where the program
// writes that file, and read again. Whatever the file holds, nothing may
// crash, what is read must fit the tables it goes into, and what the program
// writes must read back to the same thing.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "base/text.h"
#include "context/program.h"
#include "core/capture.h"
#include "core/config_file.h"
#include "fuzz_machine.h"
#include "macro/macro_table.h"
#include "platform/dos.h"
#include "platform/machine.h"
#include "platform/run_error.h"
#include "platform/test_line.h"
#include "universe/data_merge.h"
#include "universe/line_reader.h"
#include "universe/universe.h"
#include "util/dos_shell.h"

#define KZ_FILE_SCT 1
#define KZ_FILE_PRT 2
#define KZ_FILE_DAT 3
#define KZ_FILE_WRP 4
#define KZ_FILE_CFG 5
#define KZ_FILE_MACRO_LINES 6
#define KZ_FILE_MAC 7
#define KZ_FILE_UTILITY 8
#define KZ_FILE_PLAYBACK 9
#define KZ_FILE_LINES 10

#ifndef KZ_FUZZ_FILE
#error "KZ_FUZZ_FILE names the file kind"
#endif

namespace {

// Small, because every input loads, checks, dumps and saves every sector:
// the readers' paths for numbers beyond it are taken all the same.
constexpr int kUniverse = 200;

void Check(bool condition) {
  if (!condition) std::abort();
}

const std::filesystem::path& WorkDirectory() {
  return FuzzWorkDirectory("kz_files_fuzz_" + std::to_string(KZ_FUZZ_FILE));
}

// Every input starts from an empty directory.
void ClearWorkDirectory() {
  for (const auto& entry : std::filesystem::directory_iterator(WorkDirectory()))
    std::filesystem::remove_all(entry.path());
}

[[maybe_unused]] void WriteInput(const std::string& name, std::string_view bytes) {
  kz::Dos(WorkDirectory()).ReplaceFile(name, bytes);
}

struct Session {
  std::unique_ptr<kz::Program> program;
  Session() {
    kz::Machine& machine = FuzzMachine(WorkDirectory(), std::make_unique<kz::TestLine>());
    program = std::make_unique<kz::Program>(machine, kz::Options{});
    program->GameName = "FUZZ";
    program->config.UniverseSize = kUniverse;
    program->config.SpaceGraphics = 0;
  }
};

[[maybe_unused]] void CheckTables(const kz::Program& program) {
  const kz::UniverseTables& tables = program.universe;
  const int size = kz::SectorTableSize(tables);
  Check(size == kUniverse);
  for (int s = 1; s <= size; ++s) {
    Check(kz::RecordText(tables, s).size() == kz::kSectorRecordLength);
    for (int warp : kz::WarpsOf(tables, s)) Check(warp >= 1 && warp <= kUniverse);
  }
  for (size_t s = 0; s < tables.BustedTable.size(); ++s)
    Check(tables.BustedTable[s] == 0 || tables.BustedTable[s] == 1);
  for (int sector : tables.ClassZeroPorts) Check(sector >= 0 && sector <= kUniverse);
}

// The dump of the tables without the explored percentage: that counts the
// sector lines read, and a hand-edited file may hold a sector twice.
[[maybe_unused]] std::string TablesDump(const kz::Program& program) {
  std::string dump = kz::DumpTables(program);
  const size_t at = dump.find("explored-percent");
  if (at != std::string::npos) dump.erase(at, dump.find('\n', at) - at);
  return dump;
}

// Loads the database from the files, saves it, and loads the saved files:
// the tables must come back as they were.
[[maybe_unused]] void LoadSaveLoad() {
  std::string first_dump;
  {
    Session session;
    try {
      kz::LoadDatabase(*session.program, false);
    } catch (const kz::DatabaseAbort&) {
      // Refused with the program's error report (a sector beyond the
      // universe): nothing was loaded, nothing is saved.
      return;
    }
    CheckTables(*session.program);
    first_dump = TablesDump(*session.program);
    session.program->universe.busted_changed = true;
    kz::WriteBustedList(*session.program);
    kz::SaveDatabase(*session.program);
  }
  Session again;
  kz::LoadDatabase(*again.program, false);
  CheckTables(*again.program);
  if (TablesDump(*again.program) != first_dump && std::getenv("KZ_FUZZ_EXPLAIN") != nullptr)
    std::fprintf(stderr, "loaded:\n%s\nafter the save:\n%s\n", first_dump.c_str(),
                 TablesDump(*again.program).c_str());
  Check(TablesDump(*again.program) == first_dump);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  ClearWorkDirectory();
#if KZ_FUZZ_FILE == KZ_FILE_SCT
  WriteInput("FUZZ.SCT", input);
  LoadSaveLoad();
#elif KZ_FUZZ_FILE == KZ_FILE_PRT
  WriteInput("FUZZ.PRT", input);
  LoadSaveLoad();
#elif KZ_FUZZ_FILE == KZ_FILE_DAT
  WriteInput("FUZZ.DAT", input);
  LoadSaveLoad();
#elif KZ_FUZZ_FILE == KZ_FILE_WRP
  // The data menu's merge of another game's warp file, then of the same
  // text as a port file, into a database that has both.
  WriteInput("OTHER.WRP", input);
  WriteInput("OTHER.PRT", input);
  WriteInput("FUZZ.PRT", "   1 Sol   BBB 100% 100% 100%\r\n");
  Session session;
  kz::LoadDatabase(*session.program, false);
  kz::MergeDataFile(*session.program, "OTHER.WRP");
  kz::MergeDataFile(*session.program, "OTHER.PRT");
  try {
    kz::LoadDatabase(*session.program, false);
  } catch (const kz::DatabaseAbort&) {
    return 0;  // the merged port file named a sector beyond the universe
  }
  CheckTables(*session.program);
#elif KZ_FUZZ_FILE == KZ_FILE_CFG
  WriteInput("FUZZ.cfg", input);
  Session session;
  kz::ReadConfigFile(*session.program);
  kz::WriteConfigFile(*session.program);
  const std::string written = kz::Dos(WorkDirectory()).ReadFile("FUZZ.cfg").value_or("");
  Session again;
  kz::ReadConfigFile(*again.program);
  // The program's own file is its five lines, each ended by CR LF, and it
  // reads back without trouble.
  size_t line_ends = 0;
  for (size_t at = written.find("\r\n"); at != std::string::npos; at = written.find("\r\n", at + 2))
    ++line_ends;
  Check(line_ends >= 5 && written.size() >= 2 &&
        written.compare(written.size() - 2, 2, "\r\n") == 0);
  kz::ReadConfigFile(*again.program);
  Check(kz::EffectiveUniverseSize(again.program->config.UniverseSize) <= kz::kMaxUniverseSize);
#elif KZ_FUZZ_FILE == KZ_FILE_MACRO_LINES
  WriteInput("kzmacros.fil", input);
  Session session;
  kz::LoadMacroTable(*session.program);
  for (int slot = 0; slot <= 30; ++slot) kz::GetUserMacro(*session.program, slot);
  const std::string text = kz::MacroLinesText(session.program->macro);
  kz::MacroState again;
  kz::ReadMacroLines(text, again);
  Check(kz::MacroLinesText(again) == text);
#elif KZ_FUZZ_FILE == KZ_FILE_MAC
  WriteInput("FUZZ.MAC", input);
  Session session;
  kz::LoadMacroTable(*session.program);
  std::string script;
  for (int slot = 0; slot <= 30; ++slot) script += kz::GetUserMacro(*session.program, slot);
  // The script is the file's first lines joined, without their line ends.
  Check(script.size() <= size);
  Check(script.find_first_of("\r\n") == std::string::npos);
#elif KZ_FUZZ_FILE == KZ_FILE_UTILITY
  const kz::UtilityList list = kz::ReadUtilityList(input);
  for (const std::string& entry : list) Check(entry.size() == kz::kUtilityRecordLength);
  const std::string text = kz::UtilityFileText(list);
  Check(kz::UtilityFileText(kz::ReadUtilityList(text)) == text);
#elif KZ_FUZZ_FILE == KZ_FILE_PLAYBACK
  // The received lines of a recording cover it exactly, in order.
  size_t position = 0;
  std::string joined;
  for (;;) {
    const size_t before = position;
    const kz::PlaybackLine line = kz::ReadPlaybackLine(input, position);
    Check(position >= before && position <= size);
    joined += line.text;
    if (line.end_of_file) break;
    Check(position > before);
  }
  Check(joined.size() <= size);
#elif KZ_FUZZ_FILE == KZ_FILE_LINES
  // The line reader hands out the file's lines; their bytes are the file's
  // bytes less the line ends.
  WriteInput("LINES.TXT", input);
  kz::LineReader reader;
  Check(reader.Open(kz::Dos(WorkDirectory()), "LINES.TXT"));
  size_t bytes = 0;
  size_t lines = 0;
  while (auto line = reader.Next()) {
    Check(line->find_first_of("\r\n") == std::string_view::npos);
    bytes += line->size();
    ++lines;
  }
  Check(bytes <= size);
  Check(lines <= size + 1);
#endif
  return 0;
}
