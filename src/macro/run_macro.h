#pragma once
// The run loop of the macro language: a whole script against the live game.

#include <map>
#include <string>
#include <string_view>

namespace kz {

struct Program;
struct ScriptRun;

// Runs the script to its end, to an error, to Escape, to a line beginning
// "We're not in", or to a stop asked for by a responder or CHKBUST. After
// every command that sends, it waits (without a time limit) until the line
// being received ends with the command's wait text, answering for the
// player as program.macro.ResponderMode says. program.macro.abort_key is
// Escape afterwards when the run was stopped; it is not reset at the start,
// so a run begun with it at Escape executes only its first command.
// ResponderMode is 0 afterwards.
void RunMacroScript(Program& program, std::string_view script);

// A built-in macro's script with the flavour's replaced wait texts: every
// wait group (the group after a SEND or a HAGGLE) whose text, in lower
// case, is a key of waits waits for its value instead.
std::string WithFlavourWaits(std::string_view script,
                             const std::map<std::string, std::string>& waits);
// Runs a built-in macro's script in the game's flavour.
void RunBuiltInScript(Program& program, std::string_view script);

// Executes one command of a script run by another part of the program (the
// download's scripts): the interpreter with the program's variables, no
// responders; an error is shown on the status line and ends the script.
void StepScriptCommand(Program& program, ScriptRun& run);

// The answers of the current ResponderMode to the line being received, once
// per pass of the run loop before the waiting bytes are read.
void ApplyResponder(Program& program, ScriptRun& run);

// Whether the received line satisfies the wait of the current command.
bool WaitMet(const std::string& current_line, const std::string& wait_text, int responder_mode);

// A counter-offer the haggle answers: the line ends in " ? " or, as some
// servers print it, in " ?".
bool CounterOfferPrompt(std::string_view line);

}  // namespace kz
