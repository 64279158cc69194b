// The .twx exchange file against the program's own data: the export of the
// tables, the .PRT figures and the .DAT deployments, and the import of a
// map into the sector table, the .PRT file and the .DAT's special ports.

#include "universe/twx_exchange.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "base/text.h"
#include "context/program.h"
#include "universe/data_merge.h"
#include "universe/universe.h"
#include "universe/universe_texts.h"

namespace kz {

namespace {

namespace text = universe_text;

constexpr std::string_view kLineEnd = "\r\n";
// The Buy/Sell patterns of the trading classes 1-8 over Fuel Ore, Organics,
// Equipment.
constexpr std::array<std::string_view, 8> kClassPatterns = {"BBS", "BSB", "SBB", "SSB",
                                                            "SBS", "BSS", "SSS", "BBB"};
// The columns of the three product fields of a .PRT line.
constexpr std::array<size_t, 3> kProductColumns = {6, 18, 30};
constexpr int32_t kMaxAmount = 99999;  // five columns
constexpr int kMaxPercent = 100;
constexpr int kMaxMines = 32767;  // the record's 16 bits
// Limits known and newly imported class-zero ports together.
constexpr int kClassZeroPlaces = 3;
constexpr size_t kFoundEntryLength = 76;  // one more in a 5-column game

// PortLine uses class - 1 as an index into kClassPatterns, so this test has to come before it.
bool IsTradingClass(int info) { return info >= 1 && info <= 8; }
// A destroyed port, none, or one under construction: no port to trade at.
bool IsNoPort(int info) { return info == kTwxNoPort || info >= kTwxDestroyed; }

// Seconds since 1970 on the local wall clock, within the file's 31 bits.
int32_t TwxTime(int64_t seconds) {
  // A missing file is passed in as 0 and stays 0, which makes it older than any real time.
  return static_cast<int32_t>(std::clamp<int64_t>(seconds, 0, INT32_MAX));
}

// The wall-clock fields are counted as if they were UTC, with no zone correction: 2 January 1970,
// 01:00:05 gives 86400 + 3600 + 5 = 90005.
int64_t LocalSeconds(const LocalTime& time) {
  using namespace std::chrono;
  const sys_days days = year(time.year) / month(static_cast<unsigned>(time.month)) /
                        day(static_cast<unsigned>(time.day));
  return static_cast<int64_t>(days.time_since_epoch().count()) * 86400 + time.hour * 3600 +
         time.minute * 60 + time.second;
}

// A count of a file's column: digits, blanks and thousands commas; -1 for
// anything else or nothing.
int64_t CountOf(std::string_view field) {
  // Blanks and commas are skipped wherever they stand, so "1,234" gives 1234, while a minus sign
  // or a letter gives -1.
  int64_t value = 0;
  bool digit_seen = false;
  for (char c : field) {
    if (c == ' ' || c == ',') continue;
    if (c < '0' || c > '9') return -1;
    digit_seen = true;
    // Capping after each digit keeps a long row of digits from overflowing the 64-bit value.
    value = std::min<int64_t>(value * 10 + (c - '0'), INT32_MAX);
  }
  return digit_seen ? value : -1;
}

// How far right the columns of a .PRT line stand: one in a 5-column line.
size_t PortLineShift(std::string_view line) {
  return static_cast<size_t>(LineSectorWidth(line) - kNarrowSectorWidth);
}

// The trading class (1-8) of a .PRT line's buy marks; 0 for none.
int ClassOfPortLine(std::string_view line) {
  // Marks "-", "-" and " " make "BBS", the first pattern, so the class is 1. Any other character
  // in a mark column means the line has no readable class.
  std::string pattern;
  const size_t shift = PortLineShift(line);
  for (size_t column : kProductColumns) {
    const std::string_view mark = Mid(line, column + shift, 1);
    if (mark == "-")
      pattern += 'B';
    else if (mark == " ")
      pattern += 'S';
    else
      return 0;
  }
  for (size_t i = 0; i < kClassPatterns.size(); ++i)
    if (kClassPatterns[i] == pattern) return static_cast<int>(i) + 1;
  return 0;
}

// A .PRT line in the layout of the game's port report: the sector in the
// game's sector width, then per product the buy mark, the amount in 5
// columns, a blank, the percentage in 3 columns and "%", blank-separated.
// Unknown figures are those of `held`, or 0.
std::string PortLine(int sector, int port_class, const TwxSector& record, const PortFigures& held,
                     int sector_width) {
  // The sector and its blank fill columns 1 to 5 of a 4-column line. Each product then takes 12
  // columns, so the marks land in columns 6, 18 and 30, where ClassOfPortLine and
  // PortFiguresOfLine look for them.
  std::string line = SectorText(sector, sector_width) + " ";
  const std::string_view pattern = kClassPatterns[static_cast<size_t>(port_class - 1)];
  for (size_t p = 0; p < 3; ++p) {
    // A negative figure means unknown. If the held figure is unknown too, the clamp below turns
    // its -1 into 0.
    int64_t amount = record.amounts[p] >= 0 ? record.amounts[p] : held.amounts[p];
    int64_t percent = record.percents[p] >= 0 ? record.percents[p] : held.percents[p];
    // Without the limits a large figure would outgrow its field and push the later products out of
    // their columns.
    amount = std::clamp<int64_t>(amount, 0, kMaxAmount);
    percent = std::clamp<int64_t>(percent, 0, kMaxPercent);
    line += pattern[p] == 'B' ? '-' : ' ';
    line +=
        RightAlign(std::to_string(amount), 5) + " " + RightAlign(std::to_string(percent), 3) + "%";
    if (p < 2) line += ' ';
  }
  return line;
}

// Warps are listed in ascending order in the export and in the .DAT entries, whatever order the
// record holds them in.
std::vector<int> SortedWarps(const UniverseTables& tables, int sector) {
  const WarpList list = WarpsOf(tables, sector);
  std::vector<int> warps(list.begin(), list.end());
  std::sort(warps.begin(), warps.end());
  return warps;
}

// This is the layout StoreWarps takes: {12, 345} becomes "   12  345". There is no separator, so a
// 5-digit number touches the one before it.
std::string WarpFields(const std::vector<int>& warps) {
  std::string fields;
  for (int warp : warps) fields += RightAlign(std::to_string(warp), 5);
  return fields;
}

std::string ExtensionOf(std::string_view name) {
  // Takes up to three characters after the first dot, in upper case: "map.twx" gives "TWX".
  const size_t dot = name.find('.');
  if (dot == std::string_view::npos) return "";
  return UpperCase(std::string(name.substr(dot + 1, 3)));
}

bool IsSpecialPortsHeader(std::string_view line) {
  // The busted header is ruled out first, so it can't be mistaken for this one whatever stands in
  // the mark's columns.
  return !EndsWith(line, text::kBustedMark) &&
         Mid(line, text::kSpecialPortsMarkColumn, text::kSpecialPortsMark.size()) ==
             text::kSpecialPortsMark;
}

// Where the special-ports section's entries end: an empty line, the
// "None Found" line, the dashes, or the busted header.
bool EndsSpecialPorts(std::string_view line) {
  return line.empty() || Mid(line, 4, 4) == "None" || StartsWith(line, "--") ||
         EndsWith(line, text::kSectionEnd) || EndsWith(line, text::kBustedMark);
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) {
    out += line;
    out += kLineEnd;
  }
  return out;
}

// 0 means that no sector is known; a blank value or a number outside the universe gives the same
// answer.
int SectorOfVariable(std::string_view value, int universe_size) {
  const std::string trimmed = Trim(value);
  if (trimmed.empty()) return 0;
  const int sector = ParseInt(trimmed);
  return sector >= 1 && sector <= universe_size ? sector : 0;
}

std::string FileName(const Program& program, std::string_view extension) {
  return program.GameName + std::string(extension);
}

}  // namespace

