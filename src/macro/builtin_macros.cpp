/*
 * Connects ALT keys to the built-in macros, decides whether one may start at the current prompt,
 * and runs it. A scan code is turned into a table position counted from 1, and the requirement
 * check, the refusal and the dispatch all take that position, so the enum, the key table and the
 * switch must stay in step. The dispatch asks for a refusal first and touches the macro variables
 * only once it has passed. Two shared helpers search the scroll-back and ask for the adjacent
 * sector, whose number goes into macro variables ready to send.
 */
#include "macro/builtin_macros.h"

#include <array>

#include "base/text.h"
#include "context/program.h"
#include "context/watch_state.h"
#include "core/scrollback.h"
#include "macro/macro_texts.h"
#include "macro/planet_macros.h"
#include "macro/trading_macros.h"
#include "platform/keyboard.h"
#include "sound/sound.h"
#include "ui/alerts.h"
#include "ui/graphics.h"
#include "ui/status_prompt.h"
#include "universe/universe.h"

namespace kz {

namespace {

using namespace macro_texts;

// Positions of the key table.
enum Position {
  // Counting starts at 1 because 0 means that a key has no macro. The range checks in
  // BuiltInRequirement depend on this order, so a new entry has to join its own group.
  kPairedTrade = 1,
  kSingleTrade,
  kEquipmentTrade,
  kUserKeyD,
  kSingleRob,
  kStealEquipment,
  kSellStealMove,
  kSellStealTransport,
  kPairedRob,
  kColonize,
  kPlanetTrader,
  kMaintainPlanet,
  kPlanetTransfers,
  kTransportToShip,
  kLaunchDisruptors,
  kFirePhoton,
  kUnderground,
  kLowerAlignment,
};

// The entry at index i belongs to position i + 1: 0x14 at index 0 is kPairedTrade.
constexpr std::array<BuiltInMacro, kBuiltInMacroCount> kKeyTable = {{
    {0x14, "Paired-Port Trading"},
    {0x19, "Single-Port Trading"},
    {0x12, "Buy-Sell Equipment Trading"},
    // ALT-D is one of the player's keys, so this entry is never reached.
    {0x20, ""},
    {0x13, "Single-Port Rob"},
    {0x1F, "Steal Load of Equipment"},
    {0x2E, "Sell/Steal/Move"},
    {0x10, "Sell/Steal/Transport"},
    {0x2C, "Paired-Port Robbing"},
    {0x25, "Colonize Planet"},
    {0x18, "Planet Trader"},
    {0x32, "Maintain Planet"},
    {0x15, "Planet Transfers"},
    {0x22, "Transport To Ship"},
    {0x26, "Launch Disruptors"},
    {0x21, "Fire Photon"},
    {0x16, "Unlock/Lock Underground"},
    {0x1E, "Lower Alignment"},
}};

constexpr int kAttentionSound = 1;
// Sector numbers from here on are taken by the game as complete.
constexpr int kCompleteSectorNumber = 600;

}  // namespace

const BuiltInMacro& BuiltInMacroAt(int position) {
  // Position 0 becomes a huge index in the cast, so at() throws for it just as it does for 19.
  return kKeyTable.at(static_cast<size_t>(position - 1));
}

int BuiltInMacroPosition(uint8_t scan_code) {
  for (size_t i = 0; i < kKeyTable.size(); ++i)
    if (kKeyTable[i].scan_code == scan_code) return static_cast<int>(i) + 1;
  return 0;
}

std::optional<std::string> BuiltInRequirement(int position, int prompt_state, int major_bbs_mode) {
  if (position >= kPairedTrade && position <= kPairedRob) {
    // Position 4 lies inside the port range but has no macro, so it gets no requirement and ends
    // in the default case of RunBuiltInMacro.
    if (position == kUserKeyD || prompt_state == kMainPrompt) return std::nullopt;
    return std::string(kNeedPort);
  }
  if (position >= kColonize && position <= kPlanetTransfers) {
    if (prompt_state == kMainPrompt) return std::nullopt;
    // Maintain Planet is the one macro of its group that may also start at the planet prompt.
    if (position == kMaintainPlanet && prompt_state == kPlanetPrompt) return std::nullopt;
    return std::string(kNeedPlanet);
  }
  if (position >= kTransportToShip && position <= kFirePhoton) {
    if (prompt_state == kMainPrompt) return std::nullopt;
    return std::string(kNeedMainPrompt);
  }
  if (position == kUnderground || position == kLowerAlignment) {
    // The location is tested before the game mode, so away from Stardock both macros get the
    // message. The empty text below is still a value, and the caller therefore treats it as a
    // refusal.
    if (prompt_state != kStardock) return std::string(kNeedStardock);
    // The hosted game has no alignment to lower at Stardock.
    if (position == kLowerAlignment && major_bbs_mode != 0) return std::string();
    return std::nullopt;
  }
  return std::nullopt;
}

bool RefuseBuiltInMacro(Program& program, int position) {
  // A position outside the table is refused without an alert, which also keeps the BuiltInMacroAt
  // call below from throwing.
  if (position < 1 || position > kBuiltInMacroCount) return true;
  const std::optional<std::string> refusal =
      BuiltInRequirement(position, program.watch.PromptState, program.MajorBbsMode);
  if (!refusal) return false;
  StatusAlert(program, *refusal, 1);
  // Presses of the same key typed while the refusal was shown would start
  // the macro later, once the game is where it may start, with no key
  // pressed then: a refused macro leaves nothing queued.
  program.machine.keyboard.Drop(keys::Extended(BuiltInMacroAt(position).scan_code));
  return true;
}

void RunBuiltInMacro(Program& program, int position) {
  if (RefuseBuiltInMacro(program, position)) return;
  // Values left in %10 to %13 by an earlier macro must not reach this one; a refused macro has
  // already returned and leaves them alone.
  for (int n = 10; n <= 13; ++n) program.vars[n].clear();
  switch (position) {
    case kPairedTrade:
      PairedPortTrading(program);
      break;
    case kSingleTrade:
      SinglePortTrading(program);
      break;
    case kEquipmentTrade:
      EquipmentTrading(program);
      break;
    case kSingleRob:
      SinglePortRob(program, false);
      break;
    case kStealEquipment:
      SinglePortRob(program, true);
      break;
    case kSellStealMove:
      SellStealCycle(program, false);
      break;
    case kSellStealTransport:
      SellStealCycle(program, true);
      break;
    case kPairedRob:
      PairedPortRobbing(program);
      break;
    case kColonize:
      ColonizePlanet(program);
      break;
    case kPlanetTrader:
      PlanetTrader(program);
      break;
    case kMaintainPlanet:
      MaintainPlanet(program);
      break;
    case kPlanetTransfers:
      PlanetTransfers(program);
      break;
    case kTransportToShip:
      TransportToShip(program);
      break;
    case kLaunchDisruptors:
      LaunchDisruptors(program);
      break;
    case kFirePhoton:
      FirePhoton(program);
      break;
    case kUnderground:
      Underground(program);
      break;
    case kLowerAlignment:
      LowerAlignment(program);
      break;
    default:
      break;
  }
}

int FindRecentLine(const ScrollBack& scroll_back, std::string_view text, int mode, int* column) {
  // Counts down from the highest entry, so the first match is the newest one.
  for (int i = scroll_back.ScrollBackCount(); i >= 1; --i) {
    const std::string& entry = scroll_back.Entry(i);
    if (mode == 2) {
      if (StartsWith(entry, text)) {
        if (column != nullptr) *column = 1;
        return i;
      }
      continue;
    }
    const size_t found = entry.find(text);
    if (found != std::string::npos) {
      if (column != nullptr) *column = static_cast<int>(found) + 1;
      return i;
    }
  }
  return 0;
}

std::string AdjacentSectorText(std::string_view answer) {
  std::string text = Trim(answer);
  // "599" gets a carriage return, while "600" is sent as it stands.
  if (ParseInt(text) < kCompleteSectorNumber) text += "\r";
  return text;
}

bool AskAdjacentSector(Program& program) {
  MacroVariables& vars = program.vars;
  Display& display = program.machine.display;
  // The prompt moves the cursor, so its place is kept here and restored before either way out.
  const int row = display.cursor_row();
  const int column = display.cursor_column();
  std::string answer;
  int sector = 0;
  // Asks again while the number is negative or above the universe size; 0 passes the test and is
  // handled as the way to cancel.
  do {
    StatusPrompt(program, kAdjacentQuestion, answer, GameSectorWidth(program), kQuestionStyle,
                 kAttentionSound);
    // Blanks around the number are not the game's business.
    answer = Trim(answer);
    sector = ParseInt32(answer);
  } while (sector < 0 || sector > EffectiveUniverseSize(program.config.UniverseSize));
  display.SetCursor(row, column);
  if (sector == 0) return false;
  vars[kTradeSectorVar] = AdjacentSectorText(answer);
  vars[kReturnSectorVar] = AdjacentSectorText(TrimLeft(vars[kCurrentSectorVar]));
  return true;
}

}  // namespace kz
