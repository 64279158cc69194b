#pragma once
// The "DATA MENU" screen of the data menu (F4).

namespace kz {

struct Program;

void DrawDataMenu(Program& program);

}  // namespace kz