// Reads the .DAT as a sequence of sections: a header line selects what the following entries
// count, and a line of dashes or one starting with "** " ends the section. The result is indexed
// by sector number, with index 0 unused.
std::vector<DeployedInSector> DeployedFromDat(const std::vector<std::string>& dat_lines,
                                              int universe_size) {
  std::vector<DeployedInSector> deployed(static_cast<size_t>(std::max(universe_size, 0)) + 1);
  enum class Section { kNone, kFighters, kArmid, kLimpet };
  Section section = Section::kNone;
  for (const std::string& line : dat_lines) {
    if (EndsWith(line, text::kDatFightersMark)) {
      section = Section::kFighters;
      continue;
    }
    if (EndsWith(line, text::kDatArmidMark)) {
      section = Section::kArmid;
      continue;
    }
    if (EndsWith(line, text::kDatLimpetMark)) {
      section = Section::kLimpet;
      continue;
    }
    // Entries outside the three sections, such as special ports, also start with sector numbers
    // and must not be counted.
    if (section == Section::kNone) continue;
    if (StartsWith(line, "----") || StartsWith(line, "** ")) {
      section = Section::kNone;
      continue;
    }
    // The closing "Total" and "No ... Found" lines name no sector.
    const int sector = SectorAtLineStart(line);
    if (sector < 1 || sector > universe_size) continue;
    // A 5-column entry has every column one further right.
    const size_t shift = static_cast<size_t>(LineSectorWidth(line) - kNarrowSectorWidth);
    // The count stands in columns 5 to 16, or 6 to 17 behind a 5-column sector number.
    const int64_t count = CountOf(Mid(line, 5 + shift, 12));
    if (count < 0) continue;
    DeployedInSector& here = deployed[static_cast<size_t>(sector)];
    switch (section) {
      case Section::kFighters: {
        // A negative count means that no entry has been seen yet. Further entries for the same
        // sector add to the count but leave the type of the first one in place.
        const bool first = here.fighters < 0;
        here.fighters =
            static_cast<int32_t>(std::min<int64_t>((first ? 0 : here.fighters) + count, INT32_MAX));
        if (first) {
          // The mode word is searched for from the column after the count, so its exact position
          // doesn't matter.
          const std::string_view rest = Mid(line, 17 + shift);
          for (auto [word, type] : {std::pair{text::kDatTollMode, kTwxToll},
                                    std::pair{text::kDatOffensiveMode, kTwxOffensive},
                                    std::pair{text::kDatDefensiveMode, kTwxDefensive}})
            if (rest.find(word) != std::string_view::npos) here.fighter_type = type;
        }
        break;
      }
      case Section::kArmid:
        // The sum is formed in 64 bits and then capped, so repeated entries can't overflow the
        // 16-bit field of the export record.
        here.armid_mines = static_cast<int>(std::min<int64_t>(here.armid_mines + count, kMaxMines));
        break;
      case Section::kLimpet:
        here.limpet_mines =
            static_cast<int>(std::min<int64_t>(here.limpet_mines + count, kMaxMines));
        break;
      case Section::kNone:
        break;
    }
  }
  return deployed;
}

