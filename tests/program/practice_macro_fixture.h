#pragma once
// The program on a virtual clock playing the practice universe in-process:
// what the program sends is typed into a practice session, and the session's
// answer comes back as one chunk per look at the line, so the macros see
// the game's text as the watchers and the terminal do. A test shapes the
// universe first (the ports it needs next to each other) and plays the
// player's part from triggers: keys typed when the game shows a text, when
// the program sends a text, or when a question appears on the status line.

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/text.h"
#include "context/program.h"
#include "context/watch_state.h"
#include "core/receive_pump.h"
#include "macro/macro.h"
#include "macro/macro_presets.h"
#include "macro/macro_texts.h"
#include "platform/key_script.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/test_line.h"
#include "practice/session.h"
#include "practice/universe.h"
#include "sound/sound.h"
#include "support/practice_server.h"
#include "support/status_line_watch.h"
#include "support/temp_dir.h"
#include "universe/universe.h"

namespace kz::test {

inline const std::string kEsc(1, keys::kEscape);

// Keys typed when a text is seen for the `occurrence`-th time.
struct Trigger {
  std::string text;
  int occurrence = 1;
  std::string keys;  // each byte one key
  int seen = 0;
};

inline void PushKeys(Keyboard& keyboard, const std::string& keys) {
  for (const char c : keys) keyboard.Push(std::string(1, c));
}

class PracticeLine : public TestLine {
 public:
  PracticeLine(practice::Universe universe, Keyboard& keyboard,
               practice::Flavour flavour = practice::Flavour::kStandard)
      : session_(std::move(universe), flavour), keyboard_(keyboard) {
    session_.Start();
    chunks_.push_back(session_.TakeOutput());
  }

  void Send(std::string_view bytes) override {
    TestLine::Send(bytes);
    sends.emplace_back(bytes);
    for (Trigger& trigger : on_send)
      if (trigger.text == bytes && ++trigger.seen == trigger.occurrence)
        PushKeys(keyboard_, trigger.keys);
    session_.Feed(bytes);
    std::string answer = session_.TakeOutput();
    if (!answer.empty()) chunks_.push_back(std::move(answer));
  }
  int BytesWaiting() override {
    const int waiting = TestLine::BytesWaiting();
    if (waiting > 0 || chunks_.empty()) return waiting;
    const std::string chunk = std::move(chunks_.front());
    chunks_.pop_front();
    const std::string text = StripAnsi(chunk);
    game_text += text;
    for (Trigger& trigger : on_output)
      if (text.find(trigger.text) != std::string::npos && ++trigger.seen == trigger.occurrence)
        PushKeys(keyboard_, trigger.keys);
    Receive(chunk);
    return TestLine::BytesWaiting();
  }

  practice::Session& session() { return session_; }

  std::vector<std::string> sends;
  std::vector<Trigger> on_send;
  std::vector<Trigger> on_output;
  std::string game_text;  // everything the game printed, colours removed

 private:
  practice::Session session_;
  Keyboard& keyboard_;
  std::deque<std::string> chunks_;
};

// Answers the questions of the status line and notes its alerts.
class AnsweringHost : public WatchingHost {
 public:
  using WatchingHost::WatchingHost;
  struct Answer {
    std::string question;
    int x;
    std::string keys;
  };
  void Pump(Display& display, Keyboard& keyboard) override {
    WatchingHost::Pump(display, keyboard);
    if (answers.empty() || !keyboard.empty()) return;
    const Answer& next = answers.front();
    if (!Shows(display, next.question, next.x)) return;
    PushKeys(keyboard, next.keys);
    answers.pop_front();
  }
  std::deque<Answer> answers;

 private:
  // The question's own text in yellow at x, whatever else the line shows.
  static bool Shows(const Display& display, const std::string& text, int x) {
    Display expected;
    ClearStatusLine(expected);
    GraphicsPrint(expected, 0, text, x, kStatusTextY, kYellow, kLightBlue, 8);
    const int right = x + 8 * static_cast<int>(text.size());
    for (int y = kStatusLineTop; y <= kStatusLineBottom; ++y)
      for (int px = x; px < right; ++px)
        if (display.Pixel(0, px, y) != expected.Pixel(0, px, y)) return false;
    return true;
  }
};

class PracticeMacroTest : public ::testing::Test {
 protected:
  static constexpr int kSectors = 1000;

  PracticeMacroTest() : universe_(practice::GenerateUniverse(kSectors, 7)) {}

  // A trading port of the class at the sector, stocked full, whose first
  // offers are always accepted and whose guards never look.
  void SetPort(int sector, int port_class) {
    practice::Port& port = universe_.At(sector).port;
    port = practice::Port{};
    port.port_class = port_class;
    port.name = "Test Port " + std::to_string(sector);
    const std::string pattern = practice::ClassPattern(port_class);
    for (size_t p = 0; p < 3; ++p) {
      port.buys[p] = pattern[p] == 'B';
      port.maximum[p] = 3000;
      port.amount[p] = 3000;
    }
    port.credits = 100000;
    port.margin_tenths = 100;
    port.rob_bust_percent = 0;
    port.steal_bust_percent = 0;
  }
  practice::Port& PortAt(int sector) { return universe_.At(sector).port; }

