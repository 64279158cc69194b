// Whole scripts against a scripted game: what is sent when, what ends a
// run, and the automatic answers of the responder modes.

#include <gtest/gtest.h>

#include <map>

#include "context/flavour.h"
#include "context/settings.h"
#include "core/capture.h"
#include "macro/macro_fixture.h"
#include "macro/run_macro.h"

namespace kz::test {
namespace {

using Chunks = std::vector<std::string>;

// Runs whole macro scripts through RunMacroScript while a scripted game answers on line_, then
// checks which texts went out and how the run ended. A test queues key presses, sets variables or
// a responder mode, and installs replies that are looked up by the exact text sent. Each send of
// the script releases its chunks, which meet a wait or trigger a responder. Abort key, responder
// mode and the list of sends live in the fixture, so a test with several runs resets what the next
// run must not inherit. The plain table tests call helper functions directly and need no game.
class RunMacroTest : public MacroFixture {
 protected:
  // A game that answers fixed texts.
  void Answers(std::map<std::string, Chunks> answers) {
    // The table moves into the closure because the game is called after this function has
    // returned. A second call replaces the earlier table.
    line_->game = [answers = std::move(answers)](const std::string& sent) {
      // The key is the whole text including its return, so a plain 158 would not find the entry
      // for 158 with a return. A text without an entry gets no chunks.
      const auto found = answers.find(sent);
      return found == answers.end() ? Chunks{} : found->second;
    };
  }
};

TEST(WaitMetTest, TheEndOfTheLineExactly) {
  struct Case {
    std::string line;
    std::string wait;
    int mode;
    bool met;
  };
  // The wait must equal the last bytes of the line, and an empty wait counts as not met. Mode 1
  // also limits the length of the line: a blank and ">" pass, two blanks and ">" end the same way
  // but fail.
  const Case cases[] = {
      {"Your offer [1,234] ?", "] ?", 0, true},
      {"Your offer [1,234] ? ", "] ?", 0, false},  // one byte too late
      {"Enter your choice [T] ?", "T] ?", 0, true},
      {"Enter your choice [t] ?", "T] ?", 0, false},  // case counts
      {"abc", "abc", 0, true},
      {"ab", "abc", 0, false},
      {"anything", "", 0, false},
      {">", ">", 1, true},
      {" >", ">", 1, true},
      {"  >", ">", 1, false},     // three characters are no bare prompt
      {"Go > ", "> ", 1, false},  // mode 1: only a bare prompt
      {"Go >", ">", 0, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WaitMet(c.line, c.wait, c.mode), c.met) << "[" << c.line << "] " << c.wait;
}

TEST_F(RunMacroTest, EachCommandWaitsForTheWholePromptItNames) {
  Keys("");
  program().terminal.CurrentLine = "Your offer [5] ? ";  // an earlier prompt counts for nothing
  // The prompts are cut across chunks on purpose: "]" ends one chunk and "?" starts the next, so
  // "]?" is found only if the line is kept from chunk to chunk.
  Answers({{"p", {"\r\nDocking...\r\n", "Enter your choi", "ce [T] ? "}},
           {"t", {"T\r\nWe are buying up to 400.\r\n", "How many holds [40]", "? "}},
           {"\r", {"\r\nAgreed.\r\n", "Your offer [1,000] ?", " "}}});
  RunMacroScript(program(), "{send p}{%24}{send t}{]?}{send ;}{] ?}");
  ASSERT_EQ(line_->sent_texts(), (std::vector<std::string>{"p", "t", "\r"}));
  // Nothing pending at a send means the last chunk of the previous answer had been read, so no
  // command ran ahead of its prompt.
  for (const GameLine::SentText& send : line_->sends)
    EXPECT_EQ(send.chunks_pending, 0u) << send.text;
  EXPECT_FALSE(Escaped());
  EXPECT_EQ(macro().ResponderMode, 0);
}

TEST_F(RunMacroTest, AWaitIsMetTheMomentItsTextArrives) {
  Keys("");
  // The prompt arrives with more text behind it in the same chunk.
  Answers({{"x", {"Sector 12 ? more text\r\n"}}});
  // After the whole chunk the line no longer ends in "12 ?", so the wait has to be tested as each
  // character arrives. The empty group after y means no wait, although WaitMet itself reports an
  // empty text as not met.
  RunMacroScript(program(), "{send x}{12 ?}{send y}{}");
  EXPECT_EQ(line_->sent_texts(), (std::vector<std::string>{"x", "y"}));
}

TEST_F(RunMacroTest, NotInterestedEndsTheMacroInTheMiddleOfAWait) {
  Keys("");
  Answers({{"x", {"\r\nWe're not interested.\r\n", "Command [TL=00:00:00]:[1] (?=Help)? :"}}});
  // The awaited text is in none of the chunks, so only the refusal can end this wait.
  RunMacroScript(program(), "{send x}{never comes}{send y}{}");
  EXPECT_EQ(line_->sent_texts(), std::vector<std::string>{"x"});
  EXPECT_TRUE(Escaped());
  EXPECT_EQ(macro().run.Remaining, "");
}

TEST_F(RunMacroTest, EscapeStopsAWaitAndAScriptThatOnlyJumps) {
  Keys("{WAIT 3}{ESC}");
  RunMacroScript(program(), "{send x}{never comes}{send y}{}");
  EXPECT_TRUE(Escaped());
  EXPECT_EQ(line_->sent_texts(), std::vector<std::string>{"x"});

  Keys("{WAIT 3}{ESC}");
  // The Escape of the first run is still stored here and would cut the second run short after its
  // first command.
  macro().abort_key.clear();
  // This loop neither sends nor waits, so the keyboard has to be polled between commands too, or
  // the script could not be stopped.
  RunMacroScript(program(), "{:loop}{%1 +1}{goto loop}");
  EXPECT_TRUE(Escaped());
  // A value above 0 shows that the loop body ran before Escape took effect.
  EXPECT_GT(NumericValue(var(1)), 0.0);
}

TEST_F(RunMacroTest, OtherKeysAreDiscarded) {
  Keys("abc{ENTER}{ALT-B}");
  Answers({{"x", {"one\r\n", "two\r\n", "three\r\n", "four\r\n", "done:"}}});
  RunMacroScript(program(), "{send x}{done:}{send y}{}");
  EXPECT_EQ(line_->sent_texts(), (std::vector<std::string>{"x", "y"}));
  EXPECT_FALSE(Escaped());
}

TEST_F(RunMacroTest, AnAbortKeyLeftAtEscapeLetsOnlyTheFirstCommandGo) {
  Keys("");
  macro().abort_key = std::string(1, keys::kEscape);
  // The stored key is looked at after a command has run, not before the first one: a goes out, b
  // does not.
  RunMacroScript(program(), "{send a}{}{send b}{}");
  EXPECT_EQ(line_->sent_texts(), std::vector<std::string>{"a"});
}

TEST_F(RunMacroTest, ChkbustAtABustedSectorEndsBeforeTheNextSend) {
  Keys("");
  var(kCurrentSectorVar) = "274";
  SetBusted(program().universe, 274, 1);
  RunMacroScript(program(), "{chkbust}{send x}{}");
  EXPECT_TRUE(line_->sends.empty());
  EXPECT_TRUE(Escaped());
}

TEST_F(RunMacroTest, HaggleAnswersEveryCounterButTheFirstPrompt) {
  Keys("");
  macro().step_fraction = 0.012f;
  // The blank after the first prompt comes in its own chunk, after the wait for "] ?" is already
  // met. It completes a line that looks like a counter offer, and answering it would send a second
  // reply to the price of 150.
  Answers({{"\r", {"\r\nAgreed, 40 units.\r\n", "Your offer [150] ?", " "}},
           {"158\r", {"158\r\nWe'll buy them for 152 credits.\r\n", "Your offer [152] ? "}},
           {"156\r", {"156\r\nWe'll buy them for 153 credits.\r\n", "Your offer [153] ? "}},
           {"154\r",
            {"154\r\n\r\nYou have 1,154 credits.\r\n",
             "How many holds of Organics do you want to buy [20]? "}}});
  // The last wait has no blank before "?", so the offers, which end in "] ?", cannot meet it. The
  // run stays there while the counters 152 and 153 are answered with 156 and 154, until "[20]?"
  // arrives.
  RunMacroScript(program(), "{send ;}{] ?}{haggle +}{]?}");
  EXPECT_EQ(line_->sent_texts(), (std::vector<std::string>{"\r", "158\r", "156\r", "154\r"}));
  // A counter's answer is stored together with its return, whereas the haggle command by itself
  // stores the bare number.
  EXPECT_EQ(var(17), "154\r");
  EXPECT_EQ(macro().ResponderMode, 0);  // never survives a run
  EXPECT_FALSE(Escaped());
}

// Some servers end the offer prompt at the "?": the counters are answered
// all the same, once each, whether or not the blank follows later.
TEST_F(RunMacroTest, HaggleAnswersCountersWithoutTheBlank) {
  Keys("");
  macro().step_fraction = 0.012f;
  // Two offers never get their blank and the one at 153 gets it late, as a separate chunk. A reply
  // to both forms of that prompt would show up as an extra send.
  Answers({{"\r", {"\r\nAgreed, 40 units.\r\n", "Your offer [150] ?"}},
           {"158\r", {"158\r\nWe'll buy them for 152 credits.\r\n", "Your offer [152] ?"}},
           {"156\r", {"156\r\nWe'll buy them for 153 credits.\r\n", "Your offer [153] ?", " "}},
           {"154\r",
            {"154\r\n\r\nVery well, we'll buy them.\r\n",
             "How many holds of Organics do you want to buy [20]? "}}});
  RunMacroScript(program(), "{send ;}{] ?}{haggle +}{]?}");
  EXPECT_EQ(line_->sent_texts(), (std::vector<std::string>{"\r", "158\r", "156\r", "154\r"}));
  EXPECT_FALSE(Escaped());
}

// The flavour's replaced waits reach only the wait groups of a built-in
// script; commands and texts sent stay as they are.
TEST(WithFlavourWaitsTest, OnlyWaitGroupsAreReplaced) {
  struct Case {
    const char* script;
    std::map<std::string, std::string> waits;
    const char* expected;
  };
  // A wait group is the one that follows a send or haggle. Its whole text is compared as written,
  // before variables are filled in, and without regard to case: key "[d]" finds "[D]", but "]?"
  // does not touch "] ?". The group after set is no wait and stays, and an unclosed tail is copied
  // unchanged.
  const Case cases[] = {
      {"{send p}{%24}{send t}{]?}", {}, "{send p}{%24}{send t}{]?}"},
      {"{send p}{%24}{send t}{]?}{send ;}{] ?}",
       {{"]?", "]? "}},
       "{send p}{%24}{send t}{]? }{send ;}{] ?}"},
      {"{send ]?}{]?}", {{"]?", "x"}, {"send ]?", "y"}}, "{send ]?}{x}"},
      {"{send l}{> ?}{send %12;}{[D]}", {{"[d]", "[D] "}}, "{send l}{> ?}{send %12;}{[D] }"},
      {"{haggle +}{%0} {send d}{%0}", {{"%0", "? :"}}, "{haggle +}{? :} {send d}{? :}"},
      {"{:loop}{set %15}{]?}{goto loop}", {{"]?", "x"}}, "{:loop}{set %15}{]?}{goto loop}"},
      {"{send x}{a} broken {", {{"a", "b"}}, "{send x}{b} broken {"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WithFlavourWaits(c.script, c.waits), c.expected) << c.script;
}

TEST(WithFlavourWaitsTest, TheSettingsGiveEachFlavourItsOwn) {
  // The quotes keep the trailing blank of "[D] ", the key is stored in lower case, and the entry
  // with an empty value is dropped.
  const Settings settings =
      ParseSettings("today.wait.[D] = \"[D] \"\nstandard.wait.]? = ]?:\ntoday.wait.x =\n");
  EXPECT_EQ(FlavourTextsFrom(GameFlavour::kToday, settings).waits,
            (std::map<std::string, std::string>{{"[d]", "[D] "}}));
  EXPECT_EQ(FlavourTextsFrom(GameFlavour::kStandard, settings).waits,
            (std::map<std::string, std::string>{{"]?", "]?:"}}));
  EXPECT_TRUE(FlavourTextsFrom(GameFlavour::kMajorBbs, settings).waits.empty());
}

TEST(CounterOfferPromptTest, WithOrWithoutTheBlank) {
  struct Case {
    const char* line;
    bool counter;
  };
  // Both the word before the bracket and the closing "?" matter: the holds question has a number
  // and a "?" but is no offer, and an offer without "?" is not finished yet.
  const Case cases[] = {
      {"Your offer [150] ? ", true},
      {"Your offer [150] ?", true},
      {"Your offer [150] ?  ", false},  // answered already: the blank added after it
      {"How many holds of Equipment do you want to buy [40]? ", false},
      {"Your offer [150]", false},
      {"?", false},
  };
  for (const Case& c : cases) EXPECT_EQ(CounterOfferPrompt(c.line), c.counter) << c.line;
}

TEST_F(RunMacroTest, BuyingCountersGoUp) {
  Keys("");
  macro().step_fraction = 0.012f;
  // Haggle reads the price from the line already on the screen, so no send is needed first. The
  // offer of 143 rises to 144 while the game comes down from 150 to 148.
  program().terminal.CurrentLine = "Your offer [150] ? ";
  Answers({{"143\r", {"143\r\nWe'll sell them for 148 credits.\r\n", "Your offer [148] ? "}},
           {"144\r", {"144\r\n\r\nYou have 856 credits.\r\n", "Command [TL=00:00:00]:"}}});
  RunMacroScript(program(), "{haggle -}{]:}");
  EXPECT_EQ(line_->sent_texts(), (std::vector<std::string>{"143\r", "144\r"}));
}

TEST_F(RunMacroTest, Mode35StopsAtTheMainPromptAndAtNoQuestions) {
  for (const std::string& prompt : {var(0) + " ", std::string("Leave port (Y/N) [N] ")}) {
    // Each round starts clean: a leftover Escape would make the check below pass by itself, sends
    // would pile up, and the mode has to be set again because a run leaves it at 0.
    Keys("");
    macro().abort_key.clear();
    line_->sends.clear();
    macro().ResponderMode = kResponderHaggleOrStop;
    Answers({{"x", {"\r\n", prompt}}});
    RunMacroScript(program(), "{send x}{never comes}{send y}{}");
    EXPECT_TRUE(Escaped()) << prompt;
    EXPECT_EQ(line_->sent_texts(), std::vector<std::string>{"x"}) << prompt;
  }
}

TEST_F(RunMacroTest, StopInAndPasswordPromptsAreAnsweredOnce) {
  Keys("");
  var(kShipPasswordVar) = "secret";
  macro().ResponderMode = kResponderStopIn;
  // The rest of the reply is already queued behind the question. The responder's return has no
  // entry in the table, so it adds nothing, and a second return in the list would mean a repeated
  // answer.
  Answers({{"m", {"\r\nStop in this sector (Y,N)? ", "\r\n", "Arrived >"}}});
  RunMacroScript(program(), "{send m}{>}");
  EXPECT_EQ(line_->sent_texts(), (std::vector<std::string>{"m", "\r"}));

  line_->sends.clear();
  macro().ResponderMode = kResponderPassword;
  Answers({{"b", {"\r\nEnter the ship's password: ", "\r\n", "done)"}}});
  RunMacroScript(program(), "{send b}{done)}");
  EXPECT_EQ(line_->sent_texts(), (std::vector<std::string>{"b", "secret\r"}));
}

TEST_F(RunMacroTest, Mode1WaitsForABarePrompt) {
  Keys("");
  macro().ResponderMode = kResponderBarePrompt;
  Answers({{"x", {"Choose > ", "\r\n", ">"}}});
  RunMacroScript(program(), "{send x}{>}{send y}{}");
  ASSERT_EQ(line_->sent_texts(), (std::vector<std::string>{"x", "y"}));
  // "Choose >" also ends in ">", but a send at that point would have left two chunks pending.
  EXPECT_EQ(line_->sends[1].chunks_pending, 0u);
}

TEST_F(RunMacroTest, Mode6CapsTheNextSendOnly) {
  Keys("");
  macro().ResponderMode = kResponderRobCap;
  macro().rob_limit = 110;
  // The limit replaces 150 by 110 and adds a return the script did not ask for. The second 150
  // goes out unchanged, without one.
  RunMacroScript(program(), "{send 150}{}{send 150}{}");
  EXPECT_EQ(line_->sent_texts(), (std::vector<std::string>{"110\r", "150"}));
}

TEST_F(RunMacroTest, AnEmptyVariableIsAskedAtTheTerminal) {
  // The keys hold one answer only, so the second send has to take its text from variable 12.
  Keys("42{ENTER}");
  program().machine.display.SetCursor(5, 20);
  RunMacroScript(program(), "{send %12;}{}{send %12;}{}");
  EXPECT_EQ(line_->sent_texts(), (std::vector<std::string>{"42\r", "42\r"}));
  EXPECT_EQ(var(12), "42");
  // Typed in yellow one column left of the cursor.
  Display& display = program().machine.display;
  // Row 5 of 8-pixel cells covers y 32 to 39, and columns 19 and 20, where the two digits land,
  // cover x 144 to 159.
  bool yellow = false;
  for (int y = 32; y < 40; ++y)
    for (int x = 8 * 18; x < 8 * 20; ++x) yellow = yellow || display.Pixel(0, x, y) == 14;
  EXPECT_TRUE(yellow);
}

TEST_F(RunMacroTest, ReceivedBytesAreRecordedAndALostCarrierOnlyNotifies) {
  Keys("");
  ToggleFlightRecorder(program());
  ASSERT_EQ(program().capture.FlightMode, kFlightRecording);
  line_->game = [this](const std::string& sent) {
    // The carrier drops while the answer is still to come, yet the prompt must be read and y sent.
    if (sent == "x") line_->SetCarrier(false);
    return sent == "x" ? Chunks{"Line one\r\n", "Prompt?"} : Chunks{};
  };
  RunMacroScript(program(), "{send x}{Prompt?}{send y}{}");
  EXPECT_EQ(line_->sent_texts(), (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(program().lifecycle.carrier_notice, CarrierNotice::kShown);
  line_->SetCarrier(true);
  ToggleFlightRecorder(program());
  EXPECT_NE(dir_.Read("GAME.rec").find("Line one"), std::string::npos);
}

TEST_F(RunMacroTest, LanguageErrorsAreShownAndEndTheRun) {
  Keys("");
  // The missing label is noticed when the goto is reached, so a has already gone out by then.
  RunMacroScript(program(), "{send a}{}{goto nowhere}{send b}{}");
  EXPECT_EQ(line_->sent_texts(), std::vector<std::string>{"a"});
  EXPECT_EQ(host_->seen, std::vector<std::string>{"Label Not Found!"});

  RunMacroScript(program(), "{haggle +}{] ?}{send b}{}");  // no price on the line
  // The list still holds the send of the first run, so an unchanged list means the second run sent
  // nothing.
  EXPECT_EQ(line_->sent_texts(), std::vector<std::string>{"a"});
  EXPECT_EQ(host_->seen.back(), "No Port Price To Haggle Over!");
}

}  // namespace
}  // namespace kz::test