// Reads back what PortLine writes. For the first product of a 4-column line the mark is in column
// 6, the amount in 7 to 11, the percentage in 13 to 15 and "%" in 16.
PortFigures PortFiguresOfLine(std::string_view line) {
  PortFigures figures;
  const size_t shift = PortLineShift(line);
  for (size_t p = 0; p < 3; ++p) {
    const size_t u = kProductColumns[p] + shift;
    // An empty or garbled amount becomes -1, which PortLine treats as unknown.
    figures.amounts[p] = static_cast<int32_t>(CountOf(Mid(line, u + 1, 5)));
    // The percentage is read only with "%" in its place; otherwise the field keeps its initial
    // value.
    if (Mid(line, u + 10, 1) == "%")
      figures.percents[p] = static_cast<int>(CountOf(Mid(line, u + 7, 3)));
  }
  return figures;
}

// Changes neither the tables nor a file. It relies on sources.universe_size not being negative,
// and it covers every sector up to that size even if the table is shorter.
TwxFile TwxFileOfDatabase(const UniverseTables& tables, const TwxSources& sources) {
  const int size = sources.universe_size;
  // The last line of a sector counts, as at the load.
  std::vector<const std::string*> port_line(static_cast<size_t>(size) + 1, nullptr);
  for (const std::string& line : sources.port_lines) {
    const int sector = SectorAtLineStart(line);
    if (sector >= 1 && sector <= size) port_line[static_cast<size_t>(sector)] = &line;
  }

  TwxFile file;
  file.created = sources.created;
  file.stardock = sources.stardock >= 1 && sources.stardock <= size ? sources.stardock : -1;
  file.sectors.resize(static_cast<size_t>(size));
  for (int sector = 1; sector <= size; ++sector) {
    TwxSector& out = file.sectors[static_cast<size_t>(sector - 1)];
    const std::string_view record = RecordText(tables, sector);
    const bool explored = HasData(tables, sector);
    // The port code closes the record, in either sector width.
    const size_t area = WarpAreaLength(tables.sector_width);
    // RecordText is empty for a sector beyond the table, and the length test keeps the port
    // columns from being read then.
    const bool has_port = record.size() == SectorRecordLength(tables.sector_width) &&
                          record[area] == 'P' && record[area + 1] >= '0' && record[area + 1] <= '9';
    // The known Stardock sector is exported as class 9 whatever its port code says.
    if (sector == sources.stardock)
      out.info = 9;
    else if (has_port)
      out.info = record[area + 1] - '0';
    else
      out.info = explored ? kTwxNoPort : kTwxUnexplored;

    // Unexplored sectors keep the record's initial warps and time, so an importer can tell them
    // from sectors seen at a known time.
    if (explored) {
      out.update_time = sources.sector_time;
      const std::vector<int> warps = SortedWarps(tables, sector);
      for (size_t w = 0; w < warps.size() && w < kTwxWarps; ++w) out.warps[w] = warps[w];
    }
    const std::string* line = port_line[static_cast<size_t>(sector)];
    // Amounts and percentages belong to classes 1 to 8; a .PRT line for Stardock or a class-zero
    // port is ignored.
    if (IsTradingClass(out.info) && line != nullptr) {
      const PortFigures figures = PortFiguresOfLine(*line);
      out.amounts = figures.amounts;
      // The record's byte holds no more than 127; a garbled line's 150%
      // must not come out negative.
      for (size_t p = 0; p < 3; ++p) out.percents[p] = std::min(figures.percents[p], kMaxPercent);
      out.port_time = sources.port_time;
    }
    // The deployments may cover fewer sectors than the universe; the rest keep their initial
    // values.
    if (static_cast<size_t>(sector) < sources.deployed.size()) {
      const DeployedInSector& here = sources.deployed[static_cast<size_t>(sector)];
      out.fighters = here.fighters;
      // A type without a fighter count would mean nothing, so it is exported as -1.
      out.fighter_type = here.fighters >= 0 ? here.fighter_type : -1;
      out.armid_mines = here.armid_mines;
      out.limpet_mines = here.limpet_mines;
    }
  }
  return file;
}

