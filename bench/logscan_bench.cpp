// Scanning a 100 MB capture log for the statistics file and for traders,
// side by side with plainly reading the file and counting its lines (read
// in large blocks, line feeds counted), and with reading it line by line
// through LineReader.
//
//   bench_logscan_bench [--input GAME.LOG]
//   bench_logscan_bench --write-data FILE

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include <filesystem>
#include <fstream>
#include <string>

#include "logscan/line_source.h"
#include "logscan/log_scan.h"
#include "logscan/mapped_file.h"
#include "logscan/trader_log.h"
#include "platform/processors.h"
#include "side_by_side.h"
#include "universe/line_reader.h"
#include "universe/universe.h"

namespace {

// Makes about 100 MB of game log, or takes the caller's file, and times several ways of going
// through it. Stretch produces the text, LogFile keeps it on disk, and Log hands that one file to
// the benchmarks, so their rates rest on the same bytes. The log is made when a benchmark first
// asks for it, after kzbench::Main has read the arguments. Every pass opens the log afresh, so
// opening is part of each figure.
constexpr size_t kLogBytes = size_t{100} << 20;

// One stretch of play: moves through sector displays with planets, ports and
// traders, port reports, a fighter report, now and then the scans; its
// sectors from 1 to `sectors` (997 for the ordinary log).
std::string Stretch(unsigned n, unsigned sectors = 997) {
  const std::string sector = std::to_string(1 + n % sectors);
  std::string text;
  auto line = [&](const std::string& s) { text += s + "\r\n"; };
  line("Command [TL=00:00:00]:[" + sector + "] (?=Help)? M");
  line("");
  line("Sector  : " + sector + " in uncharted space.");
  if (n % 3 == 0)
    line("Ports   : Port " + sector + ", Class " + std::to_string(n % 9) +
         (n % 30 == 0 ? " (Special)" : " (BBS)"));
  if (n % 4 == 0) line("Planets : (M) World " + sector);
  if (n % 5 == 0) line("Traders : Captain " + std::to_string(n % 50) + ", w/ 2,500 ftrs,");
  line("Warps to Sector(s) :  " + std::to_string(n % 1000 + 1) + " - " +
       std::to_string((n * 7) % 1000 + 1));
  line("");
  if (n % 6 == 0) {
    line("Commerce report for Port " + sector + ": 09:15:00 AM Fri Jun 14, 2008");
    line("");
    line(" Docking Log:");
    line("Captain Zyrk docked 2 hours 5 minutes ago.");
    line("");
    line(" Items     Status  Trading % of max OnBoard");
    line(" -----     ------  ------- -------- -------");
    line("Fuel Ore   Buying    2310    100%       0");
    line("Organics   Buying    1100     97%       0");
    line("Equipment  Selling    880     64%       0");
  }
  if (n % 50 == 0) {
    line("Received from Deployed Fighters at 11:02:10 PM, on 06/14/08");
    line("Fighters report " + sector + ": Captain Vex's Scout Marauder entered the sector.");
  }
  if (n % 200 == 0) {
    line(std::string(27, ' ') + "Personal Planet Scan");
    for (int i = 0; i < 10; ++i)
      line("   " + sector + "  World                 15     0     0       250  None");
    line(std::string(40, ' ') + "10 planets    Total fighters:   2500");
    line("   Sector  Fighters  Personal/Corp  Mode       Tolls");
    for (int i = 0; i < 20; ++i)
      line("   " + sector + "        2500  Personal       Defensive  N/A");
    line(std::string(14, ' ') + "2901 Total");
  }
  return text;
}

class LogFile {
 public:
  // The generated log of a universe of `sectors` sectors (or the --input
  // file for the ordinary one).
  explicit LogFile(unsigned sectors = 997) {
    if (sectors == 997 && !kzbench::Args().input.empty()) {
      path_ = kzbench::Args().input;
      owned_ = false;
      std::error_code error;
      bytes_ = static_cast<int64_t>(std::filesystem::file_size(path_, error));
      return;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "kzlogscan-XXXXXX").string();
    int fd = mkstemp(pattern.data());
    if (fd >= 0) close(fd);
    path_ = pattern;
    std::ofstream out(path_, std::ios::binary);
    size_t written = 0;
    for (unsigned n = 0; written < kLogBytes; ++n) {
      std::string stretch = Stretch(n, sectors);
      out << stretch;
      written += stretch.size();
    }
    bytes_ = static_cast<int64_t>(written);
  }
  ~LogFile() {
    if (owned_) std::filesystem::remove(path_);
  }
  const std::filesystem::path& path() const { return path_; }
  int64_t bytes() const { return bytes_; }

