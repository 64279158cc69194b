// Scans of the warp graph: dead-end tunnels, one-way warps and the nearest
// unexplored sectors; plus the listing formats and the text layout the
// result windows share.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/analysis_texts.h"
#include "base/text.h"
#include "platform/clock.h"
#include "universe/universe.h"

namespace kz {

namespace {

namespace text = analysis_text;

constexpr std::string_view kLineEnd = "\r\n";
constexpr int kUnexploredPasses = 6;

// The warp slots of a record without trailing blanks.
std::string WarpArea(const UniverseTables& tables, int sector) {
  return TrimRight(RecordText(tables, sector).substr(0, WarpAreaLength(tables.sector_width)));
}

bool Holds(const WarpList& warps, int sector) {
  return std::find(warps.begin(), warps.end(), sector) != warps.end();
}

}  // namespace

std::string FileDate(const LocalTime& time) {
  char date[16];
  std::snprintf(date, sizeof date, "%02d-%02d-%04d", time.month % 100, time.day % 100,
                time.year % 10000);
  return date;
}

std::vector<std::string> GridRows(const std::vector<std::string>& entries,
                                  const std::vector<int>& columns) {
  std::vector<std::string> rows;
  const size_t per_row = columns.size();
  for (size_t i = 0; i < entries.size(); ++i) {
    if (i % per_row == 0) rows.emplace_back();
    std::string& row = rows.back();
    size_t column = static_cast<size_t>(columns[i % per_row]) - 1;
    if (row.size() < column) row.append(column - row.size(), ' ');
    row += entries[i];
  }
  return rows;
}

// --- Dead ends ---

std::vector<std::string> DeadEnds(const UniverseTables& tables) {
  const int size = SectorTableSize(tables);
  // The single warp of every one-warp sector.
  std::vector<int> dead_end(static_cast<size_t>(size) + 1, 0);
  const size_t width = static_cast<size_t>(tables.sector_width);
  const std::string no_data = SectorText(0, tables.sector_width);
  for (int sector = 1; sector <= size; ++sector) {
    std::string area = WarpArea(tables, sector);
    if (area.size() == width && area != no_data)
      dead_end[static_cast<size_t>(sector)] = SectorFieldNumber(area);
  }

  std::vector<std::string> entries;
  for (int d = 1; d <= size; ++d) {
    if (dead_end[static_cast<size_t>(d)] == 0) continue;
    int length = 1;
    int previous = d;
    int current = dead_end[static_cast<size_t>(d)];
    bool two_way = true;
    // The walk follows sectors of exactly two warps, one of them the way it
    // came; a tunnel cannot be longer than the universe, which bounds the
    // walk on a table that holds the same warp twice.
    for (int step = 0; step <= size; ++step) {
      // Three or more warps: the tunnel opens out here.
      const size_t width = static_cast<size_t>(tables.sector_width);
      if (WarpArea(tables, current).size() > 2 * width + 1) break;
      std::string_view record = RecordText(tables, current);
      int t = SectorFieldNumber(record.substr(0, width));
      int u = SectorFieldNumber(record.substr(std::min<size_t>(record.size(), width + 1), width));
      // One warp, or unexplored: the walk ends here.
      if (u == 0) break;
      if (t != previous && u != previous) {
        two_way = false;
        break;
      }
      ++length;
      int next = t != previous ? t : u;
      previous = current;
      current = next;
    }
    if (!two_way) continue;
    entries.push_back(std::to_string(length) + "-(" + std::string(1, ClassDigit(tables, d)) + ") " +
                      SectorText(d, tables.sector_width));
  }
  return entries;
}

std::string DeadEndFileText(std::string_view date, const std::vector<std::string>& entries) {
  std::string out(date);
  out += text::kTotal;
  out += FormatNumber(static_cast<int64_t>(entries.size()));
  out += text::kDeadEndColumns;
  out += kLineEnd;
  out += " ";
  out += kLineEnd;
  for (size_t i = 0; i < entries.size(); i += 4) {
    for (size_t k = i; k < std::min(i + 4, entries.size()); ++k) {
      out += "    ";
      out += entries[k];
    }
    out += kLineEnd;
  }
  return out;
}

// --- One-way warps ---

std::vector<std::string> OneWayWarps(const UniverseTables& tables, int capacity) {
  const size_t limit = static_cast<size_t>(std::max(capacity, 1));
  std::vector<std::string> entries;
  const int size = SectorTableSize(tables);
  for (int a = 1; a <= size; ++a) {
    if (!HasData(tables, a)) continue;
    for (int b : WarpsOf(tables, a)) {
      // A warp into an unexplored sector may well have a way back that is
      // not known yet.
      if (!HasData(tables, b) || Holds(WarpsOf(tables, b), a)) continue;
      std::string entry = SectorText(a, tables.sector_width) + " " +
                          std::string(text::kOneWayArrow) + SectorText(b, tables.sector_width);
      if (entries.size() < limit)
        entries.push_back(std::move(entry));
      else
        entries.back() = std::move(entry);
    }
  }
  return entries;
}

std::string OneWayFileText(const std::vector<std::string>& entries) {
  // Four entries per line; a short last line has no line end.
  std::string out;
  for (size_t i = 0; i < entries.size(); ++i) {
    out += entries[i];
    out += "     ";
    if (i % 4 == 3) out += kLineEnd;
  }
  return out;
}

// --- Unexplored nearby ---

std::vector<std::string> UnexploredNearby(const UniverseTables& tables, int start) {
  std::vector<std::string> results;
  if (!HasData(tables, start)) return results;
  const int size = SectorTableSize(tables);
  std::vector<uint8_t> visited(static_cast<size_t>(size) + 1, 0);
  visited[static_cast<size_t>(start)] = 1;

  // The frontier keeps the place of every entry until the end of a pass:
  // removed entries leave gaps that count towards the bound, a sector found
  // unexplored turns into a result in its own place, and the gaps are
  // closed between passes.
  struct Entry {
    int sector = 0;
    std::string result;  // "*  12 (3)" once found unexplored
    bool removed = false;
  };
  std::vector<Entry> frontier{{start, {}, false}};
  bool frontier_full = false;

  for (int pass = 1; pass <= kUnexploredPasses; ++pass) {
    const size_t pass_end = frontier.size();
    for (size_t i = 0; i < pass_end; ++i) {
      if (!frontier[i].result.empty()) {
        // A result found in the pass before.
        results.push_back(frontier[i].result);
        frontier[i].removed = true;
        if (results.size() == static_cast<size_t>(kUnexploredResults)) break;
        continue;
      }
      frontier[i].removed = true;
      const int s = frontier[i].sector;
      if (!HasData(tables, s)) {
        frontier[i].result =
            "*" + SectorText(s, tables.sector_width) + " (" + std::to_string(pass - 1) + ")";
        frontier[i].removed = false;
        continue;
      }
      for (int w : WarpsOf(tables, s)) {
        if (visited[static_cast<size_t>(w)] != 0) continue;
        if (frontier.size() >= static_cast<size_t>(kUnexploredFrontierLimit)) {
          frontier_full = true;
          break;
        }
        visited[static_cast<size_t>(w)] = 1;
        frontier.push_back({w, {}, false});
      }
    }
    if (results.size() == static_cast<size_t>(kUnexploredResults) || frontier_full) break;
    std::erase_if(frontier, [](const Entry& e) { return e.removed; });
  }
  return results;
}

}  // namespace kz