// "map" becomes "map.twx" and "map.TWX" is kept, while "map.dat" and a bare ".twx" are refused.
std::optional<std::string> TwxExportName(std::string_view answer) {
  const std::string name = Trim(answer);
  if (name.empty()) return std::nullopt;
  if (name.find('.') == std::string::npos) return name + ".twx";
  if (name.size() > 4 && UpperCase(name.substr(name.size() - 4)) == ".TWX") return name;
  return std::nullopt;
}

TwxExportResult ExportTwxFile(Program& program, std::string_view answer) {
  TwxExportResult result;
  // The name is settled before the save, so a refused name leaves all files untouched.
  const std::optional<std::string> name = TwxExportName(answer);
  if (!name) {
    result.message = std::string(text::kTwxExportName);
    return result;
  }
  const Dos& dos = program.machine.dos;
  const int size = EffectiveUniverseSize(program.config.UniverseSize);
  // Saving comes first, so the lines and file times gathered below describe the state after the
  // save.
  SaveDatabase(program, 0);

  TwxSources sources;
  sources.universe_size = size;
  sources.stardock = SectorOfVariable(program.vars[kStardockSectorVar], size);
  sources.port_lines = ReadFileLines(program, FileName(program, ".PRT"));
  sources.deployed = DeployedFromDat(ReadFileLines(program, FileName(program, ".DAT")), size);
  sources.created = TwxTime(LocalSeconds(program.machine.clock().Now()));
  sources.sector_time = TwxTime(dos.FileTimeLocal(FileName(program, ".SCT")).value_or(0));
  sources.port_time = TwxTime(dos.FileTimeLocal(FileName(program, ".PRT")).value_or(0));
  const TwxFile file = TwxFileOfDatabase(program.universe, sources);
  dos.ReplaceFile(*name, TwxFileBytes(file));

  result.written = true;
  result.sectors = size;
  for (int sector = 1; sector <= size; ++sector) {
    if (HasData(program.universe, sector)) ++result.explored;
    // Classes 0 to 9 count as ports, which includes class-zero ports and Stardock.
    if (file.sectors[static_cast<size_t>(sector - 1)].info <= 9) ++result.ports;
  }
  result.message = std::string(text::kTwxWrote) + *name + ": " + std::to_string(result.sectors) +
                   std::string(text::kTwxSectorsComma) + std::to_string(result.explored) +
                   std::string(text::kTwxExploredComma) + std::to_string(result.ports) +
                   std::string(text::kTwxPorts);
  return result;
}

