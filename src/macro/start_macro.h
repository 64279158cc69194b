#pragma once
// Running the macro bound to an ALT, function or cursor key.

#include <string>

namespace kz {

struct Program;

// Looks the key up and runs the player's macro or the built-in macro bound
// to it; a key without a macro does nothing.
void StartMacro(Program& program, const std::string& key);

}  // namespace kz
