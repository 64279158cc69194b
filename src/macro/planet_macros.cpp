// The planet, equipment and Stardock macros. Like the trading macros they
// run short scripts one after the other and decide between them from what
// the game printed; a run that ends with Escape ends the macro before
// anything more is sent (Lower Alignment and Launch Disruptors still close
// the game's menu they opened).

#include "macro/planet_macros.h"

#include <algorithm>
#include <cctype>

#include "base/random.h"
#include "base/text.h"
#include "context/capture_state.h"
#include "context/program.h"
#include "context/scrollback_state.h"
#include "context/terminal_state.h"
#include "context/watch_state.h"
#include "core/script_runner.h"
#include "core/terminal.h"
#include "core/terminal_control.h"
#include "macro/builtin_macros.h"
#include "macro/haggle.h"
#include "macro/macro_numbers.h"
#include "macro/macro_texts.h"
#include "macro/run_macro.h"
#include "platform/keyboard.h"
#include "sound/sound.h"
#include "ui/alerts.h"
#include "ui/colonize_menu_screen.h"
#include "ui/console_lights.h"
#include "ui/graphics.h"
#include "ui/status_prompt.h"
#include "universe/universe.h"

namespace kz {

namespace {

using namespace macro_texts;

constexpr int kQuestionEffect = effect::kTripleTone;
constexpr int kAttentionSound = 1;
constexpr int kColonistsVar = 8;
constexpr int kTargetVar = 10;
constexpr int kHomeVar = 11;
// Scratch variable with two uses: kLandOnPlanet sends %12 as the planet to land on, while
// PlanetTrader stores the number of the product to buy in it for kLeaveLoad. The two macros do not
// run together, so each fills it anew.
constexpr int kPlanetVar = 12;
// Sent as %13 wherever a load is taken in the trader's scripts and where colonists are left in
// kLeaveColonists. PlanetTrader stores the number of the product to sell here.
constexpr int kSecondPlanetVar = 13;
// Underground uses %14 twice in one run: first for the password that lets the player in, then for
// the new one that replaces it. The second value may only be stored once kEnterUnderground has
// ended.
constexpr int kPasswordVar = 14;
// Sector numbers from here on are taken by the game as complete.
constexpr int kCompleteSectorNumber = 600;

// The scripts the macros are made of.
constexpr std::string_view kRedisplay = "{send d}{%0}";
// Lists the planets and picks the one in %10, whereas kLandOnly expects to land without a choice.
// ChooseLandingScript decides between the two, since waiting for a list that does not come would
// stall the macro.
constexpr std::string_view kListAndLand = "{send l}{rt> ?}{send %10;}{[D]}";
constexpr std::string_view kLandOnly = "{send l}{[D]}";
constexpr std::string_view kLeavePlanet = "{send q}{%0}";
constexpr std::string_view kTerraColonists =
    "{send l}{rt> ?}{send 1;}{ave)}{send t}{ds) ?}{send ;}{%0}";
constexpr std::string_view kLandOnPlanet = "{send l}{rt> ?}{send %12;}{[D]}";
constexpr std::string_view kEnterCitadel = "{send C}{}";
constexpr std::string_view kColonistsMenu = "{send s}{net?}{send n}{[L]}";
constexpr std::string_view kLeaveColonists = "{send l}{%25}{send %13}{rd) ?}{send ;}{D]}";
// Stops at the question for the amount and leaves it unanswered, so that TradeSell can read the
// offered number from the current line. Either kTakeFullLoad or kTakeNothing has to follow.
constexpr std::string_view kTakeProduct =
    "{send t}{net?}{send n}{[T]}{send t}{%27}{send %13}{ds) ?}";
constexpr std::string_view kTakeFullLoad = "{send ;}{[D]}{send q}{%0}";
constexpr std::string_view kTakeNothing = "{send 0;}{[D]}";
constexpr std::string_view kAccept = "{send ;}{] ?}";
// Sends %17, as kBuyOffer and the selling tails do; each of them is run only after Offer has
// succeeded for the line just received.
constexpr std::string_view kSellOffer = "{send %17;}{]?}";
constexpr std::string_view kRefuse = "{send 0;}{]?}";
constexpr std::string_view kBuyOffer = "{send %17;}{%0}";
constexpr std::string_view kLeaveLoad = "{send t}{net?}{send n}{[T]}{send l}{%27}{send %12}{d) ?}";
constexpr std::string_view kLeaveAll = "{send ;}{[D]}";
// Loads the product in %13 while still on the planet, so a trade round reaches the port with
// something to sell.
constexpr std::string_view kTakeLoadBack =
    "{send t}{net?}{send n}{[T]}{send t}{%27}{send %13}{ds) ?}{send ;}{[D]}";
constexpr std::string_view kTakeFighters = "{send m}{net?}{send n}{Exit)}{send t;}{] ?}";
constexpr std::string_view kBackToPlanetPrompt = "{send ;}{[D]}";
constexpr std::string_view kShowPlanet = "{send d}{[D]}";
constexpr std::string_view kBeamToShip = "{send x}{it)}{send %10;}{it)}{send q;}{}";
constexpr std::string_view kComputerOn = "{send c}{%9}";
constexpr std::string_view kLaunchDisruptor = "{send w}{%23}{send Y}{uit)}{send %10;}{%9}";
constexpr std::string_view kComputerOff = "{send q}{%0}";
constexpr std::string_view kPhoton =
    "{set %15}{send c}{%9}{send p}{%23}{send y}{t)}{send %15}{%9}{send q}{%0}{send %15}{%0}";
constexpr std::string_view kBuyPassword =
    "{send T}{?) ?}{send t}{>}{send Underground;}{it?\"}{send n}{in?\"}{send Y}{ay?}";
constexpr std::string_view kPayForPassword = "{send Y}{>}";
constexpr std::string_view kEnterUnderground =
    "{send ;}{?) ?}{send q}{lp)}{send u}{eply :}{send %14;}{ord?}{send y}{?\" >}";
constexpr std::string_view kSetPassword = "{send %14;}{(?)}{send ?}{(?)}";
constexpr std::string_view kEnterTavern = "{send t}{?) ?}";
constexpr std::string_view kCurse = "{send t}{>}{send shit;}{>}{send ;}{) ?}";
constexpr std::string_view kLeaveTavern = "{send q}{p)}";

// The status-line layout of the planet macros' questions.
constexpr int kScannerQuestionX = 152;
constexpr int kActionQuestionX = 208;
constexpr int kBuyQuestionX = 88;
constexpr int kSellQuestionX = 84;
constexpr int kTransferQuestionX = 199;
constexpr int kTransferKeyX[2] = {246, 350};
constexpr int kSectorsQuestionX = 126;
constexpr int kSectorsKeyX[2] = {246, 365};
constexpr int kAdvance = 8;

// Where in the planet display the stock and the fighters' verdict stand.
constexpr size_t kStockColumn = 45;
// PlanetStock cuts this many characters out of the product line, so a change in the layout of the
// planet display must be followed here and in kStockColumn.
constexpr size_t kStockWidth = 8;
constexpr size_t kLevelColumn = 14;
constexpr std::string_view kLevelOne = "level 1";
constexpr std::string_view kUnder = "under";
constexpr std::string_view kYouHave = "You have";
// Entries above this one may not have their later lines stored yet.
constexpr int kLastLookedAtEntry = 100;
// The password begins this many characters after "today".
constexpr size_t kPasswordOffset = 10;
// NewUndergroundPassword draws this many characters and adds kPasswordEnding, so the whole
// password is 30 + 5 = 35 characters long.
constexpr int kPasswordLength = 30;
constexpr int kPasswordFirstCode = 35;
// With draws from 0 to 29 added to kPasswordFirstCode, the codes run from 35 ('#') to 64 ('@'), a
// range without letters or spaces.
constexpr int kPasswordCodes = 30;
constexpr std::string_view kPasswordEnding = "    '";

bool Escaped(const Program& program) { return program.macro.abort_key == kEscapeKey; }

// Runs one script; true when the macro may go on.
bool Run(Program& program, std::string_view script) {
  RunBuiltInScript(program, script);
  return !Escaped(program);
}

// The mode must be in place before the run starts, because the answers are given while the script
// is waiting. Offer sets its mode the same way but leaves the run to its caller.
bool RunWithResponder(Program& program, int mode, std::string_view script) {
  program.macro.ResponderMode = mode;
  return Run(program, script);
}

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// The first offer for the price on the line being received, with the
// counter-offers answered during the next run. A line without a price ends
// the macro.
bool Offer(Program& program, std::string_view sign, float fraction) {
  // Callers pass "+" when selling and "-" when buying. The sign is kept in the run's state as
  // well, so that the counter-offers go in the same direction as the first offer.
  program.macro.run.HaggleSign = std::string(sign);
  if (!ComputeOffer(sign, fraction, program.terminal.CurrentLine, program.vars)) {
    StatusAlert(program, kNoPriceToHaggle, 1);
    return false;
  }
  // Set only when a price was found; after a failure the mode stays as it was and the caller
  // returns without another run.
  program.macro.ResponderMode = kResponderHaggle;
  return true;
}

// A key whose text is not exactly one character yields '\0', which no caller takes as an answer.
// The cast to unsigned char is needed because toupper is undefined for negative char values.
char UpperLetter(const std::string& key) {
  return key.size() == 1 ? static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])))
                         : '\0';
}

