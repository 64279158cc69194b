#pragma once
// The universe exchanged with the other programs of the game through the
// .twx file (universe/twx_file.h): the database written as one, and one
// merged into the database the way the menu's merge takes another game
// file. The pure steps work on the tables and on the lines of the data
// files; ImportTwxFile and ExportTwxFile run them on the game's files.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "context/universe_tables.h"
#include "universe/twx_file.h"

namespace kz {

struct Program;
struct UniverseTables;

// --- Export ---

// What GAME.DAT says the player has deployed in one sector.
struct DeployedInSector {
  int32_t fighters = -1;  // -1: none listed
  int fighter_type = -1;  // kTwxToll, kTwxOffensive, kTwxDefensive; -1 unknown
  int armid_mines = 0;
  int limpet_mines = 0;
};

// The deployed fighters and mines of the .DAT's sections as the log scan
// writes them, by sector (index = sector number, 0 unused), from lines of
// either sector width. Lines of one sector add up; the first names the
// fighters' mode.
std::vector<DeployedInSector> DeployedFromDat(const std::vector<std::string>& dat_lines,
                                              int universe_size);

// The amounts and percentages of a .PRT line's three products (-1 where a
// field does not hold a number), in a line of either sector width.
struct PortFigures {
  std::array<int32_t, 3> amounts{-1, -1, -1};
  std::array<int, 3> percents{-1, -1, -1};
};
PortFigures PortFiguresOfLine(std::string_view line);

// Everything the export reads, gathered from the tables and the files.
struct TwxSources {
  int universe_size = 0;
  int stardock = 0;  // 0: not known
  std::vector<std::string> port_lines;
  std::vector<DeployedInSector> deployed;  // may be empty
  int32_t created = 0;
  int32_t sector_time = 0;  // the .SCT's time, 0 when there is none
  int32_t port_time = 0;    // the .PRT's time, 0 when there is none
};

// The database as a .twx file: explored sectors with their warps
// (ascending) and info 10, or the port's class; the Stardock sector 9;
// unexplored sectors 11 without warps. Trading ports carry the figures of
// their last .PRT line.
TwxFile TwxFileOfDatabase(const UniverseTables& tables, const TwxSources& sources);

// The name an export is written to: the answer as given when it ends in
// ".twx" (any case), with ".twx" added when it has no "."; nothing for
// another extension, so no data file of the game can be written over.
std::optional<std::string> TwxExportName(std::string_view answer);

struct TwxExportResult {
  bool written = false;
  std::string message;  // what the player is told
  int sectors = 0;
  int explored = 0;
  int ports = 0;
};

// Saves the database (so the file times stand for what is written), then
// writes the .twx file.
TwxExportResult ExportTwxFile(Program& program, std::string_view answer);

// --- Import ---

struct TwxImportSummary {
  int new_sectors = 0;    // sectors the table did not know before
  int warps_added = 0;    // warps added to the table
  int warps_skipped = 0;  // warps to sectors beyond the universe
  int ports_added = 0;
  int ports_updated = 0;  // the file's newer port line took the place of the game's
  int ports_removed = 0;  // the file's newer report says there is no port any more
  int stardock = 0;       // the Stardock taken, 0 for none
  int class_zero_added = 0;
};

// Merges the file's warps into the table: each sector gets the union of its
// warps and the file's, ascending, at most six (its own warps kept first);
// a sector that gains nothing stays as it was. Warps to sectors beyond the
// table are skipped.
void MergeTwxWarps(UniverseTables& tables, const TwxFile& file, TwxImportSummary& summary);

// The game's port file with the file's trading ports merged in (CR LF
// lines): a port the game does not hold is added in sector order; one it
// holds takes the file's class and figures only when the file's report is
// newer than held_time (the .PRT's time) or overwrite is set, and is then
// dropped for a destroyed port or no port. Figures the file does not know
// stay the game's (0 for a new port). Every other line stays as it was.
// Nothing when no line changes. Lines written have `sector_width`-column
// sectors; the game's lines are read in either width.
std::optional<std::string> MergeTwxPorts(const std::vector<std::string>& game_lines,
                                         const TwxFile& file, int64_t held_time, bool overwrite,
                                         TwxImportSummary& summary,
                                         int sector_width = kNarrowSectorWidth);

// A line of the .DAT's special-ports section for a Stardock or class 0 port
// of a map: its sector in `sector_width` columns (every column after it one
// further right in a 5-column game), the port's name place and its warps.
std::string SpecialPortEntry(int sector, bool stardock, const std::vector<int>& warps,
                             int sector_width = kNarrowSectorWidth);
// The .DAT with the entries added at the end of its special-ports section
// (which is made, at the top, when there is none), CR LF lines.
std::string DatWithSpecialPorts(const std::vector<std::string>& dat_lines,
                                const std::vector<std::string>& entries);

struct TwxImportResult {
  bool imported = false;
  std::string message;  // the summary, or why nothing was changed
  TwxImportSummary summary;
};

// Whether a file to merge is a .twx file: recognised by its header, or by
// the extension ".twx" (so that a broken one is refused, not merged as text).
bool IsTwxFile(const Program& program, std::string_view name);

// Reads and checks the file (a refused file changes nothing), merges its
// warps into the table and saves it, its ports into GameName + ".PRT", and
// its Stardock (when the game has none) and class 0 ports (while the game
// knows fewer than three) into the special-ports section of ".DAT". The
// caller writes the busted list and loads the database afterwards, as after
// every merge.
TwxImportResult ImportTwxFile(Program& program, std::string_view name, bool overwrite);

// `--batch export-twx GAME FILE` and `--batch import-twx GAME FILE
// [--overwrite]`, args[0] the command word. Returns the exit status.
int RunTwxBatch(Program& program, const std::vector<std::string>& args);

}  // namespace kz
