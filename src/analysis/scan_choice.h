#pragma once
// The choice behind F6: W draws the level diagram of warps, P runs the
// ether-probe routines.

#include <string_view>

namespace kz {

struct Program;

inline constexpr std::string_view kLevelOrProbeText =
    "Level Diagram Warps    Run Ether Probe Routines";

void LevelOrProbeChoice(Program& program);

}  // namespace kz