// Waits for one of the keys (either case); returns it in upper case.
char WaitForOneOf(Program& program, std::string_view accepted) {
  for (;;) {
    // Keys outside the accepted set are dropped and the wait goes on, Escape included. A question
    // that can be cancelled must therefore list Escape itself, as PlanetTrader does.
    const char key = UpperLetter(WaitKeyWithLights(program));
    if (key != '\0' && Contains(accepted, std::string_view(&key, 1))) return key;
  }
}

// A question on the status line: the text in yellow from x, the key letters
// in black over it.
void ShowChoice(Program& program, std::string_view text, int x,
                std::initializer_list<std::pair<std::string_view, int>> letters) {
  Display& display = program.machine.display;
  ClearStatusLine(display);
  GraphicsPrint(display, 0, text, x, kStatusTextY, kYellow, kLightBlue, kAdvance);
  for (const auto& [letter, letter_x] : letters)
    GraphicsPrint(display, 0, letter, letter_x, kStatusTextY, kBlack, kLightBlue, kAdvance);
}

// The x of a word of the question, for its key letter.
int WordX(std::string_view text, int x, std::string_view word) {
  // Each character is 8 pixels wide: "Buy" starts at index 6 of "Sell, Buy, or Trade product", so
  // with x = 208 its letter is drawn at 208 + 8 * 6 = 256. The word has to occur in the text,
  // since a failed search is not handled.
  return x + kAdvance * static_cast<int>(text.find(word));
}

