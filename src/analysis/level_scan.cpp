#include "analysis/level_scan.h"

namespace kz {

// Not built yet (a later issue): until then F6 "W" does nothing.
void LevelDiagramAction(Program& /*program*/) {}

}  // namespace kz
