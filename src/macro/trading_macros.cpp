// The trading and robbing macros. Each runs short scripts one after the
// other and decides between them from what the game printed last (the line
// being received, the scroll-back) and from the macro variables. Every run
// that ends with Escape ends the macro before anything more is sent.

#include "macro/trading_macros.h"

#include <utility>

#include "base/text.h"
#include "context/program.h"
#include "core/script_runner.h"
#include "macro/builtin_macros.h"
#include "macro/haggle.h"
#include "macro/macro_numbers.h"
#include "macro/macro_texts.h"
#include "macro/run_macro.h"
#include "sound/sound.h"
#include "ui/alerts.h"
#include "ui/console_lights.h"
#include "ui/graphics.h"
#include "universe/universe.h"

namespace kz {

namespace {

using namespace macro_texts;

constexpr int kQuestionEffect = effect::kTripleTone;
constexpr int kRobAmountVar = 10;
constexpr int kFinalWaitVar = 11;
constexpr int kOtherSectorVar = 12;
constexpr int kNextSectorVar = 13;

constexpr std::string_view kRedisplay = "{send d}{%0}";
constexpr std::string_view kMove = "{send %13}{%0}";
constexpr std::string_view kAccept = "{send ;}{] ?}";
constexpr std::string_view kRefuse = "{send 0;}{]?}";
constexpr std::string_view kSellOfferRun = "{send %17;}{]?}";
constexpr std::string_view kOfferToPrompt = "{send %17;}{%0}";
constexpr std::string_view kOfferToStopIn = "{send %17;}{N]}";
constexpr std::string_view kRobDocks = "{send p}{%24}{send r}{use]}{send ;}{lp)}";
constexpr std::string_view kRobCredits = "{send r}{uit)}{send %10;}{%11}";
constexpr std::string_view kStealHolds = "{send s}{%26}{send 3}{]}{send %12;}{%11}";
constexpr std::string_view kRobQuestion = "{send r}{uit)}";
constexpr std::string_view kRobAmount = "{send %10}{%0}";
constexpr std::string_view kStealLoad =
    "{send p}{%24}{send r}{ause]}{send ;}{lp)}{send s}{%26}{send 3}{]}{send ;}{%0}";
constexpr std::string_view kTransport = "{send x}{it)}{send %13;}{it)}{send q;}{%0}{send d}{%0}";

// The trade type question's layout on the status line.
constexpr int kTypeQuestionX = 15;
constexpr int kTypeChoicesX = 260;
constexpr int kTypeDigitX[3] = {268, 388, 515};

// The rob limit's number starts in this column of the "Trade Journals" line.
constexpr size_t kJournalsNumberColumn = 56;

bool Escaped(const Program& program) { return program.macro.abort_key == kEscapeKey; }

// Runs one script; true when the macro may go on.
bool Run(Program& program, std::string_view script) {
  RunBuiltInScript(program, script);
  return !Escaped(program);
}

// The first offer for the price on the line being received. A line without
// a price (the game said something else) ends the macro.
bool Offer(Program& program, std::string_view sign, float fraction) {
  program.macro.run.HaggleSign = std::string(sign);
  if (ComputeOffer(sign, fraction, program.terminal.CurrentLine, program.vars)) return true;
  StatusAlert(program, kNoPriceToHaggle, 1);
  return false;
}

bool BustedHere(const Program& program) {
  const int sector = ParseInt(program.vars[kCurrentSectorVar]);
  return sector >= 1 && sector < static_cast<int>(program.universe.BustedTable.size()) &&
         Busted(program.universe, sector);
}

bool RefuseWhenBusted(Program& program) {
  if (!BustedHere(program)) return false;
  StatusAlert(program, kAlreadyBusted, 1);
  return true;
}

void SwapSectors(Program& program) {
  std::swap(program.vars[kOtherSectorVar], program.vars[kNextSectorVar]);
}

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// The trade type question: any key; 2 and 3 choose those types, anything
// else type 1.
int AskTradeType(Program& program) {
  Display& display = program.machine.display;
  ClearStatusLine(display);
  GraphicsPrint(display, 0, kTradeTypeQuestion, kTypeQuestionX, kStatusTextY, kYellow, kLightBlue,
                8);
  GraphicsPrint(display, 0, kTradeTypeChoices, kTypeChoicesX, kStatusTextY, kBlack, kLightBlue, 8);
  for (int i = 0; i < 3; ++i)
    GraphicsPrint(display, 0, std::to_string(i + 1), kTypeDigitX[i], kStatusTextY, kWhite,
                  kLightBlue, 8);
  const std::string key = WaitKeyWithLights(program);
  ClearStatusLine(display);
  const int type = ParseInt(key);
  return type == 2 || type == 3 ? type : 1;
}

// At a port the macro has no script for, the cycle is refused.
void RefuseClass(Program& program) {
  StatusAlert(program, NoScriptReason(program.vars[kPortClassVar]), 1);
}

// A class 0 port trades no products: its trade menu asks how many fighters
// to buy, which the product scripts would answer and then wait for ever
// for a trade prompt. True when the macro may not trade here.
bool RefusedClassZero(Program& program) {
  if (ClassDigit(program.vars[kPortClassVar]) != '0') return false;
  RefuseClass(program);
  return true;
}

}  // namespace

char ClassDigit(std::string_view class_text) {
  return class_text.empty() ? '\0' : class_text.back();
}

std::string SinglePortBuyingScript(char class_digit) {
  std::string script;
  if (class_digit == '4' || class_digit == '5' || class_digit == '6') script += kRefuse;
  if (class_digit == '7') script += std::string(kRefuse) + std::string(kRefuse);
  return script + std::string(kAccept);
}

std::string PairedPortScript(int trade_type, std::string_view class_text) {
  std::string script(kSellOfferRun);
  if ((trade_type == 2 && class_text == "Class 6") ||
      (trade_type == 1 && (class_text == "Class 4" || class_text == "Class 5")))
    script += kRefuse;
  return script + std::string(kAccept);
}

std::optional<EquipmentScripts> EquipmentScriptsFor(char class_digit) {
  const std::string accept(kAccept);
  switch (class_digit) {
    case '2':
    case '3':
      return EquipmentScripts{accept, std::string(kSellOfferRun), "{send 0;}{%0}", true};
    case '4':
      return EquipmentScripts{accept, std::string(kSellOfferRun), "{send 0;}{]?}{send 0;}{%0}",
                              true};
    case '8':
      return EquipmentScripts{accept, std::string(kOfferToPrompt), "", true};
    case '7':
      return EquipmentScripts{std::string(kRefuse) + std::string(kRefuse) + accept,
                              std::string(kOfferToPrompt), "", false};
    case '5':
    case '6':
      return EquipmentScripts{std::string(kRefuse) + accept, std::string(kOfferToPrompt), "",
                              false};
    case '1':
      return EquipmentScripts{accept, std::string(kOfferToPrompt), "", false};
    default:
      return std::nullopt;
  }
}

std::optional<std::string> SellStealScriptFor(std::string_view class_text) {
  if (class_text == "Class 8") return std::string(kOfferToPrompt);
  if (class_text == "Class 4") return "{send %17;}{]?}{send 0;}{]?}{send 0;}{%0}";
  if (class_text == "Class 2" || class_text == "Class 3") return "{send %17;}{]?}{send 0;}{%0}";
  return std::nullopt;
}

double RobLimit(std::string_view journals_line) {
  const size_t creds = journals_line.find(kCreds);
  if (creds == std::string_view::npos) return 0.0;
  // "creds" sits at column creds + 1; the number ends two columns before.
  const size_t last_column = creds + 1 >= 2 ? creds - 1 : 0;
  if (last_column < kJournalsNumberColumn) return 0.0;
  std::string number(
      Mid(journals_line, kJournalsNumberColumn, last_column - kJournalsNumberColumn + 1));
  if (const size_t comma = number.find(','); comma != std::string::npos) number.erase(comma, 1);
  const auto n = static_cast<float>(NumericValue(number));
  return static_cast<double>(n + n * 0.1f);
}

std::string NoScriptReason(std::string_view class_text) {
  const char digit = ClassDigit(class_text);
  if (digit < '0' || digit > '9') return std::string(kNoPortSeen);
  // "Class 0" reads "class 0" inside the sentence.
  std::string class_words(class_text);
  if (StartsWith(class_words, "Class")) class_words[0] = 'c';
  return std::string(kNoScriptFor) + class_words + ".";
}

void SinglePortTrading(Program& program) {
  MacroState& macro = program.macro;
  const bool stop_in = StartsWith(program.terminal.CurrentLine, kStopIn);
  if (RefusedClassZero(program)) return;
  if (!Run(program, kDock)) return;
  if (Contains(program.terminal.CurrentLine, kSellOffer)) {
    // Mode 35 stops the sales at the main prompt; it holds for the first
    // quantity and for every offer.
    macro.ResponderMode = kResponderHaggleOrStop;
    do {
      if (!Run(program, kAccept)) return;
      if (!Offer(program, "+", macro.sell_fraction)) return;
      macro.ResponderMode = kResponderHaggleOrStop;
      RunBuiltInScript(program, kSellOfferRun);
    } while (!Escaped(program) && !Contains(program.terminal.CurrentLine, kBuyOffer));
  }
  if (Escaped(program) || !Contains(program.terminal.CurrentLine, kBuyOffer)) return;
  macro.run.HaggleSign = "-";
  if (!Run(program, SinglePortBuyingScript(ClassDigit(program.vars[kPortClassVar])))) return;
  if (!Offer(program, "-", macro.buy_fraction)) return;
  macro.ResponderMode = kResponderHaggle;
  RunBuiltInScript(program, stop_in ? kOfferToStopIn : kOfferToPrompt);
}

void PairedPortTrading(Program& program) {
  MacroState& macro = program.macro;
  if (program.config.SoundOn != 0) PlayEffect(program, kQuestionEffect);
  if (!Run(program, kRedisplay)) return;
  if (!AskAdjacentSector(program)) return;
  const int type = AskTradeType(program);
  for (int cycle = 1;; ++cycle) {
    if (cycle <= 2) {
      macro.port_script = PairedPortScript(type, program.vars[kPortClassVar]);
      if (cycle == 1) macro.home_script = macro.port_script;
    } else {
      std::swap(macro.port_script, macro.home_script);
    }
    if (RefusedClassZero(program)) return;
    if (!Run(program, kDockAndAccept)) return;
    if (!Offer(program, "+", macro.sell_fraction)) return;
    macro.ResponderMode = kResponderHaggle;
    if (!Run(program, macro.port_script)) return;
    if (!Offer(program, "-", macro.buy_fraction)) return;
    macro.ResponderMode = kResponderHaggle;
    if (!Run(program, kOfferToPrompt)) return;
    SwapSectors(program);
    if (!Run(program, kMove)) return;
  }
}

void EquipmentTrading(Program& program) {
  MacroState& macro = program.macro;
  if (!Run(program, kRedisplay)) return;
  if (!AskAdjacentSector(program)) return;
  for (;;) {
    const std::optional<EquipmentScripts> scripts =
        EquipmentScriptsFor(ClassDigit(program.vars[kPortClassVar]));
    if (!scripts) {
      RefuseClass(program);
      return;
    }
    if (!Run(program, std::string(kDock) + scripts->first)) return;
    const bool offered = scripts->selling ? Offer(program, "+", macro.sell_fraction)
                                          : Offer(program, "-", macro.buy_fraction);
    if (!offered) return;
    macro.ResponderMode = kResponderHaggle;
    if (!Run(program, scripts->offer)) return;
    if (!scripts->closing.empty() && !Run(program, scripts->closing)) return;
    SwapSectors(program);
    if (!Run(program, kMove)) return;
  }
}

void SinglePortRob(Program& program, bool steal) {
  MacroVariables& vars = program.vars;
  if (StartsWith(program.terminal.CurrentLine, kStopIn)) {
    vars[kFinalWaitVar] = "N]";
  } else {
    if (!Run(program, kRedisplay)) return;
    // Set after the redisplay: the watcher uses %10 and %11 while it takes
    // the warps of a sector it has not seen.
    vars[kFinalWaitVar] = vars[kMainPromptVar];
  }
  if (RefuseWhenBusted(program)) return;
  RunBuiltInScript(program,
                   std::string(kRobDocks) + std::string(steal ? kStealHolds : kRobCredits));
}

void SellStealCycle(Program& program, bool transport) {
  MacroState& macro = program.macro;
  if (!Run(program, kRedisplay)) return;
  if (RefuseWhenBusted(program)) return;
  if (!transport && !AskAdjacentSector(program)) return;
  for (int cycle = 1;; ++cycle) {
    if (cycle <= 2) {
      const std::optional<std::string> script = SellStealScriptFor(program.vars[kPortClassVar]);
      if (!script) {
        RefuseClass(program);
        return;
      }
      macro.port_script = *script;
      if (cycle == 1) macro.home_script = macro.port_script;
    } else {
      std::swap(macro.port_script, macro.home_script);
    }
    if (!Run(program, kDockAndAccept)) return;
    if (!Offer(program, "+", macro.sell_fraction)) return;
    macro.ResponderMode = kResponderHaggle;
    if (!Run(program, macro.port_script)) return;
    if (!Run(program, kStealLoad)) return;
    // The watcher marks the sector when the port's guards caught the player.
    if (BustedHere(program)) return;
    SwapSectors(program);
    if (transport) macro.ResponderMode = kResponderPassword;
    if (!Run(program, transport ? kTransport : kMove)) return;
  }
}

void PairedPortRobbing(Program& program) {
  MacroState& macro = program.macro;
  if (!Run(program, kRedisplay)) return;
  if (RefuseWhenBusted(program)) return;
  if (!AskAdjacentSector(program)) return;
  // The amount is asked once. The watcher uses %10 while it takes the warps
  // of a sector it has not seen, so the macro keeps its own copy.
  std::string amount;
  for (;;) {
    if (!Run(program, std::string(kRobDocks) + std::string(kRobQuestion))) return;
    program.vars[kRobAmountVar] = amount;
    const int journals = FindRecentLine(program.scrollback, kTradeJournals, 1);
    macro.rob_limit = journals == 0 ? 0.0 : RobLimit(program.scrollback.Entry(journals));
    macro.stop_after_run = false;
    macro.ResponderMode = kResponderRobCap;
    const bool go_on = Run(program, kRobAmount);
    amount = program.vars[kRobAmountVar];
    if (!go_on) return;
    if (macro.stop_after_run || BustedHere(program)) return;
    SwapSectors(program);
    if (!Run(program, kMove)) return;
  }
}

}  // namespace kz