// The cursor, noted before a question on the status line and put back after.
struct CursorMark {
  // Holds a reference to the display, not a copy, so the mark must not outlive it. PutBack changes
  // nothing in the mark and may be called more than once, as LowerAlignment does.
  explicit CursorMark(Display& d) : display(d), row(d.cursor_row()), column(d.cursor_column()) {}
  void PutBack() const { display.SetCursor(row, column); }
  Display& display;
  int row;
  int column;
};

// Asks for a number on the status line; returns its value.
int AskNumber(Program& program, std::string_view question, int length, std::string& answer) {
  // The typed text stays in the caller's answer, and only its number is returned. Both callers
  // take a value below 1 as "do nothing".
  StatusPrompt(program, question, answer, length, kQuestionStyle, kAttentionSound);
  return ParseInt(answer);
}

// Prints text at the cursor in the terminal's colours and ends the line,
// scrolling the terminal when it is at its last row.
void PrintOwnLine(Program& program, std::string_view text) {
  TerminalState& t = program.terminal;
  Display& display = program.machine.display;
  std::string collected;
  int row = display.cursor_row();
  int column = display.cursor_column();
  for (const char c : text) {
    // Goes through the terminal's own drawing so that the text looks like received output. The
    // collected string is a throwaway here, and the display cursor is set after each character to
    // follow the drawing position.
    DrawTerminalChar(program, static_cast<uint8_t>(c), collected, t.TextAttribute, t.BackColour, 0,
                     row, column);
    display.SetCursor(row, column);
  }
  // Clamping first makes the step to the next line scroll by one row at most. With 24 terminal
  // rows, a row of 24 or 25 both give 25, which scrolls once and ends on row 24; a row of 10
  // simply gives 11.
  row = std::min(row, t.TerminalRows) + 1;
  if (row > t.TerminalRows) {
    ScrollWindow(program, 1, 1, t.TerminalRows, 80, 1, 0);
    row = t.TerminalRows;
  }
  display.SetCursor(row, 1);
  // The terminal keeps its own writing position beside the display cursor. Both must agree, or the
  // next received text would land on the wrong line.
  t.line_row = row;
  t.line_column = 1;
}

// The selling tail of the planet trader at a port of the class.
std::string SellingTail(std::string_view class_text) {
  // The tails differ in how many further offers they turn down with 0 after the sale: none for
  // Class 8, one for Classes 1 to 3, two for any other text, an empty one included. A wrong count
  // would leave the script waiting for a question or for the main prompt in vain.
  if (class_text == "Class 8") return "{send %17;}{%0}";
  if (class_text == "Class 1" || class_text == "Class 2" || class_text == "Class 3")
    return "{send %17;}{]?}{send 0;}{%0}";
  return "{send %17;}{]?}{send 0;}{]?}{send 0;}{%0}";
}

