// A path query over a 5000-sector universe: the path finder against a plain
// breadth-first search over integer adjacency arrays of the same graph. The
// goal is microseconds per query, not milliseconds.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "base/text.h"
#include "universe/universe.h"

namespace {

constexpr int kSectors = 5000;

// A universe of 5000 explored sectors, each with 2 to 6 warps, most of them
// two-way, as the game lays them out; a fixed seed keeps runs comparable.
kz::UniverseTables MakeUniverse() {
  kz::UniverseTables tables;
  kz::CreateSectorTable(tables, kSectors);
  std::vector<std::vector<int>> warps(kSectors + 1);
  std::mt19937 random(1996);
  auto add = [&](int from, int to) {
    if (from == to || warps[from].size() >= 6) return;
    for (int w : warps[from])
      if (w == to) return;
    warps[from].push_back(to);
  };
  // A ring keeps the graph connected; near neighbours and a few long warps
  // fill it out.
  for (int s = 1; s <= kSectors; ++s) {
    int next = s % kSectors + 1;
    add(s, next);
    add(next, s);
  }
  for (int s = 1; s <= kSectors; ++s) {
    int extra = static_cast<int>(random() % 3);
    for (int k = 0; k < extra; ++k) {
      int to = static_cast<int>(random() % 20 == 0 ? 1 + random() % kSectors
                                                   : 1 + (s + random() % 40) % kSectors);
      add(s, to);
      if (random() % 10 != 0) add(to, s);
    }
  }
  for (int s = 1; s <= kSectors; ++s) {
    std::string text;
    for (int w : warps[s]) text += kz::RightAlign(std::to_string(w), 5);
    kz::StoreWarps(tables, s, text);
  }
  return tables;
}

struct Adjacency {
  std::vector<std::array<int16_t, 6>> warps;
  std::vector<uint8_t> counts;
};

Adjacency MakeAdjacency(const kz::UniverseTables& tables) {
  Adjacency adjacency;
  adjacency.warps.resize(kSectors + 1);
  adjacency.counts.resize(kSectors + 1);
  for (int s = 1; s <= kSectors; ++s) {
    kz::WarpList list = kz::WarpsOf(tables, s);
    for (int k = 0; k < list.size(); ++k) adjacency.warps[s][k] = static_cast<int16_t>(list[k]);
    adjacency.counts[s] = static_cast<uint8_t>(list.size());
  }
  return adjacency;
}

// Number of warps from start to end by a queue and a parent array.
int PlainBfs(const Adjacency& adjacency, int start, int end, std::vector<int16_t>& parent,
             std::vector<int16_t>& queue) {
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
      if (w == end) {
        int hops = 0;
        for (int at = end; at != start; at = parent[at]) ++hops;
        return hops;
      }
      queue.push_back(static_cast<int16_t>(w));
    }
  }
  return 0;
}

// The sector farthest from sector 1, so that a query explores most of the
// universe.
int FarthestFromOne(const Adjacency& adjacency) {
  std::vector<int> distance(kSectors + 1, -1);
  std::vector<int> queue{1};
  distance[1] = 0;
  for (size_t head = 0; head < queue.size(); ++head) {
    int s = queue[head];
    for (int k = 0; k < adjacency.counts[s]; ++k) {
      int w = adjacency.warps[s][k];
      if (distance[w] >= 0) continue;
      distance[w] = distance[s] + 1;
      queue.push_back(w);
    }
  }
  return queue.back();
}

void BM_FindPath(benchmark::State& state) {
  const kz::UniverseTables tables = MakeUniverse();
  const int end = FarthestFromOne(MakeAdjacency(tables));
  for (auto _ : state) {
    kz::PathResult result = kz::FindPath(tables, 1, end, kz::kPathSearchLimit);
    benchmark::DoNotOptimize(result);
  }
  state.counters["warps"] = kz::FindPath(tables, 1, end, kz::kPathSearchLimit).depth;
}
BENCHMARK(BM_FindPath)->Unit(benchmark::kMicrosecond);

void BM_PlainArrayBfs(benchmark::State& state) {
  const kz::UniverseTables tables = MakeUniverse();
  const Adjacency adjacency = MakeAdjacency(tables);
  const int end = FarthestFromOne(adjacency);
  std::vector<int16_t> parent(kSectors + 1);
  std::vector<int16_t> queue;
  queue.reserve(kSectors);
  int hops = 0;
  for (auto _ : state) {
    hops = PlainBfs(adjacency, 1, end, parent, queue);
    benchmark::DoNotOptimize(hops);
  }
  state.counters["warps"] = hops;
}
BENCHMARK(BM_PlainArrayBfs)->Unit(benchmark::kMicrosecond);

}  // namespace
