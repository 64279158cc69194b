#include "universe/port_format.h"

namespace kz {

// Not built yet (a later issue): until then the port file is left as it is.
void FormatPortFile(Program& /*program*/, std::string_view /*version*/) {}

}  // namespace kz
