#pragma once
// Shared parts of the side-by-side benchmarks: our figure and an anchor's
// run in one process on the same data; after the run each pair's ratio is
// printed with its target, and every benchmark's figure as a line
//
//   RESULT <name> <unit> <value>
//
// (units MBps and us_per_query); with --benchmark_repetitions=N the best of
// the N runs of each benchmark counts. `--input FILE` (and `--queries FILE` for the
// path finder) replaces the generated data with the caller's own.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace kzbench {

struct Arguments {
  std::string input;
  std::string queries;
  // Writes the generated data to this file and ends (for bench/run.sh).
  std::string write_data;
};

inline Arguments& Args() {
  static Arguments args;
  return args;
}

// Takes our own options out of argv, so Google Benchmark sees only its own.
inline void TakeArguments(int& argc, char** argv) {
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](const char* name, std::string& into) {
      const std::string prefix = std::string(name) + "=";
      if (arg == name && i + 1 < argc) {
        into = argv[++i];
        return true;
      }
      if (arg.rfind(prefix, 0) == 0) {
        into = arg.substr(prefix.size());
        return true;
      }
      return false;
    };
    if (value("--input", Args().input) || value("--queries", Args().queries) ||
        value("--write-data", Args().write_data))
      continue;
    argv[kept++] = argv[i];
  }
  argc = kept;
  argv[argc] = nullptr;
}

inline std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What a run reported, by benchmark name.
struct Figure {
  double seconds_per_iteration = 0;
  double bytes_per_second = 0;
  double queries_per_iteration = 0;
};

class CollectingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred || run.iterations == 0 || run.run_type == Run::RT_Aggregate) continue;
      Figure figure;
      figure.seconds_per_iteration =
          run.real_accumulated_time / static_cast<double>(run.iterations);
      auto bytes = run.counters.find("bytes_per_second");
      if (bytes != run.counters.end()) figure.bytes_per_second = bytes->second.value;
      auto queries = run.counters.find("queries");
      if (queries != run.counters.end()) figure.queries_per_iteration = queries->second.value;
      // Of repeated runs the best counts: on a shared machine the others
      // measure the neighbours as well.
      auto known = figures.find(run.benchmark_name());
      if (known == figures.end() ||
          figure.seconds_per_iteration < known->second.seconds_per_iteration)
        figures[run.benchmark_name()] = figure;
    }
  }
  std::map<std::string, Figure> figures;
};

// One pair: our benchmark against an anchor's. Throughput pairs compare
// bytes per second (ratio = ours / anchor, target: at least `target`); time
// pairs compare time per iteration (ratio = ours / anchor, target: at most
// `target`). A target of 0 means the ratio is only reported.
struct Pair {
  std::string label;
  std::string ours;
  std::string anchor;
  bool throughput = true;
  double target = 0;
};

inline void PrintResults(const CollectingReporter& reporter, const std::vector<Pair>& pairs) {
  std::printf("\n");
  for (const auto& [name, figure] : reporter.figures) {
    if (figure.bytes_per_second > 0)
      std::printf("RESULT %s MBps %.2f\n", name.c_str(), figure.bytes_per_second / 1e6);
    if (figure.queries_per_iteration > 0)
      std::printf("RESULT %s us_per_query %.3f\n", name.c_str(),
                  1e6 * figure.seconds_per_iteration / figure.queries_per_iteration);
  }
  for (const Pair& pair : pairs) {
    auto ours = reporter.figures.find(pair.ours);
    auto anchor = reporter.figures.find(pair.anchor);
    if (ours == reporter.figures.end() || anchor == reporter.figures.end()) {
      std::printf("RATIO %s n/a (not run)\n", pair.label.c_str());
      continue;
    }
    double ratio = 0;
    if (pair.throughput) {
      if (anchor->second.bytes_per_second > 0)
        ratio = ours->second.bytes_per_second / anchor->second.bytes_per_second;
    } else if (anchor->second.seconds_per_iteration > 0) {
      ratio = ours->second.seconds_per_iteration / anchor->second.seconds_per_iteration;
    }
    std::string verdict;
    char target[64] = "";
    if (pair.target > 0) {
      const bool met = pair.throughput ? ratio >= pair.target : ratio <= pair.target;
      std::snprintf(target, sizeof target,
                    " target %s %.2f: ", pair.throughput ? ">=" : "<=", pair.target);
      verdict = met ? "met" : "NOT met";
    }
    std::printf("RATIO %s %.2f x (%s)%s%s\n", pair.label.c_str(), ratio,
                pair.throughput ? "throughput, ours / anchor" : "time, ours / anchor", target,
                verdict.c_str());
  }
  std::fflush(stdout);
}

// The main of a side-by-side benchmark executable. write_data writes the
// generated data to a file and returns false when it cannot.
inline int Main(int argc, char** argv, const std::vector<Pair>& pairs,
                bool (*write_data)(const std::string& path)) {
  TakeArguments(argc, argv);
  if (!Args().write_data.empty()) return write_data(Args().write_data) ? 0 : 1;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  CollectingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintResults(reporter, pairs);
  benchmark::Shutdown();
  return 0;
}

}  // namespace kzbench
