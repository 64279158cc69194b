#pragma once
// The "LEVEL-DIAGRAM" control panel of the level scanners (F6, "W") and the
// help panel of the ether-probe route search (F6, "P"), over the terminal.

#include <array>
#include <string>
#include <string_view>

namespace kz {

struct Program;

inline constexpr std::string_view kLevelDone = "DONE";

// Entries 1 to 7 (index 0 to 6): "DONE" or empty. 1-3 the level files, 4
// levels 1 and 2, 5 all three, 6 the .WRP file, 7 the .EP file.
using LevelStatusTable = std::array<std::string, 7>;

// Draws the panel over y 0..200 and marks the entries whose files exist as
// "DONE"; an entry already "DONE" stays so.
void DrawLevelPanel(Program& program, std::string_view game_name, LevelStatusTable& status);

// Draws the ether-probe help over y 0..77.
void DrawProbeHelp(Program& program);

}  // namespace kz
