// Shortest paths over a 5000-sector universe, 10,000 queries per run: the
// path finder against a plain breadth-first search over integer adjacency
// arrays of the same graph, and against Boost.Graph's breadth-first search
// stopping at the target (when Boost.Graph is installed). The same over a
// generated 20,000-sector universe (5-column sectors), and the warp scans
// (dead ends, one-way warps, nearest unexplored sectors) over both: the
// per-query cost of the large one may grow at most as the universe does
// (the 20,000 / 5000 time ratio at most 4, with the 10% margin of
// measurement the anchor pair has too; a breadth-first search between
// random sectors visits a share of the universe, so 4 is what the plain
// array search shows as well).
//
//   bench_path_finder_bench [--input GAME.SCT] [--queries FILE]
//
// FILE holds "FROM TO" lines; without it the queries are drawn at random
// from the explored sectors.

#include <array>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "base/text.h"
#include "side_by_side.h"
#include "universe/line_reader.h"
#include "universe/universe.h"

#ifdef KZ_HAVE_BOOST_GRAPH
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/breadth_first_search.hpp>
#include <boost/graph/visitors.hpp>
#endif

namespace {

constexpr int kSectors = 5000;
constexpr int kLargeSectors = 20000;
constexpr int kQueries = 10000;
// The nearest-unexplored scan starts from this many sectors per run.
constexpr int kScanStarts = 100;

// A universe of explored sectors, each with 2 to 6 warps, most of them
// two-way, as the game lays them out; a fixed seed keeps runs comparable.
std::vector<std::vector<int>> GeneratedWarps(int sectors = kSectors) {
  std::vector<std::vector<int>> warps(static_cast<size_t>(sectors) + 1);
  std::mt19937 random(1996);
  auto add = [&](int from, int to) {
    if (from == to || warps[from].size() >= 6) return;
    for (int w : warps[from])
      if (w == to) return;
    warps[from].push_back(to);
  };
  // A ring keeps the graph connected; near neighbours and a few long warps
  // fill it out.
  for (int s = 1; s <= sectors; ++s) {
    int next = s % sectors + 1;
    add(s, next);
    add(next, s);
  }
  for (int s = 1; s <= sectors; ++s) {
    int extra = static_cast<int>(random() % 3);
    for (int k = 0; k < extra; ++k) {
      int to = static_cast<int>(random() % 20 == 0 ? 1 + random() % sectors
                                                   : 1 + (s + random() % 40) % sectors);
      add(s, to);
      if (random() % 10 != 0) add(to, s);
    }
  }
  return warps;
}

std::string SectorFileOf(const std::vector<std::vector<int>>& warps) {
  std::string text;
  const int width = kz::SectorWidthFor(static_cast<int>(warps.size()) - 1);
  for (size_t s = 1; s < warps.size(); ++s) {
    text += kz::SectorText(static_cast<int>(s), width) + " ";
    for (int w : warps[s]) text += kz::SectorText(w, width) + " ";
    text += "\r\n";
  }
  return text;
}

// The sector file's lines as the database load reads them.
kz::UniverseTables TablesOfSectorFile(const std::string& path) {
  kz::UniverseTables tables;
  int size = 0;
  {
    kz::LineReader reader;
    if (reader.Open(path))
      while (auto line = reader.Next()) size = std::max(size, kz::SectorAtLineStart(*line));
  }
  kz::CreateSectorTable(tables, size);
  kz::LineReader reader;
  if (reader.Open(path))
    while (auto line = reader.Next()) {
      const int sector = kz::SectorAtLineStart(*line);
      if (sector > 0) kz::SetRecord(tables, sector, kz::RecordFromLine(*line, tables.sector_width));
    }
  return tables;
}

// The input file, when given, stands for the 5000-sector universe.
kz::UniverseTables MakeTables(int sectors) {
  if (sectors == kSectors && !kzbench::Args().input.empty())
    return TablesOfSectorFile(kzbench::Args().input);
  kz::UniverseTables tables;
  const auto warps = GeneratedWarps(sectors);
  kz::CreateSectorTable(tables, sectors);
  for (int s = 1; s <= sectors; ++s) {
    std::string text;
    for (int w : warps[static_cast<size_t>(s)]) text += kz::RightAlign(std::to_string(w), 5);
    kz::StoreWarps(tables, s, text);
  }
  return tables;
}

// The generated universe with one sector in 50 unexplored (a "   0" record),
// so the scans find dead ends, one-way warps and unexplored sectors.
kz::UniverseTables MakeScanTables(int sectors) {
  kz::UniverseTables tables = MakeTables(sectors);
  for (int s = 50; s <= sectors; s += 50)
    kz::SetRecord(tables, s, kz::SectorText(0, tables.sector_width));
  return tables;
}

using Query = std::pair<int, int>;

std::vector<Query> MakeQueries(const kz::UniverseTables& tables) {
  std::vector<Query> queries;
  const int size = kz::SectorTableSize(tables);
  if (!kzbench::Args().queries.empty()) {
    std::istringstream in(kzbench::ReadWholeFile(kzbench::Args().queries).value_or(""));
    int from = 0, to = 0;
    while (in >> from >> to)
      if (from >= 1 && from <= size && to >= 1 && to <= size) queries.emplace_back(from, to);
    return queries;
  }
  std::vector<int> explored;
  for (int s = 1; s <= size; ++s)
    if (kz::HasData(tables, s)) explored.push_back(s);
  if (explored.empty()) return queries;
  std::mt19937 random(2718);
  for (int i = 0; i < kQueries; ++i)
    queries.emplace_back(explored[random() % explored.size()],
                         explored[random() % explored.size()]);
  return queries;
}

// The same data for every benchmark of the run.
struct Data {
  explicit Data(int sectors) : tables(MakeTables(sectors)), queries(MakeQueries(tables)) {}
  kz::UniverseTables tables;
  std::vector<Query> queries;
};

const Data& TheData(int sectors = kSectors) {
  if (sectors == kLargeSectors) {
    static const Data large(kLargeSectors);
    return large;
  }
  static const Data data(kSectors);
  return data;
}

// The anchor's form of the graph: fixed rows of six 16-bit sectors.
struct Adjacency {
  // Row 0 is unused, so a sector's number is its index. Sector numbers must fit 16 bits, at most
  // 32767.
  std::vector<std::array<int16_t, 6>> warps;
  std::vector<uint8_t> counts;
};

Adjacency MakeAdjacency(const kz::UniverseTables& tables) {
  const int size = kz::SectorTableSize(tables);
  Adjacency adjacency;
  adjacency.warps.resize(static_cast<size_t>(size) + 1);
  adjacency.counts.resize(static_cast<size_t>(size) + 1);
  for (int s = 1; s <= size; ++s) {
    kz::WarpList list = kz::WarpsOf(tables, s);
    for (int k = 0; k < list.size(); ++k) adjacency.warps[s][k] = static_cast<int16_t>(list[k]);
    adjacency.counts[s] = static_cast<uint8_t>(list.size());
  }
  return adjacency;
}

// Number of warps from start to end by a queue and a parent array.
int PlainBfs(const Adjacency& adjacency, int start, int end, std::vector<int16_t>& parent,
             std::vector<int16_t>& queue) {
  if (start == end) return 0;
  // 0 marks a sector not yet reached, which works because sectors start at 1. The start becomes
  // its own parent so that it is not queued again.
  std::fill(parent.begin(), parent.end(), 0);
  parent[start] = static_cast<int16_t>(start);
  size_t head = 0;
  queue.clear();
  queue.push_back(static_cast<int16_t>(start));
  while (head < queue.size()) {
    int s = queue[head++];
    for (int k = 0; k < adjacency.counts[s]; ++k) {
      int w = adjacency.warps[s][k];
      if (parent[w] != 0) continue;
      parent[w] = static_cast<int16_t>(s);
      // Tested when a sector is first reached, not when it leaves the queue: breadth-first order
      // already makes that path a shortest one. From 1 to 3 with parent[3] = 2 and parent[2] = 1,
      // the walk back counts 2 hops.
      if (w == end) {
        int hops = 0;
        for (int at = end; at != start; at = parent[at]) ++hops;
        return hops;
      }
      queue.push_back(static_cast<int16_t>(w));
    }
  }
  // An end that cannot be reached gives 0, just as start == end does, and adds nothing to the
  // total.
  return 0;
}

void PathFinderRuns(benchmark::State& state, int sectors) {
  const Data& data = TheData(sectors);
  int64_t warps = 0;
  for (auto _ : state) {
    warps = 0;
    for (const auto& [from, to] : data.queries) {
      kz::PathResult result = kz::FindPath(data.tables, from, to, kz::kPathSearchLimit);
      warps += result.depth;
      benchmark::DoNotOptimize(result.text.data());
    }
  }
  state.counters["queries"] = static_cast<double>(data.queries.size());
  state.counters["warps"] = static_cast<double>(warps);
}
void BM_PathFinder(benchmark::State& state) { PathFinderRuns(state, kSectors); }
BENCHMARK(BM_PathFinder)->Unit(benchmark::kMillisecond);
void BM_PathFinder20000(benchmark::State& state) { PathFinderRuns(state, kLargeSectors); }
BENCHMARK(BM_PathFinder20000)->Unit(benchmark::kMillisecond);

void PlainArrayRuns(benchmark::State& state, int sectors) {
  const Data& data = TheData(sectors);
  const Adjacency adjacency = MakeAdjacency(data.tables);
  std::vector<int16_t> parent(adjacency.counts.size());
  std::vector<int16_t> queue;
  queue.reserve(adjacency.counts.size());
  int64_t warps = 0;
  for (auto _ : state) {
    warps = 0;
    for (const auto& [from, to] : data.queries)
      warps += PlainBfs(adjacency, from, to, parent, queue);
    benchmark::DoNotOptimize(warps);
  }
  state.counters["queries"] = static_cast<double>(data.queries.size());
  state.counters["warps"] = static_cast<double>(warps);
}
void BM_PlainArrayBfs(benchmark::State& state) { PlainArrayRuns(state, kSectors); }
BENCHMARK(BM_PlainArrayBfs)->Unit(benchmark::kMillisecond);
void BM_PlainArrayBfs20000(benchmark::State& state) { PlainArrayRuns(state, kLargeSectors); }
BENCHMARK(BM_PlainArrayBfs20000)->Unit(benchmark::kMillisecond);

// The warp scans of the data menu over the whole table: dead ends, one-way
// warps, and the nearest unexplored sectors from kScanStarts starts (each
// start a query).
void ScanRuns(benchmark::State& state, int sectors) {
  const kz::UniverseTables tables = MakeScanTables(sectors);
  size_t found = 0;
  for (auto _ : state) {
    found = kz::DeadEnds(tables).size() + kz::OneWayWarps(tables, sectors / 5).size();
    for (int i = 0; i < kScanStarts; ++i)
      found += kz::UnexploredNearby(tables, 1 + i * (sectors / kScanStarts)).size();
    benchmark::DoNotOptimize(found);
  }
  state.counters["queries"] = kScanStarts;
  state.counters["found"] = static_cast<double>(found);
}
void BM_Scans(benchmark::State& state) { ScanRuns(state, kSectors); }
BENCHMARK(BM_Scans)->Unit(benchmark::kMillisecond);
void BM_Scans20000(benchmark::State& state) { ScanRuns(state, kLargeSectors); }
BENCHMARK(BM_Scans20000)->Unit(benchmark::kMillisecond);

#ifdef KZ_HAVE_BOOST_GRAPH
using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS>;
using Vertex = boost::graph_traits<Graph>::vertex_descriptor;

// Thrown to leave breadth_first_search early, since a visitor has no other way to stop it.
struct TargetReached {
  Vertex at;
};

// Records parents and stops the search when the target is discovered.
class StopAtTarget : public boost::default_bfs_visitor {
 public:
  StopAtTarget(Vertex target, std::vector<Vertex>& parent) : target_(target), parent_(parent) {}
  void tree_edge(boost::graph_traits<Graph>::edge_descriptor e, const Graph& g) const {
    const Vertex to = boost::target(e, g);
    parent_[to] = boost::source(e, g);
    if (to == target_) throw TargetReached{to};
  }

