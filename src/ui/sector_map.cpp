#include "ui/sector_map.h"

namespace kz {

// Not built yet (a later issue): until then F5 only restores the screen
// around an empty map.
void ShowSectorMap(Program& /*program*/) {}

}  // namespace kz
