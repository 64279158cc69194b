#include "analysis/ether_probe.h"

namespace kz {

// Not built yet (a later issue): until then F6 "P" does nothing.
void EtherProbeSearch(Program& /*program*/) {}

}  // namespace kz
