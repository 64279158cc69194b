// Reading a 100 MB capture log through the line reader: the goal is well
// under a second per pass.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "universe/line_reader.h"

namespace {

// A capture-log-like file of about `bytes` bytes: lines of 0 to 119
// characters, CR LF ends.
std::filesystem::path MakeFile(size_t bytes) {
  std::string pattern = (std::filesystem::temp_directory_path() / "kzbench-XXXXXX").string();
  int fd = mkstemp(pattern.data());
  if (fd >= 0) close(fd);
  std::ofstream out(pattern, std::ios::binary);
  std::string line;
  size_t written = 0;
  for (unsigned i = 0; written < bytes; ++i) {
    line.assign((i * 37) % 120, static_cast<char>('A' + i % 26));
    line += "\r\n";
    out << line;
    written += line.size();
  }
  return pattern;
}

void BM_ReadCaptureLog(benchmark::State &state) {
  const size_t bytes = static_cast<size_t>(state.range(0)) << 20;
  std::filesystem::path file = MakeFile(bytes);
  for (auto _ : state) {
    kz::LineReader reader;
    reader.Open(file);
    size_t lines = 0;
    size_t chars = 0;
    while (auto line = reader.Next()) {
      ++lines;
      chars += line->size();
    }
    benchmark::DoNotOptimize(lines);
    benchmark::DoNotOptimize(chars);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  std::filesystem::remove(file);
}
BENCHMARK(BM_ReadCaptureLog)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
