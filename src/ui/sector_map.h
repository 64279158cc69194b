#pragma once
// The graphical sector map (F5). The caller saves and restores the console
// around it.

namespace kz {

struct Program;

void ShowSectorMap(Program& program);

}  // namespace kz
