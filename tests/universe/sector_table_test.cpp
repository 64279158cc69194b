/*
 * Checks the in-memory sector and busted tables, where a sector's record is fixed-width text: six
 * warp slots followed by a port code. Tests write through the store functions or set a raw record,
 * then compare the exact text as well as what the readers WarpsOf, HasData and ClassDigit make of
 * it. Sector numbers index the tables directly from 1, so a table for 100 sectors has 101 entries.
 * Other cases cover scratch tables, shrinking, the size limits and the parsing of a line's first
 * number.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "universe/universe.h"

namespace kz {
namespace {

// Copying the WarpList into a vector lets the tests compare it with a plain list of numbers.
std::vector<int> Warps(const UniverseTables &tables, int sector) {
  WarpList list = WarpsOf(tables, sector);
  return {list.begin(), list.end()};
}

UniverseTables Fresh(int size = 1000) {
  UniverseTables tables;
  CreateSectorTable(tables, size);
  CreateBustedTable(tables, size);
  return tables;
}

// A 0 in the first slot marks a sector as unknown. The class digit of such a record is a blank,
// not '0'.
TEST(SectorTable, FreshRecordsAreNoData) {
  UniverseTables tables = Fresh(10);
  EXPECT_EQ(SectorTableSize(tables), 10);
  EXPECT_EQ(RecordText(tables, 10), "   0                            ");
  EXPECT_FALSE(HasData(tables, 1));
  EXPECT_TRUE(Warps(tables, 1).empty());
  EXPECT_EQ(ClassDigit(tables, 1), ' ');
}

// A slot is four digits and a blank, so six slots fill columns 0 to 29, with P at 30 and the class
// at 31. The warp text has five-column fields that start with a blank; that first blank is
// dropped, turning "    1" into "   1".
TEST(SectorTable, SixFullSlotsKeepThePortCodeThroughAStoreOfWarps) {
  UniverseTables tables = Fresh();
  StorePortClass(tables, 7, '4');
  StoreWarps(tables, 7, "    1  222  333  444  555  999");
  EXPECT_EQ(RecordText(tables, 7), "   1  222  333  444  555  999 P4");
  EXPECT_EQ(Warps(tables, 7), (std::vector<int>{1, 222, 333, 444, 555, 999}));
  // A longer warp text is cut at the warp area, never into the port code.
  StoreWarps(tables, 7, "    2    3    4    5    6    7    8");
  EXPECT_EQ(RecordText(tables, 7), "   2    3    4    5    6    7 P4");
  EXPECT_EQ(ClassDigit(tables, 7), '4');
}

// StoreWarps replaces the whole warp area: after "   19" is stored, the earlier 35 is gone, while
// P3 stays.
TEST(SectorTable, StorePortClassKeepsTheWarpsAndStoreWarpsKeepsTheClass) {
  UniverseTables tables = Fresh();
  StoreWarps(tables, 20, "   21   35");
  StorePortClass(tables, 20, '3');
  EXPECT_EQ(RecordText(tables, 20), "  21   35                     P3");
  StoreWarps(tables, 20, "   19");
  EXPECT_EQ(RecordText(tables, 20), "  19                          P3");
  EXPECT_EQ(Warps(tables, 20), std::vector<int>{19});
  EXPECT_TRUE(HasData(tables, 20));
}

// Whether a sector counts as explored hangs on its first warp slot, so a port code alone must not
// make HasData true.
TEST(SectorTable, PortClassOnAnUnexploredRecordLeavesItUnexplored) {
  UniverseTables tables = Fresh();
  StorePortClass(tables, 8, '3');
  EXPECT_EQ(RecordText(tables, 8), "   0                          P3");
  EXPECT_FALSE(HasData(tables, 8));
  EXPECT_TRUE(Warps(tables, 8).empty());
  EXPECT_EQ(ClassDigit(tables, 8), '3');
}

TEST(SectorTable, WarpListEndsAtTheFirstZeroOrBlankSlot) {
  struct Case {
    std::string record;
    std::vector<int> warps;
  };
  const std::vector<Case> cases = {
      {"   2    3    4", {2, 3, 4}},
      {"   2    0    5", {2}},
      {"   2         5", {2}},
      {"", {}},
      {" 999 1000    1", {999, 1000, 1}},
      // Numbers the universe cannot hold are passed over.
      {"   2 1001   -4    6", {2, 6}},
  };
  for (const Case &c : cases) {
    UniverseTables tables = Fresh();
    // The raw record is set directly so that slots with gaps or bad numbers reach WarpsOf as
    // written. In the last case 1001 lies above the size of 1000 and -4 below 1; both are skipped
    // without ending the list, so 6 is still found.
    SetRecord(tables, 5, c.record);
    EXPECT_EQ(Warps(tables, 5), c.warps) << "[" << c.record << "]";
  }
}

TEST(SectorTable, SetRecordPadsAndCutsTo32) {
  UniverseTables tables = Fresh();
  SetRecord(tables, 3, "   4");
  EXPECT_EQ(RecordText(tables, 3), "   4                            ");
  SetRecord(tables, 3, std::string(40, 'x'));
  EXPECT_EQ(RecordText(tables, 3), std::string(32, 'x'));
}

// Entry 0 exists in the tables but is no sector, so 0 is refused just like -1 and 101. The sizes
// checked at the end show that a store beyond the end does not grow a table.
TEST(SectorTable, SectorsOutsideTheTableAreNeverStored) {
  UniverseTables tables = Fresh(100);
  for (int sector : {0, -1, 101, 5000}) {
    StoreWarps(tables, sector, "    2");
    StorePortClass(tables, sector, '1');
    SetRecord(tables, sector, "   2");
    SetBusted(tables, sector, 1);
    EXPECT_FALSE(HasData(tables, sector));
    EXPECT_TRUE(RecordText(tables, sector).empty());
    EXPECT_FALSE(Busted(tables, sector));
  }
  EXPECT_EQ(tables.SectorTable.size(), 101u);
  EXPECT_EQ(tables.BustedTable.size(), 101u);
}

// Scratch records start as zero bytes instead of blanks, and an append fills the next free five
// columns. After 7 and 12, column 10 is still zero. Of the seven warps 13 to 19, four fit in the
// remaining slots; 17, 18 and 19 are dropped.
TEST(SectorTable, ScratchTableAppendsSlotsBehindTheExistingOnes) {
  UniverseTables tables;
  CreateScratchTable(tables, 50);
  EXPECT_FALSE(tables.holds_database);
  EXPECT_FALSE(HasData(tables, 4));
  EXPECT_EQ(RecordText(tables, 4), std::string(32, '\0'));
  AppendScratchWarp(tables, 4, 7);
  AppendScratchWarp(tables, 4, 12);
  EXPECT_TRUE(HasData(tables, 4));
  EXPECT_EQ(RecordText(tables, 4).substr(0, 10), "   7   12 ");
  EXPECT_EQ(RecordText(tables, 4)[10], '\0');
  for (int warp = 13; warp < 20; ++warp) AppendScratchWarp(tables, 4, warp);
  EXPECT_EQ(RecordText(tables, 4).substr(0, 30), "   7   12   13   14   15   16 ");
  EXPECT_EQ(Warps(tables, 4), (std::vector<int>{7, 12, 13, 14, 15, 16}));
}

TEST(SectorTable, BustedFlagsSetClearAndClearAll) {
  UniverseTables tables = Fresh(400);
  SetBusted(tables, 12, 1);
  SetBusted(tables, 345, 1);
  EXPECT_TRUE(Busted(tables, 12));
  EXPECT_TRUE(Busted(tables, 345));
  SetBusted(tables, 12, 0);
  EXPECT_FALSE(Busted(tables, 12));
  ClearAllBusted(tables);
  EXPECT_FALSE(Busted(tables, 345));
  EXPECT_EQ(tables.BustedTable.size(), 401u);
}

// After a shrink the table no longer covers the universe, so holds_database has to turn false
// along with it.
TEST(SectorTable, ShrinkKeepsTwoRecordsAndGivesUpTheDatabase) {
  UniverseTables tables = Fresh(1000);
  EXPECT_TRUE(tables.holds_database);
  ShrinkSectorTable(tables);
  EXPECT_EQ(SectorTableSize(tables), 2);
  EXPECT_FALSE(tables.holds_database);
}

// Values inside the range come back exactly, with no rounding (5001 stays 5001); 0 is raised to 1
// and 30001 lowered to 30000.
TEST(UniverseSize, IsLimitedToOneToThirtyThousand) {
  struct Case {
    int configured;
    int effective;
  };
  for (Case c : {Case{5000, 5000}, Case{5001, 5001}, Case{9999, 9999}, Case{1, 1}, Case{0, 1},
                 Case{1000, 1000}, Case{20000, 20000}, Case{30000, 30000}, Case{30001, 30000}}) {
    EXPECT_EQ(EffectiveUniverseSize(c.configured), c.effective) << c.configured;
  }
}

// Reading skips leading blanks and stops at the first character that is not part of the number. A
// negative number comes through as it is, so a caller must still check the range before using the
// result as a sector.
TEST(SectorField, BlankFieldsReadAsNoSector) {
  struct Case {
    std::string line;
    int sector;
  };
  for (const Case &c : std::vector<Case>{{"   1    2", 1},
                                         {"5000", 5000},
                                         {"  12abc", 12},
                                         {"    ", 0},
                                         {"", 0},
                                         {"Sect Warps", 0},
                                         {"  -5", -5},
                                         {"\r", 0}}) {
    EXPECT_EQ(SectorAtLineStart(c.line), c.sector) << "[" << c.line << "]";
  }
}

}  // namespace
}  // namespace kz
