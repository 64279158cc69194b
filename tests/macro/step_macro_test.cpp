// The interpreter, one command at a time: what each command sends and waits
// for, what it does to the variables and what it leaves of the script.

#include "macro/step_macro.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "context/macro_variables.h"
#include "macro/macro_presets.h"

namespace kz {
namespace {

// Executes macro commands one by one through StepMacro, with no terminal or game behind them.
// First loads a script and runs its first command, Next runs the one after, and the tests read the
// text to send, the text to wait for and the rest of the script from run_, and alerts or flags
// from the returned outcome. The context's callbacks are answered from busted_, asked_ and
// answer_, so a test steers them by changing these members. Variables and run state carry over
// from one First to the next within a test.
class StepMacroTest : public ::testing::Test {
 protected:
  StepMacroTest() {
    StoreMacroPresets(vars_, 0);
    context_.busted = [this](int sector) { return busted_.count(sector) != 0; };
    context_.ask = [this](int variable) {
      asked_.push_back(variable);
      return answer_;
    };
  }

  // Starts a run of the script and executes its first command.
  StepOutcome First(const std::string& script) {
    // Remaining shrinks as commands are executed, while FullScript keeps the whole text, which a
    // goto needs to find a label that has already been passed.
    run_.FullScript = script;
    run_.Remaining = script;
    return Next();
  }
  StepOutcome Next() {
    // The line is handed over again before every step, so a test can change current_line_ between
    // two commands.
    context_.current_line = current_line_;
    return StepMacro(run_, vars_, context_);
  }

