#pragma once
// The universe tables: for every sector a 32-character record holding its
// warps and the class of its port, and the busted flags.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kz {

inline constexpr int kMaxUniverseSize = 5000;
inline constexpr int kDefaultUniverseSize = 1000;
inline constexpr size_t kSectorRecordLength = 32;
inline constexpr size_t kWarpAreaLength = 30;  // six 5-character warp slots
inline constexpr int kWarpSlots = 6;
inline constexpr size_t kWarpSlotLength = 5;

// A record: characters 1-30 are six warp slots of 5 characters (the sector
// number right-aligned in the first 4, then a blank), 31-32 the port code
// ("P" + class digit, or two blanks).
using SectorRecord = std::array<char, kSectorRecordLength>;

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