// Adds the file's warps to those already known and removes none. With ours {2, 9} and theirs {5,
// 9} the sector ends up with {2, 5, 9} and one warp added.
void MergeTwxWarps(UniverseTables& tables, const TwxFile& file, TwxImportSummary& summary) {
  const int size = SectorTableSize(tables);
  const int count = std::min(size, static_cast<int>(file.sectors.size()));
  for (int sector = 1; sector <= count; ++sector) {
    std::vector<int> theirs;
    for (int32_t warp : file.sectors[static_cast<size_t>(sector - 1)].warps) {
      if (warp == 0) continue;
      // A warp beyond this game's table can't be stored, so it is counted as skipped and the
      // sector's other warps still go in.
      if (warp > size) {
        ++summary.warps_skipped;
        continue;
      }
      theirs.push_back(warp);
    }
    if (theirs.empty()) continue;
    // Sorting decides who gets the free slots: when there are too few, the lowest numbers win.
    std::sort(theirs.begin(), theirs.end());
    const WarpList ours = WarpsOf(tables, sector);
    std::vector<int> merged(ours.begin(), ours.end());
    int added = 0;
    for (int warp : theirs) {
      // Warps left over when the sector is full are not counted as skipped.
      if (static_cast<int>(merged.size()) >= kTwxWarps) break;
      if (std::find(merged.begin(), merged.end(), warp) != merged.end()) continue;
      merged.push_back(warp);
      ++added;
    }
    // A sector that gains nothing is not rewritten, which leaves its warps in their present order.
    if (added == 0) continue;
    // This has to be asked before StoreWarps, since storing warps makes the sector count as having
    // data.
    if (!HasData(tables, sector)) ++summary.new_sectors;
    summary.warps_added += added;
    std::sort(merged.begin(), merged.end());
    StoreWarps(tables, sector, WarpFields(merged));
  }
}

// Returns the complete new .PRT text, or nothing if no line would change, so that the caller can
// leave the file and its time alone. Changes are first noted by line index and applied in one pass
// at the end.
std::optional<std::string> MergeTwxPorts(const std::vector<std::string>& game_lines,
                                         const TwxFile& file, int64_t held_time, bool overwrite,
                                         TwxImportSummary& summary, int sector_width) {
  // A sector's last line is the one the load reads.
  std::map<int, size_t> held;
  // The line count stands for "no port line found", an index the output loop never reaches.
  size_t last_port_line = game_lines.size();
  for (size_t i = 0; i < game_lines.size(); ++i) {
    const int sector = SectorAtLineStart(game_lines[i]);
    if (sector <= 0) continue;
    held[sector] = i;
    last_port_line = i;
  }

  std::vector<std::optional<std::string>> replaced(game_lines.size());
  std::vector<bool> dropped(game_lines.size(), false);
  std::vector<std::pair<int, std::string>> added;  // ascending by sector
  for (size_t index = 0; index < file.sectors.size(); ++index) {
    const int sector = static_cast<int>(index) + 1;
    const TwxSector& record = file.sectors[index];
    const bool trading = IsTradingClass(record.info);
    // A record that shows neither a trading port nor the absence of one says nothing about the
    // .PRT line, which stays.
    if (!trading && !IsNoPort(record.info)) continue;
    const auto it = held.find(sector);
    if (it == held.end()) {
      if (!trading) continue;
      // A port the game has no line for is added whatever the times say. The empty PortFigures
      // make its unknown figures 0.
      added.emplace_back(sector,
                         PortLine(sector, record.info, record, PortFigures{}, sector_width));
      ++summary.ports_added;
      continue;
    }
    // Without overwrite, a held line gives way only to a newer record; at equal times the game's
    // own line is kept.
    if (!overwrite && record.port_time <= held_time) continue;
    const std::string& ours = game_lines[it->second];
    if (!trading) {
      dropped[it->second] = true;
      ++summary.ports_removed;
      continue;
    }
    const PortFigures figures = PortFiguresOfLine(ours);
    // Figures the record lacks are filled from the held line, so an update doesn't wipe known
    // amounts.
    const std::string line = PortLine(sector, record.info, record, figures, sector_width);
    // A line that says the same in other spacing is left as it is.
    if (ClassOfPortLine(ours) == record.info &&
        PortFiguresOfLine(line).amounts == figures.amounts &&
        PortFiguresOfLine(line).percents == figures.percents)
      continue;
    replaced[it->second] = line;
    ++summary.ports_updated;
  }
  if (added.empty() && summary.ports_updated == 0 && summary.ports_removed == 0)
    return std::nullopt;

  std::string out;
  size_t next = 0;
  auto write = [&](std::string_view line) {
    out += line;
    out += kLineEnd;
  };
  // Writes the waiting new ports with sectors below the limit. With lines for sectors 3 and 8 and
  // new ports 5 and 9, port 5 goes in ahead of 8.
  auto add_up_to = [&](int limit) {
    while (next < added.size() && added[next].first < limit) write(added[next++].second);
  };
  for (size_t i = 0; i < game_lines.size(); ++i) {
    const int sector = SectorAtLineStart(game_lines[i]);
    if (sector > 0) add_up_to(sector);
    if (!dropped[i]) write(replaced[i] ? *replaced[i] : game_lines[i]);
    // The remaining ports follow the last port line directly, so closing text stays at the end of
    // the file.
    if (i == last_port_line) add_up_to(INT_MAX);
  }
  // Covers a .PRT that is empty or has no port line, where the loop above had no place to put
  // them.
  add_up_to(INT_MAX);
  return out;
}

