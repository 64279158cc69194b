// The built-in macros' key table, their requirements, and the choices they
// make between runs, as pure functions and against a scripted game.

#include <gtest/gtest.h>

#include "app/main_loop.h"
#include "base/text.h"
#include "context/watch_state.h"
#include "core/scrollback.h"
#include "macro/macro_fixture.h"

namespace kz::test {
namespace {

using namespace macro_texts;

// The table is read both ways, from position to scan code and back, so a key moved in one
// direction only fails here.
TEST(BuiltInKeyTableTest, EighteenAltKeysInTheirOrder) {
  // ALT-T P E D R S C Q Z K O M Y G L F U A.
  const uint8_t expected[] = {0x14, 0x19, 0x12, 0x20, 0x13, 0x1F, 0x2E, 0x10, 0x2C,
                              0x25, 0x18, 0x32, 0x15, 0x22, 0x26, 0x21, 0x16, 0x1E};
  // Positions count from 1 and the array from 0: position 4 is expected[3], 0x20, ALT-D. That
  // leaves 0 free as the answer for a key that is no built-in.
  for (int position = 1; position <= kBuiltInMacroCount; ++position) {
    EXPECT_EQ(BuiltInMacroAt(position).scan_code, expected[position - 1]) << position;
    EXPECT_EQ(BuiltInMacroPosition(expected[position - 1]), position);
  }
  EXPECT_EQ(BuiltInMacroPosition(0x30), 0);  // ALT-B: the player's key
  EXPECT_EQ(BuiltInMacroPosition(0x3B), 0);  // F1
}

// No value from BuiltInRequirement means the macro may start; a text is the refusal to show.
// Position 4, ALT-D, is in none of the rows below and is not checked here.
TEST(BuiltInRequirementTest, EveryPositionInEveryLocation) {
  const std::string port(kNeedPort), planet(kNeedPlanet), main(kNeedMainPrompt),
      dock(kNeedStardock);
  struct Case {
    int first, last;
    std::vector<int> allowed;
    std::string message;
  };
  const Case cases[] = {
      {1, 3, {kMainPrompt}, port},     {5, 9, {kMainPrompt}, port},
      {10, 11, {kMainPrompt}, planet}, {12, 12, {kMainPrompt, kPlanetPrompt}, planet},
      {13, 13, {kMainPrompt}, planet}, {14, 16, {kMainPrompt}, main},
      {17, 18, {kStardock}, dock},
  };
  for (const Case& c : cases) {
    for (int position = c.first; position <= c.last; ++position) {
      // Each state is tried, not just the permitted ones, so a macro that starts in one location
      // too many fails as well.
      for (int state = 0; state <= 8; ++state) {
        const bool allowed =
            std::find(c.allowed.begin(), c.allowed.end(), state) != c.allowed.end();
        const auto refusal = BuiltInRequirement(position, state, 0);
        if (allowed)
          EXPECT_FALSE(refusal) << position << " " << state;
        else
          EXPECT_EQ(refusal.value_or("(starts)"), c.message) << position << " " << state;
      }
    }
  }
  // The hosted game: ALT-A at Stardock gives an empty alert, elsewhere the
  // usual message; ALT-U is not affected.
  EXPECT_EQ(BuiltInRequirement(18, kStardock, 1), std::optional<std::string>(""));
  EXPECT_EQ(BuiltInRequirement(18, kMainPrompt, 1), std::optional<std::string>(dock));
  // An empty text would still count as a refusal, so this holds only if ALT-U gets no value at
  // all.
  EXPECT_FALSE(BuiltInRequirement(17, kStardock, 1));
}

// The front end records only the alert texts it was given, and MacroFixture's default list has
// none of these four. Without this constructor a refusal would leave host_->seen empty.
class BuiltInMacroFixture : public MacroFixture {
 protected:
  BuiltInMacroFixture()
      : MacroFixture({std::string(kNeedPort), std::string(kNeedPlanet),
                      std::string(kNeedMainPrompt), std::string(kNeedStardock)}) {}
};

TEST_F(BuiltInMacroFixture, ARequirementNotMetShowsItsMessageAndSendsNothing) {
  const char* letters = "TPERSCQZKOMYGLFUA";
  const std::vector<std::string> expected = {std::string(kNeedPort), std::string(kNeedPlanet),
                                             std::string(kNeedMainPrompt),
                                             std::string(kNeedStardock)};
  const int kind_of[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 3, 3};
  for (int i = 0; letters[i] != '\0'; ++i) {
    SCOPED_TRACE(std::string(1, letters[i]));
    const int position = i < 3 ? i + 1 : i + 2;  // ALT-D's entry is skipped
    // A frame with the status line cleared between two alerts, so the host
    // sees the next one appear (the alert's tune no longer pumps).
    machine_->Pump();
    host_->seen.clear();
    for (int n = 10; n <= 13; ++n) var(n) = "left over";
    // At a citadel nothing may start.
    program().watch.PromptState = kCitadel;
    Keys("");
    StartMacro(program(), keys::Extended(BuiltInMacroAt(position).scan_code));
    EXPECT_TRUE(line_->sends.empty());
    EXPECT_EQ(host_->seen, std::vector<std::string>{expected[kind_of[i]]});
    // A refused macro leaves the variables as they were.
    for (int n = 10; n <= 13; ++n) EXPECT_EQ(var(n), "left over") << n;
  }
}

// ALT-P pressed again and again at the Computer prompt: the presses typed
// while the refusal shows are dropped with it, so none starts Single-Port
// Trading once the game is back at its main prompt. Other keys stay, and
// the macro state is as before.
TEST_F(BuiltInMacroFixture, ARefusedMacroLeavesNoStartQueued) {
  const std::string alt_p = keys::Extended(0x19);
  program().watch.PromptState = kComputerPrompt;
  macro().abort_key = "k";
  macro().sell_fraction = 0.25f;
  Keys("");
  machine_->keyboard.Push(alt_p);
  machine_->keyboard.Push("q");
  machine_->keyboard.Push(alt_p);
  StartMacro(program(), alt_p);
  EXPECT_TRUE(line_->sends.empty());
  EXPECT_EQ(host_->seen, std::vector<std::string>{std::string(kNeedPort)});
  EXPECT_EQ(machine_->keyboard.Pop(), std::optional<std::string>("q"));
  EXPECT_TRUE(machine_->keyboard.empty());
  EXPECT_EQ(macro().abort_key, "k");
  EXPECT_EQ(macro().sell_fraction, 0.25f);
}

// The same through the main loop: the presses wait in the keyboard while
// the game comes back to its main prompt, and none of them starts the
// macro there.
TEST_F(BuiltInMacroFixture, PressesQueuedAtTheComputerPromptStartNothingLater) {
  const std::string alt_p = keys::Extended(0x19);
  program().watch.PromptState = kComputerPrompt;
  var(kPortClassVar) = "Class 3";
  Keys("");
  for (int i = 0; i < 3; ++i) machine_->keyboard.Push(alt_p);
  line_->Receive("Q\r\n\r\nCommand [TL=00:00:00]:[1] (?=Help)? ");
  for (int pass = 0; pass < 20; ++pass) MainLoopPass(program());
  EXPECT_EQ(program().watch.PromptState, kMainPrompt);
  EXPECT_TRUE(line_->sends.empty());
  EXPECT_EQ(host_->seen, std::vector<std::string>{std::string(kNeedPort)});
}

TEST_F(BuiltInMacroFixture, LowerAlignmentInTheHostedGameOnlySoundsTheAlert) {
  program().MajorBbsMode = 1;
  program().watch.PromptState = kStardock;
  Keys("");
  // Drops whatever was recorded earlier, so a sound found below comes from this start.
  sounds_.clear();
  StartMacro(program(), keys::Extended(0x1E));
  EXPECT_TRUE(line_->sends.empty());
  // The alert's text is empty, so none of the watched messages may appear; the sound is the one
  // trace of the refusal.
  EXPECT_TRUE(host_->seen.empty());
  EXPECT_FALSE(sounds_.empty());
}

// The third argument chooses the match: 1 finds the text anywhere in a line, 2 only at its start.
// The search goes from the last entry, the newest, and the result counts entries from 1, with 0
// for no match.
TEST(FindRecentLineTest, TheNewestMatchContainingOrBeginning) {
  ScrollBack scroll_back;
  scroll_back.entries = {"Trade Journals show 100 creds.", "Planet #3", "  Trade Journals 5",
                         "Planet #4 Trade"};
  int column = 0;
  // Entry 3 is newer than entry 1. Its two leading blanks put the text at column 3, counted from
  // 1.
  EXPECT_EQ(FindRecentLine(scroll_back, "Trade Journals", 1, &column), 3);
  EXPECT_EQ(column, 3);
  // The blanks rule entry 3 out here, which leaves the older entry 1.
  EXPECT_EQ(FindRecentLine(scroll_back, "Trade Journals", 2), 1);
  EXPECT_EQ(FindRecentLine(scroll_back, "Planet", 2), 4);
  EXPECT_EQ(FindRecentLine(scroll_back, "Ferrengi", 1), 0);
  EXPECT_EQ(FindRecentLine(ScrollBack{}, "Planet", 1), 0);
}

// The limit lies between 599 and 600 and goes by the number. A leading blank is dropped from what
// is sent.
TEST(AdjacentSectorTextTest, SixHundredAndAboveWithoutACarriageReturn) {
  const std::pair<std::string, std::string> cases[] = {
      {"599", "599\r"}, {"600", "600"}, {"1", "1\r"}, {" 274", "274\r"}, {"4999", "4999"}};
  for (const auto& [answer, text] : cases) EXPECT_EQ(AdjacentSectorText(answer), text) << answer;
}

TEST(RobLimitTest, TheJournalsFigurePlusATenth) {
  // The text has 39 characters and is filled up to 55; RobLimit finds the figure by its column, so
  // the lead's length matters and its wording does not.
  const std::string lead =
      PadCut("Trade Journals say the port holds about", 55);  // the figure at column 56
  // Compared in single precision because a tenth has no exact binary form.
  EXPECT_FLOAT_EQ(static_cast<float>(RobLimit(lead + "100 creds.")), 110.0f);
  EXPECT_FLOAT_EQ(static_cast<float>(RobLimit(lead + "9,000 creds.")), 9900.0f);
  // Only the first comma goes: 1,234,567 reads as 1234.
  EXPECT_FLOAT_EQ(static_cast<float>(RobLimit(lead + "1,234,567 creds.")), 1357.4f);
  // Without digits at the figure's column, or with a line too short to reach it, the limit is 0.
  EXPECT_EQ(RobLimit(lead + "creds."), 0.0);
  EXPECT_EQ(RobLimit("Trade Journals"), 0.0);
}

// The class decides how many offers are turned down with 0 before one is accepted: one for 4, 5
// and 6, two for 7, none for the rest, a missing digit included.
TEST(TradingScriptsTest, SinglePortBuyingByClass) {
  const std::string accept = "{send ;}{] ?}", refuse = "{send 0;}{]?}";
  const std::pair<char, std::string> cases[] = {{'1', accept},
                                                {'2', accept},
                                                {'3', accept},
                                                {'4', refuse + accept},
                                                {'5', refuse + accept},
                                                {'6', refuse + accept},
                                                {'7', refuse + refuse + accept},
                                                {'8', accept},
                                                {'\0', accept}};
  for (const auto& [digit, script] : cases) EXPECT_EQ(SinglePortBuyingScript(digit), script);
}

// The first argument is the pair's type. Type 1 adds one refusal at classes 4 and 5, type 2 at
// class 6, type 3 at none.
TEST(TradingScriptsTest, PairedPortScriptsRefuseOnlyWhereTheTypeAsks) {
  const std::string plain = "{send %17;}{]?}{send ;}{] ?}";
  const std::string refusing = "{send %17;}{]?}{send 0;}{]?}{send ;}{] ?}";
  for (int port_class = 0; port_class <= 9; ++port_class) {
    const std::string text = "Class " + std::to_string(port_class);
    SCOPED_TRACE(text);
    EXPECT_EQ(PairedPortScript(1, text), port_class == 4 || port_class == 5 ? refusing : plain);
    EXPECT_EQ(PairedPortScript(2, text), port_class == 6 ? refusing : plain);
    EXPECT_EQ(PairedPortScript(3, text), plain);
  }
}

// Class 4 accepts at once here, although SinglePortBuyingScript refuses once for it. Where the
// offer already ends in {%0}, closing is empty.
TEST(TradingScriptsTest, EquipmentScriptsByClass) {
  const std::string accept = "{send ;}{] ?}", refuse = "{send 0;}{]?}";
  struct Case {
    char digit;
    std::string first, offer, closing;
    bool selling;
  };
  const Case cases[] = {
      {'2', accept, "{send %17;}{]?}", "{send 0;}{%0}", true},
      {'3', accept, "{send %17;}{]?}", "{send 0;}{%0}", true},
      {'4', accept, "{send %17;}{]?}", "{send 0;}{]?}{send 0;}{%0}", true},
      {'8', accept, "{send %17;}{%0}", "", true},
      {'7', refuse + refuse + accept, "{send %17;}{%0}", "", false},
      {'5', refuse + accept, "{send %17;}{%0}", "", false},
      {'6', refuse + accept, "{send %17;}{%0}", "", false},
      {'1', accept, "{send %17;}{%0}", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.digit));
    const auto scripts = EquipmentScriptsFor(c.digit);
    // ASSERT ends the test here, since the lines below dereference the result.
    ASSERT_TRUE(scripts);
    EXPECT_EQ(scripts->first, c.first);
    EXPECT_EQ(scripts->offer, c.offer);
    EXPECT_EQ(scripts->closing, c.closing);
    EXPECT_EQ(scripts->selling, c.selling);
  }
  for (const char digit : {'0', '9', '\0', 'x'}) EXPECT_FALSE(EquipmentScriptsFor(digit));
}

TEST(TradingScriptsTest, SellStealScriptsOnlyWherePortsBuyEquipment) {
  EXPECT_EQ(SellStealScriptFor("Class 8"), std::optional<std::string>("{send %17;}{%0}"));
  EXPECT_EQ(SellStealScriptFor("Class 4"),
            std::optional<std::string>("{send %17;}{]?}{send 0;}{]?}{send 0;}{%0}"));
  for (const char* text : {"Class 2", "Class 3"})
    EXPECT_EQ(SellStealScriptFor(text), std::optional<std::string>("{send %17;}{]?}{send 0;}{%0}"));
  for (const char* text : {"Class 0", "Class 1", "Class 5", "Class 6", "Class 7", "Class 9", ""})
    EXPECT_FALSE(SellStealScriptFor(text)) << text;
  EXPECT_EQ(NoScriptReason("Class 9"), "This macro does not work at a port of class 9.");
  EXPECT_EQ(NoScriptReason("Class 0"), "This macro does not work at a port of class 0.");
  EXPECT_EQ(NoScriptReason(""), std::string(kNoPortSeen));
}

}  // namespace
}  // namespace kz::test
