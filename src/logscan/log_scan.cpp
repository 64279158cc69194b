// The capture-log handlers: each recognised screen of the game is read by
// its own handler, which may read further lines; the line a handler stopped
// on is not examined again.

#include "logscan/log_scan.h"

#if defined(__x86_64__) || defined(__SSE2__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>

#include "base/text.h"
#include "logscan/columns.h"
#include "logscan/logscan_texts.h"
#include "universe/line_reader.h"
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

// The widest sector key (a 5-column game's).
constexpr size_t kWidestSectorKey = 5;

// True when line begins with text. With a constant text the comparison is
// compiled inline: the scan makes it on many lines.
bool HasPrefix(std::string_view line, std::string_view text) {
  return line.size() >= text.size() && std::memcmp(line.data(), text.data(), text.size()) == 0;
}

// A sector's key as a found-list entry begins with it, held inline: the
// scan makes one for every sector display.
struct SectorKey {
  std::array<char, kWidestSectorKey> text{};
  size_t size = 0;  // 0: no key
  std::string_view view() const { return {text.data(), size}; }
};

// The sector of a sector display's first line ("Sector  : 297 in ..."): the
// text from 2 characters after the first ":" to the first " in ". Empty when
// the line lacks either part or the text does not fit the key of the game's
// sector width.
SectorKey SectorKeyOfDisplay(std::string_view line, int sector_width) {
  const size_t key_width = sector_width == 5 ? kWidestSectorKey : 4;
  // A display's first line opens with "Sector  :", so its first ":" is known.
  size_t colon =
      HasPrefix(line, text::kSectorDisplay) ? text::kSectorDisplay.size() - 1 : line.find(':');
  if (colon == std::string_view::npos || colon + 2 > line.size()) return {};
  size_t start = colon + 2;
  // A " in " further on than this leaves a number too long for the key. It
  // is looked for byte by byte: the number before it is a few characters.
  constexpr size_t kReach = kWidestSectorKey + text::kSectorIn.size();
  static_assert(text::kSectorIn == " in ");
  const size_t reach_end = std::min(line.size(), start + kReach);
  size_t in = std::string_view::npos;
  for (size_t i = start; i + text::kSectorIn.size() <= reach_end; ++i) {
    if (line[i] == ' ' && line[i + 1] == 'i' && line[i + 2] == 'n' && line[i + 3] == ' ') {
      in = i;
      break;
    }
  }
  if (in == std::string_view::npos) return {};
  std::string_view number = line.substr(start, in - start);
  if (number.empty() || number.size() > key_width) return {};
  if (std::all_of(number.begin(), number.end(), [](char c) { return c == ' '; })) return {};
  // Right-aligned in the key's width, as RightAlign would give it; the
  // digits are placed one by one (at most five), without a call per key.
  SectorKey key;
  key.text.fill(' ');
  key.size = key_width;
  char* to = key.text.data() + key_width - number.size();
  switch (number.size()) {
    case 5:
      to[4] = number[4];
      [[fallthrough]];
    case 4:
      to[3] = number[3];
      [[fallthrough]];
    case 3:
      to[2] = number[2];
      [[fallthrough]];
    case 2:
      to[1] = number[1];
      [[fallthrough]];
    default:
      to[0] = number[0];
  }
  return key;
}

bool IsPlanetLine(std::string_view line) {
  // Every mark opens with "<" or "(": most lines are told by that byte.
  if (line.size() < 11 || (line[10] != '<' && line[10] != '(')) return false;
  std::string_view mark = Mid(line, 11, 3);
  return std::find(std::begin(text::kPlanetMarks), std::end(text::kPlanetMarks), mark) !=
         std::end(text::kPlanetMarks);
}

bool IsSpecialPortLine(std::string_view line) {
  // Most lines of a display are told by their first byte.
  return !line.empty() && line[0] == text::kPortLine[0] && HasPrefix(line, text::kPortLine) &&
         (line.ends_with(text::kSpecialPort) || line.ends_with(text::kStarDockPort));
}

// The last four characters of the sector key at the front of a found entry
// (at least `sector_width` characters): equal keys give equal numbers, and
// the entries they pick out are compared whole.
uint32_t FoundKey(std::string_view entry, int sector_width) {
  uint32_t key;
  std::memcpy(&key, entry.data() + (sector_width - 4), sizeof key);
  return key;
}

// The first i in [from, used) with keys[i] == key, or used. The list is
// full on a long log, and every new entry is compared with all of it.
size_t NextKey(const uint32_t* keys, size_t from, size_t used, uint32_t key) {
#ifdef __SSE2__
  const __m128i wanted = _mm_set1_epi32(static_cast<int>(key));
  for (; from + 4 <= used; from += 4) {
    const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(keys + from));
    const int hits = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(four, wanted)));
    if (hits != 0) return from + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(hits)));
  }
#endif
  while (from < used && keys[from] != key) ++from;
  return from;
}

