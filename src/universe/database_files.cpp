// Load and save of the universe database: GameName + ".SCT" (warps),
// ".PRT" (port classes) and the special-ports and busted sections of ".DAT".

#include <algorithm>
#include <string>
#include <string_view>

#include "base/text.h"
#include "context/program.h"
#include "platform/run_error.h"
#include "ui/alerts.h"
#include "ui/graphics.h"
#include "ui/status_fields.h"
#include "universe/line_reader.h"
#include "universe/universe.h"
#include "universe/universe_texts.h"

namespace kz {

namespace {

namespace text = universe_text;

constexpr std::string_view kLineEnd = "\r\n";

constexpr int kLoadingX = 171;
constexpr int kSavingX = 169;
constexpr int kStatusFg = 14;
constexpr int kStatusBg = 9;

// The load's progress bar on the status panel.
constexpr int kBarLeft = 190;
constexpr int kBarColumns = 83;
constexpr int kBarTop = 210;
constexpr int kBarBottom = 218;
constexpr int kBarColour = 12;
constexpr int kPanelColour = 3;
// The explored percentage on the status panel.
constexpr int kPercentRow = 35;
constexpr int kPercentColumn = 16;

bool IsBustedHeader(std::string_view line) { return EndsWith(line, text::kBustedMark); }

std::string FileName(const Program &program, std::string_view extension) {
  return program.GameName + std::string(extension);
}

class LoadProgress {
 public:
  LoadProgress(Display &display, bool shown, int64_t file_length)
      : display_(display), shown_(shown), step_(file_length / 81) {}

  void AfterLine(size_t line_length) {
    if (!shown_ || columns_ >= kBarColumns) return;
    gathered_ += static_cast<int64_t>(line_length);
    if (gathered_ > step_) {
      DrawColumn();
      gathered_ -= step_;
    }
  }

  void Finish() {
    if (!shown_) return;
    while (columns_ < kBarColumns) DrawColumn();
    display_.FilledBox(kBarLeft, kBarTop - 1, kBarLeft + kBarColumns - 1, kBarBottom + 1,
                       kPanelColour);
  }

 private:
  void DrawColumn() {
    int x = kBarLeft + columns_++;
    display_.Line(x, kBarTop, x, kBarBottom, kBarColour);
  }

