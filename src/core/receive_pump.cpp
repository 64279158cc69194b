#include "core/receive_pump.h"

#include <string_view>

#include "base/text.h"
#include "context/program.h"
#include "core/capture.h"
#include "core/terminal.h"
#include "platform/dos.h"

namespace kz {

namespace {

// While a long stream arrives the window is still kept alive.
constexpr int kBytesPerPump = kDrainShareBytes;
// A waiting loop with nothing to do sleeps this long: one step of the
// console lights.
constexpr int kIdleStepMs = 55;

// Takes the next burst from the line, at most max bytes under the line's one
// lock, once the last one is used up. False when none is left or waiting.
bool BurstWaiting(Program& program, int max) {
  TerminalState& t = program.terminal;
  if (t.burst_next != t.burst_end) return true;
  if (t.burst.size() < kBytesPerPump) t.burst.resize(kBytesPerPump);
  t.burst_next = 0;
  t.burst_end = program.machine.serial().ReadBurst(t.burst.data(), static_cast<size_t>(max));
  return t.burst_end != 0;
}

}  // namespace

void NoCarrierNotice(Program& program) {
  LifecycleState& life = program.lifecycle;
  if (life.carrier_notice == CarrierNotice::kShown) return;
  Display& display = program.machine.display;
  // Without the old 64 KB string segment, text data may use all free memory.
  const int64_t free_memory = Dos::FreeMemoryBytes();
  std::string text(kNoCarrier);
  text += FormatNumber(free_memory);
  text += kFreeStringSpace;
  text += FormatNumber(free_memory);
  TerminalNewLine(program);
  // Cyan by exclusive-or, so it shows cyan on the black terminal.
  display.PrintText(text, 128 + kCyan);
  TerminalNewLine(program);
  life.carrier_notice = CarrierNotice::kShown;
}

bool CarrierPresent(Program& program) { return !program.machine.serial().CarrierLost(); }

void CheckCarrier(Program& program) {
  // While the call of start-up is being made the missing carrier is no
  // news; the notice waits for the call's outcome.
  if (program.lifecycle.opening_call) return;
  if (program.machine.serial().CarrierLost()) NoCarrierNotice(program);
}

DrainResult DrainLine(Program& program, const ByteHook& on_byte, int max_bytes) {
  Machine& machine = program.machine;
  TerminalState& terminal = program.terminal;
  DrainResult result;
  if (!BurstWaiting(program, kBytesPerPump)) {
    terminal.line_found_empty = true;
    return result;
  }
  if (terminal.line_found_empty) ++terminal.receive_burst;
  terminal.line_found_empty = false;
  struct Draining {
    bool& flag;
    bool was;
    ~Draining() { flag = was; }
  } draining{terminal.draining, terminal.draining};
  terminal.draining = true;
  // A burst ends where the keyboard is looked at, so a key that stops the
  // drain leaves no byte taken and not handed on.
  bool stopped = false;  // left with bytes perhaps still waiting
  while (BurstWaiting(program, kBytesPerPump - result.received % kBytesPerPump)) {
    const uint8_t byte = terminal.burst[terminal.burst_next++];
    if (program.capture.FlightMode == kFlightRecording) RecordByte(program, byte);
    const char text = static_cast<char>(byte);
    TerminalFeed(program, std::string_view(&text, 1));
    if (on_byte && on_byte(byte)) result.matched = true;
    if (++result.received % kBytesPerPump == 0) {
      machine.Pump();
      // A key is waiting, a signal came, or the caller's share is taken:
      // the loop looks at its keys and flags before it drains on, so that a
      // board that never stops sending cannot keep the player waiting. The
      // rest stays on the line for the loop's next pass.
      if (!machine.keyboard.empty() || machine.exit_requested() ||
          (max_bytes > 0 && result.received >= max_bytes)) {
        stopped = true;
        break;
      }
    }
  }
  // A drain that ran to the end found the line empty; one that stopped
  // early may have left bytes in its burst or on the line.
  result.cut_short = stopped && (terminal.burst_next != terminal.burst_end ||
                                 machine.serial().BytesWaiting() != 0);
  if (result.received > 0) {
    machine.NoteLineActivity();
    // Nothing more is waiting (or a key goes first): the lines so far go to
    // disk.
    FlushCaptureFiles(program);
  }
  return result;
}

DrainResult ReceivePump(Program& program, const PassHook& per_pass, const ByteHook& on_byte) {
  // A signal to end stops every wait on the game, a flood or not.
  if (program.machine.exit_requested()) throw ScriptEnded{};
  CheckCarrier(program);
  if (per_pass && !per_pass()) return {};
  // One share per pass: the loop reads its key (Escape) between the shares,
  // so one key is heard while the board floods.
  const DrainResult result = DrainLine(program, on_byte, kDrainShareBytes);
  // The key script is used up while the board floods: the run ends now, as
  // it does when the line falls quiet.
  if (result.cut_short && FloodOutlastsInput(program)) throw ScriptEnded{};
  return result;
}

bool FloodOutlastsInput(Program& program) {
  return program.machine.InputEnded() || program.machine.exit_requested();
}

bool HeadlessInputEnded(Program& program) {
  // A call being made may still bring the board's text.
  return program.machine.InputEnded() && program.machine.serial().BytesWaiting() == 0 &&
         !program.machine.serial().Dialing();
}

void IdleWhileWaiting(Program& program) {
  // A signal to end stops a wait on the game as well (the orderly exit).
  if (HeadlessInputEnded(program) || program.machine.exit_requested()) throw ScriptEnded{};
  FlushCaptureFiles(program);
  program.machine.Idle(kIdleStepMs);
}

}  // namespace kz