// Adds a planet or port entry: an entry of the same identity (the first 36
// characters, one more in a 5-column game) is replaced, unless the new one
// has no warps; a new identity takes the first free entry. A full list keeps
// its 50 entries.
void AddFound(StatsScan& scan, std::string_view entry, bool without_warps, LimitGuard& guard) {
  const size_t identity_length = 32 + static_cast<size_t>(scan.sector_width);
  const std::string_view identity = entry.substr(0, identity_length);
  const uint32_t key = FoundKey(entry, scan.sector_width);
  const size_t used = scan.found_keys_count;
  for (size_t i = 0; i < used; ++i) {
    i = NextKey(scan.found_keys.data(), i, used, key);
    if (i == used) break;
    std::string& old = scan.found[i];
    if (std::string_view(old).substr(0, identity_length) == identity) {
      if (!without_warps) old.assign(entry);
      return;
    }
  }
  if (used < std::min(scan.found.size(), scan.found_keys.size())) {
    scan.found[used].assign(entry);
    scan.found_keys[used] = key;
    scan.found_keys_count = used + 1;
    return;
  }
  guard.Warn();
}

// Rebuilds the packed keys of the found entries in use.
void IndexFound(StatsScan& scan) {
  const size_t used = std::min(FoundCount(scan), scan.found_keys.size());
  for (size_t i = 0; i < used; ++i)
    scan.found_keys[i] = FoundKey(scan.found[i], FoundEntryWidth(scan.found[i]));
  scan.found_keys_count = used;
}

// What a sector display gives, read from its lines alone: the tables are
// changed only by ApplySectorDisplay, so displays can be read ahead of the
// scan on other threads.
struct SectorRead {
  bool overflow = false;  // more lines than the block holds
  bool has_warps = false;
  SectorKey key;  // empty: the display names no readable sector
  // Its planets and special ports, FoundEntryLength(sector width) each, in a
  // text shared by several displays.
  size_t entries_begin = 0;
  size_t entries_end = 0;
  size_t end = 0;  // where the line after the display starts (read ahead only)
};

// The lines of a display as views into a text that stays put while they are
// examined, kept by the full-list rule of ScanList.
struct ViewList {
  std::array<std::string_view, kSectorBlockSize> entries;
  size_t count = 0;

  void Empty() { count = 0; }
  bool Store(std::string_view text, size_t limit) {
    limit = std::min(limit, entries.size());
    const bool room = count < limit;
    if (room) ++count;
    entries[(room ? count : limit) - 1] = text;
    return room;
  }
  std::string_view Entry(size_t n) const {
    return n == 0 || n > count ? std::string_view() : entries[n - 1];
  }
};

// b. Sector display: the lines up to the first empty line, kept in `block`
// (a ScanList, or a ViewList when the lines stay put); planets and the
// special ports in it become found-list entries, appended to `entries`, with
// the display's warps, their keys `sector_width` columns wide. False, with
// the display left unread, when it has more than `max_lines` lines.
template <class Lines, class Block>
bool ReadSectorDisplay(Lines& log, std::string_view w, Block& block, SectorRead& read,
                       std::string& entries, size_t max_lines, int sector_width) {
  read.overflow = false;
  read.has_warps = false;
  read.entries_begin = read.entries_end = entries.size();
  block.Empty();
  block.Store(w, kSectorBlockSize);
  size_t lines = 1;
  while (auto next = log.Next()) {
    if (next->empty()) break;
    if (++lines > max_lines) return false;
    if (!block.Store(*next, kSectorBlockSize)) read.overflow = true;
  }
  read.key = SectorKeyOfDisplay(block.Entry(1), sector_width);
  const std::string_view key = read.key.view();
  if (key.empty()) return true;

  const size_t n = block.count;
  std::string_view warps;  // the block's lines stay put while it is examined
  const std::string_view last = block.Entry(n);
  if (n > 1 && HasPrefix(last, text::kWarpLine)) {
    size_t colon = last.find(':');
    if (colon != std::string_view::npos) {
      warps = last.substr(colon + 1);
      warps.remove_prefix(std::min(warps.find_first_not_of(' '), warps.size()));
      read.has_warps = true;
    }
  }
  std::string& entry = entries;
  for (size_t i = 2; i <= n; ++i) {
    const std::string_view line = block.Entry(i);
    const bool planet = IsPlanetLine(line);
    if (!planet && !IsSpecialPortLine(line)) continue;
    const size_t begin = entry.size();
    entry += key;
    entry += " :";
    if (planet || line.ends_with(text::kSpecialPort)) {
      std::string_view name = Mid(line, 10, 28);
      entry += name;
      entry.append(29 - name.size(), ' ');
      entry += planet ? ": " : ":";
    } else {
      entry += text::kStardockEntry;
    }
    if (read.has_warps) {
      if (!planet) entry += ' ';
      entry += warps;
    } else {
      entry += text::kNoWarpsFound;
    }
    entry.resize(begin + FoundEntryLength(sector_width), ' ');
  }
  read.entries_end = entries.size();
  return true;
}

// What a display read does to the tables: the limits warning for a long
// display, the current sector, the found list.
void ApplySectorDisplay(const SectorRead& read, std::string_view entries, StatsScan& scan) {
  LimitGuard guard(scan);
  if (read.overflow) guard.Warn();
  scan.current_sector_key = read.key.view();
  const size_t length = FoundEntryLength(scan.sector_width);
  for (size_t at = read.entries_begin; at < read.entries_end; at += length)
    AddFound(scan, entries.substr(at, length), !read.has_warps, guard);
}

void SectorDisplay(LineSource& log, std::string_view w, StatsScan& scan) {
  SectorRead read;
  std::string entries;
  ReadSectorDisplay(log, w, scan.block, read, entries, std::numeric_limits<size_t>::max(),
                    scan.sector_width);
  ApplySectorDisplay(read, entries, scan);
}