  Display &display_;
  bool shown_;
  int64_t step_;
  int64_t gathered_ = 0;
  int columns_ = 0;
};

void ShowStatus(Program &program, std::string_view message, int x) {
  Display &display = program.machine.display;
  ClearStatusLine(display);
  GraphicsPrint(display, 0, message, x, kStatusTextY, kStatusFg, kStatusBg, 8);
}

// The .SCT file: each line with a sector number sets that sector's warp area.
int ReadSectorFile(Program &program, bool show_progress) {
  UniverseTables &tables = program.universe;
  int size = SectorTableSize(tables);
  LineReader reader;
  if (!reader.Open(program.machine.dos, FileName(program, ".SCT"))) return 0;
  LoadProgress progress(program.machine.display, show_progress, reader.file_length());
  int count = 0;
  while (auto line = reader.Next()) {
    int sector = SectorAtLineStart(*line);
    if (sector > 0) {
      // A sector beyond the universe never makes the game unstartable: it
      // is skipped, counted and kept in the file by the save.
      if (sector > size) {
        ++tables.sectors_beyond;
        progress.AfterLine(line->size());
        continue;
      }
      ++count;
      SetRecord(tables, sector, RecordFromLine(*line, tables.sector_width));
    }
    progress.AfterLine(line->size());
  }
  progress.Finish();
  return count;
}

// The port code of a .PRT line from the buy marks of its three products; 0
// for a line whose first mark is neither "-" nor blank. A 5-column line has
// every mark one column further right.
char PortClassOfLine(std::string_view line) {
  const size_t shift = static_cast<size_t>(LineSectorWidth(line) - kNarrowSectorWidth);
  auto at = [&](size_t column) {
    column += shift;
    return column <= line.size() ? line[column - 1] : '\0';
  };
  char ore = at(6);
  bool buys_organics = at(18) == '-';
  bool buys_equipment = at(30) == '-';
  if (ore == '-') {
    if (buys_organics) return buys_equipment ? '8' : '1';
    return buys_equipment ? '2' : '6';
  }
  if (ore == ' ') {
    if (buys_organics) return buys_equipment ? '3' : '5';
    return buys_equipment ? '4' : '7';
  }
  return 0;
}

void ReadPortFile(Program &program, bool show_progress) {
  UniverseTables &tables = program.universe;
  int size = SectorTableSize(tables);
  LineReader reader;
  if (!reader.Open(program.machine.dos, FileName(program, ".PRT"))) return;
  LoadProgress progress(program.machine.display, show_progress, reader.file_length());
  while (auto line = reader.Next()) {
    int sector = SectorAtLineStart(*line);
    if (sector > 0 && sector <= size) {
      char digit = PortClassOfLine(*line);
      if (digit != 0) {
        StorePortClass(tables, sector, digit);
      } else {
        ClearPortCode(tables, sector);
      }
    }
    progress.AfterLine(line->size());
  }
  progress.Finish();
}

// Calls fn with the number of each entry of a busted-section line (numbers
// separated by blanks).
template <typename Fn>
void ForEachBustedEntry(std::string_view line, Fn fn) {
  size_t pos = 0;
  while (pos < line.size()) {
    while (pos < line.size() && line[pos] == ' ') ++pos;
    size_t end = line.find(' ', pos);
    if (end == std::string_view::npos) end = line.size();
    if (end > pos) fn(ParseInt(line.substr(pos, end - pos)));
    pos = end;
  }
}

// The section's lines after its header: an empty line, then three entries
// a line.
std::string BustedSection(const std::vector<int> &sectors, int width) {
  std::string out(kLineEnd);
  int on_line = 0;
  for (int sector : sectors) {
    out += "      " + SectorText(sector, width);
    if (++on_line == 3) {
      out += kLineEnd;
      on_line = 0;
    }
  }
  if (on_line > 0) out += kLineEnd;
  return out;
}

// The .SCT file: explored sectors ascending, trailing blanks removed.
std::string SectorFileText(const UniverseTables &tables) {
  std::string out;
  int size = SectorTableSize(tables);
  const int width = tables.sector_width;
  out.reserve(static_cast<size_t>(size) * 24);
  for (int sector = 1; sector <= size; ++sector) {
    std::string_view record = RecordText(tables, sector);
    if (record.substr(0, static_cast<size_t>(width)) == SectorText(0, width)) continue;
    out += SectorText(sector, width);
    out += ' ';
    out += TrimRight(record.substr(0, WarpAreaLength(width)));
    out += kLineEnd;
  }
  return out;
}

// The lines of the .SCT file on disk that name sectors above the table's
// size, as they stand.
std::string LinesBeyond(Program &program) {
  const int size = SectorTableSize(program.universe);
  std::string out;
  LineReader reader;
  if (!reader.Open(program.machine.dos, FileName(program, ".SCT"))) return out;
  while (auto line = reader.Next()) {
    if (SectorAtLineStart(*line) <= size) continue;
    out += *line;
    out += kLineEnd;
  }
  return out;
}

// The progress bar and the percentage belong to the status panel of the main
// screen, which the full-height terminal covers.
bool StatusPanelShown(const Program &program) { return program.terminal.ConsoleShown(); }

}  // namespace

DatabaseAbort::DatabaseAbort()
    : std::runtime_error(std::string(text::kAbortLine1)),
      lines{text::kAbortLine1, text::kAbortLine2, text::kAbortLine3} {}

void ReadDatSections(Program &program) {
  UniverseTables &tables = program.universe;
  CreateBustedTable(tables, EffectiveUniverseSize(program.config.UniverseSize));
  tables.ClassZeroPorts = {};
  LineReader reader;
  if (!reader.Open(program.machine.dos, FileName(program, ".DAT"))) return;
  int class_zero_count = 0;
  bool in_busted = false;
  while (auto line = reader.Next()) {
    // A line that reads as both headers is the busted header, as it is to
    // the writer of the busted list; else a save would lose the busts.
    if (!IsBustedHeader(*line) && Mid(*line, text::kSpecialPortsMarkColumn,
                                      text::kSpecialPortsMark.size()) == text::kSpecialPortsMark) {
      while (auto entry = reader.Next()) {
        if (EndsWith(*entry, text::kSectionEnd)) break;
        if (IsBustedHeader(*entry)) {
          in_busted = true;
          break;
        }
        // A 5-column sector moves the mark one column to the right.
        const size_t shift = static_cast<size_t>(LineSectorWidth(*entry) - kNarrowSectorWidth);
        if (Mid(*entry, text::kStardockMarkColumn + shift, text::kStardockMark.size()) ==
            text::kStardockMark) {
          program.vars[kStardockSectorVar] =
              std::string(Mid(*entry, 1, static_cast<size_t>(LineSectorWidth(*entry))));
        } else if (entry->find(text::kClassZeroMark) != std::string_view::npos) {
          if (class_zero_count < static_cast<int>(tables.ClassZeroPorts.size())) {
            int sector = SectorAtLineStart(*entry);
            bool in_range = sector >= 1 && sector < static_cast<int>(tables.BustedTable.size());
            tables.ClassZeroPorts[static_cast<size_t>(class_zero_count)] = in_range ? sector : 0;
          }
          ++class_zero_count;
        }
      }
      // A section without its "---" end line ends at the busted header,
      // which is never a port line; else the busts would not be read and
      // the next write would lose them.
      if (!in_busted) continue;
    }
    if (in_busted || IsBustedHeader(*line)) {
      while (auto entry = reader.Next()) {
        ForEachBustedEntry(*entry, [&](int sector) { SetBusted(tables, sector, 1); });
      }
    }
  }
  // The table now holds what the file says.
  tables.busted_changed = false;
}

int ExploredPercentOf(int known_sectors, int universe_size) {
  return static_cast<int>(RoundEven(known_sectors * 100.0 / universe_size));
}

void RecountExplored(Program &program) {
  UniverseTables &tables = program.universe;
  if (!tables.holds_database) return;
  int known = 0;
  for (int sector = 1; sector <= SectorTableSize(tables); ++sector) {
    if (HasData(tables, sector)) ++known;
  }
  tables.ExploredPercent =
      ExploredPercentOf(known, EffectiveUniverseSize(program.config.UniverseSize));
  if (StatusPanelShown(program)) DrawExploredField(program, true);
}

void LoadDatabase(Program &program) {
  LoadDatabase(program, StatusPanelShown(program));
  const std::string skipped = SkippedSectorsText(program);
  if (!skipped.empty()) StatusAlert(program, skipped, 1);
}

std::string SkippedSectorsText(const Program &program) {
  const int skipped = program.universe.sectors_beyond;
  if (skipped == 0) return {};
  return FileName(program, ".SCT") + ": " + std::to_string(skipped) +
         std::string(skipped == 1 ? text::kSkippedSector : text::kSkippedSectors);
}

void LoadDatabase(Program &program, bool show_progress) {
  UniverseTables &tables = program.universe;
  Dos &dos = program.machine.dos;
  int size = EffectiveUniverseSize(program.config.UniverseSize);

  // Until the load is through, the table is not the database and no save
  // may write it over the files.
  CreateSectorTable(tables, size);
  tables.holds_database = false;
  tables.sectors_beyond = 0;
  int count = 0;
  if (dos.FileExists(FileName(program, ".SCT"))) {
    ShowStatus(program, text::kLoading, kLoadingX);
    count = ReadSectorFile(program, show_progress);
  }
  tables.ExploredPercent = ExploredPercentOf(count, size);

  ReadDatSections(program);
  for (int sector : tables.ClassZeroPorts) {
    if (sector != 0) StorePortClass(tables, sector, '0');
  }
  StorePortClass(tables, 1, '0');

  ReadPortFile(program, show_progress);
  tables.holds_database = true;

  Display &display = program.machine.display;
  ClearStatusLine(display);
  if (show_progress) {
    display.FilledBox(127, 270, 167, 280, kPanelColour);
    display.SetCursor(kPercentRow, kPercentColumn);
    display.PrintText(RightAlign(std::to_string(tables.ExploredPercent), 4) + "%",
                      kPercentColourValue);
  }
}

void SaveDatabase(Program &program, int mode) {
  UniverseTables &tables = program.universe;
  if (mode == 1) ShowStatus(program, text::kSaving, kSavingX);
  // A shrunk or scratch table, or one never loaded, is not the database: it
  // must not replace the file.
  if (tables.holds_database) {
    std::string out = SectorFileText(tables);
    if (tables.sectors_beyond > 0) out += LinesBeyond(program);
    program.machine.dos.ReplaceFile(FileName(program, ".SCT"), out);
  }
  if (mode == 1) {
    ShrinkSectorTable(tables);
    ClearStatusLine(program.machine.display);
  }
}

void WriteBustedList(Program &program) {
  UniverseTables &tables = program.universe;
  if (!tables.busted_changed) return;
  const Dos &dos = program.machine.dos;
  std::string dat_name = FileName(program, ".DAT");
  const int table_size = static_cast<int>(tables.BustedTable.size()) - 1;

  std::string out;
  bool has_header = false;
  // Entries of the old section for sectors the table cannot hold: kept.
  std::vector<int> sectors;
  LineReader reader;
  if (dos.FileExists(dat_name)) {
    // A file that is there but cannot be read is left alone rather than
    // replaced by the busted section alone.
    if (!reader.Open(dos, dat_name)) return;
    while (auto line = reader.Next()) {
      if (has_header) {
        ForEachBustedEntry(*line, [&](int sector) {
          if (sector > table_size) sectors.push_back(sector);
        });
        continue;
      }
      out += *line;
      out += kLineEnd;
      has_header = IsBustedHeader(*line);
    }
  }
  for (int sector = 1; sector <= table_size; ++sector)
    if (tables.BustedTable[static_cast<size_t>(sector)] == 1) sectors.push_back(sector);
  std::sort(sectors.begin(), sectors.end());
  sectors.erase(std::unique(sectors.begin(), sectors.end()), sectors.end());
  if (sectors.empty() && !has_header) {
    tables.busted_changed = false;
    return;
  }
  if (!has_header) {
    out += text::kBustedHeader;
    out += kLineEnd;
  }
  out += BustedSection(sectors, SectorWidthFor(EffectiveUniverseSize(program.config.UniverseSize)));
  dos.ReplaceFile(dat_name, out);
  tables.busted_changed = false;
}

}  // namespace kz
