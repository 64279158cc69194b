#pragma once
// Reformatting the game's .PRT port file from one layout of the MajorBBS game
// to the other (the reset menu's "Format .PRT").

#include <string_view>

namespace kz {

struct Program;

// version "L" (either case) formats from the L layout, anything else from
// the M layout.
void FormatPortFile(Program& program, std::string_view version);

}  // namespace kz