  // Two sectors below 600 near the start: sector 1 and a warp to each
  // other, so do a and b, and the shortest way from 1 to b leads through a.
  void PickPair(int& a, int& b) {
    for (const int first : universe_.At(1).warps) {
      if (first >= 600 || !universe_.HasWarp(first, 1)) continue;
      for (const int second : universe_.At(first).warps) {
        if (second == 1 || second >= 600 || !universe_.HasWarp(second, first)) continue;
        if (practice::ShortestPath(universe_, 1, second) != std::vector<int>{1, first, second})
          continue;
        a = first;
        b = second;
        return;
      }
    }
    FAIL() << "no pair of sectors next to sector 1";
  }

  // Starts the program against the session, at the main prompt.
  void Start(std::vector<std::string> alerts = {}) {
    program_.reset();
    line_ = nullptr;
    machine_.reset();
    std::vector<int> xs;
    for (const std::string& text : alerts) xs.push_back(AlertX(text));
    auto host = std::make_unique<AnsweringHost>(alerts, xs);
    host_ = host.get();
    machine_ = std::make_unique<Machine>(std::make_unique<VirtualClock>(LocalTime{}),
                                         std::move(host), Dos(dir_.path()));
    machine_->data_dir = dir_.path();
    machine_->SetSpeaker(std::make_unique<RecordingSpeaker>(sounds_));
    // A pause long enough for every run; a macro that waits for ever ends
    // the test when it is used up.
    machine_->SetKeyScript(ParseKeyScript("{WAIT 3000}"));
    auto line = std::make_unique<PracticeLine>(universe_, machine_->keyboard, flavour_);
    line_ = line.get();
    machine_->SetSerial(std::move(line));
    program_ = std::make_unique<Program>(*machine_, Options{});
    program_->config.SpaceGraphics = 0;
    program_->config.SoundOn = 0;
    program_->config.UniverseSize = kSectors;
    program_->GameName = "GAME";
    DetectSoundDriver(*program_);
    CreateSectorTable(program_->universe, kSectors);
    CreateBustedTable(program_->universe, kSectors);
    StoreMacroPresets(program_->vars, 0);
    program_->vars[kShipPasswordVar] = "PASSWORD";
    Drain();
  }

  // Types at the game as the player would, and lets the program read the
  // answer.
  void Type(const std::string& text) {
    machine_->serial().Send(text);
    Drain();
  }
  void Drain() {
    while (DrainLine(*program_).received > 0) {
    }
  }
  // Moves there, by express autopilot when it is not next door.
  void GoTo(int sector) {
    Type(std::to_string(sector) + "\r");
    if (EndsWith(program_->terminal.CurrentLine, "[Y] ")) Type("e");
  }

  // Buys a full load by hand at the port's price, refusing the products
  // offered before it.
  void BuyByHand(int refusals) {
    Type("p");
    Type("t");
    for (int i = 0; i < refusals; ++i) Type("0\r");
    Type("\r");
    Type("\r");
  }

  void Alt(char letter) {
    static const std::string kLetters = "QWERTYUIOPASDFGHJKLZXCVBNM";
    static constexpr uint8_t kScans[] = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18,
                                         0x19, 0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25,
                                         0x26, 0x2C, 0x2D, 0x2E, 0x2F, 0x30, 0x31, 0x32};
    const size_t i = kLetters.find(letter);
    ASSERT_NE(i, std::string::npos);
    line_->sends.clear();
    try {
      StartMacro(*program_, keys::Extended(kScans[i]));
    } catch (...) {
      // The key script ran out: the macro waited for something that never came.
      const std::string& text = line_->game_text;
      ADD_FAILURE() << "the macro waited for ever; the game's last words:\n"
                    << text.substr(text.size() > 1500 ? text.size() - 1500 : 0);
    }
  }
  void AnswerAdjacent(const std::string& keys) {
    const std::string question(macro_texts::kAdjacentQuestion);
    const int x =
        static_cast<int>(RoundEven((623 - 8 * static_cast<int>(question.size()) - 8 * 4) / 2.0));
    host_->answers.push_back({question, x, keys});
  }
  void AnswerTradeType(char type) {
    host_->answers.push_back(
        {std::string(macro_texts::kTradeTypeQuestion), 15, std::string(1, type)});
  }
  void EscapeAtSend(const std::string& text, int occurrence = 1) {
    line_->on_send.push_back({text, occurrence, kEsc});
  }
  void KeysAtOutput(const std::string& text, const std::string& keys, int occurrence = 1) {
    line_->on_output.push_back({text, occurrence, keys});
  }

  bool Escaped() const { return program_->macro.abort_key == kEsc; }
  const std::vector<std::string>& sends() const { return line_->sends; }
  int Count(const std::string& text) const {
    int n = 0;
    for (const std::string& sent : line_->sends) n += sent == text;
    return n;
  }
  // The game's text from the n-th occurrence of `from` on.
  std::string GameTextFrom(const std::string& from) const {
    const size_t at = line_->game_text.find(from);
    return at == std::string::npos ? "" : line_->game_text.substr(at);
  }

  // The game's flavour: the program finds today's from the main prompt.
  practice::Flavour flavour_ = practice::Flavour::kStandard;
  practice::Universe universe_;
  TempDir dir_;
  AnsweringHost* host_ = nullptr;
  std::vector<SoundEvent> sounds_;
  std::unique_ptr<Machine> machine_;
  PracticeLine* line_ = nullptr;
  std::unique_ptr<Program> program_;
};

}  // namespace kz::test
