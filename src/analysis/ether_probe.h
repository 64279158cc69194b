#pragma once
// The ether-probe route search (F6, "P").

namespace kz {

struct Program;

void EtherProbeSearch(Program& program);

}  // namespace kz
