#include "macro/macro_menu.h"

namespace kz {

// Not built yet (a later issue): until then F7 does nothing.
void MacroMenu(Program& /*program*/) {}

}  // namespace kz
