// The macros README.md offers to start from, taken from README.md itself
// and played against the practice universe in-process, so the examples stay
// true.

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>

#include "macro/macro_table.h"
#include "program/practice_macro_fixture.h"

namespace kz::test {
namespace {

// The indented lines under README's "Macros to start from": a
// kzmacros.fil of descriptions and macros.
std::vector<std::string> CookbookLines() {
  std::ifstream in(std::string(KZ_SOURCE_DIR) + "/README.md");
  std::string line;
  while (std::getline(in, line) && line != "### Macros to start from") {
  }
  std::vector<std::string> lines;
  bool in_block = false;
  while (std::getline(in, line)) {
    const bool indented = line.rfind("    ", 0) == 0;
    if (indented) {
      lines.push_back(line.substr(4));
      in_block = true;
    } else if (in_block) {
      break;
    }
  }
  return lines;
}

using Sends = std::vector<std::string>;

// The player at the speaker: the question at the cursor sounds three tones,
// and at the last of them the next answer is typed.
class AnsweringSpeaker : public Speaker {
 public:
  AnsweringSpeaker(Keyboard& keyboard, std::deque<std::string> answers)
      : keyboard_(keyboard), answers_(std::move(answers)) {}
  // The question's attention sound is queued like every tone; its last
  // note is the cue to answer.
  void Tone(int frequency_hz, int) override { Answer(frequency_hz); }
  void Queue(int frequency_hz, int) override { Answer(frequency_hz); }
  void Beep() override {}
  void StartTune(std::string_view) override {}
  size_t unanswered() const { return answers_.size(); }

 private:
  static constexpr int kLastQuestionTone = 4000;
  void Answer(int frequency_hz) {
    if (frequency_hz != kLastQuestionTone || answers_.empty()) return;
    PushKeys(keyboard_, answers_.front());
    answers_.pop_front();
  }
  Keyboard& keyboard_;
  std::deque<std::string> answers_;
};

class MacroCookbookTest : public PracticeMacroTest {
 protected:
  // Writes the README's lines as kzmacros.fil and loads the table.
  void InstallCookbook() {
    std::string file;
    for (const std::string& line : CookbookLines()) file += line + "\r\n";
    dir_.Write("kzmacros.fil", file);
    LoadMacroTable(*program_);
  }
};

TEST_F(MacroCookbookTest, ReadmeHoldsThreeMacrosWithTheirDescriptions) {
  const std::vector<std::string> lines = CookbookLines();
  ASSERT_EQ(lines.size(), 6u);
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i][0], i % 2 == 0 ? '\'' : '{') << lines[i];
    // A kzmacros.fil line holds at most 72 characters.
    EXPECT_LE(lines[i].size(), 72u) << lines[i];
  }
}

TEST_F(MacroCookbookTest, SellAndBuyAtOnePortHaggling) {
  int a = 0, b = 0;
  PickPair(a, b);
  SetPort(a, 7);  // sells all three
  SetPort(b, 1);  // buys Fuel Ore and Organics, sells Equipment
  // The port haggles with the universe's own margin.
  PortAt(b).margin_tenths = universe_.haggle_margin_tenths;
  Start();
  InstallCookbook();
  GoTo(a);
  BuyByHand(0);  // a load of Fuel Ore
  GoTo(b);
  const int credits_before = line_->session().credits();
  Alt('B');
  EXPECT_FALSE(Escaped()) << line_->game_text;
  const std::string game = GameTextFrom("Fuel Ore do you want to sell [40]?");
  ASSERT_FALSE(game.empty()) << line_->game_text;
  EXPECT_NE(game.find("Equipment do you want to buy [40]?"), std::string::npos) << game;
  EXPECT_EQ(game.find("We're not interested"), std::string::npos) << game;
  // Both deals were made: the Fuel Ore is gone, the Equipment aboard.
  const practice::PlayerState state = line_->session().State();
  EXPECT_EQ(state.cargo[0], 0);
  EXPECT_EQ(state.cargo[2], 40);
  EXPECT_NE(line_->session().credits(), credits_before);
  // An offer of the macro's own for each deal, not the port's price taken.
  int offers = 0;
  for (const std::string& sent : sends()) offers += sent.size() > 1 && std::isdigit(sent[0]);
  EXPECT_GE(offers, 2) << line_->game_text;
  EXPECT_TRUE(EndsWith(program_->terminal.CurrentLine, "(?=Help) : "));
}

TEST_F(MacroCookbookTest, FlyBetweenTwoSectorsUntilEscape) {
  int a = 0, b = 0;
  PickPair(a, b);
  Start();
  InstallCookbook();
  // The two sectors are asked at the cursor: the first before the first
  // move, the second once the game is at a.
  auto speaker = std::make_unique<AnsweringSpeaker>(
      machine_->keyboard, std::deque<std::string>{std::to_string(a) + "\r", "1\r"});
  const AnsweringSpeaker& player = *speaker;
  machine_->SetSpeaker(std::move(speaker));
  EscapeAtSend("1\r", 2);
  Alt('H');
  EXPECT_EQ(player.unanswered(), 0u);
  EXPECT_TRUE(Escaped());
  const std::string to_a = std::to_string(a) + "\r";
  ASSERT_GE(sends().size(), 3u) << line_->game_text;
  EXPECT_EQ((Sends(sends().begin(), sends().begin() + 3)), (Sends{to_a, "1\r", to_a}));
  EXPECT_EQ(Count("1\r"), 2);
}

TEST_F(MacroCookbookTest, PlotACourseToTheSectorThePlayerNames) {
  Start();
  InstallCookbook();
  const int target = 250;
  auto speaker = std::make_unique<AnsweringSpeaker>(
      machine_->keyboard, std::deque<std::string>{std::to_string(target) + "\r", "2\r"});
  const AnsweringSpeaker& player = *speaker;
  machine_->SetSpeaker(std::move(speaker));
  Alt('I');
  EXPECT_FALSE(Escaped());
  const std::string game = GameTextFrom("<Computer Plot Course>");
  EXPECT_NE(game.find("from sector 1 to sector " + std::to_string(target) + " is:"),
            std::string::npos)
      << game;
  EXPECT_NE(game.find("<Computer deactivated>"), std::string::npos) << game;
  EXPECT_TRUE(EndsWith(program_->terminal.CurrentLine, "(?=Help) : "));
  // Asked again the next time: the macro empties %5 first.
  Alt('I');
  EXPECT_EQ(player.unanswered(), 0u);
  EXPECT_NE(line_->game_text.find("from sector 1 to sector 2 is:"), std::string::npos);
}

}  // namespace
}  // namespace kz::test
