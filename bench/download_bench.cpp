// The download of both reports of a fully explored 5000-sector universe
// (Ctrl-C, B) through an in-process line that answers at once: the
// terminal's quiet capture, the progress bar and animation, the files
// written and the database loaded twice. What the program itself costs of a
// download, with the line's speed taken out.

#include <benchmark/benchmark.h>

#include <deque>
#include <filesystem>
#include <map>
#include <string>

#include "base/text.h"
#include "context/program.h"
#include "context/watch_state.h"
#include "macro/run_macro.h"
#include "platform/key_script.h"
#include "support/test_machine.h"
#include "universe/download.h"
#include "universe/universe.h"

namespace {

constexpr int kSectors = 5000;

// Answers each text sent with the reply given for it.
class AnsweringLine : public kz::SerialLine {
 public:
  std::map<std::string, std::string> replies;

  void Open(const kz::SerialSettings&) override {}
  bool CarrierLost() override { return false; }
  int BytesWaiting() override { return incoming_.empty() ? 0 : 1; }
  uint8_t ReadByte() override {
    const char c = incoming_.front();
    incoming_.pop_front();
    return static_cast<uint8_t>(c);
  }
  void Send(std::string_view bytes) override {
    auto reply = replies.find(std::string(bytes));
    if (reply != replies.end())
      incoming_.insert(incoming_.end(), reply->second.begin(), reply->second.end());
  }
  void Close() override {}

 private:
  std::deque<char> incoming_;
};

std::string SectorReport() {
  std::string text = "I\r\n";
  for (int s = 1; s <= kSectors; ++s) {
    text += kz::RightAlign(std::to_string(s), 4);
    for (int k = 1; k <= 6; ++k)
      text += kz::RightAlign(std::to_string((s * 7 + k * 613) % kSectors + 1), 5);
    text += "\r\n";
  }
  return text + ":";
}

std::string PortReport() {
  std::string text = "R\r\n";
  for (int s = 2; s <= kSectors; s += 2)
    text += kz::RightAlign(std::to_string(s), 4) + " - 1830 100% - 3060 100%   2000 100% \r\n";
  return text + ":";
}

void BM_DownloadBothReports(benchmark::State& state) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / "kzview_download_bench";
  std::filesystem::create_directories(dir);
  auto machine = kz::MakeTestMachine(dir);
  auto line = std::make_unique<AnsweringLine>();
  line->replies = {{"\xC8\xC9\xCA\xCB\xCC\xCD", "\r\n:"},
                   {"I", SectorReport()},
                   {"R", PortReport()},
                   {"Q", "Q\r\nComputer command [TL=150]:[1] (?=Help)? "},
                   {"q", "q\r\nCommand [TL=150]:[1] (?=Help) : "}};
  machine->SetSerial(std::move(line));
  kz::Program program(*machine, kz::Options{});
  program.GameName = "BENCH";
  program.config.UniverseSize = kSectors;
  program.vars[9] = "p)?";
  program.vars[0] = "lp) :";
  kz::LoadDatabase(program);
  for (auto _ : state) {
    program.watch.PromptState = kz::kComputerPrompt;
    // The choice comes once the game is in interrogation mode; the pause
    // after it keeps the run from ending as a used-up key script.
    machine->SetKeyScript(kz::ParseKeyScript("{WAIT 1}B{WAIT 30000}"));
    kz::DownloadUniverse(program, kz::StepScriptCommand);
    if (program.universe.ExploredPercent != 100) state.SkipWithError("the download did not load");
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_DownloadBothReports)->Unit(benchmark::kMillisecond);

}  // namespace
