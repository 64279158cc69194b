// The built-in trading and robbing macros played against the practice
// universe in-process: what the macros type, where they stop, and what the
// game made of it.

#include <gtest/gtest.h>

#include <algorithm>

#include "program/practice_macro_fixture.h"

namespace kz::test {
namespace {

using Sends = std::vector<std::string>;

// Every case in the standard flavour and on today's servers.
class BuiltInMacroTest : public PracticeMacroTest,
                         public ::testing::WithParamInterface<practice::Flavour> {
 protected:
  BuiltInMacroTest() { flavour_ = GetParam(); }
  // How the main prompt ends.
  std::string MainPromptEnd() const {
    return flavour_ == practice::Flavour::kToday ? "(?=Help)? : " : "(?=Help) : ";
  }
};

// The program takes the flavour from the game's first main prompt, and with
// it the main prompt's ending the macros wait for.
TEST_P(BuiltInMacroTest, TheFlavourComesFromTheFirstMainPrompt) {
  Start();
  const bool today = flavour_ == practice::Flavour::kToday;
  EXPECT_EQ(program_->flavour.flavour, today ? GameFlavour::kToday : GameFlavour::kStandard);
  EXPECT_EQ(program_->vars[0], today ? "p)? :" : "lp) :");
  EXPECT_EQ(program_->watch.PromptState, kMainPrompt);
  // The first display came before the first prompt: its sector is the
  // player's own.
  if (today) {
    EXPECT_EQ(program_->vars[kCurrentSectorVar], "   1");
  }
}

TEST_P(BuiltInMacroTest, SinglePortTradingAtClassFiveRefusesFuelOreAndBuysEquipment) {
  int a = 0, b = 0;
  PickPair(a, b);
  SetPort(a, 5);  // sells Fuel Ore and Equipment, buys Organics
  Start();
  GoTo(a);
  Alt('P');
  // Nothing to sell: the first question is the Fuel Ore purchase, answered
  // with 0; the Equipment is taken in the suggested amount at 4.5% below
  // the port's price.
  ASSERT_GE(sends().size(), 5u);
  EXPECT_EQ((Sends(sends().begin(), sends().begin() + 4)), (Sends{"p", "t", "0\r", "\r"}));
  const std::string& game = line_->game_text;
  EXPECT_NE(game.find("How many holds of Fuel Ore do you want to buy [40]? 0"), std::string::npos)
      << game;
  EXPECT_NE(game.find("How many holds of Equipment do you want to buy [40]?"), std::string::npos);
  EXPECT_NE(game.find("Agreed, 40 units."), std::string::npos);
  EXPECT_EQ(sends().size(), 5u);
  EXPECT_EQ(sends().back(), program_->vars[17] + "\r");
  EXPECT_FALSE(Escaped());
  EXPECT_TRUE(EndsWith(program_->terminal.CurrentLine, MainPromptEnd()));
}

// A port that gives way only a little: every counter-offer it makes is
// answered (today's servers print the offer prompt without the blank after
// the "?") until the deal is done, and the macro ends at the main prompt.
TEST_P(BuiltInMacroTest, SinglePortTradingAnswersEveryCounterOffer) {
  int a = 0, b = 0;
  PickPair(a, b);
  SetPort(a, 5);
  PortAt(a).margin_tenths = 30;  // 3 %: the first offer, 4.5 % down, is countered
  Start();
  GoTo(a);
  const int credits = line_->session().credits();
  Alt('P');
  const std::string game = GameTextFrom("Equipment do you want to buy");
  EXPECT_NE(game.find("We'll sell them for"), std::string::npos) << game;
  // p, t, the Fuel Ore refused, the Equipment's amount, the offer and at
  // least one counter.
  ASSERT_GE(sends().size(), 6u) << game;
  EXPECT_EQ(sends().back(), program_->vars[17]);
  EXPECT_LT(line_->session().credits(), credits) << game;
  EXPECT_EQ(game.find("We're not interested"), std::string::npos) << game;
  EXPECT_TRUE(EndsWith(program_->terminal.CurrentLine, MainPromptEnd()));
  EXPECT_FALSE(Escaped());
}

TEST_P(BuiltInMacroTest, SinglePortTradingSellsTheLoadFirst) {
  int a = 0, b = 0;
  PickPair(a, b);
  SetPort(a, 7);
  SetPort(b, 6);  // buys Fuel Ore, sells Organics and Equipment
  Start();
  GoTo(a);
  // Fuel Ore by hand, then sell it at b and buy its Equipment.
  BuyByHand(0);
  GoTo(b);
  Alt('P');
  // Sale: quantity accepted, offer 5.5% up; then Organics refused, the
  // Equipment accepted and offered for.
  ASSERT_EQ(sends().size(), 7u) << line_->game_text;
  EXPECT_EQ((Sends{sends()[0], sends()[1], sends()[2]}), (Sends{"p", "t", "\r"}));
  EXPECT_EQ((Sends{sends()[4], sends()[5]}), (Sends{"0\r", "\r"}));
  const std::string game = GameTextFrom("sell [40]?");
  EXPECT_NE(game.find("How many holds of Organics do you want to buy [40]? 0"), std::string::npos)
      << game;
  EXPECT_NE(game.find("Equipment do you want to buy [40]?"), std::string::npos);
}

TEST_P(BuiltInMacroTest, PairedPortTradingOfTypeThreeNeverRefusesAnOffer) {
  int a = 0, b = 0;
  PickPair(a, b);
  // An Org/Fuel pair at classes where the other trade types answer a 0.
  SetPort(a, 6);
  SetPort(b, 5);
  Start();
  GoTo(b);
  BuyByHand(0);  // Fuel Ore
  GoTo(a);
  AnswerAdjacent(std::to_string(b) + "\r");
  AnswerTradeType('3');
  EscapeAtSend("p", 4);
  Alt('T');
  EXPECT_TRUE(Escaped());
  EXPECT_EQ(Count("0\r"), 0) << line_->game_text;
  // Three cycles moved to b, a and b again.
  const Sends moves = {std::to_string(b) + "\r", std::to_string(a) + "\r"};
  EXPECT_EQ(Count(moves[0]), 2);
  EXPECT_EQ(Count(moves[1]), 1);
  EXPECT_EQ(sends().back(), "p");
}

TEST_P(BuiltInMacroTest, PairedPortTradingOfTypeOneRefusesAtClassFourAndFiveOnly) {
  int a = 0, b = 0;
  PickPair(a, b);
  SetPort(a, 4);  // sells Fuel Ore and Organics, buys Equipment
  SetPort(b, 1);  // buys Fuel Ore and Organics, sells Equipment
  Start();
  GoTo(b);
  BuyByHand(0);  // Equipment
  GoTo(a);
  AnswerAdjacent(std::to_string(b) + "\r");
  AnswerTradeType('x');  // anything but 2 or 3 is type 1
  EscapeAtSend("p", 4);
  Alt('T');
  // The home script (class 4) answers a 0 in cycles 1 and 3, the class 1
  // port's script none: the scripts change places from the third cycle.
  EXPECT_EQ(Count("0\r"), 2) << line_->game_text;
}

TEST_P(BuiltInMacroTest, EquipmentTradingBuysAtClassSevenAndSellsAtClassEight) {
  int a = 0, b = 0;
  PickPair(a, b);
  SetPort(a, 7);
  SetPort(b, 8);
  Start();
  GoTo(a);
  AnswerAdjacent(std::to_string(b) + "\r");
  EscapeAtSend("p", 3);
  Alt('E');
  const std::string to_b = std::to_string(b) + "\r";
  const auto move = std::find(sends().begin(), sends().end(), to_b);
  ASSERT_NE(move, sends().end()) << line_->game_text;
  // At class 7: d, dock, two 0 answers, the quantity, the offer, the move.
  EXPECT_EQ((Sends(sends().begin(), move)), (Sends{"d", "p", "t", "0\r", "0\r", "\r", sends()[6]}));
  // At class 8: dock, the quantity sold, the offer, and straight on to the move.
  ASSERT_EQ(sends().end() - move, 7);
  EXPECT_EQ((Sends{move[1], move[2], move[3], move[5], move[6]}),
            (Sends{"p", "t", "\r", std::to_string(a) + "\r", "p"}));
  EXPECT_NE(line_->game_text.find("Equipment do you want to sell [40]?"), std::string::npos);
}

TEST_P(BuiltInMacroTest, EquipmentTradingRefusesAPortItHasNoScriptFor) {
  int a = 0, b = 0;
  PickPair(a, b);
  SetPort(a, 8);
  const std::string reason = "This macro does not work at a port of class 0.";
  Start({reason});
  AnswerAdjacent(std::to_string(b) + "\r");
  // At sector 1's class 0 port.
  Alt('E');
  EXPECT_EQ(sends(), Sends{"d"});
  EXPECT_EQ(host_->seen, std::vector<std::string>{reason});
}

TEST_P(BuiltInMacroTest, TheTradingMacrosRefuseAClassZeroPort) {
  // Sector 1's class 0 port sells fighters, not products: its "How many
  // Fighters do you want to buy" must not be taken for a trade, or the
  // macro answers it and then waits for a trade prompt that never comes.
  int a = 0, b = 0;
  PickPair(a, b);
  const std::string reason = "This macro does not work at a port of class 0.";
  Start({reason});
  Alt('P');
  EXPECT_TRUE(sends().empty()) << line_->game_text;
  EXPECT_EQ(host_->seen, std::vector<std::string>{reason});
  EXPECT_FALSE(Escaped());

  Start({reason});
  AnswerAdjacent(std::to_string(a) + "\r");
  AnswerTradeType('1');
  Alt('T');
  EXPECT_EQ(sends(), Sends{"d"}) << line_->game_text;
  EXPECT_EQ(host_->seen, std::vector<std::string>{reason});
}

TEST_P(BuiltInMacroTest, AnAdjacentSectorBelowSixHundredIsSentWithACarriageReturn) {
  for (const auto& [answer, sent] : std::vector<std::pair<std::string, std::string>>{
           {"599", "599\r"}, {"600", "600"}, {"12", "12\r"}, {"1000", "1000"}}) {
    SCOPED_TRACE(answer);
    int a = 0, b = 0;
    PickPair(a, b);
    SetPort(a, 3);
    Start();
    GoTo(a);
    AnswerAdjacent(answer + "\r");
    KeysAtOutput("How many credits do you want to rob?", "1000\r");
    EscapeAtSend(sent);
    Alt('Z');
    EXPECT_EQ(Count(sent), 1) << line_->game_text;
    EXPECT_EQ(sends().back(), sent);
    // The current sector, the other one of the pair, keeps to the same rule.
    EXPECT_EQ(program_->vars[12], std::to_string(a) + "\r");
  }
}

TEST_P(BuiltInMacroTest, AnAdjacentSectorOfZeroOrNothingEndsTheMacro) {
  for (const std::string answer : {"0\r", "\r", "1001\r0\r"}) {
    int a = 0, b = 0;
    PickPair(a, b);
    SetPort(a, 3);
    Start();
    GoTo(a);
    AnswerAdjacent(answer);
    Alt('Z');
    EXPECT_EQ(sends(), Sends{"d"});
  }
}

// The rob limit is the figure of the "Trade Journals" line plus a tenth.
TEST_P(BuiltInMacroTest, PairedPortRobbingCapsTheAmountAtTheRobLimit) {
  struct Case {
    std::string asked;
    std::string sent;
    bool stops;
  };
  for (const Case& c :
       {Case{"150", "110\r", false}, Case{"200", "0\r", true}, Case{"100", "100\r", false}}) {
    SCOPED_TRACE(c.asked);
    int a = 0, b = 0;
    PickPair(a, b);
    SetPort(a, 3);
    SetPort(b, 2);
    PortAt(a).credits = 112;  // the journals show 100
    PortAt(b).credits = 112;
    Start();
    GoTo(a);
    AnswerAdjacent(std::to_string(b) + "\r");
    KeysAtOutput("How many credits do you want to rob?", c.asked + "\r");
    EscapeAtSend(std::to_string(a) + "\r");
    Alt('Z');
    EXPECT_NE(line_->game_text.find("100 creds."), std::string::npos);
    const Sends first_rob = {"d", "p", "r", "\r", "r", c.sent};
    ASSERT_GE(sends().size(), first_rob.size()) << line_->game_text;
    EXPECT_EQ(Sends(sends().begin(), sends().begin() + 6), first_rob);
    if (c.stops) {
      EXPECT_EQ(sends().size(), first_rob.size());
      EXPECT_FALSE(Escaped());
    } else {
      // On to b, robbed with the same amount asked once.
      EXPECT_EQ(sends()[6], std::to_string(b) + "\r");
      EXPECT_EQ(Count(c.sent), 2) << testing::PrintToString(sends()) << line_->game_text;
    }
  }
}

TEST_P(BuiltInMacroTest, SinglePortRobOnAStopInLineEndsAtTheStopInPrompt) {
  // A route of two warps whose middle sector holds a port.
  int a = 0, b = 0;
  PickPair(a, b);
  SetPort(a, 2);
  Start();
  Type(std::to_string(b) + "\r");
  // The autopilot, not express, stops at the port on the way.
  if (EndsWith(program_->terminal.CurrentLine, "[Y] ")) Type("y");
  ASSERT_TRUE(StartsWith(program_->terminal.CurrentLine, "Stop in")) << line_->game_text;
  KeysAtOutput("How many credits do you want to rob?", "500\r");
  Alt('R');
  EXPECT_EQ(sends(), (Sends{"p", "r", "\r", "r", "500\r"}));
  EXPECT_FALSE(Escaped());
  EXPECT_TRUE(EndsWith(program_->terminal.CurrentLine, "[N] ")) << program_->terminal.CurrentLine;
  EXPECT_NE(line_->game_text.find("You make off with 500 credits."), std::string::npos);
}

TEST_P(BuiltInMacroTest, StealLoadOfEquipmentAsksForTheHolds) {
  int a = 0, b = 0;
  PickPair(a, b);
  SetPort(a, 2);
  Start();
  GoTo(a);
  KeysAtOutput("do you want to steal [", "25\r");
  Alt('S');
  EXPECT_EQ(sends(), (Sends{"d", "p", "r", "\r", "s", "3", "25\r"}));
  EXPECT_NE(line_->game_text.find("You sneak 25 holds of Equipment aboard."), std::string::npos);
  EXPECT_TRUE(EndsWith(program_->terminal.CurrentLine, MainPromptEnd()));
}

TEST_P(BuiltInMacroTest, SellStealMoveStopsAfterTheBust) {
  int a = 0, b = 0;
  PickPair(a, b);
  SetPort(a, 7);
  SetPort(b, 8);
  PortAt(b).steal_bust_percent = 100;
  Start();
  GoTo(a);
  BuyByHand(2);
  GoTo(b);
  AnswerAdjacent(std::to_string(a) + "\r");
  Alt('C');
  // Sold, then caught stealing: the macro stops before the move.
  EXPECT_NE(line_->game_text.find(flavour_ == practice::Flavour::kToday
                                      ? "Suddenly you're Busted!"
                                      : "The port Guards catch you in the act!"),
            std::string::npos)
      << line_->game_text;
  EXPECT_EQ(sends().back(), "\r");
  EXPECT_EQ(Count(std::to_string(a) + "\r"), 0);
  EXPECT_TRUE(Busted(program_->universe, b));

  // The next robbery here is refused after the redisplay.
  Alt('R');
  EXPECT_EQ(sends(), Sends{"d"});
}

TEST_P(BuiltInMacroTest, AMacroStartedAtABustedPortShowsTheAlert) {
  int a = 0, b = 0;
  PickPair(a, b);
  SetPort(a, 8);
  const std::string busted(macro_texts::kAlreadyBusted);
  Start({busted});
  GoTo(a);
  SetBusted(program_->universe, a, 1);
  for (const char key : {'R', 'S', 'C', 'Q', 'Z'}) {
    SCOPED_TRACE(key);
    host_->seen.clear();
    Alt(key);
    EXPECT_EQ(sends(), Sends{"d"});
    EXPECT_EQ(host_->seen, std::vector<std::string>{busted});
  }
}

TEST_P(BuiltInMacroTest, SellStealTransportBeamsBetweenTwoShipsWithThePassword) {
  int a = 0, b = 0;
  PickPair(a, b);
  SetPort(a, 7);
  SetPort(b, 8);
  // The second ship waits at another port that buys equipment.
  int c = 0;
  for (int s = 2; s <= kSectors && c == 0; ++s)
    if (s != a && s != b && universe_.At(s).port.port_class < 0) c = s;
  SetPort(c, 4);
  universe_.fleet.at(1).sector = c;
  Start();
  GoTo(a);
  BuyByHand(2);
  GoTo(b);
  KeysAtOutput("Transport to which ship number", "2\r", 1);
  KeysAtOutput("Transport to which ship number", "1\r", 3);
  EscapeAtSend("x", 3);
  Alt('Q');
  // The password answered the second ship's question once; the first ship
  // has none.
  EXPECT_EQ(Count("PASSWORD\r"), 1) << line_->game_text;
  EXPECT_EQ(Count("2\r"), 1);
  EXPECT_EQ(Count("1\r"), 1);
  // Sold and stole at b, then at c (class 4 refuses two purchases).
  const std::string at_c = GameTextFrom("Security code accepted");
  EXPECT_NE(at_c.find("Equipment do you want to sell ["), std::string::npos) << at_c;
  EXPECT_NE(at_c.find("do you want to buy [40]? 0"), std::string::npos);
  EXPECT_NE(at_c.find("holds of Equipment aboard."), std::string::npos);
  EXPECT_EQ(sends().back(), "x");
}

// Escape pressed while a run waits ends every macro there: nothing more is
// sent.
TEST_P(BuiltInMacroTest, EscapeEndsEveryMacroBetweenItsRuns) {
  struct Case {
    char key;
    std::string at;
    int occurrence;
  };
  const Case cases[] = {
      {'P', "p", 1}, {'P', "t", 1}, {'T', "d", 1}, {'T', "p", 1}, {'E', "d", 1}, {'E', "p", 2},
      {'R', "d", 1}, {'R', "p", 1}, {'S', "p", 1}, {'C', "d", 1}, {'C', "p", 1}, {'C', "r", 1},
      {'Q', "p", 1}, {'Q', "x", 1}, {'Z', "d", 1}, {'Z', "r", 1}, {'Z', "r", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.key) + " at " + c.at);
    int a = 0, b = 0;
    PickPair(a, b);
    SetPort(a, 8);
    SetPort(b, 7);
    universe_.fleet.at(1).sector = b;
    Start();
    GoTo(b);
    BuyByHand(2);
    GoTo(a);
    AnswerAdjacent(std::to_string(b) + "\r");
    AnswerTradeType('1');
    // The player's answers to the questions this macro asks at the cursor.
    if (c.key == 'R' || c.key == 'Z') KeysAtOutput("How many credits do you want to rob?", "500\r");
    if (c.key == 'S') KeysAtOutput("do you want to steal [", "5\r");
    if (c.key == 'Q') KeysAtOutput("Transport to which ship number", "2\r");
    EscapeAtSend(c.at, c.occurrence);
    Alt(c.key);
    EXPECT_TRUE(Escaped());
    EXPECT_EQ(Count(c.at), c.occurrence) << line_->game_text;
    EXPECT_EQ(sends().back(), c.at);
  }
}

INSTANTIATE_TEST_SUITE_P(Flavours, BuiltInMacroTest,
                         ::testing::Values(practice::Flavour::kStandard, practice::Flavour::kToday),
                         [](const ::testing::TestParamInfo<practice::Flavour>& info) {
                           return info.param == practice::Flavour::kToday ? "Today" : "Standard";
                         });

}  // namespace
}  // namespace kz::test
