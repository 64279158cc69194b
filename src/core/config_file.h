#pragma once
// The game's configuration file, GameName + ".cfg".

namespace kz {

struct Program;

// Sets the configuration to its defaults, then reads the game's
// configuration file (or runs the configuration menu when there is none).
void LoadConfiguration(Program& program);
// Writes the configuration and the ship settings to the game's file.
void WriteConfigFile(Program& program);

}  // namespace kz
