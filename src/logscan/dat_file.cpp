// The game-statistics file: the merge of the previous one and the writing of
// the new one.

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "base/text.h"
#include "logscan/columns.h"
#include "logscan/log_scan.h"
#include "logscan/logscan_texts.h"
#include "universe/universe.h"

namespace kz {

namespace text = logscan_text;
using logscan::Contains;
using logscan::Mid;
using logscan::Right;

namespace {

constexpr std::string_view kLineEnd = "\r\n";
const std::string kDashes(78, '-');

// The first `width` characters of a text read as a decimal number: leading
// blanks skipped, a text that is not a number reads 0.
int NumberAtStart(std::string_view entry, int width) {
  std::string_view field = Mid(entry, 1, static_cast<size_t>(width));
  size_t i = 0;
  while (i < field.size() && field[i] == ' ') ++i;
  bool negative = i < field.size() && field[i] == '-';
  if (negative) ++i;
  int value = 0;
  for (; i < field.size() && logscan::IsDigit(field[i]); ++i) value = value * 10 + (field[i] - '0');
  return negative ? -value : value;
}

class DatWriter {
 public:
  void Line(std::string_view line) {
    out_ += line;
    out_ += kLineEnd;
  }
  // Not const, so that DatFileText can move the finished text out.
  std::string& text() { return out_; }