// c. "The port G...": the player was busted in the current sector.
void BustedAtPort(StatsScan& scan, UniverseTables& universe, int universe_size) {
  int sector = SectorFieldNumber(scan.current_sector_key);
  if (sector < 1 || sector > universe_size) return;
  if (!Busted(universe, sector)) ++scan.busted_marks;
  SetBusted(universe, sector, 1);
}

// The column a fighter or mine entry starts at in its scan's line: one
// further left in a 5-column game, so that a five-digit sector ending where
// a four-digit one ends is kept whole (and every column of the entry is one
// further right).
size_t DeploymentColumn(const StatsScan& scan) { return scan.sector_width == 5 ? 2 : 3; }

// d. Deployed fighters: the lines of the player's and the corporation's
// fighters, then the closing line ("No f..." or the "Total" line).
void DeployedFighters(LineSource& log, StatsScan& scan) {
  LimitGuard guard(scan);
  const size_t from = DeploymentColumn(scan);
  const size_t length = kFighterEntryLength + 3 - from;
  ScanList& list = scan.fighters;
  list.Empty();
  std::string closing;  // stays empty when the log ends first
  while (auto next = log.Next()) {
    std::string_view line = *next;
    if (Contains(line, text::kCorp) || Contains(line, text::kPersonal))
      guard.Store(list, PadCut(Tail(line, from), length), kFighterListSize - 1);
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
  list.Store(PadCut(Mid(closing, from, 25 - from), length), kFighterListSize);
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
  const size_t from = DeploymentColumn(scan);
  list.Empty();
  std::string closing;  // stays empty when the log ends first
  bool ended = !log.Next() || !log.Next();
  while (!ended) {
    auto next = log.Next();
    if (!next) break;
    std::string_view line = *next;
    if (Contains(line, text::kMineCorp) || Contains(line, text::kMinePersonal))
      guard.Store(list, Tail(line, from), kMineListSize - 1);
    bool none = limpet
                    ? line.starts_with(text::kNoLimpets) || line.starts_with(text::kNoLimpetMines)
                    : line.starts_with(text::kNoArmids);
    if (none) list.count = 1;
    if (none || Mid(line, 20, 5) == text::kTotal) {
      closing = line;
      break;
    }
  }
  list.Store(Tail(closing, from), kMineListSize);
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
// empty entry. In a 5-column game a line whose sector reaches column 10 has
// every column one further right, and its entry too.
std::string FleetEntry(std::string_view line, int sector_width) {
  const size_t s = sector_width == 5 && line.size() >= 10 && IsDigit(line[9]) ? 1 : 0;
  size_t v = line.size();
  while (v >= 40 && !IsDigit(line[v - 1])) --v;
  if (v < 40) return {};
  std::string ship(Mid(line, v + 3));
  if (ship.size() < 20) ship.resize(20, ' ');
  std::string entry(Mid(line, 1, 9 + s));
  entry += ' ';
  entry += Mid(line, 12 + s, 25);
  entry += ' ';
  entry += ship;
  entry += "   ";
  entry += Mid(line, 36 + s, 4);
  entry += "    ";
  entry += Mid(line, 44 + s, 4);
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
    guard.Store(scan.fleet, FleetEntry(*next, scan.sector_width), kFleetListSize);
  }
}

}  // namespace

StatsScan::StatsScan() : found(kFoundEntries) { statistics.fill(std::string(text::kNotFound)); }

bool FoundInUse(std::string_view entry) {
  if (entry.size() >= 6 && entry[5] == ':') return true;
  return entry.size() >= 7 && entry[6] == ':' && entry[5] == ' ' && IsDigit(entry[4]);
}

int FoundEntryWidth(std::string_view entry) { return entry.size() >= 6 && entry[5] == ':' ? 4 : 5; }

size_t FoundCount(const StatsScan& scan) {
  size_t n = 0;
  while (n < scan.found.size() && FoundInUse(scan.found[n])) ++n;
  return n;
}