 private:
  std::filesystem::path path_;
  int64_t bytes_ = 0;
  bool owned_ = true;
};

// The static makes the file once, on the first call, and removes it at normal exit. Call this
// before the timed loop, or building the log would count in the figure.
const LogFile& Log() {
  static const LogFile log;
  return log;
}

// The same play in a 20,000-sector game: nearly every sector five digits.
constexpr int kWideUniverse = 20000;
const LogFile& WideLog() {
  static const LogFile log(19997);
  return log;
}

// The anchor: the file read in 64 KiB blocks and its line feeds counted.
void BM_CountLines(benchmark::State& state) {
  const LogFile& log = Log();
  std::vector<char> block(64 * 1024);
  for (auto _ : state) {
    const int fd = ::open(log.path().c_str(), O_RDONLY);
    if (fd < 0) {
      state.SkipWithError("cannot open the log");
      return;
    }
    size_t lines = 0;
    // read gives 0 at the end and -1 on an error, and both end the loop. A block can come back
    // short, so only its first `got` bytes are counted.
    for (ssize_t got; (got = ::read(fd, block.data(), block.size())) > 0;)
      lines += static_cast<size_t>(std::count(block.data(), block.data() + got, '\n'));
    ::close(fd);
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(state.iterations() * log.bytes());
}
BENCHMARK(BM_CountLines)->Unit(benchmark::kMillisecond);

void BM_ReadLog(benchmark::State& state) {
  const LogFile& log = Log();
  for (auto _ : state) {
    kz::LineReader reader;
    reader.Open(log.path());
    size_t chars = 0;
    while (auto line = reader.Next()) chars += line->size();
    benchmark::DoNotOptimize(chars);
  }
  state.SetBytesProcessed(state.iterations() * log.bytes());
}
BENCHMARK(BM_ReadLog)->Unit(benchmark::kMillisecond);

// The scan as the program runs it: the log mapped, the screens found on
// `threads` threads (0: one per idle processor, as the program chooses).
void ScanMapped(benchmark::State& state, unsigned threads, bool wide = false) {
  const LogFile& log = wide ? WideLog() : Log();
  const int size = wide ? kWideUniverse : 1000;
  kz::UniverseTables universe;
  kz::CreateBustedTable(universe, size);
  for (auto _ : state) {
    kz::MappedFile mapped;
    if (!mapped.Open(log.path())) {
      state.SkipWithError("cannot map the log");
      return;
    }
    kz::StatsScan scan;
    kz::ScanLogText(mapped.text(), scan, universe, size,
                    threads != 0 ? threads : kz::IdleProcessors());
    benchmark::DoNotOptimize(scan.found.data());
  }
  state.SetBytesProcessed(state.iterations() * log.bytes());
}
void BM_ScanLog(benchmark::State& state) { ScanMapped(state, 0); }
BENCHMARK(BM_ScanLog)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_ScanLogOneThread(benchmark::State& state) { ScanMapped(state, 1); }
BENCHMARK(BM_ScanLogOneThread)->Unit(benchmark::kMillisecond);
void BM_ScanLogWideOneThread(benchmark::State& state) { ScanMapped(state, 1, true); }
BENCHMARK(BM_ScanLogWideOneThread)->Unit(benchmark::kMillisecond);

// The scan line by line through LineReader, as for a log that cannot be
// mapped.
void BM_ScanLogLines(benchmark::State& state) {
  const LogFile& log = Log();
  kz::UniverseTables universe;
  kz::CreateBustedTable(universe, 1000);
  for (auto _ : state) {
    kz::LineReader reader;
    reader.Open(log.path());
    kz::ReaderLines lines(reader);
    kz::StatsScan scan;
    kz::ScanLogLines(lines, scan, universe, 1000);
    benchmark::DoNotOptimize(scan.found.data());
  }
  state.SetBytesProcessed(state.iterations() * log.bytes());
}
BENCHMARK(BM_ScanLogLines)->Unit(benchmark::kMillisecond);

// The lines come through LineReader, so this figure includes the reading that BM_ReadLog times
// alone.
void BM_ScanTraders(benchmark::State& state) {
  const LogFile& log = Log();
  for (auto _ : state) {
    kz::LineReader reader;
    reader.Open(log.path());
    kz::ReaderLines lines(reader);
    kz::TraderScan scan;
    kz::ScanTraderLines(lines, scan);
    benchmark::DoNotOptimize(scan.sightings.data());
  }
  state.SetBytesProcessed(state.iterations() * log.bytes());
}
BENCHMARK(BM_ScanTraders)->Unit(benchmark::kMillisecond);

// Repeats the loop of LogFile's constructor, so the file matches the log the benchmarks generate;
// change both together. Main turns a false result into exit code 1.
bool WriteData(const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  size_t written = 0;
  for (unsigned n = 0; written < kLogBytes; ++n) {
    std::string stretch = Stretch(n);
    out << stretch;
    written += stretch.size();
  }
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  // The names must match the registered ones exactly, or the pair is printed as not run. A target
  // of 0 gives a ratio without a verdict: 800 MB/s against 2000 prints 0.40 x.
  return kzbench::Main(argc, argv,
                       {{"scan_vs_count_lines", "BM_ScanLog/real_time", "BM_CountLines", true, 0},
                        {"traders_vs_count_lines", "BM_ScanTraders", "BM_CountLines", true, 0},
                        {"line_reader_vs_count_lines", "BM_ReadLog", "BM_CountLines", true, 0}},
                       WriteData);
}