// The colonising macro's question for the sector to jump or beam to, into
// %10, ready to send.
void AskColonizeTarget(Program& program, std::string_view question) {
  const int size = EffectiveUniverseSize(program.config.UniverseSize);
  CursorMark cursor(program.machine.display);
  std::string answer;
  int64_t sector = 0;
  // Repeats until the number lies between 1 and the universe size, so the scripts built afterwards
  // can rely on a sector that exists in the tables.
  do {
    StatusPrompt(program, question, answer, GameSectorWidth(program), kQuestionStyle,
                 kAttentionSound);
    sector = RoundEven(NumericValue(answer));
  } while (sector < 1 || sector > size);
  cursor.PutBack();
  program.vars[kTargetVar] = SectorToSend(std::to_string(sector));
}

// The planet trader's choice of product: F, O or E; its number (" 1" ..
// " 3") and its name.
struct Product {
  std::string number;
  std::string name;
};
Product AskProduct(Program& program, std::string_view question, int x) {
  ShowChoice(program, question, x,
             {{"F", WordX(question, x, "Fuel")},
              {"O", WordX(question, x, "Organics")},
              {"E", WordX(question, x, "Equipment")}});
  const char key = WaitForOneOf(program, "FOE");
  ClearStatusLine(program.machine.display);
  constexpr std::string_view kNames[] = {"Fuel Ore", "Organics", "Equipment"};
  // WaitForOneOf returns only letters of "FOE", so the search cannot fail and the index is 0 to 2.
  // 'O' has index 1 and gives product number 2 and "Organics".
  const auto index = std::string_view("FOE").find(key);
  return {FormatNumberBare(static_cast<int64_t>(index) + 1), std::string(kNames[index])};
}

// One round lands, reads the stock, takes a load, docks and sells it at a haggled price. The
// rounds go on until Escape, a stock that has run low or a line without a price.
// ChooseLandingScript must have run before, because landing_script is used as it stands.
void TradeSell(Program& program) {
  MacroState& macro = program.macro;
  // Worked out once, since the macro keeps trading with the same port in every round.
  const std::string tail = SellingTail(program.vars[kPortClassVar]);
  for (;;) {
    if (!Run(program, macro.landing_script)) return;
    // Stays 0 when the planet display shows no line with the product. The comparison below then
    // fails and the macro ends instead of taking an unknown load.
    double stock = 0;
    if (const int entry = FindRecentLine(program.scrollback, macro.product_name, 2); entry != 0)
      stock = PlanetStock(program.scrollback.Entry(entry));
    if (!Run(program, kTakeProduct)) return;
    // The stock must be larger than the offered holds, not just equal: with 75 holds offered, a
    // stock of 76 goes on while 75 ends the macro.
    if (OfferedHolds(program.terminal.CurrentLine) < stock) {
      if (!Run(program, kTakeFullLoad)) return;
    } else {
      StatusAlert(program, kRunLow, 1);
      // The amount question is still open at this point, so it is answered with 0 to bring the
      // game back to the planet prompt.
      Run(program, kTakeNothing);
      return;
    }
    if (!Run(program, kDockAndAccept)) return;
    if (!Offer(program, "+", macro.sell_fraction)) return;
    if (!Run(program, tail)) return;
  }
}

// Each round docks, buys the product in %12, lands and leaves it on the planet. With trade set, it
// also carries the product in %13 back to the port. The loop has no end of its own: it stops on
// Escape or when an offer shows no price.
void TradeBuy(Program& program, bool trade) {
  MacroState& macro = program.macro;
  // False for the first docking only, when nothing from the planet is aboard yet. After the first
  // kTakeLoadBack, each visit starts by selling that load.
  bool bring_back = false;
  for (;;) {
    if (!Run(program, kDock)) return;
    if (bring_back) {
      if (!Run(program, kAccept)) return;
      if (!Offer(program, "+", macro.sell_fraction)) return;
      if (!Run(program, kSellOffer)) return;
    }
    // The port makes its offers one after the other; those for other products are refused with 0
    // until the current line names the wanted one.
    while (!Contains(program.terminal.CurrentLine, macro.product_name)) {
      if (!Run(program, kRefuse)) return;
    }
    if (!Run(program, kAccept)) return;
    if (!Offer(program, "-", macro.buy_fraction)) return;
    // No decision is needed between closing the purchase and unloading, so the four scripts are
    // joined into one run. The order matters: kBuyOffer ends at the main prompt, from which
    // landing_script starts.
    if (!Run(program, std::string(kBuyOffer) + macro.landing_script + std::string(kLeaveLoad) +
                          std::string(kLeaveAll)))
      return;
    if (trade) {
      bring_back = true;
      if (!Run(program, kTakeLoadBack)) return;
    }
    if (!Run(program, kLeavePlanet)) return;
  }
}

}  // namespace