namespace {

// Mid(line, column, text.size()) == text, without the call.
bool TextAt(std::string_view line, size_t column, std::string_view text) {
  return line.size() >= column - 1 + text.size() && line[column - 1] == text[0] &&
         std::memcmp(line.data() + column - 1, text.data(), text.size()) == 0;
}

// The shortest line a column test of ScanLogLines can match: the fighter
// title at column 10.
constexpr size_t kShortestColumnMatch = 9 + text::kFightersTitle.size();

// The screens ScanLogLines reads, each by its handler.
enum class Screen : uint8_t {
  kNone,
  kPersonalPlanets,
  kCorporatePlanets,
  kSectorDisplay,
  kBusted,
  kFighters,
  kStatistics,
  kArmidMines,
  kLimpetMines,
  kInventory,
  kFleet,
};

// The screen the line w opens, if any.
Screen ScreenOf(std::string_view w) {
  if (TextAt(w, 37, text::kPlanetScan)) return Screen::kPersonalPlanets;
  if (TextAt(w, 38, text::kPlanetScan)) return Screen::kCorporatePlanets;
  if (HasPrefix(w, text::kSectorDisplay)) return Screen::kSectorDisplay;
  if (HasPrefix(w, text::kBustedAtPort) || HasPrefix(w, text::kSuddenlyBusted))
    return Screen::kBusted;
  if (TextAt(w, 10, text::kFightersTitle)) return Screen::kFighters;
  if (TextAt(w, 10, text::kCurrentStats)) return Screen::kStatistics;
  if (TextAt(w, 18, text::kArmidScan)) return Screen::kArmidMines;
  if (TextAt(w, 17, text::kLimpetScan)) return Screen::kLimpetMines;
  if (HasPrefix(w, text::kInventory)) return Screen::kInventory;
  if (HasPrefix(w, text::kTransportToShip) || HasPrefix(w, text::kActiveShipScan))
    return Screen::kFleet;
  return Screen::kNone;
}

// Runs the handler of the screen w opens.
void ReadScreen(Screen screen, std::string_view w, LineSource& log, StatsScan& scan,
                UniverseTables& universe, int universe_size) {
  // A handler that still needs w after reading on gets a copy: the view ends
  // with the next line read.
  switch (screen) {
    case Screen::kNone:
      return;
    case Screen::kPersonalPlanets:
      return PlanetScan(log, std::string(w), scan.personal, scan);
    case Screen::kCorporatePlanets:
      return PlanetScan(log, std::string(w), scan.corporate, scan);
    case Screen::kSectorDisplay:
      return SectorDisplay(log, w, scan);
    case Screen::kBusted:
      return BustedAtPort(scan, universe, universe_size);
    case Screen::kFighters:
      return DeployedFighters(log, scan);
    case Screen::kStatistics:
      return Statistics(log, w, scan);
    case Screen::kArmidMines:
      return MineScan(log, scan.armid, false, scan);
    case Screen::kLimpetMines:
      return MineScan(log, scan.limpet, true, scan);
    case Screen::kInventory:
      return ShipInventory(log, scan);
    case Screen::kFleet:
      return Fleet(log, scan);
  }
}

// `text` at 0-based `offset` from `line`, reading on into the following
// lines up to `end`.
bool TextAfter(const char* line, const char* end, size_t offset, std::string_view text) {
  return static_cast<size_t>(end - line) >= offset + text.size() && line[offset] == text[0] &&
         std::memcmp(line + offset, text.data(), text.size()) == 0;
}

// True when a line whose first two bytes are these may be one of the
// screens told by their start: "Sector  :", "Suddenly you're Busted!", "The
// port G", "<Info>", "<Transport to Ship>", "<Active Ship Scan>".
constexpr bool OpensByItsStart(char first, char second) {
  return (first == text::kSectorDisplay[0] &&
          (second == text::kSectorDisplay[1] || second == text::kSuddenlyBusted[1])) ||
         (first == text::kBustedAtPort[0] && second == text::kBustedAtPort[1]) ||
         (first == '<' && (second == text::kInventory[1] || second == text::kTransportToShip[1] ||
                           second == text::kActiveShipScan[1]));
}
static_assert(text::kInventory[0] == '<' && text::kTransportToShip[0] == '<' &&
              text::kActiveShipScan[0] == '<');
// The searches below test both starts with "S" by its first byte once.
static_assert(text::kSuddenlyBusted[0] == text::kSectorDisplay[0]);

// False when the line starting at `line` opens none of the screens of
// ScreenOf; true for every line that does (and for a few more). The texts
// hold no line end, so a text found past the line's end only lets through a
// line that ScreenOf then turns down.
bool MayOpenScreen(const char* line, const char* end) {
  if (end - line >= 2 && OpensByItsStart(line[0], line[1])) return true;
  return TextAfter(line, end, 36, text::kPlanetScan) ||
         TextAfter(line, end, 37, text::kPlanetScan) ||
         TextAfter(line, end, 9, text::kFightersTitle) ||
         TextAfter(line, end, 9, text::kCurrentStats) ||
         TextAfter(line, end, 17, text::kArmidScan) || TextAfter(line, end, 16, text::kLimpetScan);
}

// The furthest byte MayOpenScreen looks at from a line start (not included).
constexpr size_t kScreenTestReach = 38 + text::kPlanetScan.size() - 1;

#if defined(__x86_64__) && defined(__GNUC__)
// The test of the loop below, thirty-two positions at a time, on processors
// that have AVX2: appends each position where a line starts and a first
// byte is right to `hits`, up to `stop` (the caller keeps every byte read
// inside the text); returns where it stopped.
__attribute__((target("avx2"))) size_t MarkScreenLinesAvx2(const char* base, size_t q, size_t stop,
                                                           std::vector<size_t>& hits) {
  const __m256i lf = _mm256_set1_epi8('\n');
  const __m256i cr = _mm256_set1_epi8('\r');
  const __m256i s = _mm256_set1_epi8(text::kSectorDisplay[0]);
  const __m256i e = _mm256_set1_epi8(text::kSectorDisplay[1]);
  const __m256i u = _mm256_set1_epi8(text::kSuddenlyBusted[1]);
  const __m256i t = _mm256_set1_epi8(text::kBustedAtPort[0]);
  const __m256i h = _mm256_set1_epi8(text::kBustedAtPort[1]);
  const __m256i lt = _mm256_set1_epi8('<');
  const __m256i info = _mm256_set1_epi8(text::kInventory[1]);
  const __m256i transport = _mm256_set1_epi8(text::kTransportToShip[1]);
  const __m256i active = _mm256_set1_epi8(text::kActiveShipScan[1]);
  const __m256i stats = _mm256_set1_epi8(text::kCurrentStats[0]);
  const __m256i fighters = _mm256_set1_epi8(text::kFightersTitle[2]);
  const __m256i limpet = _mm256_set1_epi8(text::kLimpetScan[0]);
  const __m256i armid = _mm256_set1_epi8(text::kArmidScan[0]);
  const __m256i planet = _mm256_set1_epi8(text::kPlanetScan[0]);
  for (; q + 32 <= stop; q += 32) {
    const char* p = base + q;
    const __m256i before = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p - 1));
    const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i starts = _mm256_or_si256(
        _mm256_cmpeq_epi8(before, lf),
        _mm256_andnot_si256(_mm256_cmpeq_epi8(here, lf), _mm256_cmpeq_epi8(before, cr)));
    const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 1));
    const __m256i bracketed = _mm256_and_si256(
        _mm256_cmpeq_epi8(here, lt),
        _mm256_or_si256(
            _mm256_or_si256(_mm256_cmpeq_epi8(next, info), _mm256_cmpeq_epi8(next, transport)),
            _mm256_cmpeq_epi8(next, active)));
    __m256i marks = _mm256_or_si256(
        _mm256_or_si256(_mm256_and_si256(_mm256_cmpeq_epi8(here, s),
                                         _mm256_or_si256(_mm256_cmpeq_epi8(next, e),
                                                         _mm256_cmpeq_epi8(next, u))),
                        _mm256_and_si256(_mm256_cmpeq_epi8(here, t), _mm256_cmpeq_epi8(next, h))),
        bracketed);
