#include "analysis/exploration_menu.h"

namespace kz {

// Not built yet (a later issue): until then every item of the data menu does
// nothing and asks for no clearing.
bool PerformDataFunction(Program& /*program*/, int /*choice*/, bool& /*file_list_shown*/) {
  return false;
}

}  // namespace kz
