#pragma once
// The universe tables: for every sector a record holding its warps and the
// class of its port, and the busted flags.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kz {

inline constexpr int kMaxUniverseSize = 30000;
inline constexpr int kDefaultUniverseSize = 1000;
inline constexpr int kWarpSlots = 6;

// The sector width of a game: every sector number the program writes in a
// record or a file line is right-aligned in this many columns, 4 up to 9,999
// sectors (the game's own layout there), 5 from 10,000 on.
inline constexpr int kNarrowSectorWidth = 4;
inline constexpr int kWideSectorWidth = 5;
inline constexpr int kWideUniverseSize = 10000;
constexpr int SectorWidthFor(int universe_size) {
  return universe_size >= kWideUniverseSize ? kWideSectorWidth : kNarrowSectorWidth;
}
// A warp slot is the number and a blank; the record is six slots and the
// port code.
constexpr size_t WarpSlotLength(int width) { return static_cast<size_t>(width) + 1; }
constexpr size_t WarpAreaLength(int width) { return kWarpSlots * WarpSlotLength(width); }
constexpr size_t SectorRecordLength(int width) { return WarpAreaLength(width) + 2; }

// The lengths in a game of 4-column sectors.
inline constexpr size_t kSectorRecordLength = SectorRecordLength(kNarrowSectorWidth);   // 32
inline constexpr size_t kWarpAreaLength = WarpAreaLength(kNarrowSectorWidth);           // 30
inline constexpr size_t kWarpSlotLength = WarpSlotLength(kNarrowSectorWidth);           // 5
inline constexpr size_t kMaxSectorRecordLength = SectorRecordLength(kWideSectorWidth);  // 38

// A record (of the table's sector width w): six warp slots of w + 1
// characters (the sector number right-aligned in the first w, then a
// blank), then the port code ("P" + class digit, or two blanks). Storage is
// always the wide length; only the first SectorRecordLength(w) characters
// are the record.
using SectorRecord = std::array<char, kMaxSectorRecordLength>;

// The warps of one sector in slot order (the order the game listed them).
struct WarpList {
  std::array<int16_t, kWarpSlots> sectors{};
  int count = 0;
  const int16_t *begin() const { return sectors.data(); }
  const int16_t *end() const { return sectors.data() + count; }
  bool empty() const { return count == 0; }
  int size() const { return count; }
  int operator[](int i) const { return sectors[static_cast<size_t>(i)]; }
};

// The warps of every record of a sector table as WarpsOf reads them, kept
// for the searches that visit many sectors per query.
struct ParsedWarps {
  uint64_t built_for = ~uint64_t{0};  // the warp_changes the lists were read at
  std::vector<WarpList> lists;
};

struct UniverseTables {
  // Index = sector number; index 0 is unused, so the table holds
  // UniverseSize + 1 records (3 after the shrink of a mode 1 save).
  // Changed only through the functions of universe/universe.h, which count
  // every change of the warps in warp_changes.
  std::vector<SectorRecord> SectorTable;
  // The sector width the records are laid out in, set with the table's
  // size.
  int sector_width = kNarrowSectorWidth;
  uint64_t warp_changes = 0;
  // Read again from SectorTable when warp_changes has moved on.
  mutable ParsedWarps parsed_warps;
  // Index = sector number, 1 = busted at this sector's port.
  std::vector<int16_t> BustedTable;
  // True once a bust was added or removed since the busted table was last
  // read from or written to the .DAT file; only then is its section
  // rewritten.
  bool busted_changed = false;
  // The first three class 0 ports of the .DAT file, 0 = none.
  std::array<int, 3> ClassZeroPorts{};
  // Explored sectors (lines read from the .SCT file) in percent of the
  // universe.
  int ExploredPercent = 0;
  // True while SectorTable is the database as loaded (and changed since);
  // false before the first load, during a load, and after the table was
  // shrunk or made a scratch table. Only then may a save write the .SCT.
  bool holds_database = false;
  // Lines of the .SCT file the last load skipped, as they name sectors
  // above the universe size. The save keeps them in the file, so nothing is
  // lost until the size is set right.
  int sectors_beyond = 0;
};

}  // namespace kz
