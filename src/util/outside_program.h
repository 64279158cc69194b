#pragma once
// Running an outside program while the program waits for it: the window
// stays alive, the program's output goes to the 80 x 25 text screen (or to
// the terminal the program was started from), the player's keys go to it.
// Escape ends the outside program; closing the window ends it and then the
// run (ScriptEnded), so the caller can put its data back first.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/child_process.h"

namespace kz {

class Machine;
struct Program;

struct OutsideRun {
  bool started = false;  // false: it could not be started at all
  bool stopped = false;  // ended with Escape (or, headless, after its keys ran out)
  int exit_status = -1;
};

// True when the program was started from a terminal and is its foreground
// job, in a window: only then does the shell run in that terminal.
bool StartedFromTerminal(const Program& program);

// Runs spec (Io::kPty or Io::kTerminal) to its end. With kPty the text
// screen is expected to be shown; the output is drawn on it.
OutsideRun RunOutsideProgram(Program& program, const ChildSpec& spec);

// Runs spec (Io::kPipes) with input as its standard input and collects its
// standard output and error, ending it after limit_ms of real time.
// Returns the exit status, or nothing when it could not start or was ended.
std::optional<int> RunCollecting(Machine& machine, const ChildSpec& spec, std::string_view input,
                                 std::string& output, int limit_ms);
// The same with the input given piece by piece (an empty piece ends it), so
// a large input is never held whole.
std::optional<int> RunCollecting(Machine& machine, const ChildSpec& spec,
                                 const std::function<std::string()>& input, std::string& output,
                                 int limit_ms);

}  // namespace kz
