// The capture-log handlers: each recognised screen of the game is read by
// its own handler, which may read further lines; the line a handler stopped
// on is not examined again.

#include "logscan/log_scan.h"

#include <algorithm>

#include "base/text.h"
#include "logscan/columns.h"
#include "logscan/logscan_texts.h"
#include "universe/universe.h"

namespace kz {

namespace text = logscan_text;
using logscan::Contains;
using logscan::Find;
using logscan::IsDigit;
using logscan::Mid;

namespace {

// The limits warning is given at most once per handler run.
class LimitGuard {
 public:
  explicit LimitGuard(StatsScan& scan) : scan_(scan) {}
  void Store(ScanList& list, std::string_view entry, size_t limit) {
    if (!list.Store(entry, limit)) Warn();
  }
  void Warn() {
    if (warned_) return;
    warned_ = true;
    ++scan_.limit_warnings;
    if (scan_.on_limit) scan_.on_limit();
  }

 private:
  StatsScan& scan_;
  bool warned_ = false;
};

std::string_view Tail(std::string_view line, size_t from) { return Mid(line, from); }

// a. Personal or corporate planet scan: from the title line to the line with
// "Total" (at or after character 52) or the "No P..." line, each stored
// without its first character; the "No P..." line is stored whole.
void PlanetScan(LineSource& log, std::string w, ScanList& list, StatsScan& scan) {
  LimitGuard guard(scan);
  list.Empty();
  for (;;) {
    if (!w.empty()) guard.Store(list, Tail(w, 2), kPlanetListSize - 1);
    auto next = log.Next();
    if (!next) return;  // a scan cut off by the end of the log keeps what it has
    w.assign(*next);
    if (w.find(text::kTotal, 51) != std::string::npos) break;
    if (w.starts_with(text::kNoPlanets)) break;
  }
  list.Store(w.starts_with(text::kNoPlanets) ? std::string_view(w) : Tail(w, 2), kPlanetListSize);
}

// The sector of a sector display's first line ("Sector  : 297 in ..."): the
// text from 2 characters after the first ":" to the first " in ". Empty when
// the line lacks either part or the text does not fit the 4-character key.
std::string SectorKeyOfDisplay(std::string_view line) {
  size_t colon = line.find(':');
  if (colon == std::string_view::npos || colon + 2 > line.size()) return {};
  size_t start = colon + 2;
  size_t in = line.find(text::kSectorIn, start);
  if (in == std::string_view::npos) return {};
  std::string_view number = line.substr(start, in - start);
  if (number.empty() || number.size() > 4) return {};
  if (number.find_first_not_of(' ') == std::string_view::npos) return {};
  return RightAlign(number, 4);
}

bool IsPlanetLine(std::string_view line) {
  std::string_view mark = Mid(line, 11, 3);
  return std::find(std::begin(text::kPlanetMarks), std::end(text::kPlanetMarks), mark) !=
         std::end(text::kPlanetMarks);
}

bool IsSpecialPortLine(std::string_view line) {
  return line.starts_with(text::kPortLine) &&
         (line.ends_with(text::kSpecialPort) || line.ends_with(text::kStarDockPort));
}

// Adds a planet or port entry: an entry of the same identity (the first 36
// characters) is replaced, unless the new one has no warps; a new identity
// takes the first free entry. A full list keeps its 50 entries.
void AddFound(StatsScan& scan, const std::string& entry, bool without_warps, LimitGuard& guard) {
  std::string_view identity = std::string_view(entry).substr(0, 36);
  for (std::string& old : scan.found) {
    if (!FoundInUse(old)) {
      old = entry;
      return;
    }
    // The sector key at the front tells most entries apart at once.
    if (old[0] == identity[0] && old[3] == identity[3] &&
        std::string_view(old).substr(0, 36) == identity) {
      if (!without_warps) old = entry;
      return;
    }
  }
  guard.Warn();
}

// b. Sector display: the lines up to the first empty line; planets and the
// special ports in it go to the found list with the display's warps.
void SectorDisplay(LineSource& log, std::string_view w, StatsScan& scan) {
  LimitGuard guard(scan);
  ScanList& block = scan.block;
  block.Empty();
  block.Store(w, kSectorBlockSize);
  while (auto next = log.Next()) {
    if (next->empty()) break;
    guard.Store(block, *next, kSectorBlockSize);
  }
  scan.current_sector_key = SectorKeyOfDisplay(block.Entry(1));
  const std::string& key = scan.current_sector_key;
  if (key.empty()) return;

  const size_t n = block.count;
  std::string_view warps;  // the block's lines stay put while it is examined
  bool has_warps = false;
  const std::string& last = block.Entry(n);
  if (n > 1 && last.starts_with(text::kWarpLine)) {
    size_t colon = last.find(':');
    if (colon != std::string::npos) {
      warps = std::string_view(last).substr(colon + 1);
      warps.remove_prefix(std::min(warps.find_first_not_of(' '), warps.size()));
      has_warps = true;
    }
  }
  std::string entry;
  for (size_t i = 2; i <= n; ++i) {
    const std::string& line = block.Entry(i);
    const bool planet = IsPlanetLine(line);
    if (!planet && !IsSpecialPortLine(line)) continue;
    entry.assign(key);
    entry += " :";
    if (planet || line.ends_with(text::kSpecialPort)) {
      std::string_view name = Mid(line, 10, 28);
      entry += name;
      entry.append(29 - name.size(), ' ');
      entry += planet ? ": " : ":";
    } else {
      entry += text::kStardockEntry;
    }
    if (has_warps) {
      if (!planet) entry += ' ';
      entry += warps;
    } else {
      entry += text::kNoWarpsFound;
    }
    entry.resize(kFoundEntryLength, ' ');
    AddFound(scan, entry, !has_warps, guard);
  }
}

// c. "The port G...": the player was busted in the current sector.
void BustedAtPort(StatsScan& scan, UniverseTables& universe, int universe_size) {
  int sector = SectorFieldNumber(scan.current_sector_key);
  if (sector < 1 || sector > universe_size) return;
  if (!Busted(universe, sector)) ++scan.busted_marks;
  SetBusted(universe, sector, 1);
}

// d. Deployed fighters: the lines of the player's and the corporation's
// fighters, then the closing line ("No f..." or the "Total" line).
void DeployedFighters(LineSource& log, StatsScan& scan) {
  LimitGuard guard(scan);
  ScanList& list = scan.fighters;
  list.Empty();
  std::string closing;  // stays empty when the log ends first
  while (auto next = log.Next()) {
    std::string_view line = *next;
    if (Contains(line, text::kCorp) || Contains(line, text::kPersonal))
      guard.Store(list, PadCut(Tail(line, 3), kFighterEntryLength), kFighterListSize - 1);
    if (line.starts_with(text::kNoFighters)) {
      list.count = 1;
      closing = line;
      break;
    }
    if (Mid(line, 20, 5) == text::kTotal) {
      closing = line;
      break;
    }
  }
  list.Store(PadCut(Mid(closing, 3, 22), kFighterEntryLength), kFighterListSize);
}

// e. The game's current statistics, up to the first empty line.
void Statistics(LineSource& log, std::string_view w, StatsScan& scan) {
  scan.statistics_header = w;
  if (!log.Next()) return;
  auto& stats = scan.statistics;
  while (auto next = log.Next()) {
    std::string_view line = *next;
    if (line.empty()) break;
    if (Mid(line, 16, 4) == text::kStatsOpen || Mid(line, 18, 4) == text::kStatsOpen) {
      size_t at = line.find(text::kStatsCash);
      if (at == std::string_view::npos) continue;
      std::string_view cash = line.substr(at + text::kStatsCash.size());
      if (!cash.empty()) cash.remove_suffix(1);
      stats[kCreditsToRob] = cash;
    } else if (line.ends_with(text::kStatsCitadels)) {
      size_t planets = line.find(text::kStatsPlanets);
      if (planets != std::string_view::npos) stats[kPlanetsInGame] = line.substr(0, planets);
      size_t percent = line.find('%');
      if (percent != std::string_view::npos) {
        // "%" among the first three characters: the text up to it.
        size_t start = percent >= 3 ? percent - 3 : 0;
        std::string share(line.substr(start, percent + 1 - start));
        if (share.starts_with(',')) share.erase(0, 2);
        stats[kPlanetsWithCitadels] = share;
      }
    } else if (Contains(line, text::kStatsFighters)) {
      stats[kFightersInGame] = line.substr(0, line.find(text::kStatsFighters));
      size_t after_and = line.find(text::kStatsAnd);
      size_t mines = line.find(text::kStatsMines);
      if (after_and != std::string_view::npos && mines != std::string_view::npos) {
        after_and += text::kStatsAnd.size();
        stats[kMinesInGame] = mines > after_and ? line.substr(after_and, mines - after_and) : "";
      }
    }
  }
}

// f. Armid or limpet mine scan.
void MineScan(LineSource& log, ScanList& list, bool limpet, StatsScan& scan) {
  LimitGuard guard(scan);
  list.Empty();
  std::string closing;  // stays empty when the log ends first
  bool ended = !log.Next() || !log.Next();
  while (!ended) {
    auto next = log.Next();
    if (!next) break;
    std::string_view line = *next;
    if (Contains(line, text::kMineCorp) || Contains(line, text::kMinePersonal))
      guard.Store(list, Tail(line, 3), kMineListSize - 1);
    bool none = limpet
                    ? line.starts_with(text::kNoLimpets) || line.starts_with(text::kNoLimpetMines)
                    : line.starts_with(text::kNoArmids);
    if (none) list.count = 1;
    if (none || Mid(line, 20, 5) == text::kTotal) {
      closing = line;
      break;
    }
  }
  list.Store(Tail(closing, 3), kMineListSize);
}

// g. Ship inventory: the lines after "<Info>" and the one after it, up to
// and including the first empty line; more than 25 keep replacing entry 25.
void ShipInventory(LineSource& log, StatsScan& scan) {
  ScanList& list = scan.inventory;
  list.Empty();
  if (!log.Next()) return;
  while (auto next = log.Next()) {
    list.Store(*next, kInventoryListSize);
    if (next->empty()) break;
  }
}

// A fleet line as the .DAT keeps it: the ship's type text starts 3 after the
// rightmost digit at or after character 40; a line without one gives an
// empty entry.
std::string FleetEntry(std::string_view line) {
  size_t v = line.size();
  while (v >= 40 && !IsDigit(line[v - 1])) --v;
  if (v < 40) return {};
  std::string ship(Mid(line, v + 3));
  if (ship.size() < 20) ship.resize(20, ' ');
  std::string entry(Mid(line, 1, 9));
  entry += ' ';
  entry += Mid(line, 12, 25);
  entry += ' ';
  entry += ship;
  entry += "   ";
  entry += Mid(line, 36, 4);
  entry += "    ";
  entry += Mid(line, 44, 4);
  return entry;
}

// h. Fleet or ship list: the lines between the "----" rule and the first
// empty line.
void Fleet(LineSource& log, StatsScan& scan) {
  for (;;) {
    auto next = log.Next();
    if (!next) return;
    if (next->starts_with(text::kFleetRule)) break;
  }
  LimitGuard guard(scan);
  scan.fleet.Empty();
  while (auto next = log.Next()) {
    if (next->empty()) break;
    guard.Store(scan.fleet, FleetEntry(*next), kFleetListSize);
  }
}

}  // namespace

StatsScan::StatsScan() : found(kFoundEntries) { statistics.fill(std::string(text::kNotFound)); }

bool FoundInUse(std::string_view entry) { return entry.size() >= 6 && entry[5] == ':'; }

size_t FoundCount(const StatsScan& scan) {
  size_t n = 0;
  while (n < scan.found.size() && FoundInUse(scan.found[n])) ++n;
  return n;
}

namespace {

// Mid(line, column, text.size()) == text, without the call.
bool TextAt(std::string_view line, size_t column, std::string_view text) {
  return line.size() >= column - 1 + text.size() && line[column - 1] == text[0] &&
         line.compare(column - 1, text.size(), text) == 0;
}

// The shortest line a column test of ScanLogLines can match: the fighter
// title at column 10.
constexpr size_t kShortestColumnMatch = 9 + text::kFightersTitle.size();

}  // namespace

void ScanLogLines(LineSource& log, StatsScan& scan, UniverseTables& universe, int universe_size) {
  // A handler that still needs w after reading on gets a copy: the view ends
  // with the next line read.
  while (auto next = log.Next()) {
    std::string_view w = *next;
    const char first = w.empty() ? '\0' : w[0];
    // Most lines open none of the screens: too short for any column test
    // and not beginning as any of the screens that are told by their start.
    if (w.size() < kShortestColumnMatch && first != 'S' && first != 'T' && first != '<') continue;
    if (TextAt(w, 37, text::kPlanetScan)) {
      PlanetScan(log, std::string(w), scan.personal, scan);
    } else if (TextAt(w, 38, text::kPlanetScan)) {
      PlanetScan(log, std::string(w), scan.corporate, scan);
    } else if (w.starts_with(text::kSectorDisplay)) {
      SectorDisplay(log, w, scan);
    } else if (w.starts_with(text::kBustedAtPort)) {
      BustedAtPort(scan, universe, universe_size);
    } else if (TextAt(w, 10, text::kFightersTitle)) {
      DeployedFighters(log, scan);
    } else if (TextAt(w, 10, text::kCurrentStats)) {
      Statistics(log, w, scan);
    } else if (TextAt(w, 18, text::kArmidScan)) {
      MineScan(log, scan.armid, false, scan);
    } else if (TextAt(w, 17, text::kLimpetScan)) {
      MineScan(log, scan.limpet, true, scan);
    } else if (w.starts_with(text::kInventory)) {
      ShipInventory(log, scan);
    } else if (w.starts_with(text::kTransportToShip) || w.starts_with(text::kActiveShipScan)) {
      Fleet(log, scan);
    }
  }
}

}  // namespace kz
