#pragma once
// The log scanner's working tables and its three steps, each a pure function
// over lines: scanning the capture log, merging the previous .DAT file, and
// writing the new .DAT text. `ScanLogFile` (log_operations.h) runs them on files.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "logscan/line_source.h"
#include "logscan/scan_list.h"

namespace kz {

struct UniverseTables;

inline constexpr size_t kFoundEntries = 50;
inline constexpr size_t kFoundEntryLength = 76;
// A found entry of a game of `sector_width`-column sectors: the key and every
// column after it one further right in a 5-column game.
constexpr size_t FoundEntryLength(int sector_width) {
  return kFoundEntryLength + static_cast<size_t>(sector_width) - 4;
}
inline constexpr size_t kFighterEntryLength = 64;
inline constexpr size_t kPlanetListSize = 150;
inline constexpr size_t kSectorBlockSize = 35;
inline constexpr size_t kFighterListSize = 200;
inline constexpr size_t kMineListSize = 250;
inline constexpr size_t kFleetListSize = 50;
inline constexpr size_t kInventoryListSize = 25;

// Index into StatsScan::statistics.
enum Statistic : size_t {
  kCreditsToRob = 0,
  kPlanetsInGame = 1,
  kPlanetsWithCitadels = 2,
  kFightersInGame = 3,
  kMinesInGame = 4,
};

struct StatsScan {
  StatsScan();

  // The game's sector width (4 or 5 columns, SectorWidthFor the universe
  // size): set by the scan and the merge, the width of every sector key and
  // entry they store.
  int sector_width = 4;
  // Planets and special ports seen in sector displays: records of
  // FoundEntryLength(sector_width) characters (or empty), the sector key in
  // the first sector_width; an entry is in use when its ":" follows the key
  // and a blank, and the entries in use form one block from entry 1.
  std::vector<std::string> found;
  // The last four characters of the sector keys of the found entries in
  // use, packed, so that a new entry is compared by number first. Rebuilt
  // from `found` when a log scan starts.
  std::array<uint32_t, kFoundEntries> found_keys{};
  size_t found_keys_count = 0;
  ScanList personal{kPlanetListSize};
  ScanList corporate{kPlanetListSize};
  ScanList block{kSectorBlockSize};     // the sector display being examined
  ScanList fighters{kFighterListSize};  // 64-character records
  ScanList armid{kMineListSize};
  ScanList limpet{kMineListSize};
  ScanList fleet{kFleetListSize};
  ScanList inventory{kInventoryListSize};
  std::array<std::string, 5> statistics;  // each "Not Found" at first
  std::string statistics_header;
  std::string current_sector_key;  // empty until a readable sector display

  // Called once per handler run in which a list overflowed (and once per
  // merge that found the found list full).
  std::function<void()> on_limit;
  int limit_warnings = 0;
  // Sectors marked busted by this scan's log and merge.
  int busted_marks = 0;
};

// True when the found-list entry is in use: its 6th character is ":" (a
// 4-column key), or its 7th after a digit and a blank (a 5-column key).
bool FoundInUse(std::string_view entry);
// The sector width of a found entry in use (4 or 5).
int FoundEntryWidth(std::string_view entry);
// The number of found-list entries in use.
size_t FoundCount(const StatsScan& scan);

// Reads the capture log to its end and fills the tables; busted messages
// mark the current sector (1..universe_size) in universe.BustedTable.
void ScanLogLines(LineSource& log, StatsScan& scan, UniverseTables& universe, int universe_size);

// The same scan over a whole log in memory, cut into lines as TextLines
// cuts them, with the same tables as the result. The lines that may open a
// screen are found in pieces of `chunk_bytes` on up to `threads` threads (0:
// one per processor). `read_past`, when given, is called now and then with
// a position of the log before which the scan reads nothing more (the caller
// may let go of that part of the text); a scan that does read there again
// must still find the same bytes.
inline constexpr size_t kLogChunkBytes = size_t{1} << 20;
void ScanLogText(std::string_view log, StatsScan& scan, UniverseTables& universe, int universe_size,
                 unsigned threads = 0, size_t chunk_bytes = kLogChunkBytes,
                 const std::function<void(size_t)>& read_past = {});

// Merges the found section of the previous .DAT file into the found list and
// marks the sectors of its busted section in universe.BustedTable.
void MergePreviousDat(LineSource& dat, StatsScan& scan, UniverseTables& universe,
                      int universe_size);

// Sorts the found entries in use by sector, keeping the order of entries of
// one sector.
void SortFoundList(StatsScan& scan);

// The citadel count from statistics 2 and 3.
int CitadelCount(const StatsScan& scan);

// The whole new .DAT file, CR LF line ends.
std::string DatFileText(const StatsScan& scan, const UniverseTables& universe, int universe_size);

}  // namespace kz