 private:
  std::string out_;
};

// The sector key of an entry of the player's planet scans (the scan's line
// without its first character) in the found list's width: a four-digit
// sector stands in characters 2-5; a five-digit one is read wherever it
// ends in characters 1-6.
std::string OwnPlanetKey(std::string_view entry, int width) {
  if (width == 4) return std::string(Mid(entry, 2, 4));
  return RightAlign(Trim(Mid(entry, 1, 6)), static_cast<size_t>(width));
}

// A found entry of the previous .DAT in the game's width: a 4-column entry
// gains a blank in front in a 5-column game, a 5-column one loses its
// leading blank in a 4-column game. Empty for a five-digit entry in a
// 4-column game (a sector beyond the universe, not read as before).
std::string FoundEntryInWidth(std::string_view line, int width) {
  const int from = FoundEntryWidth(line);
  const size_t length = FoundEntryLength(width);
  if (from == width) return PadCut(line, length);
  if (width == 5) return PadCut(" " + std::string(line), length);
  if (line[0] != ' ') return {};
  return PadCut(line.substr(1), length);
}

void WriteFoundList(DatWriter& out, const StatsScan& scan) {
  const size_t in_use = FoundCount(scan);
  if (in_use == 0) {
    out.Line(text::kNoneFound);
    out.Line(" ");
    return;
  }
  // The player's own planets have their own section.
  std::unordered_set<std::string> own_sectors;
  for (const ScanList* list : {&scan.personal, &scan.corporate})
    for (const std::string& entry : list->entries)
      if (entry.size() >= 5) own_sectors.emplace(OwnPlanetKey(entry, scan.sector_width));
  for (size_t i = 0; i < in_use; ++i) {
    const std::string& entry = scan.found[i];
    if (Contains(entry, text::kClass0) || Contains(entry, text::kClass9) ||
        !own_sectors.contains(entry.substr(0, static_cast<size_t>(scan.sector_width))))
      out.Line(entry);
  }
  if (in_use < kFoundEntries) out.Line("");
}

void WritePlanetList(DatWriter& out, const ScanList& list, std::string_view title,
                     std::string_view none_text) {
  if (list.Entry(1).empty()) {
    out.Line(none_text);
    out.Line("");
    return;
  }
  // A scan shown again before the first one closed starts over at its title.
  size_t start = 1;
  // The last title found wins: with titles in entries 1 and 12, writing starts at 12 and entries 1
  // to 11 are left out.
  for (size_t i = 2; i <= list.size(); ++i)
    if (Mid(list.Entry(i), 27, title.size()) == title) start = i;
  for (size_t i = start; i <= list.count; ++i) out.Line(list.Entry(i));
  if (list.count < list.size()) out.Line("");
}

// A fleet entry of a five-digit sector: it reaches column 10.
bool FleetEntryIsWide(std::string_view entry) {
  return entry.size() >= 10 && logscan::IsDigit(entry[9]);
}

void WriteFleet(DatWriter& out, const ScanList& list) {
  if (list.Entry(1).empty()) {
    out.Line(text::kNoShips);
    return;
  }
  for (size_t i = 1; i <= list.size() && !list.Entry(i).empty(); ++i)
    out.Line(Mid(list.Entry(i), 1, 74 + (FleetEntryIsWide(list.Entry(i)) ? 1 : 0)));
}

void WriteInventory(DatWriter& out, const ScanList& list) {
  if (list.Entry(1).empty()) {
    out.Line(text::kNoInventory);
    return;
  }
  for (size_t i = 1; i <= list.size() && !list.Entry(i).empty(); ++i) out.Line(list.Entry(i));
}

void WriteFighters(DatWriter& out, const ScanList& list, int width) {
  if (NumberAtStart(list.Entry(1), width) == 0) {
    out.Line(text::kNoFightersFound);
    out.Line("");
    return;
  }
  size_t i = 1;
  for (; i <= list.size() && NumberAtStart(list.Entry(i), width) != 0; ++i) out.Line(list.Entry(i));
  if (i <= list.size()) out.Line(list.Entry(i));
  out.Line(list.Entry(list.size()));
}

void WriteMines(DatWriter& out, const ScanList& list) {
  if (list.Entry(1).empty()) {
    out.Line(text::kNoMinesFound);
    out.Line("");
    return;
  }
  // Goes by the count, so an empty entry in between is written as an empty line and does not end
  // the list.
  for (size_t i = 1; i <= list.count; ++i) out.Line(list.Entry(i));
  if (list.count < list.size()) out.Line("");
}

void WriteBusted(DatWriter& out, const UniverseTables& universe, int universe_size) {
  std::string line;
  int on_line = 0;
  bool any = false;
  for (int sector = 1; sector <= universe_size; ++sector) {
    if (!Busted(universe, sector)) continue;
    if (!any) {
      out.Line(text::kBustedHeader);
      out.Line("");
      any = true;
    }
    line += "      " + SectorText(sector, SectorWidthFor(universe_size));
    if (++on_line == 3) {
      out.Line(line);
      line.clear();
      on_line = 0;
    }
  }
  if (!any) return;
  if (on_line > 0) out.Line(line);
  out.Line("");
  out.Line("");
}

// The sector number of a busted entry: blank columns name no sector.
int BustedEntry(std::string_view line, size_t column, size_t width) {
  return SectorFieldNumber(Mid(line, column, width));
}

// The sector width of a busted line: a 5-column entry ends in column 11,
// where a 4-column line has a blank.
size_t BustedLineWidth(std::string_view line) {
  return line.size() >= 11 && logscan::IsDigit(line[10]) ? 5 : 4;
}

}  // namespace

void MergePreviousDat(LineSource& dat, StatsScan& scan, UniverseTables& universe,
                      int universe_size) {
  bool warned = false;
  scan.sector_width = SectorWidthFor(universe_size);
  const size_t identity_length = 32 + static_cast<size_t>(scan.sector_width);
  while (auto next = dat.Next()) {
    if (Right(*next, 8) == text::kFoundMark) {
      if (!dat.Next()) return;
      while (auto line = dat.Next()) {
        if (line->empty() || Mid(*line, 4, 4) == "None" || line->starts_with("--")) break;
        if (!FoundInUse(*line)) continue;  // not an entry: it would never be written
        std::string entry = FoundEntryInWidth(*line, scan.sector_width);
        if (entry.empty()) continue;
        std::string_view identity = std::string_view(entry).substr(0, identity_length);
        auto known = std::find_if(scan.found.begin(), scan.found.end(), [&](const std::string& e) {
          return FoundInUse(e) && std::string_view(e).substr(0, identity_length) == identity;
        });
        if (known != scan.found.end()) continue;
        auto free = std::find_if(scan.found.begin(), scan.found.end(),
                                 [](const std::string& e) { return !FoundInUse(e); });
        if (free != scan.found.end()) {
          *free = std::move(entry);
        } else if (!warned) {
          // No room: the old entry is left out of the new file.
          warned = true;
          ++scan.limit_warnings;
          if (scan.on_limit) scan.on_limit();
        }
      }
    } else if (Right(*next, 8) == text::kBustedMark) {
      if (!dat.Next()) return;
      while (auto line = dat.Next()) {
        if (line->empty()) break;
        const size_t width = BustedLineWidth(*line);
        for (size_t entry : {0, 1, 2}) {
          int sector = BustedEntry(*line, 7 + entry * (6 + width), width);
          if (sector < 1 || sector > universe_size) continue;
          if (!Busted(universe, sector)) ++scan.busted_marks;
          SetBusted(universe, sector, 1);
        }
      }
    }
  }
}

void SortFoundList(StatsScan& scan) {
  auto end = scan.found.begin() + static_cast<std::ptrdiff_t>(FoundCount(scan));
  const size_t width = static_cast<size_t>(scan.sector_width);
  std::stable_sort(scan.found.begin(), end, [width](const std::string& a, const std::string& b) {
    return std::string_view(a).substr(0, width) < std::string_view(b).substr(0, width);
  });
}

// The statistic is either a plain count, returned as it is, or a share of all planets. For "45%"
// of 250 planets, 250 / 100 gives 2.5, times 45 gives 112.5, which RoundEven brings to a whole
// number.
int CitadelCount(const StatsScan& scan) {
  const std::string& share = scan.statistics[kPlanetsWithCitadels];
  if (!share.ends_with('%')) return ParseInt(share);
  const int p = ParseInt(Mid(share, 1, 3));
  const int q = ParseInt(scan.statistics[kPlanetsInGame]);
  // Single precision, as the game's own figures are.
  const float quotient = static_cast<float>(q) / 100.0f;
  const float count = static_cast<float>(p) * quotient;
  return static_cast<int>(RoundEven(count));
}

std::string DatFileText(const StatsScan& scan, const UniverseTables& universe, int universe_size) {
  DatWriter out;
  out.Line(std::string(text::kStatsHeaderIndent) + scan.statistics_header);
  out.Line(" ");
  out.Line(kDashes);
  out.Line(" ");
  const auto& stats = scan.statistics;
  out.Line(std::string(text::kPlanetsInGame) + stats[kPlanetsInGame]);
  out.Line(std::string(text::kWithCitadels) + FormatNumber(CitadelCount(scan)));
  out.Line(std::string(text::kFightersInGame) + stats[kFightersInGame]);
  out.Line(std::string(text::kMinesInGame) + stats[kMinesInGame]);
  out.Line(std::string(text::kCreditsToRob) + stats[kCreditsToRob]);
  out.Line(" ");
  out.Line(kDashes);

  out.Line(text::kFoundHeader);
  out.Line(" ");
  WriteFoundList(out, scan);
  out.Line(kDashes);

  out.Line(text::kPlanetsHeader);
  out.Line(" ");
  WritePlanetList(out, scan.personal, text::kPersonalScanTitle, text::kNoPersonalPlanets);
  WritePlanetList(out, scan.corporate, text::kCorporateScanTitle, text::kNoCorporatePlanets);
  out.Line(kDashes);

  out.Line(text::kFleetHeader);
  out.Line("");
  WriteFleet(out, scan.fleet);
  out.Line("");
  out.Line(kDashes);

  out.Line(text::kInventoryHeader);
  out.Line("");
  WriteInventory(out, scan.inventory);
  out.Line("");
  out.Line(kDashes);

  out.Line(text::kFightersHeader);
  out.Line("");
  WriteFighters(out, scan.fighters, scan.sector_width);
  out.Line(kDashes);

  out.Line(text::kArmidHeader);
  out.Line("");
  WriteMines(out, scan.armid);
  out.Line(text::kLimpetHeader);
  out.Line("");
  WriteMines(out, scan.limpet);
  out.Line(kDashes);

  WriteBusted(out, universe, universe_size);
  return std::move(out.text());
}

}  // namespace kz
