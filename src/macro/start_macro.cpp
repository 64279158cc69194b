#include "macro/start_macro.h"

namespace kz {

// Not built yet (a later issue): until then no key has a macro.
void StartMacro(Program& /*program*/, const std::string& /*key*/) {}

}  // namespace kz