// Gives the three scripts of a round: out to sector 1, back home, and what follows once the
// colonists have been left on the planet. An option other than 1 to 4 gives empty scripts.
ColonizeScripts ColonizeScriptsFor(int option, bool transwarp, bool target_warps_to_one) {
  // With transwarp the game is expected to ask one question more, which is answered with "n"
  // before "e" is sent; without it the script must not wait for that question.
  const std::string express =
      transwarp ? "{send 1;}{ve?}{send n}{[Y]}{send e}{%0}" : "{send 1;}{[Y]}{send e}{%0}";
  const std::string express_home =
      transwarp ? "{send %11}{ve?}{send n}{[Y]}{send e}{%0}" : "{send %11}{[Y]}{send e}{%0}";
  const std::string jump_home = "{send %11}{ve?}{send y}{age?}{send y}{%0}";
  switch (option) {
    case 1:
      return {"{send 1;}{ve?}{send y}{age?}{send y}{%0}", jump_home,
              "{send t}{net?}{send n}{[T]}{send t}{%27}{send 1}{ds) ?}{send %10;}{[D]}{send "
              "q}{%0}"};
    case 2:
      return {express, express_home, "{send q}{%0}"};
    case 3:
      // Jumps to the sector in %10 first and travels to sector 1 from there. When the two are
      // neighbours the move ends directly at the prompt; otherwise the questions about the course
      // have to be answered too.
      return {
          std::string("{send %10}{ve?}{send y}{age?}{send y}{%0}") +
              (target_warps_to_one ? "{send 1;}{%0}" : "{send 1;}{ve?}{send n}{[Y]}{send e}{%0}"),
          jump_home,
          "{send t}{net?}{send n}{[T]}{send t}{%27}{send 1}{ds) ?}{send %8;}{[D]}{send q}{%0}"};
    case 4:
      // Starts with "B", sent from the citadel, which is why this option's tail goes back into the
      // citadel. ColonizePlanet enters it once before the first round for the same reason.
      return {std::string("{send B}{uit)}{send %10}{age?}{send y}{%0}") +
                  (target_warps_to_one ? std::string("{send 1;}{%0}") : express),
              express_home, "{send C}{}"};
    default:
      return {};
  }
}

bool WarpsToSectorOne(const UniverseTables& tables, int sector) {
  // The warps as numbers: a text search for "   1" in the record would take
  // a warp to 10 .. 19 for one to sector 1.
  const WarpList warps = WarpsOf(tables, sector);
  return std::find(warps.begin(), warps.end(), 1) != warps.end();
}

std::string SectorToSend(std::string_view number) {
  // Leading spaces go first, so a number formatted with a blank in front works as well. "75"
  // becomes "75" plus a carriage return, while "600" and "1234" are returned without one.
  std::string text = TrimLeft(number);
  if (ParseInt(text) < kCompleteSectorNumber) text += "\r";
  return text;
}

double PlanetStock(std::string_view product_line) {
  std::string field = TrimLeft(Mid(product_line, kStockColumn, kStockWidth));
  // The number would otherwise be cut off at the thousands mark: "1,250" becomes "1250" and is
  // read as 1250.
  if (const size_t comma = field.find(','); comma != std::string::npos) field.erase(comma, 1);
  return NumericValue(field);
}

// Reads the number between "([" and the next "]": a prompt with "([1,250]" gives 1250. Without
// "([" the result is 0; without the closing bracket the rest of the line is handed to the
// conversion.
double OfferedHolds(std::string_view prompt) {
  const size_t open = prompt.find("([");
  if (open == std::string_view::npos) return 0;
  const size_t close = prompt.find(']', open + 2);
  std::string number(prompt.substr(
      open + 2, close == std::string_view::npos ? std::string_view::npos : close - open - 2));
  // The game writes thousands with commas.
  number.erase(std::remove(number.begin(), number.end(), ','), number.end());
  return NumericValue(number);
}

bool FightersToTake(std::string_view entry) {
  // An empty entry counts as a yes, because MaintainPlanet passes one when the line is not in the
  // scrollback.
  return entry.empty() || Contains(entry, kUnder) ||
         Mid(entry, kLevelColumn, kLevelOne.size()) == kLevelOne || StartsWith(entry, kYouHave);
}