#define KZ_MARK(offset, wanted) \
  marks = _mm256_or_si256(      \
      marks,                    \
      _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + offset)), wanted))
    KZ_MARK(9, stats);
    KZ_MARK(11, fighters);
    KZ_MARK(16, limpet);
    KZ_MARK(17, armid);
    KZ_MARK(36, planet);
    KZ_MARK(37, planet);
#undef KZ_MARK
    for (uint32_t bits =
             static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_and_si256(starts, marks)));
         bits != 0; bits &= bits - 1)
      hits.push_back(q + static_cast<size_t>(__builtin_ctz(bits)));
  }
  return q;
}

// The same test sixty-four positions at a time, on processors with
// AVX-512BW.
__attribute__((target("avx512f,avx512bw"))) size_t MarkScreenLinesAvx512(
    const char* base, size_t q, size_t stop, std::vector<size_t>& hits) {
  const __m512i lf = _mm512_set1_epi8('\n');
  const __m512i cr = _mm512_set1_epi8('\r');
  const __m512i s = _mm512_set1_epi8(text::kSectorDisplay[0]);
  const __m512i e = _mm512_set1_epi8(text::kSectorDisplay[1]);
  const __m512i u = _mm512_set1_epi8(text::kSuddenlyBusted[1]);
  const __m512i t = _mm512_set1_epi8(text::kBustedAtPort[0]);
  const __m512i h = _mm512_set1_epi8(text::kBustedAtPort[1]);
  const __m512i lt = _mm512_set1_epi8('<');
  const __m512i info = _mm512_set1_epi8(text::kInventory[1]);
  const __m512i transport = _mm512_set1_epi8(text::kTransportToShip[1]);
  const __m512i active = _mm512_set1_epi8(text::kActiveShipScan[1]);
  const __m512i stats = _mm512_set1_epi8(text::kCurrentStats[0]);
  const __m512i fighters = _mm512_set1_epi8(text::kFightersTitle[2]);
  const __m512i limpet = _mm512_set1_epi8(text::kLimpetScan[0]);
  const __m512i armid = _mm512_set1_epi8(text::kArmidScan[0]);
  const __m512i planet = _mm512_set1_epi8(text::kPlanetScan[0]);
#define KZ_LOAD(at) _mm512_loadu_si512(reinterpret_cast<const void*>(at))
  for (; q + 64 <= stop; q += 64) {
    const char* p = base + q;
    const __m512i before = KZ_LOAD(p - 1);
    const __m512i here = KZ_LOAD(p);
    const __mmask64 starts =
        _mm512_cmpeq_epi8_mask(before, lf) |
        (_mm512_cmpeq_epi8_mask(before, cr) & ~_mm512_cmpeq_epi8_mask(here, lf));
    if (starts == 0) continue;
    const __m512i next = KZ_LOAD(p + 1);
    const __mmask64 marks =
        (_mm512_cmpeq_epi8_mask(here, s) &
         (_mm512_cmpeq_epi8_mask(next, e) | _mm512_cmpeq_epi8_mask(next, u))) |
        (_mm512_cmpeq_epi8_mask(here, t) & _mm512_cmpeq_epi8_mask(next, h)) |
        (_mm512_cmpeq_epi8_mask(here, lt) &
         (_mm512_cmpeq_epi8_mask(next, info) | _mm512_cmpeq_epi8_mask(next, transport) |
          _mm512_cmpeq_epi8_mask(next, active))) |
        _mm512_cmpeq_epi8_mask(KZ_LOAD(p + 9), stats) |
        _mm512_cmpeq_epi8_mask(KZ_LOAD(p + 11), fighters) |
        _mm512_cmpeq_epi8_mask(KZ_LOAD(p + 16), limpet) |
        _mm512_cmpeq_epi8_mask(KZ_LOAD(p + 17), armid) |
        _mm512_cmpeq_epi8_mask(KZ_LOAD(p + 36), planet) |
        _mm512_cmpeq_epi8_mask(KZ_LOAD(p + 37), planet);
    for (uint64_t bits = starts & marks; bits != 0; bits &= bits - 1)
      hits.push_back(q + static_cast<size_t>(__builtin_ctzll(bits)));
  }
#undef KZ_LOAD
  return q;
}
#endif

