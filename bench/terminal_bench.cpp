// The terminal's throughput on game traffic, one byte per call as the
// receive pump feeds it, with the watchers, the scroll-back, the capture file
// and the pixel drawing; side by side with libvterm's screen layer fed the
// same bytes one at a time (when libvterm is installed). Two transcripts: the
// benchmark's own 20 MB one (coloured sector displays, prompts, screen
// clears, cursor moves, reports), and, given with --traffic, the game's real
// traffic as gen_transcript.py writes it (a colour sequence around nearly
// every field, cursor overlays, echoed keys), which takes any terminal about
// three times as long per byte. Also the processor time the main loop uses
// while nothing happens.
//
//   bench_terminal_bench [--input TRANSCRIPT] [--traffic TRANSCRIPT]
//   bench_terminal_bench --write-data FILE   (FILE.rec: as a flight recording)
//
// The real traffic comes from `gen_transcript.py transcript --mb 20 -o FILE`,
// a universe of 5000 sectors; the terminal's game is set to that size, as a
// player's would be. (A sector beyond the universe makes the watcher show its
// two-second alert; fed outside the receive pump, once per line.)

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/main_loop.h"
#include "context/program.h"
#include "core/capture.h"
#include "core/terminal.h"
#include "platform/key_script.h"
#include "side_by_side.h"
#include "support/test_machine.h"
#include "ui/picture_file.h"
#include "universe/universe.h"

#ifdef KZ_HAVE_VTERM
#include <vterm.h>
#endif

