#pragma once
// Small hand-made universes for the analysis tests.

#include <initializer_list>
#include <string>

#include "base/text.h"
#include "universe/universe.h"

namespace kz::test {

// A universe of `size` sectors, all unexplored until given warps.
class TestUniverse {
 public:
  explicit TestUniverse(int size) {
    CreateSectorTable(tables, size);
    CreateBustedTable(tables, size);
  }
  // Stores the sector's warps in slot order, as the prompt watcher does.
  TestUniverse& Warps(int sector, std::initializer_list<int> warps) {
    std::string text;
    for (int w : warps) text += RightAlign(std::to_string(w), 5);
    StoreWarps(tables, sector, text);
    return *this;
  }
  TestUniverse& Port(int sector, char class_digit) {
    StorePortClass(tables, sector, class_digit);
    return *this;
  }
  UniverseTables tables;
};

// A .PRT line in the layout of the data files: the sector, then for Fuel
// Ore, Organics and Equipment a 12-column field of the buy mark ("-" buys,
// blank sells), the amount, and the percentage on hand.
inline std::string PrtField(bool buys, int amount, int percent) {
  return std::string(buys ? "-" : " ") + RightAlign(std::to_string(amount), 5) + " " +
         RightAlign(std::to_string(percent), 3) + "% ";
}
inline std::string PrtLine(int sector, bool ore_buys, int ore_percent, bool organics_buys,
                           int organics_percent, bool equipment_buys, int equipment_percent) {
  return Sector4(sector) + " " + PrtField(ore_buys, 1000, ore_percent) +
         PrtField(organics_buys, 2000, organics_percent) +
         PrtField(equipment_buys, 3000, equipment_percent) + "\r\n";
}

}  // namespace kz::test
