#pragma once
// A program on a virtual clock against a scripted game: each text the
// program sends is answered with chunks of game text, handed over one chunk
// per look at the line, so a run loop sees them arrive over several passes.
// The front end notes the status-line alerts of the macro system.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "context/program.h"
#include "macro/macro.h"
#include "macro/macro_numbers.h"
#include "macro/macro_presets.h"
#include "macro/macro_texts.h"
#include "platform/key_script.h"
#include "platform/machine.h"
#include "platform/test_line.h"
#include "sound/sound.h"
#include "support/status_line_watch.h"
#include "support/temp_dir.h"
#include "universe/universe.h"

namespace kz::test {

class GameLine : public TestLine {
 public:
  struct SentText {
    std::string text;
    size_t chunks_pending;  // chunks of earlier answers not yet delivered
  };

  // The game: the answer to a text the program sent, in chunks.
  std::function<std::vector<std::string>(const std::string& sent)> game;
  std::vector<SentText> sends;

  void Send(std::string_view bytes) override {
    TestLine::Send(bytes);
    sends.push_back({std::string(bytes), pending_.size()});
    if (!game) return;
    for (std::string& chunk : game(std::string(bytes))) pending_.push_back(std::move(chunk));
  }
  int BytesWaiting() override {
    const int waiting = TestLine::BytesWaiting();
    if (waiting > 0) return waiting;
    // The look that ends a drain of the line finds it empty; the next one
    // finds the next chunk, so one drain takes one chunk.
    if (pending_.empty()) return 0;
    if (just_delivered_) {
      just_delivered_ = false;
      return 0;
    }
    Receive(pending_.front());
    pending_.pop_front();
    just_delivered_ = true;
    return TestLine::BytesWaiting();
  }
  size_t pending() const { return pending_.size(); }
  std::vector<std::string> sent_texts() const {
    std::vector<std::string> texts;
    for (const auto& send : sends) texts.push_back(send.text);
    return texts;
  }

 private:
  std::deque<std::string> pending_;
  bool just_delivered_ = false;
};

class MacroFixture : public ::testing::Test {
 protected:
  MacroFixture() : MacroFixture(Alerts()) {}
  // A fixture whose front end watches for these status-line texts.
  explicit MacroFixture(const std::vector<std::string>& alerts)
      : machine_(MakeWatchingMachine(dir_.path(), host_, alerts, AlertXs(alerts))) {
    machine_->SetSpeaker(std::make_unique<RecordingSpeaker>(sounds_));
    auto line = std::make_unique<GameLine>();
    line_ = line.get();
    machine_->SetSerial(std::move(line));
    program_ = std::make_unique<Program>(*machine_, Options{});
    program_->config.SpaceGraphics = 0;
    program_->config.SoundOn = 0;
    program_->GameName = "GAME";
    DetectSoundDriver(*program_);
    CreateSectorTable(program_->universe, 1000);
    CreateBustedTable(program_->universe, 1000);
    StoreMacroPresets(program_->vars, 0);
  }

  // Keys typed while the macro runs. The script ends in a long pause, so
  // that a run is not taken for a headless run whose keys are used up.
  void Keys(const std::string& keys) {
    machine_->SetKeyScript(ParseKeyScript(keys + "{WAIT 60000}"));
  }

  static std::vector<std::string> Alerts() {
    using namespace macro_texts;
    return {std::string(kLabelNotFound), std::string(kNoPriceToHaggle),
            std::string(kMacroFileMissing) + "gone.mac"};
  }
  static std::vector<int> AlertXs(const std::vector<std::string>& alerts) {
    std::vector<int> xs;
    for (const std::string& text : alerts) xs.push_back(AlertX(text));
    return xs;
  }

  Program& program() { return *program_; }
  MacroState& macro() { return program_->macro; }
  std::string& var(int n) { return program_->vars[n]; }
  bool Escaped() const { return program_->macro.abort_key == std::string(1, keys::kEscape); }

  TempDir dir_;
  WatchingHost* host_ = nullptr;
  std::vector<SoundEvent> sounds_;
  std::unique_ptr<Machine> machine_;
  GameLine* line_ = nullptr;
  std::unique_ptr<Program> program_;
};

}  // namespace kz::test
