#include "util/dos_shell.h"

namespace kz {

// Not built yet (a later issue): until then F9 and F10 do nothing, and the
// utility menu never asks for the carriage return.
void DosShell(Program& /*program*/) {}
void UtilityMenu(Program& /*program*/, int& /*carrier_flag*/) {}

}  // namespace kz
