#pragma once
// Merging a .SCT, .WRP or .PRT file of another name into the current game's
// data files, so that the warps and ports it holds join the database.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kz {

struct Program;
struct UniverseTables;

// Merges sector lines ("NNNN" + blank + 4-column warps one blank apart) into
// the sector table. Lines before the first one with a sector number are
// passed over, and so is every line whose sector is not 1..universe_size.
// An explored sector gains the warps it does not hold yet (each appended as
// a blank and the 4-column field); an unexplored one takes the line's warps
// as they stand.
void MergeWarpLines(UniverseTables& tables, const std::vector<std::string>& lines,
                    int universe_size);

// The lines of a file one at a time (nothing at its end), and where merged
// lines go (without their line ends): the merge streams through them, so a
// large file is never held in memory.
using NextLine = std::function<std::optional<std::string_view>()>;
using WriteLine = std::function<void(std::string_view)>;
void MergeWarpLines(UniverseTables& tables, const NextLine& next, int universe_size);

// The game's port file merged with another one by sector number (CR LF
// lines): the lines before the first port line of either file are dropped;
// where both hold a sector the game's own line stays. Nothing when either
// file holds no port line (the files are taken as corrupted).
std::optional<std::string> MergePortLines(const std::vector<std::string>& game_lines,
                                          const std::vector<std::string>& merge_lines);
// The same streamed: false (nothing written) when either file holds no
// port line. The reports run up by sector, so a line for a sector at or
// below one already written (a report repeated) is dropped.
bool MergePortLines(const NextLine& game, const NextLine& merge, const WriteLine& write);

// The menu's merge of the named file, chosen by its extension: "SCT" and
// "WRP" merge warps into the sector table and save it, "PRT" merges port
// lines into GameName + ".PRT"; any other extension does nothing. A name
// without "." only shows a notice. The caller writes the busted list and
// loads the database afterwards.
void MergeDataFile(Program& program, std::string_view file_name);

// The lines of a file as the line reader gives them; empty when it is missing.
std::vector<std::string> ReadFileLines(Program& program, std::string_view name);

}  // namespace kz