// Calls on(start) for the start of every line beginning in [from, to) that
// may open a screen, in order; on returns where the search goes on (start + 1,
// or past the lines a screen read ahead has read). `hits` is room for the
// search to work in.
template <class On>
void ForEachScreenLine(std::string_view log, size_t from, size_t to, std::vector<size_t>& hits,
                       On on) {
  const char* base = log.data();
  const char* end = base + log.size();
  to = std::min(to, log.size());
  size_t next = from;  // the search goes on from here
  auto test = [&](size_t q) {
    if (q >= next && (q == 0 || IsLineStart(log, q)) && MayOpenScreen(base + q, end)) next = on(q);
  };
  size_t q = from;
  if (q == 0 && q < to) test(q++);
  q = std::max(q, next);
#if defined(__x86_64__) && defined(__GNUC__)
  if (__builtin_cpu_supports("avx2") && log.size() >= 32 + kScreenTestReach) {
    // A few blocks at a time, so that the lines a display read ahead has
    // read are not searched at all.
    constexpr size_t kSpan = 128;
    const bool wide = __builtin_cpu_supports("avx512bw") && log.size() >= 64 + kScreenTestReach;
    const size_t stop = std::min(to, log.size() - kScreenTestReach);
    while (q < stop) {
      hits.clear();
      const size_t span_end = std::min(stop, q + kSpan);
      size_t reached = wide ? MarkScreenLinesAvx512(base, q, span_end, hits) : q;
      if (span_end - reached >= 32) reached = MarkScreenLinesAvx2(base, reached, span_end, hits);
      for (size_t start : hits)
        if (start >= next && MayOpenScreen(base + start, end)) next = on(start);
      if (reached == q) break;  // less than a block is left: the loops below finish
      q = std::max(reached, next);
    }
  }
#endif
#ifdef __SSE2__
  // Sixteen positions at a time: a line starts there (a LF before, or a CR
  // before and no LF at it), and the bytes MayOpenScreen tests first are
  // right. Most blocks of sixteen have neither, and cost no branch.
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i cr = _mm_set1_epi8('\r');
  auto at = [&](size_t offset) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + offset));
  };
  auto is = [](__m128i bytes, char c) { return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)); };
  while (q + 16 <= to && q + 16 + kScreenTestReach <= log.size()) {
    if (q < next) {
      q = next;
      continue;
    }
    const __m128i before = at(q - 1);
    const __m128i here = at(q);
    const __m128i starts =
        _mm_or_si128(_mm_cmpeq_epi8(before, lf),
                     _mm_andnot_si128(_mm_cmpeq_epi8(here, lf), _mm_cmpeq_epi8(before, cr)));
    const __m128i second = at(q + 1);
    const __m128i bracketed = _mm_and_si128(
        is(here, '<'), _mm_or_si128(_mm_or_si128(is(second, text::kInventory[1]),
                                                 is(second, text::kTransportToShip[1])),
                                    is(second, text::kActiveShipScan[1])));
    __m128i marks = _mm_or_si128(
        _mm_or_si128(
            _mm_and_si128(is(here, text::kSectorDisplay[0]),
                          _mm_or_si128(is(second, text::kSectorDisplay[1]),
                                       is(second, text::kSuddenlyBusted[1]))),
            _mm_and_si128(is(here, text::kBustedAtPort[0]), is(second, text::kBustedAtPort[1]))),
        bracketed);
    marks = _mm_or_si128(marks, is(at(q + 9), text::kCurrentStats[0]));
    marks = _mm_or_si128(marks, is(at(q + 11), text::kFightersTitle[2]));
    marks = _mm_or_si128(marks, is(at(q + 16), text::kLimpetScan[0]));
    marks = _mm_or_si128(marks, is(at(q + 17), text::kArmidScan[0]));
    marks = _mm_or_si128(marks, is(at(q + 36), text::kPlanetScan[0]));
    marks = _mm_or_si128(marks, is(at(q + 37), text::kPlanetScan[0]));
    for (unsigned hits = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(starts, marks)));
         hits != 0; hits &= hits - 1) {
      const size_t start = q + static_cast<size_t>(__builtin_ctz(hits));
      if (start >= next && MayOpenScreen(base + start, end)) next = on(start);
    }
    q += 16;
  }
#endif
  for (; q < to; ++q) test(q);
}

// Lines of a text in memory cut as TextLines cuts them, for reading many
// short lines in a row (the read-ahead of sector displays): the line ends of
// 64 bytes at a time are kept as a mask, so that finding the next one costs
// a bit search instead of a search with an unforeseeable branch per line.
class MaskedLines {
 public:
  explicit MaskedLines(std::string_view text) : text_(text), rest_(text) {}
  void Seek(size_t position) { position_ = position; }
  size_t position() const { return position_; }

