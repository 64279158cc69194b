#include "macro/macro_table.h"

#include "context/program.h"

namespace kz {

// The player's macros are not in this build yet; start-up already loads the
// table through this call.
void LoadMacroTable(Program& /*program*/) {}

}  // namespace kz
