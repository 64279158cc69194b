#pragma once
// What the keys typed at the terminal do: ordinary keys go to the game, a
// few control keys and the function keys start the program's own commands.

#include <string>

namespace kz {

struct Program;

// A one-byte key.
void HandleKey(Program& program, const std::string& key);
// A two-byte key: NUL and the scan code.
void HandleExtendedKey(Program& program, const std::string& key);

}  // namespace kz