  std::optional<std::string_view> Next() {
    const size_t size = text_.size();
    if (position_ >= size) return std::nullopt;
    const size_t end = FindEnd(position_);
    if (end == kNone) {
      // The end of the text: TextLines knows how the last piece is cut.
      rest_.Seek(position_);
      auto line = rest_.Next();
      position_ = rest_.position();
      return line;
    }
    const std::string_view line = text_.substr(position_, end - position_);
    position_ = end + 1;
    if (text_[end] == '\r' && position_ < size && text_[position_] == '\n') ++position_;
    return line;
  }

 private:
  static constexpr size_t kNone = std::numeric_limits<size_t>::max();
  static constexpr size_t kWindow = 64;

  // The first CR or LF at or after `from`, or kNone.
  size_t FindEnd(size_t from) {
    for (;;) {
      if (window_ != kNone && from >= window_ && from < window_ + kWindow) {
        const uint64_t bits = ends_ >> (from - window_);
        if (bits != 0) return from + static_cast<size_t>(__builtin_ctzll(bits));
        from = window_ + kWindow;
      }
      if (from + kWindow > text_.size()) {
        const char* base = text_.data();
        const char* found = FindLineEnd(base + std::min(from, text_.size()), base + text_.size());
        return found == nullptr ? kNone : static_cast<size_t>(found - base);
      }
      window_ = from;
      ends_ = LineEnds(text_.data() + from);
    }
  }

  // Bit i set when byte i of the 64 at `at` is a CR or a LF.
  static uint64_t LineEnds(const char* at) {
#ifdef __SSE2__
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    uint64_t bits = 0;
    for (int i = 0; i < 4; ++i) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16 * i));
      const auto hits = static_cast<uint32_t>(
          _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf))));
      bits |= static_cast<uint64_t>(hits) << (16 * i);
    }
    return bits;
#else
    uint64_t bits = 0;
    for (size_t i = 0; i < kWindow; ++i)
      if (at[i] == '\r' || at[i] == '\n') bits |= uint64_t{1} << i;
    return bits;
#endif
  }

  std::string_view text_;
  TextLines rest_;
  size_t position_ = 0;
  size_t window_ = kNone;  // where the 64 bytes of `ends_` begin
  uint64_t ends_ = 0;
};

// The screens of one piece of the log, found ahead of the scan: where each
// starts, and for sector displays what they give.
struct ScreenLine {
  size_t start;
  Screen screen;
  uint32_t display;  // index into displays, or kNotRead
};
constexpr uint32_t kNotRead = std::numeric_limits<uint32_t>::max();
// A display read ahead stops after this many lines; the scan then reads it.
constexpr size_t kReadAheadLines = 256;

struct PieceScreens {
  std::vector<ScreenLine> lines;
  std::vector<SectorRead> displays;
  std::string entries;       // the displays' found-list entries
  std::vector<size_t> hits;  // room for the search
};

void FindScreens(std::string_view log, size_t from, size_t to, int sector_width,
                 PieceScreens& out) {
  ViewList block;
  MaskedLines lines(log);
  size_t read_to = 0;  // the end of the last display read ahead
  ForEachScreenLine(log, from, to, out.hits, [&](size_t start) {
    lines.Seek(start);
    auto w = lines.Next();
    if (!w) return start + 1;
    const Screen screen = ScreenOf(*w);
    if (screen == Screen::kNone) return start + 1;
    uint32_t display = kNotRead;
    // The lines of a display read ahead are not searched: should the scan
    // not use the display (a screen before has read into it), it searches
    // the rest of it itself.
    if (screen == Screen::kSectorDisplay && start >= read_to) {
      SectorRead& read = out.displays.emplace_back();
      if (ReadSectorDisplay(lines, *w, block, read, out.entries, kReadAheadLines, sector_width)) {
        read.end = read_to = lines.position();
        display = static_cast<uint32_t>(out.displays.size() - 1);
      } else {
        out.entries.resize(read.entries_begin);
        out.displays.pop_back();
      }
    }
    out.lines.push_back({start, screen, display});
    return display != kNotRead ? read_to : start + 1;
  });
}

}  // namespace

void ScanLogLines(LineSource& log, StatsScan& scan, UniverseTables& universe, int universe_size) {
  scan.sector_width = SectorWidthFor(universe_size);
  IndexFound(scan);
  while (auto next = log.Next()) {
    std::string_view w = *next;
    const char first = w.empty() ? '\0' : w[0];
    // Most lines open none of the screens: too short for any column test
    // and not beginning as any of the screens that are told by their start.
    if (w.size() < kShortestColumnMatch && first != 'S' && first != 'T' && first != '<') continue;
    ReadScreen(ScreenOf(w), w, log, scan, universe, universe_size);
  }
}

