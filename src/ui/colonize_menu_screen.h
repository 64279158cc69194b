#pragma once
// The "COLONIZE MACRO" panel of the colonising macro: x 100..540, y 1..183.

namespace kz {

struct Program;

void DrawColonizeMenu(Program& program);

}  // namespace kz
