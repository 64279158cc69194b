#include "util/outside_program.h"

#include <unistd.h>

#include <chrono>

#include "context/program.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "util/text_console.h"

namespace kz {

namespace {

// How often a running outside program is looked at.
constexpr int kPollMs = 10;
// A headless run whose keys are used up gives its outside program this long
// (of real time) to end by itself once its input is closed.
constexpr int kHeadlessEndMs = 30000;
constexpr int kEndOfInputRepeatMs = 200;

using SteadyClock = std::chrono::steady_clock;

int64_t ElapsedMs(SteadyClock::time_point since) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - since).count();
}

}  // namespace

bool StartedFromTerminal(const Program& program) {
  if (program.machine.host().headless()) return false;
  return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO) && tcgetpgrp(STDIN_FILENO) == getpgrp();
}

OutsideRun RunOutsideProgram(Program& program, const ChildSpec& spec) {
  Machine& machine = program.machine;
  OutsideRun run;
  ChildProcess child;
  if (!child.Start(spec)) return run;
  run.started = true;
  const bool on_screen = spec.io == ChildSpec::Io::kPty;
  TextConsoleState console;
  std::string typed;  // keys the child has not taken yet
  std::optional<SteadyClock::time_point> input_closed_at;
  std::optional<SteadyClock::time_point> last_end_of_input;

  auto draw_output = [&] {
    if (!on_screen) return;
    const std::string output = child.ReadAvailable();
    if (!output.empty()) TextConsoleFeed(machine.display.text_screen(), console, output);
  };

  for (;;) {
    machine.Pump();
    draw_output();
    if (std::optional<int> status = child.ExitStatus()) {
      draw_output();
      run.exit_status = *status;
      return run;
    }
    // The window closed or a signal asked for the exit: the child is ended
    // first, then the run leaves in order.
    if (machine.exit_requested()) {
      child.Terminate();
      throw ScriptEnded{};
    }
    if (std::optional<std::string> key = machine.keyboard.Pop()) {
      if (*key == std::string(1, keys::kEscape)) {
        child.Terminate();
        run.stopped = true;
        run.exit_status = child.ExitStatus().value_or(-1);
        return run;
      }
      // In the starting terminal the child reads the terminal itself; keys
      // typed into the window have nowhere to go.
      if (on_screen) typed += TerminalBytesOfKey(*key);
    }
    if (!typed.empty()) typed.erase(0, child.Write(typed));
    if (typed.empty() && machine.InputEnded()) {
      // Nothing more will be typed (the window is still open, so this is a
      // headless run whose keys are used up): the child sees the end of its
      // input, again now and then, as a shell that is still setting up its
      // terminal may discard it; one that does not end even then is ended.
      const SteadyClock::time_point now = SteadyClock::now();
      if (!input_closed_at) input_closed_at = now;
      if (!last_end_of_input || ElapsedMs(*last_end_of_input) >= kEndOfInputRepeatMs) {
        child.CloseInput();
        last_end_of_input = now;
      }
      if (ElapsedMs(*input_closed_at) > kHeadlessEndMs) {
        child.Terminate();
        run.stopped = true;
        run.exit_status = child.ExitStatus().value_or(-1);
        return run;
      }
    }
    machine.Idle(kPollMs);
  }
}

std::optional<int> RunCollecting(Machine& machine, const ChildSpec& spec, std::string_view input,
                                 std::string& output, int limit_ms) {
  bool given = false;
  return RunCollecting(
      machine, spec,
      [&]() {
        if (given) return std::string();
        given = true;
        return std::string(input);
      },
      output, limit_ms);
}

std::optional<int> RunCollecting(Machine& machine, const ChildSpec& spec,
                                 const std::function<std::string()>& input, std::string& output,
                                 int limit_ms) {
  ChildProcess child;
  if (!child.Start(spec)) return std::nullopt;
  const SteadyClock::time_point started = SteadyClock::now();
  std::string piece;
  size_t sent = 0;  // of piece
  bool input_closed = false;
  for (;;) {
    // The next piece is taken only once the child has the one before.
    while (!input_closed && sent == piece.size()) {
      piece = input();
      sent = 0;
      if (piece.empty()) {
        child.CloseInput();
        input_closed = true;
      }
    }
    if (!input_closed) sent += child.Write(std::string_view(piece).substr(sent));
    output += child.ReadAvailable();
    if (std::optional<int> status = child.ExitStatus()) {
      output += child.ReadAvailable();
      return status;
    }
    if (ElapsedMs(started) > limit_ms || machine.exit_requested()) {
      child.Terminate();
      return std::nullopt;
    }
    // A child that took the whole piece may take more at once.
    if (input_closed || sent < piece.size()) machine.Idle(kPollMs);
  }
}

}  // namespace kz
