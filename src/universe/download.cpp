#include "universe/download.h"

namespace kz {

// Not built yet (a later issue): until then Ctrl-C does nothing.
void DownloadUniverse(Program& /*program*/) {}

}  // namespace kz
