#pragma once
// The macro menu (F7): the player's one-line macros and their descriptions,
// edited in place, the macro files on ALT-0 to ALT-9, and the list of the
// built-in macros.

#include <string_view>

namespace kz {

struct Program;

// The slot (11 to 23) that a key edits in the menu's view of the player's
// macros, or 0. The keys are taken by their last character: B, H, I, J, N,
// D, V, W (either case) and ";" to "?", which are also the last characters
// of F1 to F5 (so F1 edits the ALT-F1 macro), and every extended key whose
// code ends in one of them.
int MacroMenuSlot(std::string_view key);

// The menu screen; runs until Enter or Escape. Loads the macro table when it
// opens, and writes "kzmacros.fil" after every edit.
void MacroMenu(Program& program);

}  // namespace kz
