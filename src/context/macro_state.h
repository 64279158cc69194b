#pragma once
// The state of the macro system that lives in the program context: the run
// of the script in progress (what the interpreter consumes, what the run
// loop sends and waits for, the answer machinery of haggling) and the
// player's macro table.

#include <array>
#include <string>

namespace kz {

// What one script run keeps between the commands of the script.
struct MacroRun {
  std::string Remaining;         // the part of the script not executed yet
  std::string FullScript;        // the whole script; labels are searched in it
  std::string SendText;          // what the last command wants sent
  std::string WaitText;          // what it waits for; empty = no wait
  std::string HaggleSign = "+";  // "+" selling, "-" buying
};

// ResponderMode values: the automatic answers of the run loop.
inline constexpr int kResponderNone = 0;
inline constexpr int kResponderBarePrompt =
    1;                                        // waits count only on a line of 2 characters or less
inline constexpr int kResponderStopIn = 2;    // answers "Stop in" with a carriage return
inline constexpr int kResponderHaggle = 3;    // answers counter-offers
inline constexpr int kResponderPassword = 5;  // answers "Ente" with the ship password
inline constexpr int kResponderRobCap = 6;    // caps the next amount sent
inline constexpr int kResponderHaggleOrStop = 35;  // haggles; stops at the main prompt or "N] "

inline constexpr int kUserMacroSlots = 23;
inline constexpr int kFirstFileSlot = 1;
inline constexpr int kLastFileSlot = 10;
inline constexpr int kFirstLineSlot = 11;
inline constexpr int kLastLineSlot = 23;

// Why the last macro run ended.
enum class MacroEnd { kFinished, kEscape, kBusted, kNotInterested, kError };

struct MacroState {
  // The interpreter's view of the run in progress; the run loop's own state
  // (sending, waiting) lives in the script runner's ScriptRun.
  MacroRun run;
  int ResponderMode = kResponderNone;
  bool PromptAnswered = false;
  // The last key read from the keyboard while a macro runs; Escape stops it.
  // A run does not reset it.
  std::string abort_key;
  // How the last run ended (set by every run).
  MacroEnd last_end = MacroEnd::kFinished;

  // The haggling fractions (%30, %31, %32 divided by 100), refreshed at
  // every macro start.
  float sell_fraction = 0.0f;
  float buy_fraction = 0.0f;
  float step_fraction = 0.0f;

  // The amount a robbery may ask for, used by ResponderMode 6; and the
  // request, set by that mode, to stop the macro after the current run.
  double rob_limit = 0.0;
  bool stop_after_run = false;

  // The two port scripts a two-port built-in macro keeps between its runs:
  // the one for the port it is at and the one for the other port.
  std::string port_script;
  std::string home_script;

  // What the planet macros keep between their runs: the script that lands
  // on the planet and the one that leaves it, the product the planet trader
  // works with, and the underground password the Stardock macro set last
  // (kept for as long as the program runs).
  std::string landing_script;
  std::string leaving_script;
  std::string product_name;
  std::string underground_password;

  // UserMacros: slots 1 to 10 hold the names of macro files, 11 to 23 the
  // one-line macros; MacroDescriptions the descriptions of 11 to 23. Index 0
  // is unused, so slot numbers index directly.
  std::array<std::string, kUserMacroSlots + 1> UserMacros;
  std::array<std::string, kUserMacroSlots + 1> MacroDescriptions;
};

}  // namespace kz
