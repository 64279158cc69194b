/*
 * Executes a macro script one brace-delimited command at a time, consuming text from the front of
 * run.Remaining. StepMacro cuts off the command word with its opening brace and passes what is
 * left to a handler, which takes its own argument and, for SEND and HAGGLE, the wait group behind
 * it. Results go three ways: text to send and to wait for into the run, values into the variables,
 * and requests such as an alert or a stop into the StepOutcome. The next call carries on from
 * whatever Remaining then holds, so a jump is just a new Remaining cut from FullScript.
 */
#include "macro/step_macro.h"

#include <cmath>
#include <cstdint>

#include "base/text.h"
#include "context/macro_variables.h"
#include "macro/haggle.h"
#include "macro/macro_numbers.h"
#include "macro/macro_texts.h"
#include "platform/keyboard.h"

namespace kz {

namespace {

using namespace macro_texts;

constexpr std::string_view kOperators = "=*+-/\\";

// Integer division works on integers of this size at most, so that rounding
// a huge value never overflows.
constexpr double kLargestInteger = 9.0e18;

bool ValidVariable(int n) { return n >= 0 && n < kMacroVariableCount; }

// Ends the script with an error message; nothing is sent for the command.
StepOutcome Fail(MacroRun& run, std::string message) {
  run.Remaining.clear();
  run.SendText.clear();
  run.WaitText.clear();
  StepOutcome outcome;
  outcome.alert = std::move(message);
  return outcome;
}

std::string IncorrectCommand(std::string_view word) {
  return std::string(kIncorrectCommand) + std::string(word) + "}";
}

// The variable a reference such as "%17;" names, or -1 when the number is
// not one of the 35.
int ReferencedVariable(std::string_view reference, bool rounded) {
  // The reference must not be empty, since substr(1) would throw; callers first check that it
  // begins with "%".
  const std::string_view digits = reference.substr(1);
  if (!rounded) {
    const int n = ParseInt(digits);
    return ValidVariable(n) ? n : -1;
  }
  const double value = NumericValue(digits);
  // The range is tested before the conversion to int, so a huge value cannot overflow it. Written
  // as a negation, the test also rejects a NaN.
  if (!(value > -1.0 && value < kMacroVariableCount + 1.0)) return -1;
  const int n = static_cast<int>(RoundEven(value));
  return ValidVariable(n) ? n : -1;
}

// Takes the wait group after a SEND or HAGGLE: everything up to and
// including the next "{" after `from` goes, then the text up to the next "}"
// is the wait text (a variable when it begins with "%"), and it goes with
// its "}". False when the group names a variable that does not exist.
bool TakeWaitGroup(MacroRun& run, MacroVariables& vars, size_t from, bool rounded) {
  std::string& rest = run.Remaining;
  // With Remaining "d}{%0}{send p}" and from = 2, the wait text becomes the value of variable 0
  // and "{send p}" is left. Whatever group comes next is taken as the wait, even if it looks like
  // a command.
  const size_t open = rest.find('{', from);
  if (open == std::string::npos) {
    // No group follows: the command does not wait, and nothing is left.
    rest.clear();
    run.WaitText.clear();
    return true;
  }
  rest.erase(0, open + 1);
  const size_t close = rest.find('}');
  std::string wait = rest.substr(0, close);
  rest.erase(0, close == std::string::npos ? rest.size() : close + 1);
  if (!wait.empty() && wait[0] == '%') {
    const int n = ReferencedVariable(wait, rounded);
    if (n < 0) return false;
    wait = vars[n];
  }
  run.WaitText = wait;
  return true;
}

StepOutcome Send(MacroRun& run, MacroVariables& vars, const StepContext& context,
                 const std::string& word) {
  const size_t close = run.Remaining.find('}');
  const std::string text = run.Remaining.substr(0, close);
  if (!text.empty() && text[0] == '%') {
    const std::string suffix = EndsWith(text, ";") ? "\r" : "";
    const int n = ReferencedVariable(text, false);
    if (n < 0) return Fail(run, IncorrectCommand(word + " " + text));
    // The answer is stored in the variable, so later commands naming it do not ask again while it
    // is not empty.
    if (vars[n].empty() && context.ask) vars[n] = context.ask(n);
    run.SendText = vars[n] + suffix;
    // Only the copy being sent loses its leading blanks; the variable keeps them.
    if (n == kCurrentSectorVar) run.SendText = TrimLeft(run.SendText);
  } else if (EndsWith(text, ";")) {
    run.SendText = text.substr(0, text.size() - 1) + "\r";
  } else {
    run.SendText = text;
  }
  const size_t after_text = close == std::string::npos ? run.Remaining.size() : close + 1;
  // SendText is already filled here, but Fail clears it, so a wait group with a bad variable sends
  // nothing.
  if (!TakeWaitGroup(run, vars, after_text, false))
    return Fail(run, IncorrectCommand(word + " " + text));
  return {};
}

StepOutcome Set(MacroRun& run, MacroVariables& vars, const std::string& word) {
  const size_t close = run.Remaining.find('}');
  const std::string argument = run.Remaining.substr(0, close);
  // "{SET %7}" gives the argument "%7" and empties that variable alone. For a bare "{SET}"
  // StepMacro has already removed the closing brace, so the text found here belongs to the next
  // command and has to stay in Remaining.
  if (close != std::string::npos && !argument.empty() && argument.size() <= 3) {
    run.Remaining.erase(0, close + 1);
    if (argument[0] == '%') {
      const int n = ReferencedVariable(argument, false);
      if (n < 0) return Fail(run, IncorrectCommand(word + " " + argument));
      vars[n].clear();
    }
    return {};
  }
  // The general form empties the scripts' working variables.
  for (int n = 1; n <= 13; ++n)
    if (n != 9) vars[n].clear();
  return {};
}

StepOutcome Goto(MacroRun& run) {
  const size_t close = run.Remaining.find('}');
  if (close == std::string::npos) return Fail(run, std::string(kLabelSyntax));
  const std::string label = ":" + UpperCase(run.Remaining.substr(0, close));
  const size_t at = UpperCase(run.FullScript).find(label);
  if (at == std::string::npos) return Fail(run, std::string(kLabelNotFound));
  // The extra 1 steps over the label's closing brace. In "{:top}{send d}" the match for ":TOP" is
  // at 1, so resume is 1 + 4 + 1 = 6, the start of "{send d}".
  const size_t resume = at + label.size() + 1;
  run.Remaining = resume < run.FullScript.size() ? run.FullScript.substr(resume) : "";
  return {};
}

StepOutcome Haggle(MacroRun& run, MacroVariables& vars, const StepContext& context,
                   const std::string& word) {
  // The sign is kept in the run because ApplyResponder needs it for the later counter-offers. Any
  // sign but "+" takes the buying percentage below.
  run.HaggleSign = run.Remaining.substr(0, 1);
  if (!TakeWaitGroup(run, vars, 0, true)) return Fail(run, IncorrectCommand(word));
  const int percent_var = run.HaggleSign == "+" ? kSellPercentVar : kBuyPercentVar;
  const float fraction = static_cast<float>(NumericValue(vars[percent_var])) / 100.0f;
  if (!ComputeOffer(run.HaggleSign, fraction, context.current_line, vars)) {
    StepOutcome failed = Fail(run, std::string(kNoPriceToHaggle));
    failed.haggle = true;
    return failed;
  }
  run.SendText = vars[kLastOfferVar] + "\r";
  StepOutcome outcome;
  outcome.haggle = true;
  return outcome;
}

// The limit lies inside the int64_t range on both sides, so the smallest int64_t never occurs and
// dividing by -1 cannot overflow.
double ClampForDivision(double value) {
  return std::fmax(-kLargestInteger, std::fmin(kLargestInteger, value));
}

// For "{%3 + 5}" the word is "{%3" and Remaining starts at the operator. Only "=" accepts a
// variable as its operand; the other operators read the operand text as a number, and a zero ends
// the script with an error even for "+" and "-".
StepOutcome Arithmetic(MacroRun& run, MacroVariables& vars, const std::string& word) {
  const int n = ParseInt(std::string_view(word).substr(2));
  if (!ValidVariable(n)) return Fail(run, IncorrectCommand(word));
  std::string& rest = run.Remaining;
  const char op_char = rest.empty() ? '\0' : rest[0];
  const size_t op_at = op_char == '\0' ? std::string_view::npos : kOperators.find(op_char);
  if (!rest.empty()) rest.erase(0, 1);
  rest = TrimLeft(rest);
  const size_t close = rest.find('}');
  const std::string operand = rest.substr(0, close);
  rest.erase(0, close == std::string::npos ? rest.size() : close + 1);
  const std::string rejected =
      std::string(kIncorrectCommand) + word + std::string(kOperandSeparator) + operand + "}";
  if (op_at == std::string_view::npos) return Fail(run, rejected);

  const char op = kOperators[op_at];
  if (op == '=') {
    if (!operand.empty() && operand[0] == '%') {
      const int source = ReferencedVariable(operand, false);
      if (source < 0) return Fail(run, rejected);
      vars[n] = vars[source];
    } else {
      vars[n] = operand;
    }
    return {};
  }
  // The operand is read in single precision: a value too small for it counts
  // as zero and is refused like one.
  if (static_cast<float>(NumericValue(operand)) == 0.0f) return Fail(run, rejected);
  const double value = NumericValue(vars[n]);
  const double number = NumericValue(operand);
  switch (op) {
    case '*':
      vars[n] = ShortestText(value * number);
      break;
    case '+':
      vars[n] = ShortestText(value + number);
      break;
    case '-':
      vars[n] = ShortestText(value - number);
      break;
    // Both "/" and "\" arrive here. Each side is rounded first and the quotient is cut towards
    // zero, so 7 / 2 gives 3.
    default: {
      const int64_t divisor = RoundEven(ClampForDivision(number));
      // A divisor such as 0.4 passes the earlier zero test but rounds to 0, which would make the
      // division below undefined.
      if (divisor == 0) return Fail(run, rejected);
      const int64_t dividend = RoundEven(ClampForDivision(value));
      vars[n] = std::to_string(dividend / divisor);
      break;
    }
  }
  return {};
}

}  // namespace

StepOutcome StepMacro(MacroRun& run, MacroVariables& vars, const StepContext& context) {
  std::string& rest = run.Remaining;
  rest = TrimLeft(rest);
  run.SendText.clear();
  run.WaitText.clear();
  if (rest.empty()) return {};

  const size_t close = rest.find('}');
  if (close == std::string::npos) return Fail(run, std::string(kCodedIncorrectly));
  const size_t blank = rest.find(' ');
  // The word ends at the first blank or brace, whichever is nearer; without a blank, npos is the
  // larger and the brace wins. "{send d}{%0}" gives "{SEND" and leaves "d}{%0}".
  const size_t end = blank < close ? blank : close;
  const std::string word = UpperCase(rest.substr(0, end));
  rest.erase(0, end + 1);

  if (word == "{SEND") return Send(run, vars, context, word);
  if (word == "{SET") return Set(run, vars, word);
  if (word == "{GOTO") return Goto(run);
  if (word == "{HAGGLE") return Haggle(run, vars, context, word);
  if (word == "{CHKBUST") {
    StepOutcome outcome;
    // Without a busted callback the command lets the script go on.
    outcome.stop = context.busted && context.busted(ParseInt(vars[kCurrentSectorVar]));
    return outcome;
  }
  if (word == "{BEEP") {
    StepOutcome outcome;
    outcome.beep = true;
    return outcome;
  }
  if (StartsWith(word, "{%")) return Arithmetic(run, vars, word);
  // A label reached in passing does nothing. Its name must not contain a blank, because the part
  // after it would stay in Remaining and be read as the next command.
  if (StartsWith(word, "{:")) return {};
  return Fail(run, IncorrectCommand(word));
}

}  // namespace kz
