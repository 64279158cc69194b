#pragma once
// The download of the sector and port reports through the game's
// computer-interrogation mode (Ctrl-C), and the machinery the level scanners
// and the probe planner share with it: getting the game into that mode and
// running short scripts of the macro language against it.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/script_runner.h"

namespace kz {

struct Program;
struct Settings;

// The settings key of the game's mode-switch sequence: six byte values
// (0 to 255) separated by blanks or commas.
inline constexpr std::string_view kModeSwitchSetting = "interrogation.switch";
// The sequence the game takes at its Computer prompt, from the settings
// (bytes 200 to 205 unless set to six other byte values).
std::string ModeSwitchSequence(const Settings& settings);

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
// KZ's Computer or Main prompt first." and returns false.
bool EnterInterrogation(Program& program, InterrogationSession& session);

// Ctrl-C: asks for .SCT, .PRT or both, captures the reports into the data
// files and loads the database from them. step executes one command of the
// macro language.
void DownloadUniverse(Program& program, const StepFunction& step);

}  // namespace kz
