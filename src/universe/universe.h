#pragma once
// The universe database: for every sector a 32-character record holding its
// warps and the class of its port, the busted flags, the special ports, and
// the load and save of the game's data files (GameName + ".SCT", ".PRT" and
// the busted and special-port sections of ".DAT").

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>
#include "context/universe_tables.h"

namespace kz {

struct Program;
struct FlavourState;

// The universe size the program works with: the configured size limited to
// 1..kMaxUniverseSize.
int EffectiveUniverseSize(int configured);

// The sector width (4 or 5 columns) of the configured universe: the width
// of every sector number the game's files hold and of the sector questions.
int GameSectorWidth(const Program &program);

// A sector number field of a record or a file line read with ParseInt; a
// field of nothing but blanks reads 0 (no sector).
int SectorFieldNumber(std::string_view field);
// The sector number at the start of a data-file line, in columns 1-4 or,
// when column 5 is a digit, 1-5; 0 for a line without one (headers,
// prompts, empty lines), which every reader skips.
int SectorAtLineStart(std::string_view line);
// The record of a .SCT or .WRP line (sector number, blank, warp slots) in a
// table of sector width `width`: the line's warp area as it is when the line
// has that width, else its warps laid out again in that width (port code
// blank).
std::string RecordFromLine(std::string_view line, int width);

// --- Table life cycle ---

// Re-creates the sector table with `size` records, each "   0" padded to 32
// characters (no data).
void CreateSectorTable(UniverseTables &tables, int size);
// Re-creates the sector table as a scratch table of `size` records of 32 NUL
// characters (the route-warp assembly).
void CreateScratchTable(UniverseTables &tables, int size);
// Re-creates the busted table with `size` entries, all 0.
void CreateBustedTable(UniverseTables &tables, int size);
// The universe size changed while the database is loaded: the table grows
// to `size` records (new ones without data) or shrinks to it, though never
// below its highest explored sector, so no learned sector is dropped. A
// table that is not the database is left alone.
void ResizeSectorTable(UniverseTables &tables, int size);
// Keeps only the first two records (memory hand-back); the table must not be
// read again before the next load.
void ShrinkSectorTable(UniverseTables &tables);

// The highest sector number the sector table holds (0 when empty).
int SectorTableSize(const UniverseTables &tables);

// --- Sector operations shared by every part of the program ---
// Sector numbers outside the table are never stored and read as no data.

// The record as text (32 characters; empty for a sector outside the table).
std::string_view RecordText(const UniverseTables &tables, int sector);
// Sets the record to text padded with blanks or cut to 32 characters.
void SetRecord(UniverseTables &tables, int sector, std::string_view text);

// True unless the record starts with "   0" (or, in the scratch table, NUL).
bool HasData(const UniverseTables &tables, int sector);
// Reads the six slots in order; the first slot that reads 0 or blank ends
// the list.
WarpList WarpsOf(const UniverseTables &tables, int sector);
// WarpsOf of every sector (index = sector number), read once after each
// change of the table.
const std::vector<WarpList> &AllWarps(const UniverseTables &tables);
// text: one 5-character field per warp, the number right-aligned in 5
// columns. The record's warp area becomes the text without its first
// character, padded or cut to 30; the port code stays.
void StoreWarps(UniverseTables &tables, int sector, std::string_view text);
// Characters 31-32 become "P" + digit; the warps stay.
void StorePortClass(UniverseTables &tables, int sector, char digit);
// Characters 31-32 become two blanks (no port known).
void ClearPortCode(UniverseTables &tables, int sector);
// The last character of the record: '0'..'9', or a blank for no port.
char ClassDigit(const UniverseTables &tables, int sector);
// Scratch table: appends a 5-character slot (4-column number and a blank)
// behind the slots already there; a full record is left as it is.
void AppendScratchWarp(UniverseTables &tables, int sector, int warp);

bool Busted(const UniverseTables &tables, int sector);
void SetBusted(UniverseTables &tables, int sector, int value);
void ClearAllBusted(UniverseTables &tables);

// --- Data files ---

// A load that must end the program at once, writing nothing: start-up
// catches it, prints `lines` in 80 x 25 text mode and exits. (A .SCT sector
// above the universe size is skipped by the load instead, see
// LoadDatabase.)
struct DatabaseAbort : std::runtime_error {
  DatabaseAbort();
  std::array<std::string_view, 3> lines;
};

// The share of the universe known: known sectors divided by the universe
// size, in percent, a half rounded to the even neighbour.
int ExploredPercentOf(int known_sectors, int universe_size);
// Recomputes ExploredPercent for a changed universe size from the sectors
// the table knows (what the load would count once they are saved), and
// redraws the console's field when the console is shown.
void RecountExplored(Program &program);

// Rebuilds SectorTable, BustedTable, ClassZeroPorts, %16 (Stardock) and
// ExploredPercent from GameName + ".SCT", ".DAT" and ".PRT". Lines of the
// .SCT that name sectors above the universe size are skipped and counted
// (UniverseTables::sectors_beyond); this form tells the player so with a
// status alert.
void LoadDatabase(Program &program);
// The same with the progress bar and percentage display of the status panel
// on or off, and without the alert (a batch command prints
// SkippedSectorsText itself).
void LoadDatabase(Program &program, bool show_progress);
// What the last load skipped, for the player: empty when it skipped
// nothing.
std::string SkippedSectorsText(const Program &program);
// What a batch command loads of its game: the configuration when the game
// has one (else the configuration as given stands; start-up would open the
// menu) and the database, with what the load skipped on standard error.
// False, with the reason on standard error, when a file cannot be read.
bool LoadGameForBatch(Program &program);
// Re-creates BustedTable and ClassZeroPorts and fills them, and %16 when a
// Stardock line is there, from the special-ports and busted sections of
// GameName + ".DAT" (nothing when the file is missing). Part of the load;
// the configuration load calls it on its own after re-creating the tables.
void ReadDatSections(Program &program);
// Writes GameName + ".SCT" from the sector table (explored sectors in
// ascending order), followed by the old file's lines the load skipped as
// above the universe size. Mode 1 shows a message and shrinks the table afterwards.
// A failed write throws RunError (61 for a full disk); the old file stays.
void SaveDatabase(Program &program, int mode = 0);
// Rewrites the busted section at the end of GameName + ".DAT" from the
// busted table, when busts were added or removed since it was read; entries
// of the old section that the table cannot hold (above its size) are kept.
void WriteBustedList(Program &program);

// `--batch load GAME`, with args the words after "load": loads the game's
// database without a window and prints the canonical dump of the tables (see
// src/universe/README.md) to standard output. Returns the exit status.
int RunBatchLoad(Program &program, const std::vector<std::string> &args);
// The canonical dump itself.
std::string DumpTables(const Program &program);
// The line `--batch load` writes to standard error about the game's flavour.
std::string FlavourLine(const FlavourState &flavour);

}  // namespace kz
