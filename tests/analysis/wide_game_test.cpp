// The scans and port analyses in a game of 5-column sectors: their entries
// and files carry five-digit sectors whole, and the readers of their files
// and of a 5-column .PRT take them back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "platform/dos.h"
#include "support/temp_dir.h"
#include "universe/universe.h"

namespace kz {
namespace {

// 20001 - 20000 - 1 - 2 and 25000 - 2 two-way, 2 - 29999 into an
// unexplored sector; 20000 a BSB port, 2 an SBS one.
UniverseTables WideTables() {
  UniverseTables tables;
  CreateSectorTable(tables, 30000);
  for (const char* line : {"    1     2 20000", "    2     1 29999 25000", "20000     1 20001",
                           "20001 20000", "25000     2"})
    SetRecord(tables, SectorAtLineStart(line), RecordFromLine(line, tables.sector_width));
  StorePortClass(tables, 20000, '2');
  StorePortClass(tables, 2, '5');
  return tables;
}

TEST(WideGame, ScansNameFiveDigitSectorsWhole) {
  const UniverseTables tables = WideTables();
  // The tunnel 20001 - 20000 - 1 opens out at 2 (three warps).
  EXPECT_EQ(DeadEnds(tables), (std::vector<std::string>{"3-( ) 20001", "1-( ) 25000"}));
  EXPECT_EQ(OneWayWarps(tables, 100), (std::vector<std::string>{}));
  const std::vector<std::string> unexplored = UnexploredNearby(tables, 1);
  ASSERT_FALSE(unexplored.empty());
  EXPECT_EQ(unexplored.front(), "*29999 (2)");
  const std::vector<std::string> nearby = NearbyPorts(tables, 1, 2, {});
  EXPECT_EQ(nearby, (std::vector<std::string>{"    2 : SBS (1)", "20000 : BSB (1)"}));
}

TEST(WideGame, PairedAndRobbingListingsOfFiveDigitSectors) {
  test::TempDir dir;
  Dos dos(dir.path());
  const std::vector<MarkedPair> pairs = {{{20000, 2}, true, false}, {{12345, 29999}, false, true}};
  const std::string bst = PairedBstText("01-04-2027", 1, pairs, 5);
  EXPECT_NE(bst.find("    * 20000 -     2       12345 - 29999*\r\n"), std::string::npos) << bst;
  dir.Write("G.BST", bst);
  const std::vector<uint8_t> marks = ReadPairedMarks(dos, "G.BST", 30000);
  for (int s : {2, 12345, 20000, 29999}) EXPECT_EQ(marks[static_cast<size_t>(s)], 1) << s;
  EXPECT_EQ(marks[1], 0);

  // Equipment sold (a blank mark) and under 86 % on hand, under 50 % starred;
  // lines of both widths.
  dir.Write("G.PRT",
            "R\r\n"
            "21068 - 2520 100%    850 100%   2380  40%\r\n"
            "   7 - 2520 100%    850 100%   2380  80%\r\n"
            "29999 - 2520 100%    850 100% - 2380  40%\r\n");
  EXPECT_EQ(RobbingPorts(dos, "G.PRT"), (std::vector<std::string>{"21068*", "   7"}));
}

}  // namespace
}  // namespace kz