  MacroVariables vars_;
  MacroRun run_;
  StepContext context_;
  std::set<int> busted_;
  std::vector<int> asked_;
  std::string answer_;
  std::string current_line_;
};

TEST_F(StepMacroTest, SendTextsAndWaitGroups) {
  vars_[5] = "abc";
  vars_[18] = "  274";
  struct Case {
    std::string script;
    std::string send;
    std::string wait;
    std::string remaining;
  };
  // A send uses up two groups, its own and the wait behind it. Only a final ";" turns into a
  // return: "10;" gives 10 and a return, "a;b" stays as it is. Blanks around a variable's value
  // and between groups are skipped, but those in front of the next command stay in Remaining.
  const Case cases[] = {
      {"{send d}{%0}", "d", "lp) :", ""},
      {"{send ;}{] ?}", "\r", "] ?", ""},
      {"{send 10;}{]?}{send x}{}", "10\r", "]?", "{send x}{}"},
      {"{send a;b}{>}", "a;b", ">", ""},
      {"{Send x}{}", "x", "", ""},
      {"{SEND x}{%7}", "x", "", ""},  // an empty variable: no wait
      {"{send %5;}{x}", "abc\r", "x", ""},
      {"{send %5}{x}", "abc", "x", ""},
      {"{send %18}{%24}", "274", "T] ?", ""},
      {"{send %18;}{}", "274\r", "", ""},
      {"{send %17;}{}", "\r", "", ""},  // %17 empty, answered with nothing
      {"  {send p}  {T] ?}  {send t}", "p", "T] ?", "  {send t}"},
      {"{send x}", "x", "", ""},  // no wait group at all
  };
  for (const Case& c : cases) {
    First(c.script);
    EXPECT_EQ(run_.SendText, c.send) << c.script;
    EXPECT_EQ(run_.WaitText, c.wait) << c.script;
    EXPECT_EQ(run_.Remaining, c.remaining) << c.script;
  }
}

TEST_F(StepMacroTest, AnEmptyVariableIsAskedForOnceAndKept) {
  answer_ = "42";
  First("{send %12;}{[D]}{send %12;}{[D]}");
  // One entry for two sends: the answer was stored in variable 12, and the second send found it
  // there.
  EXPECT_EQ(asked_, std::vector<int>{12});
  EXPECT_EQ(run_.SendText, "42\r");
  EXPECT_EQ(run_.WaitText, "[D]");
  EXPECT_EQ(vars_[12], "42");
  Next();
  EXPECT_EQ(asked_.size(), 1u);
  EXPECT_EQ(run_.SendText, "42\r");

  // Answered with an empty line and no final ";": nothing to send.
  answer_ = "";
  First("{send %3}{x}");
  EXPECT_EQ(run_.SendText, "");
  EXPECT_EQ(asked_, (std::vector<int>{12, 3}));
}

TEST_F(StepMacroTest, AScriptEndingInBlanksEndsAfterItsLastCommand) {
  First("{send x}{y}   ");
  EXPECT_EQ(run_.SendText, "x");
  // Three blanks are still left here. This step has to clear the send text as well, or the x of
  // the previous step would remain in run_.
  Next();
  EXPECT_EQ(run_.SendText, "");
  EXPECT_EQ(run_.WaitText, "");
  EXPECT_EQ(run_.Remaining, "");
}

TEST_F(StepMacroTest, SetEmptiesOneVariableOrTheWorkingSet) {
  // Every variable gets a text of its own first, so one that is emptied by mistake shows up.
  for (int n = 0; n < kMacroVariableCount; ++n) vars_[n] = "v" + std::to_string(n);
  First("{set %5}{send x}");
  EXPECT_EQ(vars_[5], "");
  EXPECT_EQ(vars_[6], "v6");
  EXPECT_EQ(run_.Remaining, "{send x}");

  First("{set}{send x}");
  for (int n = 0; n < kMacroVariableCount; ++n) {
    // The working set is 1 to 8 and 10 to 13; variable 9 lies inside the range but is kept.
    const bool emptied = n >= 1 && n <= 13 && n != 9;
    EXPECT_EQ(vars_[n].empty(), emptied) << n;
  }
  EXPECT_EQ(run_.Remaining, "{send x}");  // the general form leaves the script
  vars_[4] = "kept";
  First("{set ab}{send x}");  // a short argument that names no variable
  EXPECT_EQ(vars_[4], "kept");
  EXPECT_EQ(run_.Remaining, "{send x}");
}

TEST_F(StepMacroTest, AssignmentAndArithmetic) {
  struct Case {
    std::string start;
    std::string command;
    std::string result;
  };
  // Addition, subtraction and multiplication keep fractions. Both division signs first round the
  // two operands to integers and then cut the quotient towards zero: 9 / 3.5 becomes 9 / 4 = 2.25
  // and gives 2, and -7 / 2 = -3.5 gives -3.
  const Case cases[] = {
      {"x", "{%5 =}", ""},        {"x", "{%5 = hello there}", "hello there"},
      {"x", "{%5 = %6}", "copy"}, {"4", "{%5 +2}", "6"},
      {"3", "{%5 +1.5}", "4.5"},  {"abc", "{%5 + 3}", "3"},  // not a number counts as 0
      {"10", "{%5 -12}", "-2"},   {"7", "{%5 *1.5}", "10.5"},
      {"7", "{%5 /2}", "3"},      {"7", "{%5 \\2}", "3"},
      {"-7", "{%5 /2}", "-3"},    {"-7", "{%5 \\2}", "-3"},
      {"2.5", "{%5 /1}", "2"},                              // halves round to the even integer
      {"3.5", "{%5 /1}", "4"},    {"9", "{%5 /2.5}", "4"},  // 9 / 2
      {"9", "{%5 /3.5}", "2"},                              // 9 / 4
  };
  for (const Case& c : cases) {
    vars_[5] = c.start;
    vars_[6] = "copy";
    // The send behind the command shows that an assignment takes one group only and does not
    // swallow the next as a wait.
    const StepOutcome outcome = First(c.command + "{send x}");
    EXPECT_EQ(outcome.alert, "") << c.command;
    EXPECT_EQ(vars_[5], c.result) << c.start << " " << c.command;
    EXPECT_EQ(run_.Remaining, "{send x}") << c.command;
    EXPECT_EQ(run_.SendText, "") << c.command;
  }
}

TEST_F(StepMacroTest, RejectedFormsEndTheScriptWithTheirMessage) {
  struct Case {
    std::string script;
    std::string message;
  };
  // An operand that counts as 0 is refused for every operator, text such as abc included, and the
  // message shows "?" in place of the operator. Without the blank in "%5=3" the following group
  // ends up in the message as the operand. A bad variable in the wait group refuses the whole
  // send.
  const Case cases[] = {
      {"{send x", "Macro Coded Incorrectly"},
      {"{] ?}{send x}{}", "Incorrect Command: {]}"},
      {"{foo}{send x}{}", "Incorrect Command: {FOO}"},
      {"{%5 +0}{send x}{}", "Incorrect Command: {%5 ? 0}"},
      {"{%5 +abc}{send x}{}", "Incorrect Command: {%5 ? abc}"},
      {"{%5 /0.4}{send x}{}", "Incorrect Command: {%5 ? 0.4}"},      // rounds to 0
      {"{%5 +1e-50}{send x}{}", "Incorrect Command: {%5 ? 1e-50}"},  // 0 in single precision
      {"{%5 ^2}{send x}{}", "Incorrect Command: {%5 ? 2}"},
      {"{%5=3}{send x}{}", "Incorrect Command: {%5=3 ? send x}"},
      {"{goto nowhere}{:somewhere}", "Label Not Found!"},
      {"{goto x", "Macro Coded Incorrectly"},
      {"{goto}", "Wrong syntax for a label."},
      // Variables beyond the 35 are refused, never reached.
      {"{%35 = 1}{send x}{}", "Incorrect Command: {%35}"},
      {"{%99 +1}{send x}{}", "Incorrect Command: {%99}"},
      {"{%-1 = 1}{send x}{}", "Incorrect Command: {%-1}"},
      {"{send %40}{x}", "Incorrect Command: {SEND %40}"},
      {"{send x}{%35}", "Incorrect Command: {SEND x}"},
      {"{set %77}{send x}{}", "Incorrect Command: {SET %77}"},
      {"{%5 = %50}{send x}{}", "Incorrect Command: {%5 ? %50}"},
      {"{haggle +}{%90}", "Incorrect Command: {HAGGLE}"},
  };
  for (const Case& c : cases) {
    // The value is put back for each row, so the last check shows that a refused command changed
    // nothing.
    vars_[5] = "7";
    const StepOutcome outcome = First(c.script);
    EXPECT_EQ(outcome.alert, c.message) << c.script;
    // All three texts must be empty after an alert, so that neither a half-built send nor the rest
    // of the script can still be carried out.
    EXPECT_EQ(run_.SendText, "") << c.script;
    EXPECT_EQ(run_.WaitText, "") << c.script;
    EXPECT_EQ(run_.Remaining, "") << c.script;
    EXPECT_EQ(vars_[5], "7") << c.script;
  }
}

TEST_F(StepMacroTest, GotoFindsTheFirstLabelWhateverItsCase) {
  First("{:loop}{send l}{> ?}{GOTO LOOP}");
  EXPECT_EQ(run_.SendText, "");  // the label does nothing
  Next();
  EXPECT_EQ(run_.SendText, "l");
  Next();
  // The jump goes backwards and lands just behind the label, so the label itself is not part of
  // what remains.
  EXPECT_EQ(run_.Remaining, "{send l}{> ?}{GOTO LOOP}");

  // The search passes over ":one" and takes ":TWO", the first match in script order; the later
  // ":two" cannot be reached by name.
  First("{goto Two}{:one}{send 1}{}{:TWO}{send 2}{}{:two}{send 3}{}");
  EXPECT_EQ(run_.Remaining, "{send 2}{}{:two}{send 3}{}");
  Next();
  EXPECT_EQ(run_.SendText, "2");
}

TEST_F(StepMacroTest, ChkbustStopsOnlyAtABustedSector) {
  // The leading blank must not keep the value from being read as sector 274.
  vars_[18] = " 274";
  EXPECT_FALSE(First("{chkbust}{send x}{}").stop);
  EXPECT_EQ(run_.Remaining, "{send x}{}");
  // The callback looks into busted_ at each call, so the same command now gets the other answer.
  busted_.insert(274);
  EXPECT_TRUE(First("{CHKBUST}{send x}{}").stop);
  EXPECT_TRUE(First("{beep}").beep);
}

TEST_F(StepMacroTest, HaggleOffersFromTheCurrentLine) {
  current_line_ = "Your offer [150] ? ";
  StepOutcome outcome = First("{haggle +}{] ?}{send x}");
  EXPECT_TRUE(outcome.haggle);
  EXPECT_EQ(run_.HaggleSign, "+");
  // The variable holds the bare offer, while the text to send has the return added.
  EXPECT_EQ(vars_[17], "158");
  EXPECT_EQ(run_.SendText, "158\r");
  EXPECT_EQ(run_.WaitText, "] ?");
  EXPECT_EQ(run_.Remaining, "{send x}");

  // The line still shows 150, so the minus sign starts from the same price: 143 lies below it as
  // 158 lay above.
  outcome = First("{haggle -}{%24}");
  EXPECT_EQ(run_.HaggleSign, "-");
  EXPECT_EQ(run_.SendText, "143\r");
  EXPECT_EQ(run_.WaitText, "T] ?");

  // A HAGGLE where no price is shown ends the macro with an alert.
  vars_[17] = "143";
  // Without a number in brackets there is no price to start from. The alert has to come before
  // variable 17 is written, which therefore keeps its 143.
  current_line_ = "Your offer ? ";
  outcome = First("{haggle +}{] ?}{send x}{}");
  EXPECT_EQ(outcome.alert, "No Port Price To Haggle Over!");
  EXPECT_EQ(run_.SendText, "");
  EXPECT_EQ(run_.Remaining, "");
  EXPECT_EQ(vars_[17], "143");
}

}  // namespace
}  // namespace kz