void ScanLogText(std::string_view log, StatsScan& scan, UniverseTables& universe, int universe_size,
                 unsigned threads, size_t chunk_bytes,
                 const std::function<void(size_t)>& read_past) {
  // The screens are found piece by piece on helper threads (a line start is
  // told by the bytes around it, so a piece may begin anywhere), and sector
  // displays read ahead there; this thread then takes the pieces in file
  // order and runs the screens on the tables, skipping the lines a screen
  // before has read. A piece not yet found when this thread comes to it is
  // found here (on a busy machine a helper may be held up for a while; its
  // findings are then dropped), so the scan never waits for a helper. The
  // helpers keep only a few pieces ahead, so memory stays small on any log.
  scan.sector_width = SectorWidthFor(universe_size);
  IndexFound(scan);
  if (chunk_bytes == 0) chunk_bytes = 1;
  const size_t pieces = log.empty() ? 0 : (log.size() - 1) / chunk_bytes + 1;
  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
  threads = static_cast<unsigned>(std::min<size_t>(threads, pieces));
  const size_t ahead = 2 * static_cast<size_t>(threads) + 2;

  // Findings of pieces, used again and again; all of them are owned here.
  std::mutex spare_lock;
  std::vector<std::unique_ptr<PieceScreens>> owned;
  std::vector<PieceScreens*> spare;
  auto take = [&] {
    std::lock_guard<std::mutex> hold(spare_lock);
    if (spare.empty()) return owned.emplace_back(std::make_unique<PieceScreens>()).get();
    PieceScreens* findings = spare.back();
    spare.pop_back();
    return findings;
  };
  auto give = [&](PieceScreens* findings) {
    findings->lines.clear();
    findings->displays.clear();
    findings->entries.clear();
    std::lock_guard<std::mutex> hold(spare_lock);
    spare.push_back(findings);
  };
  auto find = [&](size_t piece, PieceScreens& out) {
    const size_t from = piece * chunk_bytes;
    FindScreens(log, from, std::min(log.size(), from + chunk_bytes), scan.sector_width, out);
  };

  struct Piece {
    std::atomic<bool> claimed{false};
    // A helper's findings; kUsed once this thread is past the piece (the
    // findings of a helper that comes later stay with `owned`).
    std::atomic<PieceScreens*> found{nullptr};
  };
  PieceScreens used_mark;
  PieceScreens* const kUsed = &used_mark;
  std::unique_ptr<Piece[]> state(new Piece[pieces]);
  std::atomic<size_t> next_piece{0};
  std::atomic<size_t> taken{0};  // pieces this thread is past
  constexpr size_t kStopped = std::numeric_limits<size_t>::max() / 2;
  auto help = [&] {
    for (size_t piece; (piece = next_piece.fetch_add(1)) < pieces;) {
      for (size_t done = taken.load(); piece >= done + ahead; done = taken.load()) taken.wait(done);
      if (taken.load() >= kStopped) return;
      if (state[piece].claimed.exchange(true)) continue;
      PieceScreens* findings = take();
      find(piece, *findings);
      PieceScreens* none = nullptr;
      if (!state[piece].found.compare_exchange_strong(none, findings)) give(findings);
    }
  };

  TextLines lines(log);
  size_t block_display = std::string_view::npos;  // a display read ahead, not into scan.block
  // Runs the screen starting at `start` with its handler, unless the screen
  // before has read past it.
  auto run_screen = [&](size_t start, Screen screen) {
    if (start < lines.position()) return;
    lines.Seek(start);
    auto w = lines.Next();
    if (!w) return;
    ReadScreen(screen, *w, lines, scan, universe, universe_size);
    if (screen == Screen::kSectorDisplay) block_display = std::string_view::npos;
  };
  std::vector<size_t> region_hits;
  auto run = [&](const PieceScreens& piece) {
    for (const ScreenLine& line : piece.lines) {
      if (line.display != kNotRead) {
        const SectorRead& read = piece.displays[line.display];
        if (line.start >= lines.position()) {
          ApplySectorDisplay(read, piece.entries, scan);
          lines.Seek(read.end);
          block_display = line.start;
        } else if (lines.position() < read.end) {
          // The screen before ended inside this display, whose lines were
          // not searched ahead: the rest of them is searched here.
          ForEachScreenLine(log, lines.position(), read.end, region_hits, [&](size_t start) {
            TextLines probe(log);
            probe.Seek(start);
            auto w = probe.Next();
            if (w) run_screen(start, ScreenOf(*w));
            return start + 1;
          });
        }
        continue;
      }
      run_screen(line.start, line.screen);
    }
  };
  {
    std::vector<std::jthread> helpers;
    // However this thread leaves, no helper stays waiting for it.
    struct Release {
      std::atomic<size_t>& taken;
      const size_t stopped;
      ~Release() {
        taken = stopped;
        taken.notify_all();
      }
    } release{taken, kStopped};
    for (unsigned i = 1; i < threads; ++i) helpers.emplace_back(help);
    for (size_t piece = 0; piece < pieces; ++piece) {
      PieceScreens* findings = state[piece].found.exchange(kUsed);
      if (findings == nullptr) {
        state[piece].claimed = true;
        findings = take();
        find(piece, *findings);
      }
      run(*findings);
      give(findings);
      taken = piece + 1;
      taken.notify_all();
      // The screens still to come start in later pieces, and none reads
      // back before the line it has reached.
      if (read_past) read_past(std::min(lines.position(), (piece + 1) * chunk_bytes));
    }
  }
  // The last display's lines are left in the block, as the handler leaves them.
  if (block_display != std::string_view::npos) {
    lines.Seek(block_display);
    SectorRead read;
    std::string entries;
    ReadSectorDisplay(lines, *lines.Next(), scan.block, read, entries,
                      std::numeric_limits<size_t>::max(), scan.sector_width);
  }
}

}  // namespace kz
