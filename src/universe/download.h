#pragma once
// The download of the sector and port reports through the game's
// computer-interrogation mode (Ctrl-C), and the machinery the level scanners
// and the probe planner share with it: getting the game into that mode and
// running short scripts of the macro language against it.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "context/flavour.h"
#include "core/script_runner.h"

namespace kz {

struct Program;
struct Settings;

// The mode-switch sequence of the standard and the MajorBBS flavour from the
// settings key
// kModeSwitchSetting (context/flavour.h): 1 to 16 byte values (0 to 255)
// separated by blanks or commas; bytes 200 to 205 when it is not set so.
// The download sends the flavour's own (FlavourTexts::mode_switch).
std::string ModeSwitchSequence(const Settings& settings);

// The scripts of the interrogation mode in a flavour's texts: a report
// ("I" sectors, "R" ports) up to the next interrogation prompt; leaving the
// mode for the Computer prompt, and with leave_computer on to the main
// prompt; the course plotter from %10 to %11.
std::string ReportScript(const FlavourTexts& texts, char report);
std::string LeaveInterrogationScript(const FlavourTexts& texts, bool leave_computer);
std::string PlotScript(const FlavourTexts& texts);

// Report lines per progress step: RoundEven(size * 1.4) integer-divided by
// 80; the port report alone takes half of that, rounded the same way.
int LinesPerProgressStep(int universe_size);
int HalfLinesPerProgressStep(int lines_per_step);

// One use of the interrogation mode: the interpreter that executes the
// scripts (the macro language's, which lives above this layer) and the
// escape flag, which carries from one script to the next.
struct InterrogationSession {
  explicit InterrogationSession(StepFunction step) : step(std::move(step)) {}

  StepFunction step;
  // The last key read while a script ran; Escape ends every script begun
  // while it is set.
  std::string escape_flag;
  // Runs at each carriage return received while a script runs.
  std::function<void(Program&)> capture_hook;
  // Set by the capture hook when what the game sends cannot be a real
  // answer (a report larger than the universe): the running script ends as
  // at Escape, and the escape flag is set.
  bool stop_run = false;

  bool escaped() const { return escape_flag == kEscapeKey; }
};

// Runs a script to its end (or to Escape) with the download's rules: a key
// dropped before each command, the automatic answers ("ds? " gets a
// carriage return, "Mined S" an "N"), the capture hook at every carriage
// return.
void RunInterrogationScript(Program& program, InterrogationSession& session,
                            std::string_view script);

// Gets the game into interrogation mode from its Computer prompt, or from
// the main prompt through the Computer. Anywhere else shows "Need to be at
// KZ's Computer or Main prompt first." and returns false; so does a wait for
// the Computer's prompt that Escape or the game's silence ended.
bool EnterInterrogation(Program& program, InterrogationSession& session);

// Ctrl-C: asks for .SCT, .PRT or both, captures the reports into the data
// files and loads the database from them. step executes one command of the
// macro language.
void DownloadUniverse(Program& program, const StepFunction& step);

}  // namespace kz
