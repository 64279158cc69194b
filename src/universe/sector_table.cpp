// The sector, busted and special-port tables and the operations on single
// sectors that every part of the program performs the same way.

#include <algorithm>
#include <cstring>

#include "base/text.h"
#include "universe/universe.h"

namespace kz {

namespace {

constexpr std::string_view kNoDataPrefix = "   0";

bool InTable(const UniverseTables &tables, int sector) {
  return sector >= 1 && sector < static_cast<int>(tables.SectorTable.size());
}

SectorRecord NoDataRecord() {
  SectorRecord record;
  record.fill(' ');
  std::memcpy(record.data(), kNoDataPrefix.data(), kNoDataPrefix.size());
  return record;
}

}  // namespace

int EffectiveUniverseSize(int configured) {
  if (configured > kMaxUniverseSize) return kDefaultUniverseSize;
  return std::max(configured, 1);
}

int SectorFieldNumber(std::string_view field) {
  bool has_text = std::any_of(field.begin(), field.end(),
                              [](char c) { return static_cast<unsigned char>(c) > 32; });
  return has_text ? ParseInt(field) : 0;
}

int SectorAtLineStart(std::string_view line) { return SectorFieldNumber(line.substr(0, 4)); }

void CreateSectorTable(UniverseTables &tables, int size) {
  tables.SectorTable.assign(static_cast<size_t>(std::max(size, 0)) + 1, NoDataRecord());
  ++tables.warp_changes;
  tables.holds_database = true;
}

void CreateScratchTable(UniverseTables &tables, int size) {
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
  if (!tables.holds_database) return;
  int keep = std::max(size, 0);
  for (int sector = SectorTableSize(tables); sector > keep; --sector) {
    if (HasData(tables, sector)) {
      keep = sector;
      break;
    }
  }
  tables.SectorTable.resize(static_cast<size_t>(keep) + 1, NoDataRecord());
  ++tables.warp_changes;
}

void ShrinkSectorTable(UniverseTables &tables) {
  tables.SectorTable.resize(std::min<size_t>(tables.SectorTable.size(), 3));
  tables.SectorTable.shrink_to_fit();
  ++tables.warp_changes;
  tables.holds_database = false;
}

int SectorTableSize(const UniverseTables &tables) {
  return tables.SectorTable.empty() ? 0 : static_cast<int>(tables.SectorTable.size()) - 1;
}

std::string_view RecordText(const UniverseTables &tables, int sector) {
  if (!InTable(tables, sector)) return {};
  const SectorRecord &record = tables.SectorTable[static_cast<size_t>(sector)];
  return {record.data(), record.size()};
}

void SetRecord(UniverseTables &tables, int sector, std::string_view text) {
  if (!InTable(tables, sector)) return;
  SectorRecord &record = tables.SectorTable[static_cast<size_t>(sector)];
  size_t n = std::min(text.size(), record.size());
  if (n > 0) std::memcpy(record.data(), text.data(), n);
  std::fill(record.begin() + static_cast<ptrdiff_t>(n), record.end(), ' ');
  ++tables.warp_changes;
}

bool HasData(const UniverseTables &tables, int sector) {
  std::string_view record = RecordText(tables, sector);
  if (record.empty()) return false;
  return record[0] != '\0' && record.substr(0, 4) != kNoDataPrefix;
}

WarpList WarpsOf(const UniverseTables &tables, int sector) {
  WarpList list;
  std::string_view record = RecordText(tables, sector);
  if (record.empty()) return list;
  int size = SectorTableSize(tables);
  for (int k = 0; k < kWarpSlots; ++k) {
    int warp = SectorFieldNumber(record.substr(static_cast<size_t>(k) * kWarpSlotLength, 4));
    if (warp == 0) break;
    // A number the table cannot hold (a hand-edited file) is passed over, so
    // no reader ever indexes outside its tables.
    if (warp < 0 || warp > size) continue;
    list.sectors[static_cast<size_t>(list.count++)] = static_cast<int16_t>(warp);
  }
  return list;
}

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

void StoreWarps(UniverseTables &tables, int sector, std::string_view text) {
  if (!InTable(tables, sector)) return;
  SectorRecord &record = tables.SectorTable[static_cast<size_t>(sector)];
  std::string_view warps = text.empty() ? text : text.substr(1);
  warps = warps.substr(0, std::min(warps.size(), kWarpAreaLength));
  std::memcpy(record.data(), warps.data(), warps.size());
  std::fill(record.begin() + static_cast<ptrdiff_t>(warps.size()),
            record.begin() + static_cast<ptrdiff_t>(kWarpAreaLength), ' ');
  ++tables.warp_changes;
}

void StorePortClass(UniverseTables &tables, int sector, char digit) {
  if (!InTable(tables, sector)) return;
  SectorRecord &record = tables.SectorTable[static_cast<size_t>(sector)];
  record[kWarpAreaLength] = 'P';
  record[kWarpAreaLength + 1] = digit;
}

void ClearPortCode(UniverseTables &tables, int sector) {
  if (!InTable(tables, sector)) return;
  SectorRecord &record = tables.SectorTable[static_cast<size_t>(sector)];
  record[kWarpAreaLength] = ' ';
  record[kWarpAreaLength + 1] = ' ';
}

char ClassDigit(const UniverseTables &tables, int sector) {
  std::string_view record = RecordText(tables, sector);
  return record.empty() ? ' ' : record.back();
}

void AppendScratchWarp(UniverseTables &tables, int sector, int warp) {
  if (!InTable(tables, sector)) return;
  SectorRecord &record = tables.SectorTable[static_cast<size_t>(sector)];
  size_t used = 0;
  while (used + kWarpSlotLength <= record.size() && record[used] != '\0') used += kWarpSlotLength;
  if (used + kWarpSlotLength > record.size()) return;
  std::string slot = Sector4(warp) + " ";
  std::memcpy(record.data() + used, slot.data(), kWarpSlotLength);
  ++tables.warp_changes;
}

bool Busted(const UniverseTables &tables, int sector) {
  if (sector < 1 || sector >= static_cast<int>(tables.BustedTable.size())) return false;
  return tables.BustedTable[static_cast<size_t>(sector)] == 1;
}

void SetBusted(UniverseTables &tables, int sector, int value) {
  if (sector < 1 || sector >= static_cast<int>(tables.BustedTable.size())) return;
  int16_t &entry = tables.BustedTable[static_cast<size_t>(sector)];
  if (entry != value) tables.busted_changed = true;
  entry = static_cast<int16_t>(value);
}

void ClearAllBusted(UniverseTables &tables) {
  if (std::find(tables.BustedTable.begin(), tables.BustedTable.end(), 1) !=
      tables.BustedTable.end())
    tables.busted_changed = true;
  std::fill(tables.BustedTable.begin(), tables.BustedTable.end(), 0);
}

}  // namespace kz
