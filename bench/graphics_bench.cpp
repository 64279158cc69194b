// How long the drawing layer takes for its commonest work: a full line of
// 80 cells of text, at a byte-aligned and at an odd x, and a full-screen
// filled box. A frame at 60 Hz is about 16.7 ms.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/display.h"
#include "ui/graphics.h"

namespace {

std::string Line80() {
  std::string line;
  for (int i = 0; i < 80; ++i) line += static_cast<char>(' ' + (i * 7) % 95);
  return line;
}

void BM_GraphicsPrintLine(benchmark::State& state) {
  kz::Display display;
  const std::string line = Line80();
  const int x = static_cast<int>(state.range(0));
  int y = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(kz::GraphicsPrint(display, 0, line, x, y, 15, 1, 8));
    y = (y + 8) % 336;
  }
  benchmark::ClobberMemory();
  state.SetItemsProcessed(state.iterations() * 80);
}
BENCHMARK(BM_GraphicsPrintLine)->Arg(0)->Arg(3)->ArgName("x");

void BM_GraphicsPrintLineTall(benchmark::State& state) {
  kz::Display display;
  display.SetTextRows(25);
  const std::string line = Line80();
  for (auto _ : state)
    benchmark::DoNotOptimize(kz::GraphicsPrint(display, 0, line, 0, 100, 14, 0, 8));
  state.SetItemsProcessed(state.iterations() * 80);
}
BENCHMARK(BM_GraphicsPrintLineTall);

void BM_FilledBoxFullScreen(benchmark::State& state) {
  kz::Display display;
  int colour = 0;
  for (auto _ : state) {
    display.FilledBox(0, 0, 639, 349, colour);
    colour = (colour + 1) & 15;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FilledBoxFullScreen);

}  // namespace
