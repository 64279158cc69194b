#include "core/ship_control.h"

namespace kz {

// Not built yet (a later issue): until then F2 does nothing.
void ShipControl(Program& /*program*/) {}

}  // namespace kz
