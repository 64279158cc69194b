// The port analyses: the ports near a sector, the paired trading ports and
// the ports worth robbing, with the .BST listings of the last two.

#include <algorithm>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/analysis_texts.h"
#include "base/text.h"
#include "universe/line_reader.h"
#include "universe/universe.h"

namespace kz {

namespace {

namespace text = analysis_text;

constexpr std::string_view kLineEnd = "\r\n";
// "nnnn : BSB (d" in a game of 4-column sectors, one more with 5.
constexpr size_t kNearbyEntryLength = 14;

// A bounded list: when it is full, a new entry replaces the last one.
template <typename T>
void AddBounded(std::vector<T>& list, size_t capacity, T value) {
  // A capacity of 0 counts as 1, so the list is never empty when the other branch calls back().
  // With capacity 2, adding 5, 7 and 9 leaves 5 and 9.
  if (list.size() < std::max<size_t>(capacity, 1))
    list.push_back(std::move(value));
  else
    list.back() = std::move(value);
}

bool Holds(const WarpList& warps, int sector) {
  return std::find(warps.begin(), warps.end(), sector) != warps.end();
}

// The sector fields of a pair line of a paired-port .BST file: columns 7-10,
// 14-17, 25-28 and 32-35.
constexpr size_t kPairColumns[] = {7, 14, 25, 32};

// The order of the four class digits matters: they fill lists a, b, c and d, and the pairing joins
// b with a and d, and c with a and d. In the first three rows each of these couples trades the two
// named goods in opposite directions, as classes 1 (BBS) and 2 (BSB) do with Organics and
// Equipment.
const PairedPortType kPairedTypes[] = {
    {{'1', '2', '4', '5'}, "    Organics-Equipment", text::kPairedSubtitleNearMax},
    {{'1', '3', '4', '6'}, "         Ore-Equipment", text::kPairedSubtitleNearMax},
    {{'3', '2', '6', '5'}, "          Ore-Organics", text::kPairedSubtitleNearMax},
    {{'3', '2', '8', '4'}, "Both Ports BUY Equipment", text::kPairedSubtitleOver98},
    {{'1', '6', '7', '5'}, "Both Ports SELL Equipment", text::kPairedSubtitleUnder20},
};

// The percentages of a port-line record: Fuel Ore in characters 1-3,
// Organics in 13-15, Equipment in 25-27.
struct Percentages {
  // These are views, not copies, so they are valid only as long as the record text they point
  // into.
  std::string_view ore, organics, equipment;
};

Percentages PercentagesOf(const UniverseTables& port_lines, int sector) {
  std::string_view record = RecordText(port_lines, sector);
  return {Mid(record, 1, 3), Mid(record, 13, 3), Mid(record, 25, 3)};
}

// Right-aligned 3-character numbers compare correctly as texts.
bool Qualifies(const UniverseTables& port_lines, int type, int sector, std::string_view threshold) {
  // Types 1 to 3 need both of their goods strictly above the threshold; types 4 and 5 look at
  // Equipment alone and ignore the threshold. A blank sorts below the digits, so "100" is greater
  // than " 98" although both are compared as text.
  Percentages p = PercentagesOf(port_lines, sector);
  switch (type) {
    case 1:
      return p.equipment > threshold && p.organics > threshold;
    case 2:
      return p.equipment > threshold && p.ore > threshold;
    case 3:
      return p.organics > threshold && p.ore > threshold;
    case 4:
      return p.equipment > std::string_view(" 98");
    case 5:
      return p.equipment < std::string_view(" 21");
    default:
      return false;
  }
}

// The result runs parallel to the sector list: entry i holds the warps of sectors[i], which
// PairWith relies on. Reading them once here spares a lookup for every combination tried.
std::vector<WarpList> WarpsOfAll(const UniverseTables& tables, const std::vector<int>& sectors) {
  std::vector<WarpList> warps;
  warps.reserve(sectors.size());
  for (int sector : sectors) warps.push_back(WarpsOf(tables, sector));
  return warps;
}

// Pairs one list entry with every entry of `partners` it is paired with.
void PairWith(int sector, const WarpList& warps, const std::vector<int>& partners,
              const std::vector<WarpList>& partner_warps, size_t capacity,
              std::vector<SectorPair>& pairs) {
  for (size_t i = 0; i < partners.size(); ++i) {
    // A one-way warp is not enough: each port must lead directly to the other. The sector being
    // paired becomes the first of the pair, the partner the second.
    if (Holds(warps, partners[i]) && Holds(partner_warps[i], sector))
      AddBounded(pairs, capacity, SectorPair{sector, partners[i]});
  }
}

}  // namespace

std::string PatternName(char class_digit) {
  static constexpr std::string_view kPatterns[] = {"BBS", "BSB", "SBB", "SSB",
                                                   "SBS", "BSS", "SSS", "BBB"};
  // A character outside 1 to 8 is handed back as it is, which makes the entry in NearbyPorts two
  // characters shorter than one with a pattern.
  if (class_digit >= '1' && class_digit <= '8') return std::string(kPatterns[class_digit - '1']);
  return std::string(1, class_digit);
}

// --- Nearby ports ---

std::vector<uint8_t> ReadPairedMarks(const Dos& dos, std::string_view bst_name, int universe_size) {
  // Indexed directly by sector, with slot 0 unused. If the listing cannot be opened, the marks
  // stay all zero and no port counts as paired.
  std::vector<uint8_t> paired(static_cast<size_t>(std::max(universe_size, 0)) + 1, 0);
  LineReader reader;
  if (!reader.Open(dos, bst_name)) return paired;
  int line_number = 0;
  bool robbing_form = false;
  while (auto line = reader.Next()) {
    ++line_number;
    if (line_number == 1) robbing_form = line->find(text::kRobbingTitle) != std::string_view::npos;
    // Lines 1 to 3 are the header; a robbing listing is read to its end
    // without marking anything.
    if (line_number <= 3 || robbing_form) continue;
    // A 5-column pair line: "    * nnnnn - nnnnn" twice, each field one
    // column wider, the second pair two further right.
    const bool wide = line->size() >= 11 && line->at(10) >= '0' && line->at(10) <= '9';
    for (size_t k = 0; k < std::size(kPairColumns); ++k) {
      // Adding k shifts each field by the extra digits before it, so the wide columns are 7, 15,
      // 27 and 35.
      const size_t column = kPairColumns[k] + (wide ? k : 0);
      int sector = SectorFieldNumber(Mid(*line, column, wide ? 5 : 4));
      // The last line may hold a single pair, and the range check keeps whatever its missing
      // fields yield from being used as an index.
      if (sector >= 1 && sector <= universe_size) paired[static_cast<size_t>(sector)] = 1;
    }
  }
  return paired;
}

// Breadth-first search in which each pass of d adds the sectors one warp further out, so the list
// comes out nearest first and every sector carries its shortest distance. Sectors without a
// trading port are searched through as well and only dropped at the end.
std::vector<std::string> NearbyPorts(const UniverseTables& tables, int start, int distance,
                                     const std::vector<uint8_t>& paired) {
  const int size = SectorTableSize(tables);
  std::vector<uint8_t> visited(static_cast<size_t>(size) + 1, 0);
  struct Entry {
    int sector;
    std::string text;  // gets ":" appended once expanded
  };
  const int width = tables.sector_width;
  const size_t entry_length = kNearbyEntryLength + static_cast<size_t>(width - kNarrowSectorWidth);
  std::vector<Entry> entries{{start, SectorText(start, width)}};
  if (start >= 1 && start <= size) visited[static_cast<size_t>(start)] = 1;

  for (int d = 1; d <= distance; ++d) {
    // The end is fixed before the pass, so sectors found now wait for the next d. Entries are
    // reached by index because push_back may move the vector's contents.
    const size_t level_end = entries.size();
    for (size_t i = 0; i < level_end; ++i) {
      // The colon marks an entry whose warps were already followed in an earlier pass.
      if (entries[i].text.back() == ':') continue;
      for (int s : WarpsOf(tables, entries[i].sector)) {
        if (visited[static_cast<size_t>(s)] != 0) continue;
        visited[static_cast<size_t>(s)] = 1;
        // The limit counts the start and sectors without a port too. Once it is reached nothing is
        // replaced; further sectors are just left out.
        if (entries.size() >= static_cast<size_t>(kNearbyListLimit)) continue;
        entries.push_back({s, SectorText(s, width) + " : " + PatternName(ClassDigit(tables, s)) +
                                  " (" + std::to_string(d) + ")"});
      }
      entries[i].text += ':';
    }
  }

  // Entries without a trading port are shorter than 14 characters (a class
  // character instead of a pattern), and so is the start entry.
  std::vector<std::string> list;
  for (const Entry& entry : entries) {
    if (entry.text.size() < entry_length) continue;
    // The cut removes the colon of an expanded entry: "1234 : BSB (2):" becomes "1234 : BSB (2)".
    std::string shown = entry.text.substr(0, entry_length);
    size_t index = static_cast<size_t>(entry.sector);
    if (index < paired.size() && paired[index] != 0) shown += text::kPairedMark;
    list.push_back(std::move(shown));
  }
  return list;
}

// --- Paired ports ---

const PairedPortType& PairedType(int type) { return kPairedTypes[std::clamp(type, 1, 5) - 1]; }

static size_t TenthOfUniverse(int universe_size) {
  return static_cast<size_t>(std::max<int64_t>(1, RoundEven(universe_size / 10.0)));
}

// Half of the tenth, at least 1: a universe of 1000 sectors gives 100 and then 50.
// CollectClassLists uses the tenth for lists a and b and this half for c and d.
int PairListCapacity(int universe_size) {
  return static_cast<int>(
      std::max<int64_t>(1, RoundEven(static_cast<double>(TenthOfUniverse(universe_size)) / 2.0)));
}

ClassLists CollectClassLists(const UniverseTables& tables, int type, int universe_size) {
  const PairedPortType& kind = PairedType(type);
  const size_t ab_capacity = TenthOfUniverse(universe_size);
  const size_t cd_capacity = static_cast<size_t>(PairListCapacity(universe_size));
  ClassLists lists;
  const int size = SectorTableSize(tables);
  for (int sector = 1; sector <= size; ++sector) {
    char digit = ClassDigit(tables, sector);
    // A blank or "0" matches none of the class digits in kPairedTypes, so such sectors are passed
    // over early.
    if (digit == ' ' || digit == '0') continue;
    if (digit == kind.classes[0])
      AddBounded(lists.a, ab_capacity, sector);
    else if (digit == kind.classes[1])
      AddBounded(lists.b, ab_capacity, sector);
    else if (digit == kind.classes[2])
      AddBounded(lists.c, cd_capacity, sector);
    else if (digit == kind.classes[3])
      AddBounded(lists.d, cd_capacity, sector);
  }
  return lists;
}

bool PortsPaired(const UniverseTables& tables, int p, int q) {
  return Holds(WarpsOf(tables, p), q) && Holds(WarpsOf(tables, q), p);
}

void PairListB(const UniverseTables& tables, const ClassLists& lists, int type, int capacity,
               std::vector<SectorPair>& pairs) {
  // The capacity must not be negative, as the cast would turn it into an enormous limit.
  const size_t limit = static_cast<size_t>(capacity);
  const std::vector<WarpList> a = WarpsOfAll(tables, lists.a);
  const std::vector<WarpList> c = WarpsOfAll(tables, lists.c);
  const std::vector<WarpList> d = WarpsOfAll(tables, lists.d);
  for (int b : lists.b) {
    WarpList warps = WarpsOf(tables, b);
    PairWith(b, warps, lists.a, a, limit, pairs);
    PairWith(b, warps, lists.d, d, limit, pairs);
    // Only type 4 also joins b with c. PairListC never tries that couple, so running both
    // functions on the same pairs list enters no pair twice.
    if (type == 4) PairWith(b, warps, lists.c, c, limit, pairs);
  }
}

void PairListC(const UniverseTables& tables, const ClassLists& lists, int capacity,
               std::vector<SectorPair>& pairs) {
  const size_t limit = static_cast<size_t>(capacity);
  const std::vector<WarpList> a = WarpsOfAll(tables, lists.a);
  const std::vector<WarpList> d = WarpsOfAll(tables, lists.d);
  for (int c : lists.c) {
    WarpList warps = WarpsOf(tables, c);
    PairWith(c, warps, lists.a, a, limit, pairs);
    PairWith(c, warps, lists.d, d, limit, pairs);
  }
}

std::vector<MarkedPair> MarkPairs(const UniverseTables& port_lines, int type,
                                  const std::vector<SectorPair>& pairs,
                                  std::string_view threshold) {
  // The threshold is a 3-character right-aligned percentage (" 92").
  const std::string level = RightAlign(Trim(threshold), 3);
  std::vector<MarkedPair> marked;
  marked.reserve(pairs.size());
  for (const SectorPair& pair : pairs) {
    // Each port is judged on its own, and a pair stays in the list even if neither qualifies. With
    // type 1 and a threshold of " 92", Organics " 95" and Equipment " 92" do not qualify.
    marked.push_back({pair, Qualifies(port_lines, type, pair.first, level),
                      Qualifies(port_lines, type, pair.second, level)});
  }
  return marked;
}

// ReadPairedMarks reads this layout back by line and column: three header lines, then two pairs to
// a line. Any change here has to be matched there and in kPairColumns.
std::string PairedBstText(std::string_view date, int type, const std::vector<MarkedPair>& pairs,
                          int width) {
  const PairedPortType& kind = PairedType(type);
  std::string out = ZoneLine().Add(date).NextZone(kind.title).text();
  out += kLineEnd;
  out += kind.subtitle;
  out += kLineEnd;
  out += " ";
  out += kLineEnd;
  for (size_t i = 0; i < pairs.size(); i += 2) {
    for (size_t k = i; k < std::min(i + 2, pairs.size()); ++k) {
      const MarkedPair& p = pairs[k];
      out += "    ";
      out += p.first_marked ? "* " : "  ";
      out += SectorText(p.pair.first, width) + " - " + SectorText(p.pair.second, width);
      if (p.second_marked)
        out += '*';
      else if (k == i)
        out += ' ';
    }
    out += kLineEnd;
  }
  return out;
}

// --- Robbing ports ---

std::vector<std::string> RobbingPorts(const Dos& dos, std::string_view prt_name) {
  std::vector<std::string> entries;
  LineReader reader;
  if (!reader.Open(dos, prt_name)) return entries;
  while (auto line = reader.Next()) {
    // Lines without a sector number (the report's header and prompts) are
    // no ports.
    if (SectorAtLineStart(*line) <= 0) continue;
    // Column 30 blank: the port sells Equipment (every column one further
    // right in a 5-column line).
    const size_t width = static_cast<size_t>(LineSectorWidth(*line));
    const size_t shift = width - kNarrowSectorWidth;
    if (Mid(*line, 30 + shift, 1) != " ") continue;
    std::string_view on_hand = Mid(*line, 37 + shift, 3);
    // Strictly below 86: " 85" is listed, " 86" and "100" are not.
    if (!(on_hand < std::string_view(" 86"))) continue;
    // A full list drops later ports, unlike AddBounded, which overwrites its last entry. The loop
    // still reads the file to its end.
    if (entries.size() >= static_cast<size_t>(kRobbingListLimit)) continue;
    std::string entry(line->substr(0, width));
    // Ports below 50 get a star, so " 49" is marked and " 50" is not.
    if (on_hand < std::string_view(" 50")) entry += '*';
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::string RobbingBstText(std::string_view date, const std::vector<std::string>& entries) {
  std::string out(date);
  // The title has to stay on the first line, where ReadPairedMarks looks for it to recognise a
  // robbing listing and mark nothing from it.
  out += text::kRobbingTitle;
  out += kLineEnd;
  out += " ";
  out += kLineEnd;
  if (entries.empty()) {
    out += text::kNoPortsQualified;
    out += kLineEnd;
    return out;
  }
  for (size_t i = 0; i < entries.size(); i += 3) {
    out += "       ";
    // Three entries to a line, each brought to 9 characters so the columns line up whether or not
    // an entry has a star.
    for (size_t k = i; k < std::min(i + 3, entries.size()); ++k) out += PadCut(entries[k], 9);
    out += kLineEnd;
  }
  return out;
}

}  // namespace kz