 private:
  Vertex target_;
  // A reference, because Boost copies visitors: the copy has to write into the caller's array,
  // which the catch block walks.
  std::vector<Vertex>& parent_;
};

void BM_BoostGraphBfs(benchmark::State& state) {
  const Data& data = TheData();
  const Adjacency adjacency = MakeAdjacency(data.tables);
  Graph graph(adjacency.counts.size());
  for (size_t s = 1; s < adjacency.counts.size(); ++s)
    for (int k = 0; k < adjacency.counts[s]; ++k)
      boost::add_edge(s, static_cast<size_t>(adjacency.warps[s][k]), graph);
  std::vector<Vertex> parent(boost::num_vertices(graph));
  std::vector<boost::default_color_type> colours(boost::num_vertices(graph));
  auto colour_map =
      boost::make_iterator_property_map(colours.begin(), boost::get(boost::vertex_index, graph));
  int64_t warps = 0;
  for (auto _ : state) {
    warps = 0;
    for (const auto& [from, to] : data.queries) {
      if (from == to) continue;
      try {
        boost::breadth_first_search(
            graph, static_cast<Vertex>(from),
            boost::visitor(StopAtTarget(static_cast<Vertex>(to), parent)).color_map(colour_map));
      } catch (const TargetReached&) {
        for (Vertex at = static_cast<Vertex>(to); at != static_cast<Vertex>(from); at = parent[at])
          ++warps;
      }
    }
    benchmark::DoNotOptimize(warps);
  }
  state.counters["queries"] = static_cast<double>(data.queries.size());
  state.counters["warps"] = static_cast<double>(warps);
}
BENCHMARK(BM_BoostGraphBfs)->Unit(benchmark::kMillisecond);
#endif

// Writes the generated universe even when --input is given, in the form TablesOfSectorFile reads.
bool WriteData(const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  out << SectorFileOf(GeneratedWarps());
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  return kzbench::Main(
      argc, argv,
      {{"path_finder_vs_plain_array", "BM_PathFinder", "BM_PlainArrayBfs", false, 1.1},
       {"path_finder_vs_boost_graph", "BM_PathFinder", "BM_BoostGraphBfs", false, 0},
       {"path_finder_vs_plain_array_20000", "BM_PathFinder20000", "BM_PlainArrayBfs20000", false,
        1.1},
       // The same queries over a universe four times as large.
       {"path_finder_20000_vs_5000", "BM_PathFinder20000", "BM_PathFinder", false, 4.4},
       {"plain_array_20000_vs_5000", "BM_PlainArrayBfs20000", "BM_PlainArrayBfs", false, 0},
       {"scans_20000_vs_5000", "BM_Scans20000", "BM_Scans", false, 4.4}},
      WriteData);
}