// Warps are joined as "5 - 9 - 300" after the name. The entry is then padded or cut to a fixed
// length, 76 characters or 77 with 5-column sectors, so a very long list loses its end.
std::string SpecialPortEntry(int sector, bool stardock, const std::vector<int>& warps,
                             int sector_width) {
  std::string entry = SectorText(sector, sector_width) + " :";
  entry += stardock ? text::kDatStardockName : PadCut(text::kDatClassZeroName, 29) + ":";
  if (warps.empty()) {
    entry += text::kDatNoWarps;
  } else {
    entry += ' ';
    for (size_t i = 0; i < warps.size(); ++i) {
      if (i > 0) entry += " - ";
      entry += std::to_string(warps[i]);
    }
  }
  return PadCut(entry, kFoundEntryLength + static_cast<size_t>(sector_width - kNarrowSectorWidth));
}

// New entries go behind those already in the section, and all other lines keep their order. If
// there is no such section, a complete one is put in front of the file.
std::string DatWithSpecialPorts(const std::vector<std::string>& dat_lines,
                                const std::vector<std::string>& entries) {
  std::vector<std::string> lines;
  size_t header = dat_lines.size();
  for (size_t i = 0; i < dat_lines.size(); ++i) {
    if (IsSpecialPortsHeader(dat_lines[i])) {
      header = i;
      break;
    }
  }
  if (header == dat_lines.size()) {
    lines.emplace_back(text::kDatSpecialPortsHeader);
    // A later merge steps over the line below the header before it looks for the section's end, so
    // entries must start on the line after it.
    lines.emplace_back(" ");
    lines.insert(lines.end(), entries.begin(), entries.end());
    lines.emplace_back("");
    lines.emplace_back(78, '-');
    lines.insert(lines.end(), dat_lines.begin(), dat_lines.end());
    return Joined(lines);
  }
  // The line after the header is the section's blank line.
  size_t at = std::min(header + 2, dat_lines.size());
  while (at < dat_lines.size() && !EndsSpecialPorts(dat_lines[at])) ++at;
  // Here "at" is the first line that ends the section, or the end of the file if the section is
  // never closed.
  lines.assign(dat_lines.begin(), dat_lines.begin() + static_cast<std::ptrdiff_t>(at));
  lines.insert(lines.end(), entries.begin(), entries.end());
  lines.insert(lines.end(), dat_lines.begin() + static_cast<std::ptrdiff_t>(at), dat_lines.end());
  return Joined(lines);
}

bool IsTwxFile(const Program& program, std::string_view name) {
  // The extension settles it without opening the file; other names are judged by their first 16
  // bytes and the file length.
  if (ExtensionOf(name) == "TWX") return true;
  const std::filesystem::path path = program.machine.dos.Resolve(name);
  std::error_code error;
  const uintmax_t length = std::filesystem::file_size(path, error);
  // A file whose size can't be read, for instance because it doesn't exist, is not taken for a
  // .twx file.
  if (error) return false;
  std::ifstream in(path, std::ios::binary);
  char head[16] = {};
  in.read(head, sizeof head);
  // For a file under 16 bytes gcount limits the view to what was really read.
  return LooksLikeTwxFile(std::string_view(head, static_cast<size_t>(in.gcount())), length);
}

