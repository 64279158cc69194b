// The path finder: a breadth-first search over the stored warps, the route
// text, the fighter list of the transwarp variant and what the path window
// shows.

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

constexpr size_t kRouteLineWidth = 65;
constexpr std::string_view kHopBreak = "> ";
// The last row of the path window, from column 7, ends before the
// "Number of warps:" at column 60.
constexpr size_t kLastRouteRowWidth = 52;

// One partial path of the search: its last sector and the path it extends.
// The nodes of a level follow those of the level before, in the order they
// were found, which is the order of the lines of the level files the search
// was first written with.
struct PathNode {
  int16_t sector;
  int32_t parent;  // index of the path it extends; -1 for the start
};

std::string PathLine(const std::vector<PathNode>& nodes, int32_t last_parent, int last_sector,
                     int width) {
  std::vector<int> sectors{last_sector};
  for (int32_t i = last_parent; i >= 0; i = nodes[static_cast<size_t>(i)].parent)
    sectors.push_back(nodes[static_cast<size_t>(i)].sector);
  std::string line;
  for (auto it = sectors.rbegin(); it != sectors.rend(); ++it) {
    if (!line.empty()) line += '>';
    line += SectorText(*it, width);
  }
  return line;
}

std::string CountText(int depth) { return FormatNumber(depth == kPathSearchLimit ? 0 : depth); }

}  // namespace

PathResult FindPath(const UniverseTables& tables, int start, int destination, int max_depth) {
  PathResult result;
  if (!HasData(tables, start)) {
    result.text = std::string(text::kNotExplored) + SectorText(start, tables.sector_width);
    return result;
  }
  const int size = SectorTableSize(tables);
  // The warps as WarpsOf reads them (the first empty slot ends the list, a
  // number the table cannot hold is passed over), read once per change of
  // the table rather than at every visit.
  const std::vector<WarpList>& warps = AllWarps(tables);
  std::vector<uint8_t> visited(static_cast<size_t>(size) + 1, 0);
  visited[static_cast<size_t>(start)] = 1;

  std::vector<PathNode> nodes;
  nodes.reserve(static_cast<size_t>(size) + 1);
  nodes.push_back({static_cast<int16_t>(start), -1});
  size_t level_begin = 0;
  size_t level_end = 1;
  int depth = 0;
  bool progress = false;
  for (;;) {
    progress = false;
    ++depth;
    if (depth >= max_depth) {
      progress = true;
      break;
    }
    for (size_t i = level_begin; i < level_end; ++i) {
      for (const int16_t s : warps[static_cast<size_t>(nodes[i].sector)]) {
        if (visited[static_cast<size_t>(s)] != 0) continue;
        visited[static_cast<size_t>(s)] = 1;
        if (s == destination) {
          result.text =
              FormatRoute(PathLine(nodes, static_cast<int32_t>(i), s, tables.sector_width));
          result.depth = depth;
          return result;
        }
        nodes.push_back({s, static_cast<int32_t>(i)});
        progress = true;
      }
    }
    if (!progress) break;
    level_begin = level_end;
    level_end = nodes.size();
  }
  result.depth = progress ? depth : 0;
  return result;
}

std::string FormatRoute(std::string_view path_line) {
  std::string rest = TrimLeft(path_line);
  std::string route;
  for (size_t hop = rest.find('>'); hop != std::string::npos; hop = rest.find('>')) {
    route += rest.substr(0, hop + 1);
    route += ' ';
    rest = TrimLeft(std::string_view(rest).substr(hop + 1));
  }
  route += ' ';
  route += rest;
  return route;
}

namespace {

// Breaks a route text after at most `width` characters, between hops.
RouteLines SplitRouteAt(std::string_view route, size_t width) {
  if (route.size() <= width) return {std::string(route), {}};
  size_t cut = width;
  // The last two characters should be "> " so that the line ends between
  // hops; otherwise the break moves back behind the last "> " before them.
  if (route.substr(width - 2, 2) != kHopBreak) {
    size_t hop = route.rfind(kHopBreak, width - 3);
    if (hop != std::string_view::npos) cut = hop + kHopBreak.size();
  }
  return {std::string(route.substr(0, cut)), std::string(route.substr(cut))};
}

}  // namespace

RouteLines SplitLongRoute(std::string_view route) { return SplitRouteAt(route, kRouteLineWidth); }

