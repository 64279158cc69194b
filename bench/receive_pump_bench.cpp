// Received bytes drained from the line through DrainLine as the main loop
// takes them: the speed, and how often the line is asked (each call takes
// the line's queue lock), per megabyte.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "context/program.h"
#include "core/receive_pump.h"
#include "platform/test_line.h"
#include "support/test_machine.h"

namespace {

// The test line, counting the calls that take its queue's lock.
class CountingLine : public kz::TestLine {
 public:
  int BytesWaiting() override {
    ++calls;
    return kz::TestLine::BytesWaiting();
  }
  uint8_t ReadByte() override {
    ++calls;
    return kz::TestLine::ReadByte();
  }
  size_t ReadBurst(uint8_t* buffer, size_t max) override {
    ++calls;
    return kz::TestLine::ReadBurst(buffer, max);
  }
  int64_t calls = 0;
};

void BM_DrainLine(benchmark::State& state) {
  std::string megabyte;
  while (megabyte.size() < (1u << 20)) megabyte += "Sector  : 2142 in uncharted space.\r\n";
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("kzview_receive_pump_bench_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  {
    auto machine = kz::MakeTestMachine(dir);
    auto owned = std::make_unique<CountingLine>();
    CountingLine& line = *owned;
    machine->SetSerial(std::move(owned));
    kz::Program program(*machine, kz::Options{});
    for (auto _ : state) {
      line.Receive(megabyte);
      while (kz::DrainLine(program).received > 0) {
      }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(megabyte.size()));
    state.counters["line_calls_per_MB"] =
        static_cast<double>(line.calls) / static_cast<double>(state.iterations());
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_DrainLine)->Unit(benchmark::kMillisecond);

}  // namespace
