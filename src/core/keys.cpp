#include "core/keys.h"

#include "core/capture.h"
#include "core/program.h"

namespace kz {

namespace {
constexpr char kCtrlB = 2;
constexpr char kCtrlC = 3;
constexpr char kCtrlP = 16;
constexpr char kCtrlY = 25;
constexpr char kCtrlZ = 26;
}  // namespace

void HandleKey(Program& program, const std::string& key) {
  if (key.size() != 1) return;
  switch (key[0]) {
    case kCtrlB:
      ToggleFlightRecorder(program);
      return;
    case kCtrlC:
    case kCtrlP:
    case kCtrlY:
    case kCtrlZ:
      // The download, printer, reset-menu and display-mode commands are not
      // in this build yet; their keys are kept from the game all the same.
      return;
    default:
      break;
  }
  SerialLine& line = program.machine.serial();
  // Off-line, typed keys are dropped, except by a line that takes commands
  // of its own while no call is up (the modem).
  if (line.CarrierLost() != 1 || line.AcceptsCommandsOffline()) line.Send(key);
}

// The function keys, ALT keys and cursor keys start commands and macros,
// none of which is in this build yet.
void HandleExtendedKey(Program& /*program*/, const std::string& /*key*/) {}

}  // namespace kz
