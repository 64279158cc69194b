#pragma once
// The level-diagram screen and its scanners (F6, "W").

namespace kz {

struct Program;

void LevelDiagramAction(Program& program);

}  // namespace kz