std::string TodaysPassword(std::string_view line) {
  const size_t today = line.find(kPasswordToday);
  // Makes sure at least one character is left after the offset, which both substr and
  // remove_suffix below depend on. A shorter line gives an empty password.
  if (today == std::string_view::npos || today + kPasswordOffset >= line.size()) return {};
  std::string_view password = line.substr(today + kPasswordOffset);
  // The last character closes the quotation and is not part of the password: in today is "ABC" the
  // cut starts at A, ten characters after the start of "today", and dropping the final quote
  // leaves ABC.
  password.remove_suffix(1);
  return std::string(password);
}

std::string NewUndergroundPassword(Random& random) {
  std::string password;
  for (int i = 0; i < kPasswordLength; ++i)
    password.push_back(static_cast<char>(random.Below(kPasswordCodes) + kPasswordFirstCode));
  return password + std::string(kPasswordEnding);
}

bool SeveralPlanetsHere(Program& program) {
  // The display is requested anew so that the newest "Planet" line in the scrollback belongs to
  // the current sector.
  RunBuiltInScript(program, kRedisplay);
  const ScrollBack& lines = program.scrollback;
  const int entry = FindRecentLine(lines, kPlanetLine, 2);
  // A second planet stands on a line of its own that begins with blanks instead of the word. Entry
  // 0 means nothing was found, and the comparison with the count keeps entry + 1 within the stored
  // lines.
  return entry != 0 && entry < lines.ScrollBackCount() &&
         StartsWith(lines.Entry(entry + 1), kSecondPlanetLine);
}

void ChooseLandingScript(Program& program) {
  MacroVariables& vars = program.vars;
  // Asks only while the setting is neither of the two known values. The answer is stored in the
  // same variable, so the question comes once; "NO " must keep its trailing blank to be recognised
  // here.
  if (vars[kPlanetScannerVar] != "YES" && vars[kPlanetScannerVar] != "NO ") {
    Display& display = program.machine.display;
    ClearStatusLine(display);
    GraphicsPrint(display, 0, kScannerQuestion, kScannerQuestionX, kStatusTextY, kYellow,
                  kLightBlue, kAdvance);
    const char key = WaitForOneOf(program, "YN");
    ClearStatusLine(display);
    vars[kPlanetScannerVar] = key == 'Y' ? "YES" : "NO ";
  }
  // With a scanner the list is taken for granted and SeveralPlanetsHere is skipped, which saves a
  // redisplay.
  const bool list = vars[kPlanetScannerVar] == "YES" || SeveralPlanetsHere(program);
  program.macro.landing_script = std::string(list ? kListAndLand : kLandOnly);
}

void ColonizePlanet(Program& program) {
  MacroVariables& vars = program.vars;
  Display& display = program.machine.display;
  if (vars[kPlanetScannerVar] != "YES") {
    StatusAlert(program, kNeedScanner, 1);
    return;
  }
  program.screen_buffer.Save(display, 100, 1, 540, 183);
  DrawColonizeMenu(program);
  const std::string key = WaitKeyWithLights(program);
  program.screen_buffer.Restore(display, 100, 1);
  // The menu covered the screen, so the display cursor and the terminal's position are both moved
  // to the last row before the prompt is requested again. This happens even when no option was
  // chosen.
  display.SetCursor(program.terminal.TerminalRows, display.cursor_column());
  MoveTerminalCursor(program.terminal, program.terminal.TerminalRows, program.terminal.line_column);
  RunBuiltInScript(program, kRedisplay);
  const int option = key.size() == 1 && key[0] >= '1' && key[0] <= '4' ? key[0] - '0' : 0;
  if (option == 0) return;
  const bool transwarp = vars[kTranswarpVar] == "YES";
  // These two options jump by transwarp on the way home as well as out, so they cannot start
  // without it; options 2 and 4 have scripts for ships without one.
  if ((option == 1 || option == 3) && !transwarp) {
    StatusAlert(program, kNoTranswarp, 1);
    return;
  }
  for (int n = 10; n <= 13; ++n) vars[n].clear();
  vars[kLastTheftVar].clear();
  // Must come after the clearing loop, as %11 is one of the variables it empties.
  vars[kHomeVar] = SectorToSend(vars[kCurrentSectorVar]);
  if (option == 3) {
    vars[kColonistsVar].clear();
    AskColonizeTarget(program, kTranswarpQuestion);
  } else if (option == 4) {
    AskColonizeTarget(program, kTransportQuestion);
  }
  const bool warps_to_one = (option == 3 || option == 4) &&
                            WarpsToSectorOne(program.universe, ParseInt(vars[kTargetVar]));
  const ColonizeScripts scripts = ColonizeScriptsFor(option, transwarp, warps_to_one);
  // The watcher uses %10 and %11 as scratch when it stores the warps of a
  // sector seen for the first time, so the home sector and the target (or
  // the ore to take, asked in option 1's tail at home) are kept here and
  // put back before every run.
  const std::string home = vars[kHomeVar];
  std::string target = vars[kTargetVar];
  auto restore = [&] {
    vars[kHomeVar] = home;
    vars[kTargetVar] = target;
  };
  // Option 4's way out begins inside the citadel, so the first round needs this extra landing;
  // later rounds arrive there through the tail.
  if (option == 4 && !Run(program, std::string(kLandOnPlanet) + std::string(kEnterCitadel))) return;
  for (;;) {
    restore();
    if (!RunWithResponder(program, kResponderStopIn, scripts.out + std::string(kTerraColonists)))
      return;
    restore();
    if (!RunWithResponder(program, kResponderStopIn, scripts.back)) return;
    restore();
    if (!Run(program, std::string(kLandOnPlanet) + std::string(kColonistsMenu) +
                          std::string(kLeaveColonists) + scripts.tail))
      return;
    // Picks up a %10 that was filled in during the round, so an amount asked for once is sent
    // again in the next rounds instead of being overwritten by the old value.
    target = vars[kTargetVar];
  }
}