TwxImportResult ImportTwxFile(Program& program, std::string_view name, bool overwrite) {
  TwxImportResult result;
  const Dos& dos = program.machine.dos;
  const std::optional<std::string> bytes = dos.ReadFile(name);
  if (!bytes) {
    result.message = std::string(name) + std::string(text::kTwxCannotRead);
    return result;
  }
  const int size = EffectiveUniverseSize(program.config.UniverseSize);
  const int width = SectorWidthFor(size);
  // The read and its refusal come before the first change, so a refused file leaves the tables and
  // the game's files as they were.
  const TwxRead read = ReadTwxFile(*bytes, size);
  if (read.refusal != TwxRefusal::kNone) {
    result.message = TwxRefusalText(read);
    return result;
  }
  const TwxFile& file = read.file;
  TwxImportSummary& summary = result.summary;
  UniverseTables& tables = program.universe;

  // Warps go in before the special ports because the .DAT entries built below list each sector's
  // merged warps.
  MergeTwxWarps(tables, file, summary);
  SaveDatabase(program, 0);

  const std::string prt = FileName(program, ".PRT");
  // The time must be taken before ReplaceFile rewrites the .PRT; a missing file gives 0.
  const int64_t held_time = dos.FileTimeLocal(prt).value_or(0);
  const std::optional<std::string> ports =
      MergeTwxPorts(ReadFileLines(program, prt), file, held_time, overwrite, summary, width);
  if (ports) dos.ReplaceFile(prt, *ports);

  std::vector<std::string> entries;
  // A Stardock the game already knows is kept, even if the file names another sector.
  if (SectorOfVariable(program.vars[kStardockSectorVar], size) == 0) {
    const int stardock = TwxStardock(file);
    if (stardock != 0) {
      entries.push_back(SpecialPortEntry(stardock, true, SortedWarps(tables, stardock), width));
      summary.stardock = stardock;
      program.vars[kStardockSectorVar] = SectorText(stardock, width);
    }
  }
  std::vector<int> known;
  // A 0 marks an unused place and must not take up one of the three.
  for (int sector : tables.ClassZeroPorts)
    if (sector != 0) known.push_back(sector);
  // The file's own class-zero list comes first, then sectors whose record has class 0. The order
  // matters because the places may run out, and a sector named in both is added once.
  std::vector<int> candidates;
  for (int32_t sector : file.class_zero)
    if (sector >= 1 && sector <= size) candidates.push_back(sector);
  for (size_t i = 0; i < file.sectors.size(); ++i)
    if (file.sectors[i].info == 0) candidates.push_back(static_cast<int>(i) + 1);
  for (int sector : candidates) {
    // With one port known and three new candidates, two are added and the third is left out.
    if (static_cast<int>(known.size()) >= kClassZeroPlaces) break;
    if (std::find(known.begin(), known.end(), sector) != known.end()) continue;
    known.push_back(sector);
    // The new port goes into the .DAT text and not into tables.ClassZeroPorts; the batch import
    // reloads the database afterwards.
    entries.push_back(SpecialPortEntry(sector, false, SortedWarps(tables, sector), width));
    ++summary.class_zero_added;
  }
  if (!entries.empty()) {
    const std::string dat = FileName(program, ".DAT");
    dos.ReplaceFile(dat, DatWithSpecialPorts(ReadFileLines(program, dat), entries));
  }

  result.imported = true;
  // The update count in the message covers replaced and removed port lines together, while the
  // summary keeps them apart.
  result.message = std::string(text::kTwxMerged) + std::to_string(summary.new_sectors) +
                   std::string(text::kTwxNewSectors) + std::to_string(summary.warps_added) +
                   std::string(text::kTwxWarpsComma) + std::to_string(summary.ports_added) +
                   std::string(text::kTwxPortsAdded) +
                   std::to_string(summary.ports_updated + summary.ports_removed) +
                   std::string(text::kTwxUpdated);
  if (summary.stardock != 0)
    result.message += std::string(text::kTwxStardock) + std::to_string(summary.stardock);
  return result;
}

}  // namespace kz
