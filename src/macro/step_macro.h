#pragma once
// The macro language's interpreter: one command at a time. StepMacro only
// decides; the run loop (RunMacroScript) sends, waits, alerts and stops.

#include <functional>
#include <string>
#include <string_view>

#include "context/macro_state.h"

namespace kz {

struct MacroVariables;

// What StepMacro needs to know of the world.
struct StepContext {
  // The line being received (HAGGLE reads the port's price from it).
  std::string_view current_line;
  // Whether the sector is marked busted (CHKBUST, for the sector in %18).
  std::function<bool(int sector)> busted;
  // Asks the player for the value of an empty variable that a SEND names and
  // returns the typed line.
  std::function<std::string(int variable)> ask;
};

// What the command asks of the run loop besides SendText and WaitText.
struct StepOutcome {
  std::string alert;    // an error: shown, and the rest of the script discarded
  bool stop = false;    // CHKBUST found the sector busted: end as for Escape
  bool beep = false;    // BEEP
  bool haggle = false;  // HAGGLE ran: the run answers counter-offers
};

// Executes the next command of run.Remaining, removes it (and its wait
// group) from the front, and sets run.SendText and run.WaitText (both empty
// when the script is finished or the command failed). Variables change as
// the command says; on an error Remaining is emptied.
StepOutcome StepMacro(MacroRun& run, MacroVariables& vars, const StepContext& context);

}  // namespace kz
