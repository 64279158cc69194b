#pragma once
// The practice universe as the line of an in-process program: whatever the
// program sends is typed into a practice game, whose answer is waiting on
// the line at once. The front end answers the program's status-line
// questions when they are shown, as a player does who reads them first, and
// notes the alerts it sees.

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/text.h"
#include "context/program.h"
#include "context/watch_state.h"
#include "platform/serial.h"
#include "practice/session.h"
#include "practice/universe.h"
#include "support/status_line_watch.h"
#include "support/temp_dir.h"
#include "universe/universe.h"

namespace kz::test {

class PracticeLine : public SerialLine {
 public:
  PracticeLine(practice::Universe universe, int explored_percent,
               practice::Flavour flavour = practice::Flavour::kStandard)
      : game(std::move(universe), flavour, explored_percent) {
    game.Start();
    game.TakeOutput();
  }

  void Open(const SerialSettings&) override {}
  bool CarrierLost() override { return !carrier; }
  int BytesWaiting() override { return pending_.empty() ? 0 : 1; }
  uint8_t ReadByte() override {
    const char c = pending_.front();
    pending_.pop_front();
    if (on_read) on_read(c);
    return static_cast<uint8_t>(c);
  }
  void Send(std::string_view bytes) override {
    sent.emplace_back(bytes);
    if (on_send) on_send(sent.back());
    game.Feed(bytes);
    const std::string out = game.TakeOutput();
    pending_.insert(pending_.end(), out.begin(), out.end());
  }
  void Close() override {}

  practice::Session game;
  bool carrier = true;
  std::vector<std::string> sent;
  std::function<void(const std::string&)> on_send;
  std::function<void(char)> on_read;

 private:
  std::deque<char> pending_;
};

// True when the status line shows text at x in yellow on light blue; only
// the text's own cells are compared, so an input field or hot letters beside
// it do not matter.
inline bool StatusTextShown(const Display& display, const std::string& text, int x) {
  Display expected;
  ClearStatusLine(expected);
  GraphicsPrint(expected, 0, text, x, kStatusTextY, kYellow, kLightBlue, 8);
  const int right = std::min(kStatusLineRight, x + 8 * static_cast<int>(text.size()) - 1);
  for (int y = kStatusTextY; y < kStatusTextY + 8; ++y)
    for (int px = std::max(x, kStatusLineLeft); px <= right; ++px)
      if (display.Pixel(0, px, y) != expected.Pixel(0, px, y)) return false;
  return true;
}

// The x of a status-line question with an input field of `length`.
inline int PromptX(const std::string& question, int length) {
  return static_cast<int>(
      RoundEven((623 - 8 * static_cast<int>(question.size()) - 8 * length) / 2.0));
}

// Answers a question the moment the status line shows it, and notes every
// watched text once each time it appears.
class AnsweringHost : public HeadlessHost {
 public:
  struct Watched {
    std::string text;
    int x;
  };
  explicit AnsweringHost(std::vector<Watched> watched) : watched_(std::move(watched)) {}

  void Pump(Display& display, Keyboard& keyboard) override {
    for (Watched& w : watched_) {
      const bool shown = StatusTextShown(display, w.text, w.x);
      if (shown && !showing_[w.text]) {
        seen.push_back(w.text);
        auto queue = answers.find(w.text);
        if (queue != answers.end() && !queue->second.empty()) {
          for (char c : queue->second.front()) keyboard.Push(std::string(1, c));
          queue->second.pop_front();
        }
      }
      showing_[w.text] = shown;
    }
  }

  // The keys typed for each appearance of a question, in order.
  std::map<std::string, std::deque<std::string>> answers;
  std::vector<std::string> seen;

 private:
  std::vector<Watched> watched_;
  std::map<std::string, bool> showing_;
};

// A program whose line is a practice game at its main prompt.
class PracticeGameFixture {
 public:
  // In today's flavour the program is in that flavour from the start, as
  // it is once the game's first main prompt has been seen.
  PracticeGameFixture(int sectors, uint64_t seed, int explored_percent,
                      std::vector<AnsweringHost::Watched> watched,
                      practice::Flavour flavour = practice::Flavour::kStandard)
      : universe(practice::GenerateUniverse(sectors, seed)) {
    auto host_owner = std::make_unique<AnsweringHost>(std::move(watched));
    host = host_owner.get();
    machine = std::make_unique<Machine>(std::make_unique<VirtualClock>(LocalTime{}),
                                        std::move(host_owner), Dos(dir.path()));
    machine->data_dir = dir.path();
    program = std::make_unique<Program>(*machine, Options{});
    auto line_owner = std::make_unique<PracticeLine>(universe, explored_percent, flavour);
    line = line_owner.get();
    machine->SetSerial(std::move(line_owner));
    program->GameName = "GAME";
    program->config.UniverseSize = sectors;
    program->config.SoundOn = 0;
    program->vars[9] = "p)?";
    program->vars[0] = "lp) :";
    program->watch.PromptState = kMainPrompt;
    if (flavour == practice::Flavour::kToday) SwitchFlavour(*program, GameFlavour::kToday);
  }

  // The game's explored part as the .SCT file, the Stardock in the .DAT.
  void WriteGameFiles(bool with_stardock) {
    std::string sct;
    for (int s = 1; s <= universe.size; ++s) {
      if (!line->game.Explored(s)) continue;
      std::string record = RightAlign(std::to_string(s), 4);
      for (const int w : universe.At(s).warps) record += RightAlign(std::to_string(w), 5);
      sct += record + "\r\n";
    }
    dir.Write("GAME.SCT", sct);
    if (with_stardock)
      dir.Write("GAME.DAT", "** You Found These Planets And Ports:\r\n\r\n" +
                                RightAlign(std::to_string(universe.stardock), 4) +
                                "   Stardock, Class 9 (Special)\r\n"
                                "----------------------------------------\r\n");
    LoadDatabase(*program, false);
  }

  void Type(const std::string& keys) {
    for (char c : keys) machine->keyboard.Push(std::string(1, c));
  }

  TempDir dir;
  practice::Universe universe;
  AnsweringHost* host = nullptr;
  std::unique_ptr<Machine> machine;
  std::unique_ptr<Program> program;
  PracticeLine* line = nullptr;
};

}  // namespace kz::test
