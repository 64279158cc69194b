// The sector, busted and special-port tables and the operations on single
// sectors that every part of the program performs the same way.

#include <algorithm>
#include <cstring>

#include "base/text.h"
#include "context/program.h"
#include "universe/universe.h"

namespace kz {

namespace {

// Sector data is kept as fixed-width text, one record per sector: warp slots of sector_width
// columns plus a blank, then a mark and a class digit as the port code. Index 0 exists but InTable
// rejects it, so sector numbers serve directly as indexes, and calls for sectors outside the table
// do nothing or return an empty value. Functions that change warps raise warp_changes, which tells
// AllWarps that its parsed copy is stale. A table must be created before records are stored, and
// holds_database separates the real database from scratch use of the same memory.
bool InTable(const UniverseTables &tables, int sector) {
  return sector >= 1 && sector < static_cast<int>(tables.SectorTable.size());
}

// "   0" (or "    0") padded with blanks: the first slot reads 0.
SectorRecord NoDataRecord(int width) {
  // HasData recognises this exact pattern as "nothing known", so the zero must end the first slot:
  // at width 4 the record starts with "   0".
  SectorRecord record;
  record.fill(' ');
  record[static_cast<size_t>(width) - 1] = '0';
  return record;
}

size_t RecordLength(const UniverseTables &tables) {
  return SectorRecordLength(tables.sector_width);
}

}  // namespace

// A configured size of 0 or less becomes 1, so callers can allocate and loop without testing it
// again.
int EffectiveUniverseSize(int configured) { return std::clamp(configured, 1, kMaxUniverseSize); }

int GameSectorWidth(const Program &program) {
  return SectorWidthFor(EffectiveUniverseSize(program.config.UniverseSize));
}

// Fields holding just blanks, NULs or other control characters count as 0 without being parsed.
// That lets the slots of a NUL-filled scratch record read as empty.
int SectorFieldNumber(std::string_view field) {
  bool has_text = std::any_of(field.begin(), field.end(),
                              [](char c) { return static_cast<unsigned char>(c) > 32; });
  return has_text ? ParseInt(field) : 0;
}

// The line itself decides whether its number takes 4 or 5 columns, so files written in either
// width can be read by any game.
int SectorAtLineStart(std::string_view line) {
  return SectorFieldNumber(line.substr(0, static_cast<size_t>(LineSectorWidth(line))));
}

// Works on a whole file line, sector number included. With equal widths the text is taken over as
// it stands, port code too; otherwise just the warps are carried over and the port columns come
// out blank.
std::string RecordFromLine(std::string_view line, int width) {
  const int line_width = LineSectorWidth(line);
  const size_t start = static_cast<size_t>(line_width) + 1;
  if (line_width == width)
    return PadCut(Mid(line, start + 1, WarpAreaLength(width)), SectorRecordLength(width));
  // Another width: each slot's number moves into the table's slot width.
  std::string record;
  const std::string_view area = Mid(line, start + 1, WarpAreaLength(line_width));
  const size_t slot = WarpSlotLength(line_width);
  // A 4-column slot holds at most 9999, so warp 10000 from a 5-column line is dropped when the
  // table is narrow.
  const int most = width <= 4 ? 9999 : kMaxUniverseSize;
  for (size_t at = 0; at < area.size(); at += slot) {
    // The last field may be cut short by the end of the line, hence the smaller of the two
    // lengths.
    const std::string_view field = area.substr(at, std::min(slot - 1, area.size() - at));
    // The first empty or zero slot ends the list; anything behind it is not read.
    if (SectorFieldNumber(field) == 0) break;
    // A number that names no sector a table of this width can hold (a
    // garbled line) has no place in its record: it is left out.
    const int32_t warp = ParseInt32(field);
    if (warp < 1 || warp > most) continue;
    record += SectorText(warp, width) + " ";
  }
  return PadCut(record, SectorRecordLength(width));
}

void CreateSectorTable(UniverseTables &tables, int size) {
  // The width must be set before NoDataRecord is called with it, and it fixes the layout of all
  // later reads and writes.
  tables.sector_width = SectorWidthFor(size);
  tables.SectorTable.assign(static_cast<size_t>(std::max(size, 0)) + 1,
                            NoDataRecord(tables.sector_width));
  ++tables.warp_changes;
  tables.holds_database = true;
}

// Records are filled with NUL instead of the "no data" pattern, because AppendScratchWarp finds
// its next free slot by looking for a NUL.
void CreateScratchTable(UniverseTables &tables, int size) {
  tables.sector_width = SectorWidthFor(size);
  SectorRecord empty;
  empty.fill('\0');
  tables.SectorTable.assign(static_cast<size_t>(std::max(size, 0)) + 1, empty);
  ++tables.warp_changes;
  tables.holds_database = false;
}

void CreateBustedTable(UniverseTables &tables, int size) {
  tables.BustedTable.assign(static_cast<size_t>(std::max(size, 0)) + 1, 0);
  tables.busted_changed = false;
}

void ResizeSectorTable(UniverseTables &tables, int size) {
  // A scratch or shrunken table holds no records worth keeping, so it is left alone.
  if (!tables.holds_database) return;
  // The table never shrinks below the highest sector with data: asked for 1000 while sector 1500
  // has data, it keeps 1500.
  int keep = std::max(size, 0);
  for (int sector = SectorTableSize(tables); sector > keep; --sector) {
    if (HasData(tables, sector)) {
      keep = sector;
      break;
    }
  }
  const int width = SectorWidthFor(keep);
  if (width != tables.sector_width) {
    // The records are laid out again in the new width, warps and port code
    // kept.
    for (size_t sector = 1; sector < tables.SectorTable.size(); ++sector) {
      SectorRecord &record = tables.SectorTable[sector];
      const size_t old_area = WarpAreaLength(tables.sector_width);
      // Mark and digit are saved first because the record is blanked and refilled below, and the
      // text from RecordFromLine does not carry them in this case.
      const char mark = record[old_area];
      const char digit = record[old_area + 1];
      // The record is dressed up as a file line in the old width so that RecordFromLine can do the
      // conversion.
      std::string line = SectorText(static_cast<int>(sector), tables.sector_width) + " " +
                         std::string(record.data(), old_area);
      std::string text = RecordFromLine(line, width);
      // An unexplored record converts to all blanks, which HasData would take for an explored
      // sector without warps, so its "no data" pattern is put back. The test still needs the old
      // sector_width, which is why that field changes after the loop.
      if (!HasData(tables, static_cast<int>(sector)))
        text = std::string(NoDataRecord(width).data(), SectorRecordLength(width));
      record.fill(' ');
      std::memcpy(record.data(), text.data(), text.size());
      record[WarpAreaLength(width)] = mark;
      record[WarpAreaLength(width) + 1] = digit;
    }
    tables.sector_width = width;
  }
  // Sectors gained by growing start as "no data" in the new width.
  tables.SectorTable.resize(static_cast<size_t>(keep) + 1, NoDataRecord(width));
  ++tables.warp_changes;
}

void ShrinkSectorTable(UniverseTables &tables) {
  // At most indexes 0 to 2 survive. The shrink_to_fit call is there because resize alone keeps the
  // capacity.
  tables.SectorTable.resize(std::min<size_t>(tables.SectorTable.size(), 3));
  tables.SectorTable.shrink_to_fit();
  ++tables.warp_changes;
  tables.holds_database = false;
}

int SectorTableSize(const UniverseTables &tables) {
  return tables.SectorTable.empty() ? 0 : static_cast<int>(tables.SectorTable.size()) - 1;
}

// The view points into the table, so it must not be held across a call that recreates or resizes
// it.
std::string_view RecordText(const UniverseTables &tables, int sector) {
  if (!InTable(tables, sector)) return {};
  const SectorRecord &record = tables.SectorTable[static_cast<size_t>(sector)];
  return {record.data(), RecordLength(tables)};
}

void SetRecord(UniverseTables &tables, int sector, std::string_view text) {
  if (!InTable(tables, sector)) return;
  SectorRecord &record = tables.SectorTable[static_cast<size_t>(sector)];
  // Longer text is cut to the record length and shorter text is padded with blanks, so no remains
  // of the old record show through.
  size_t n = std::min(text.size(), RecordLength(tables));
  if (n > 0) std::memcpy(record.data(), text.data(), n);
  std::fill(record.begin() + static_cast<ptrdiff_t>(n), record.end(), ' ');
  ++tables.warp_changes;
}

// A blank record counts as data: it stands for an explored sector without known warps. A leading
// NUL or a first slot of 0 means nothing is known.
bool HasData(const UniverseTables &tables, int sector) {
  std::string_view record = RecordText(tables, sector);
  if (record.empty()) return false;
  const size_t width = static_cast<size_t>(tables.sector_width);
  return record[0] != '\0' &&
         record.substr(0, width) != std::string_view("    0").substr(5 - width);
}

WarpList WarpsOf(const UniverseTables &tables, int sector) {
  WarpList list;
  std::string_view record = RecordText(tables, sector);
  if (record.empty()) return list;
  int size = SectorTableSize(tables);
  const size_t width = static_cast<size_t>(tables.sector_width);
  for (int k = 0; k < kWarpSlots; ++k) {
    int warp = SectorFieldNumber(record.substr(static_cast<size_t>(k) * (width + 1), width));
    if (warp == 0) break;
    // A number the table cannot hold (a hand-edited file) is passed over, so
    // no reader ever indexes outside its tables.
    if (warp < 0 || warp > size) continue;
    list.sectors[static_cast<size_t>(list.count++)] = static_cast<int16_t>(warp);
  }
  return list;
}

// The parsed lists are rebuilt in full on the first call after a change and then reused. The
// returned reference shows new contents after a later rebuild, so don't keep it while changing
// warps.
const std::vector<WarpList> &AllWarps(const UniverseTables &tables) {
  ParsedWarps &parsed = tables.parsed_warps;
  if (parsed.built_for != tables.warp_changes || parsed.lists.size() != tables.SectorTable.size()) {
    parsed.lists.resize(tables.SectorTable.size());
    for (size_t sector = 0; sector < parsed.lists.size(); ++sector)
      parsed.lists[sector] = WarpsOf(tables, static_cast<int>(sector));
    parsed.built_for = tables.warp_changes;
  }
  return parsed.lists;
}

// Expects right-aligned 5-column fields such as "   12  345". For a 4-column table, dropping the
// first character gives the slots "  12 " and " 345" directly. Empty text blanks the warps, after
// which HasData reports the sector as explored.
void StoreWarps(UniverseTables &tables, int sector, std::string_view text) {
  if (!InTable(tables, sector)) return;
  SectorRecord &record = tables.SectorTable[static_cast<size_t>(sector)];
  const size_t area = WarpAreaLength(tables.sector_width);
  std::string laid_out;
  std::string_view warps = text.empty() ? text : text.substr(1);
  if (tables.sector_width != kNarrowSectorWidth) {
    // The prompt watcher's fields are 5 columns: one more blank in front of
    // each gives the table's slots.
    for (size_t at = 0; at < text.size(); at += 5) {
      const int warp = SectorFieldNumber(text.substr(at, 5));
      if (warp == 0) break;
      laid_out += SectorText(warp, tables.sector_width) + " ";
    }
    warps = laid_out;
  }
  // Writing stops at the end of the warp area, so the port code behind it is kept.
  warps = warps.substr(0, std::min(warps.size(), area));
  std::memcpy(record.data(), warps.data(), warps.size());
  std::fill(record.begin() + static_cast<ptrdiff_t>(warps.size()),
            record.begin() + static_cast<ptrdiff_t>(area), ' ');
  ++tables.warp_changes;
}

// The parsed warp lists don't contain port codes, so warp_changes stays as it is here and in
// ClearPortCode.
void StorePortClass(UniverseTables &tables, int sector, char digit) {
  if (!InTable(tables, sector)) return;
  SectorRecord &record = tables.SectorTable[static_cast<size_t>(sector)];
  const size_t area = WarpAreaLength(tables.sector_width);
  record[area] = 'P';
  record[area + 1] = digit;
}

void ClearPortCode(UniverseTables &tables, int sector) {
  if (!InTable(tables, sector)) return;
  SectorRecord &record = tables.SectorTable[static_cast<size_t>(sector)];
  const size_t area = WarpAreaLength(tables.sector_width);
  record[area] = ' ';
  record[area + 1] = ' ';
}

// Returns the record's last column without looking at the mark before it; a blank means no class.
char ClassDigit(const UniverseTables &tables, int sector) {
  std::string_view record = RecordText(tables, sector);
  return record.empty() ? ' ' : record.back();
}

void AppendScratchWarp(UniverseTables &tables, int sector, int warp) {
  if (!InTable(tables, sector)) return;
  SectorRecord &record = tables.SectorTable[static_cast<size_t>(sector)];
  const size_t length = RecordLength(tables);
  const size_t slot_length = WarpSlotLength(tables.sector_width);
  size_t used = 0;
  while (used + slot_length <= length && record[used] != '\0') used += slot_length;
  // A full record silently drops further warps.
  if (used + slot_length > length) return;
  std::string slot = SectorText(warp, tables.sector_width) + " ";
  std::memcpy(record.data() + used, slot.data(), slot_length);
  ++tables.warp_changes;
}

bool Busted(const UniverseTables &tables, int sector) {
  if (sector < 1 || sector >= static_cast<int>(tables.BustedTable.size())) return false;
  return tables.BustedTable[static_cast<size_t>(sector)] == 1;
}

void SetBusted(UniverseTables &tables, int sector, int value) {
  if (sector < 1 || sector >= static_cast<int>(tables.BustedTable.size())) return;
  int16_t &entry = tables.BustedTable[static_cast<size_t>(sector)];
  // Setting the value already held does not mark the table as changed.
  if (entry != value) tables.busted_changed = true;
  entry = static_cast<int16_t>(value);
}

void ClearAllBusted(UniverseTables &tables) {
  // The change flag is raised only if some entry was 1; clearing an already clear table leaves it
  // alone.
  if (std::find(tables.BustedTable.begin(), tables.BustedTable.end(), 1) !=
      tables.BustedTable.end())
    tables.busted_changed = true;
  std::fill(tables.BustedTable.begin(), tables.BustedTable.end(), 0);
}

}  // namespace kz