void PlanetTrader(Program& program) {
  MacroState& macro = program.macro;
  if (program.config.SoundOn != 0) PlayEffect(program, kQuestionEffect);
  ShowChoice(program, kTradeActionQuestion, kActionQuestionX,
             {{"S", WordX(kTradeActionQuestion, kActionQuestionX, "Sell")},
              {"B", WordX(kTradeActionQuestion, kActionQuestionX, "Buy")},
              {"T", WordX(kTradeActionQuestion, kActionQuestionX, "Trade")}});
  std::string accepted = "SBT";
  accepted.push_back(static_cast<char>(keys::kEscape));
  accepted.push_back(static_cast<char>(keys::kEnter));
  const char action = WaitForOneOf(program, accepted);
  ClearStatusLine(program.machine.display);
  if (action == keys::kEscape || action == keys::kEnter) return;
  if (action == 'B' || action == 'T') {
    const Product buy = AskProduct(program, kBuyProductQuestion, kBuyQuestionX);
    program.vars[kPlanetVar] = buy.number;
    macro.product_name = buy.name;
  }
  if (action == 'S' || action == 'T') {
    const Product sell = AskProduct(program, kSellProductQuestion, kSellQuestionX);
    program.vars[kSecondPlanetVar] = sell.number;
    // When trading, the name stays that of the bought product, because TradeBuy looks for it among
    // the port's offers; the product to sell is known by its number in %13 alone.
    if (action == 'S') macro.product_name = sell.name;
  }
  // Has to precede both loops, which take landing_script from the macro state.
  ChooseLandingScript(program);
  if (action == 'S')
    TradeSell(program);
  else
    TradeBuy(program, action == 'T');
}

void MaintainPlanet(Program& program) {
  MacroState& macro = program.macro;
  // The macro can start in space or on the planet. Only a landing made here is undone at the end;
  // otherwise leaving_script is empty and the player stays on the planet.
  if (program.watch.PromptState == kMainPrompt) {
    ChooseLandingScript(program);
    if (!Run(program, macro.landing_script)) return;
    macro.leaving_script = std::string(kLeavePlanet);
  } else {
    macro.leaving_script.clear();
  }
  const ScrollBack& lines = program.scrollback;
  const int fighters = FindRecentLine(lines, kFightersLine, 2);
  if (fighters == 0) return;
  // The line that decides about the fighters stands two entries after the one with "Fighters": a
  // find at entry 40 means entry 42 is looked at.
  const int i = fighters + 2;
  if (i > kLastLookedAtEntry) {
    std::string script(kTakeFighters);
    if (program.MajorBbsMode == 0) script += kBackToPlanetPrompt;
    if (!Run(program, script)) return;
  } else {
    const std::string entry = i <= lines.ScrollBackCount() ? lines.Entry(i) : std::string();
    if (FightersToTake(entry) && !Run(program, kTakeFighters)) return;
  }
  if (Escaped(program)) return;
  Run(program, std::string(kShowPlanet) + macro.leaving_script);
}

