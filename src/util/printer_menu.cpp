#include "util/printer_menu.h"

namespace kz {

// Not built yet (a later issue): until then Ctrl-P does nothing.
void PrinterMenu(Program& /*program*/) {}

}  // namespace kz
