#include "ui/ships_library.h"

namespace kz {

// Not built yet (a later issue): until then F1 does nothing.
void ShipsLibrary(Program& /*program*/) {}

}  // namespace kz
