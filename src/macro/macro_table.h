#pragma once
// The player's macros: the .mac files of the current directory on ALT-0 to
// ALT-9, and the one-line macros of "kzmacros.fil" on ALT-B, H, I, J, N, D,
// V, W and ALT-F1 to ALT-F5.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kz {

struct Program;
struct MacroState;

// Longest one-line macro and description kept from "kzmacros.fil".
inline constexpr size_t kMacroLineLength = 72;
// A macro file's script is made of this many lines at most.
inline constexpr int kMacroFileLines = 10;

// The slot (1 to 23) of UserMacroKeys for an extended key's scan code; 0
// when the key has no slot.
int UserMacroSlot(uint8_t scan_code);
// The key of a slot as the player presses it ("ALT-0", "ALT-B", "ALT-F1").
std::string UserMacroKeyName(int slot);

// The lines of a text file: ended by CR LF, a lone CR or a lone LF; a last
// line without an end counts, a final end-of-file mark (code 26) does not.
std::vector<std::string> MacroFileLines(std::string_view text);

// The script of a macro file's text: its first ten lines joined without
// their line ends.
std::string MacroFileScript(std::string_view text);

// Fills slots 11 to 23 and their descriptions from the text of
// "kzmacros.fil": a line beginning with "'" describes the slot being read,
// any other line is its script and moves on to the next slot; lines after
// slot 23 are not read.
void ReadMacroLines(std::string_view text, MacroState& macro);

// The text of "kzmacros.fil" for slots 11 to 23: for each slot its
// description as a comment line when it has one, then its script line (an
// empty line for an empty slot); every line ends in CR LF.
std::string MacroLinesText(const MacroState& macro);

// Writes "kzmacros.fil" anew from the table. When the file cannot be
// written the player is told on the status line and false is returned; the
// table in memory is left as it is.
bool SaveMacroLines(Program& program);

// Fills the table (at start-up and when the macro menu opens): the file
// slots anew, then the one-line macros from "kzmacros.fil" when it is there.
// Descriptions the file does not hold are kept.
void LoadMacroTable(Program& program);

// The script to run for a slot: a macro file's script (read now, so changes
// take effect at once), or the one-line macro. A file that can no longer be
// read gives a status alert and the empty script.
std::string GetUserMacro(Program& program, int slot);

}  // namespace kz