namespace {

// A game session as the board sends it: the sector display of each move in
// ANSI colours, the command prompt, now and then a cleared screen, a status
// line drawn with cursor moves, and a long report.
std::string GameTranscript() {
  constexpr size_t kTranscriptBytes = size_t{20} << 20;
  std::string out;
  for (int move = 0; out.size() < kTranscriptBytes; ++move) {
    const int sector = 17 + (move * 37) % 980;
    if (move % 25 == 0) out += "\x1b[2J\x1b[H";
    out += "\x1b[1;33mSector  \x1b[0;33m: \x1b[1;36m" + std::to_string(sector) +
           " \x1b[0;32min \x1b[1;34muncharted space.\r\n";
    if (move % 3 == 0)
      out += "\x1b[1;35mPorts   \x1b[0;33m: \x1b[1;36mOutpost " + std::to_string(move) +
             "\x1b[0;33m, \x1b[0;32mClass \x1b[1;36m" + std::to_string(move % 9 + 1) +
             " \x1b[0;32m(\x1b[1;32mB\x1b[1;36mS\x1b[1;32mB\x1b[0;32m)\r\n";
    if (move % 4 == 1)
      out +=
          "\x1b[1;32mTraders \x1b[0;33m: \x1b[0;36mCaptain Someone\x1b[0;32m, w/ 1,200 "
          "ftrs\r\n";
    out += "\x1b[0;32mWarps to Sector(s) \x1b[1;33m:  \x1b[1;36m" + std::to_string(sector + 1) +
           " \x1b[0;32m- \x1b[1;36m" + std::to_string(sector + 9) + " \x1b[0;32m- \x1b[1;36m" +
           std::to_string(sector + 40) + "\r\n\r\n";
    out += "\x1b[s\x1b[1;60H\x1b[1;37;44m Turns left: " + std::to_string(900 - move) +
           " \x1b[0m\x1b[u";
    out += "\x1b[35mCommand [\x1b[1;33mTL\x1b[1;35m=\x1b[1;37m00:12:" +
           std::to_string(10 + move % 50) + "\x1b[0;35m]\x1b[1;37m:\x1b[0;35m[\x1b[1;33m" +
           std::to_string(sector) + "\x1b[0;35m] (\x1b[1;33m?=Help\x1b[0;35m)? : \x1b[K";
    out += "M\r\n\x1b[0;35m<Move>\r\n\r\n";
    if (move % 50 == 49) {
      for (int line = 0; line < 40; ++line)
        out += "\x1b[1;36m" + std::to_string(line * 20) + "\x1b[0;32m  " + std::string(60, '.') +
               "\x1b[1;33m OK\r\n";
    }
  }
  return out;
}

const std::string& Transcript() {
  static const std::string transcript =
      kzbench::Args().input.empty() ? GameTranscript()
                                    : kzbench::ReadWholeFile(kzbench::Args().input).value_or("");
  return transcript;
}

// The file given with --traffic, read once.
std::string& TrafficPath() {
  static std::string path;
  return path;
}

const std::string& Traffic() {
  static const std::string traffic = kzbench::ReadWholeFile(TrafficPath()).value_or("");
  return traffic;
}

// The universe gen_transcript.py plays in unless told otherwise.
constexpr int kTrafficUniverseSize = 5000;

// Feeds the transcript one byte per call, every completed line going to a
// capture file as in play. A universe_size above 0 gives the game a database
// of that many sectors; 0 leaves the program as it starts.
void FeedTerminal(benchmark::State& state, const std::string& transcript, int universe_size) {
  if (transcript.empty()) {
    state.SkipWithError("the transcript is empty or could not be read");
    return;
  }
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("kzview_terminal_bench_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  {
    auto machine = kz::MakeTestMachine(dir);
    kz::Program program(*machine, kz::Options{});
    if (universe_size > 0) {
      program.config.UniverseSize = universe_size;
      kz::CreateSectorTable(program.universe, universe_size);
      kz::CreateBustedTable(program.universe, universe_size);
    }
    program.capture.capture_name = "BENCH.LOG";
    program.capture.capture_file =
        kz::FileHandle(std::fopen((dir / program.capture.capture_name).c_str(), "wb"));
    program.capture.CaptureOn = true;
    for (auto _ : state) {
      for (char c : transcript) kz::TerminalFeed(program, std::string_view(&c, 1));
      benchmark::DoNotOptimize(program.terminal.CurrentLine.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(transcript.size()));
    kz::CloseCaptureFiles(program);
  }
  std::filesystem::remove_all(dir);
}

void BM_TerminalFeed(benchmark::State& state) { FeedTerminal(state, Transcript(), 0); }
BENCHMARK(BM_TerminalFeed)->Unit(benchmark::kMillisecond);

void BM_TerminalFeedRealTraffic(benchmark::State& state) {
  FeedTerminal(state, Traffic(), kTrafficUniverseSize);
}

#ifdef KZ_HAVE_VTERM
// libvterm's screen layer (cells and attributes, nothing drawn) fed the
// same bytes one at a time.
void FeedLibvterm(benchmark::State& state, const std::string& transcript) {
  if (transcript.empty()) {
    state.SkipWithError("the transcript is empty or could not be read");
    return;
  }
  for (auto _ : state) {
    VTerm* vt = vterm_new(25, 80);
    vterm_set_utf8(vt, 0);
    VTermScreen* screen = vterm_obtain_screen(vt);
    vterm_screen_reset(screen, 1);
    for (char c : transcript) vterm_input_write(vt, &c, 1);
    VTermPos pos{0, 0};
    VTermScreenCell cell;
    vterm_screen_get_cell(screen, pos, &cell);
    benchmark::DoNotOptimize(cell.chars[0]);
    vterm_free(vt);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(transcript.size()));
}

void BM_LibvtermScreen(benchmark::State& state) { FeedLibvterm(state, Transcript()); }
BENCHMARK(BM_LibvtermScreen)->Unit(benchmark::kMillisecond);

void BM_LibvtermScreenRealTraffic(benchmark::State& state) { FeedLibvterm(state, Traffic()); }
#endif

// The real-traffic pair runs only when --traffic names a file; the option is
// taken out of argv before the common arguments are read.
void RegisterRealTraffic(int& argc, char** argv) {
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--traffic" && i + 1 < argc) {
      TrafficPath() = argv[++i];
    } else if (arg.rfind("--traffic=", 0) == 0) {
      TrafficPath() = arg.substr(std::strlen("--traffic="));
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  argv[argc] = nullptr;
  if (TrafficPath().empty()) return;
  benchmark::RegisterBenchmark("BM_TerminalFeedRealTraffic", BM_TerminalFeedRealTraffic)
      ->Unit(benchmark::kMillisecond);
#ifdef KZ_HAVE_VTERM
  benchmark::RegisterBenchmark("BM_LibvtermScreenRealTraffic", BM_LibvtermScreenRealTraffic)
      ->Unit(benchmark::kMillisecond);
#endif
}

double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The main loop on the real clock with no key and no byte: the processor
// time it takes per second of waiting, in percent of one core.
void BM_IdleMainLoop(benchmark::State& state) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "kzview_idle_bench";
  std::filesystem::create_directories(dir);
  kz::Machine machine(kz::MakeRealClock(), std::make_unique<kz::HeadlessHost>(), kz::Dos(dir));
  machine.data_dir = dir;
  {
    kz::Display probe;
    std::string picture = kz::EncodePictureFile(probe.Capture(0, 0, 15, 7));
    kz::Dos(dir).ReplaceFile("kzview.gfx", picture);
  }
  // The game has been set up before: without its .cfg file start-up would
  // open the configuration menu and wait there for keys.
  kz::Dos(dir).ReplaceFile("BENCH.cfg",
                           " 1  1 LPT1\r\n 0  0 Class 0 Class 9\r\n 4  2400  1000 \r\n"
                           "*             *             *\r\n"
                           "5.5           4.5           1.2            92\r\n");
  // A long pause keeps the headless run from ending while it is measured.
  machine.SetKeyScript(kz::ParseKeyScript("{WAIT 30000}"));
  kz::Options options;
  options.game_argument = "BENCH";
  options.port = 0;
  options.seed = 1;
  kz::Program program(machine, options);
  if (!kz::StartUp(program)) state.SkipWithError("start-up failed");

  double cpu_total = 0;
  double wall_total = 0;
  for (auto _ : state) {
    const double cpu_start = ProcessCpuSeconds();
    const auto wall_start = std::chrono::steady_clock::now();
    for (int pass = 0; pass < 20; ++pass) kz::MainLoopPass(program);
    wall_total +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
    cpu_total += ProcessCpuSeconds() - cpu_start;
  }
  state.counters["cpu_percent"] = wall_total > 0 ? 100.0 * cpu_total / wall_total : 0;
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_IdleMainLoop)->Iterations(3)->Repetitions(1)->Unit(benchmark::kMillisecond);

// The transcript as it is, or (for a name ending in ".rec") as the flight
// recorder stores it: each received line as it came, then a line of just
// its line feed, every piece ended by CR LF.
bool WriteData(const std::string& path) {
  const std::string& transcript = Transcript();
  std::string text;
  if (path.size() > 4 && path.compare(path.size() - 4, 4, ".rec") == 0) {
    text.reserve(transcript.size() * 5 / 4);
    size_t begin = 0;
    for (size_t end = transcript.find('\n'); end != std::string::npos;
         begin = end + 1, end = transcript.find('\n', begin)) {
      if (end > begin) text.append(transcript, begin, end - begin).append("\r\n");
      text += "\n\r\n";
    }
  } else {
    text = transcript;
  }
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  RegisterRealTraffic(argc, argv);
  return kzbench::Main(argc, argv,
                       {{"terminal_vs_libvterm", "BM_TerminalFeed", "BM_LibvtermScreen", true, 1.0},
                        {"terminal_vs_libvterm_real_traffic", "BM_TerminalFeedRealTraffic",
                         "BM_LibvtermScreenRealTraffic", true, 1.0}},
                       WriteData);
}