void PlanetTransfers(Program& program) {
  MacroVariables& vars = program.vars;
  Display& display = program.machine.display;
  for (int n = 10; n <= 12; ++n) vars[n].clear();
  CursorMark cursor(display);
  ShowChoice(program, kTransferQuestion, kTransferQuestionX,
             {{"C", kTransferKeyX[0]}, {"P", kTransferKeyX[1]}});
  const char what = UpperLetter(WaitKeyWithLights(program));
  ClearStatusLine(display);
  // Any key other than C or P cancels here, while the next question insists on S or D.
  if (what != 'C' && what != 'P') return;
  const bool colonists = what == 'C';
  const std::string take =
      colonists
          ? "{send s}{et?}{send n}{[L]}{send t}{%25}{send %10}{ds) ?}{send ;}{[D]}{send q}{%0}"
          : "{send t}{et?}{send n}{[T]}{send t}{%27}{send %10}{ds) ?}{send ;}{[D]}{send q}{%0}";
  const std::string leave =
      colonists
          ? "{send s}{et?}{send n}{[L]}{send l}{%25}{send %11}{rd) ?}{send ;}{[D]}{send q}{%0}"
          : "{send t}{et?}{send n}{[T]}{send l}{%27}{send %10}{rd) ?}{send ;}{[D]}{send q}{%0}";
  ShowChoice(program, kSameSectorQuestion, kSectorsQuestionX,
             {{"S", kSectorsKeyX[0]}, {"D", kSectorsKeyX[1]}});
  const char where = WaitForOneOf(program, "SD");
  ClearStatusLine(display);
  if (where == 'D') {
    StatusAlert(program, kSameSectorOnly, 1);
    return;
  }
  cursor.PutBack();
  // The repetition is in the script itself, since nothing has to be decided between the rounds. It
  // jumps back to its label without a condition, so it does not finish by itself.
  RunBuiltInScript(program, "{:loop}{send l}{> ?}{send %12;}{[D]}" + take +
                                "{send l}{> ?}{send %13;}{[D]}" + leave + "{goto loop}");
}

void TransportToShip(Program& program) {
  RunWithResponder(program, kResponderPassword, kBeamToShip);
}

void LaunchDisruptors(Program& program) {
  CursorMark cursor(program.machine.display);
  std::string answer;
  const int count = AskNumber(program, kDisruptorQuestion, 2, answer);
  cursor.PutBack();
  if (count < 1) return;
  for (int k = 1; k <= count; ++k) {
    // Only the first script turns the computer on. For a count of 3, one script begins with "c"
    // and the other two carry on at the computer prompt where the previous launch ended.
    const std::string script =
        (k == 1 ? std::string(kComputerOn) : std::string()) + std::string(kLaunchDisruptor);
    if (!Run(program, script)) break;
  }
  // The computer is left even after Escape: the run sends its "q" and ends.
  RunBuiltInScript(program, kComputerOff);
}

void FirePhoton(Program& program) { RunBuiltInScript(program, kPhoton); }

void Underground(Program& program) {
  MacroState& macro = program.macro;
  if (!Run(program, kBuyPassword)) return;
  RunWithResponder(program, kResponderBarePrompt, kPayForPassword);
  // Prefers the password found in the received text; when no line with "today" is stored, the one
  // this macro set last is tried.
  if (const int entry = FindRecentLine(program.scrollback, kPasswordToday, 1); entry != 0)
    program.vars[kPasswordVar] = TodaysPassword(program.scrollback.Entry(entry));
  else
    program.vars[kPasswordVar] = macro.underground_password;
  if (!Run(program, kEnterUnderground)) return;
  // Drawn only after the entry has succeeded, so that leaving early does not lose the stored
  // password that may still be valid.
  macro.underground_password = NewUndergroundPassword(program.random);
  program.vars[kPasswordVar] = macro.underground_password;
  Run(program, kSetPassword);
}

void LowerAlignment(Program& program) {
  TerminalState& terminal = program.terminal;
  CursorMark cursor(program.machine.display);
  std::string answer;
  const int points = AskNumber(program, kAlignmentQuestion, 3, answer);
  cursor.PutBack();
  if (points < 1) return;
  StartQuietMode(terminal, kQuietBuiltInMacro);
  // Kept for the restore at the end. From here on an Escape only breaks the loop and does not
  // return, so the quiet mode and FlightMode are put back on each path.
  const int flight_mode = program.capture.FlightMode;
  program.capture.FlightMode = kFlightNone;
  if (Run(program, kEnterTavern)) {
    SetTerminalColours(terminal, kLightRed, kBlack);
    for (int k = 1; k <= points; ++k) {
      if (!Run(program, kCurse)) break;
      // The count is shown after each step but the last: 3 points print -1 and -2, and the closing
      // alert stands for the third.
      if (k != points) PrintOwnLine(program, std::to_string(-k));
    }
  }
  RunBuiltInScript(program, kLeaveTavern);
  EndQuietMode(terminal);
  program.capture.FlightMode = flight_mode;
  PrintOwnLine(program, "    ");
  cursor.PutBack();
  StatusAlert(program, kAllDone, 0);
}

}  // namespace kz