std::vector<std::string> PathWindowRows(const PathWindow& window) {
  std::vector<std::string> rows = {window.route_line};
  std::string rest = window.second_line;
  while (rest.size() > kLastRouteRowWidth) {
    RouteLines lines =
        SplitRouteAt(rest, rest.size() > kRouteLineWidth ? kRouteLineWidth : kLastRouteRowWidth);
    if (lines.second.empty()) break;  // no hop to break at: shown as it is
    rows.push_back(std::move(lines.first));
    rest = std::move(lines.second);
  }
  rows.push_back(std::move(rest));
  return rows;
}

int FifthOfUniverse(int universe_size) {
  return static_cast<int>(std::max<int64_t>(1, RoundEven(universe_size / 5.0)));
}

std::vector<std::string> ReadFighterList(const Dos& dos, std::string_view dat_name, int capacity) {
  std::vector<std::string> fighters;
  LineReader reader;
  if (!reader.Open(dos, dat_name)) return fighters;
  const size_t limit = static_cast<size_t>(std::max(capacity, 1));
  enum class Step { kFindHeader, kSkipLine, kTake, kDone } step = Step::kFindHeader;
  while (auto line = reader.Next()) {
    switch (step) {
      case Step::kFindHeader:
        if (EndsWith(*line, text::kFightersHeaderEnd)) step = Step::kSkipLine;
        break;
      case Step::kSkipLine:
        step = Step::kTake;
        break;
      case Step::kTake:
        if (Mid(*line, 13, 8) == text::kFightersNoneMark ||
            Mid(*line, 18, 5) == text::kFightersTotalMark) {
          step = Step::kDone;
          break;
        }
        {
          // The sector in 4 columns, or 5 in a game of five-digit sectors.
          const size_t width = static_cast<size_t>(LineSectorWidth(*line));
          if (fighters.size() < limit)
            fighters.emplace_back(line->substr(0, width));
          else
            fighters.back() = std::string(line->substr(0, width));
        }
        break;
      case Step::kDone:
        break;  // the rest of the file is read so the reader closes it
    }
  }
  return fighters;
}

PathWindow StandardPathWindow(const UniverseTables& tables, int start, int end) {
  PathWindow window;
  PathResult result = FindPath(tables, start, end, kPathSearchLimit);
  if (StartsWith(result.text, text::kNotExplored)) {
    window.second_line = result.text;
  } else if (result.depth == 0) {
    window.second_line = std::string(text::kNoPathTo) + SectorText(end, tables.sector_width);
  } else {
    RouteLines lines = SplitLongRoute(result.text);
    window.route_line = std::move(lines.first);
    window.second_line = std::move(lines.second);
  }
  window.count = CountText(result.depth);
  return window;
}

PathWindow TranswarpPathWindow(const UniverseTables& tables, int start, int end,
                               const std::vector<std::string>& fighters) {
  if (fighters.empty()) {
    PathWindow window = StandardPathWindow(tables, start, end);
    window.no_fighters = true;
    return window;
  }
  PathWindow window;
  PathResult standard = FindPath(tables, start, end, kPathSearchLimit);
  if (standard.depth == 0) {
    // No standard route means no transwarp search either: the start may be
    // unexplored (its count is unknown) or the warps known do not reach.
    window.route_line = standard.text;
    window.second_line = std::string(text::kSearchAborted);
    window.count = StartsWith(standard.text, text::kNotExplored) ? std::string(text::kUnknownCount)
                                                                 : CountText(0);
    return window;
  }
  window.standard_count = FormatNumber(standard.depth);

  std::string best = standard.text;
  int best_count = standard.depth;
  const std::string jump = TrimLeft(Sector4(start)) + std::string(text::kTranswarpHop);
  const int width = tables.sector_width;
  bool end_has_fighters = std::any_of(fighters.begin(), fighters.end(), [&](const std::string& f) {
    return SectorFieldNumber(f) == end;
  });
  if (end_has_fighters) {
    best = jump + SectorText(end, width);
    best_count = 1;
  } else {
    // The jump counts as one warp; a later fighter wins only when strictly
    // shorter.
    for (const std::string& fighter : fighters) {
      PathResult from_fighter = FindPath(tables, SectorFieldNumber(fighter), end, best_count);
      if (from_fighter.depth > 0 && from_fighter.depth + 1 < best_count) {
        best = jump + from_fighter.text;
        best_count = from_fighter.depth + 1;
      }
    }
  }
  RouteLines lines = SplitLongRoute(best);
  window.route_line = std::move(lines.first);
  window.second_line = std::move(lines.second);
  window.count = CountText(best_count);
  return window;
}

std::vector<std::string> PathWindowLines(const PathWindow& window) {
  return {window.route_line, window.second_line, std::string(text::kNumberOfWarps) + window.count};
}

}  // namespace kz
