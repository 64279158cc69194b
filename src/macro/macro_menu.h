#pragma once
// The macro menu (F7): the player's one-line macros and the list of the
// built-in ones.

namespace kz {

struct Program;

void MacroMenu(Program& program);

}  // namespace kz
