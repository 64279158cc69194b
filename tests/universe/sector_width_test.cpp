// Games of 4- and 5-column sectors: the width follows the universe size,
// every writer uses it, and every reader takes lines of either width.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/text.h"
#include "context/program.h"
#include "platform/machine.h"
#include "support/temp_dir.h"
#include "support/test_machine.h"
#include "universe/data_merge.h"
#include "universe/port_format.h"
#include "universe/universe.h"

namespace kz {
namespace {

// The switch comes at 10000, the first size whose top sector needs five digits. A record is six
// slots of width plus one blank, then two columns of port code: 6 * 5 + 2 = 32, or 6 * 6 + 2 = 38.
TEST(SectorWidth, FollowsTheUniverseSize) {
  struct Case {
    int size;
    int width;
  };
  for (const Case c : {Case{1, 4}, Case{1000, 4}, Case{5000, 4}, Case{9999, 4}, Case{10000, 5},
                       Case{20000, 5}, Case{30000, 5}}) {
    EXPECT_EQ(SectorWidthFor(c.size), c.width) << c.size;
    UniverseTables tables;
    CreateSectorTable(tables, c.size);
    EXPECT_EQ(tables.sector_width, c.width) << c.size;
    EXPECT_EQ(RecordText(tables, 1).size(), c.width == 4 ? 32u : 38u) << c.size;
    EXPECT_FALSE(HasData(tables, c.size)) << c.size;
  }
}

// The lines of every data-file reader: sector number and width.
TEST(SectorWidth, LinesOfEitherWidthGiveTheirSector) {
  // The width depends on where the first number ends. In "    1     2" the digit stands in the
  // fifth column with a blank behind it, giving 5; in "   1    2" the fifth column is already
  // blank, giving 4. Lines without a leading number, such as prompts, fall back to 4 with sector
  // 0.
  struct Case {
    std::string line;
    int width;
    int sector;
  };
  const Case cases[] = {
      {"   1    2    3", 4, 1},
      {"9999 1234", 4, 9999},
      {"    1     2     3", 5, 1},
      {"20568 27494 28492", 5, 20568},
      {"21068 - 2520 100%    850 100% - 2380 100%", 5, 21068},
      {"   2 - 2520 100%    850 100% - 2380 100%", 4, 2},
      {"    2 - 2520 100%    850 100% - 2380 100%", 5, 2},
      {"12345", 5, 12345},
      // No blank after the number (a hand-made line): read in 4 columns.
      {" 9991000", 4, 999},
      {"Computer command [TL=00:00:00]:[1] (?=Help)? I", 4, 0},
      {"", 4, 0},
      {": ", 4, 0},
  };
  // Width and sector come from two functions that have to agree on the columns, so both are
  // checked on the same line.
  for (const Case& c : cases) {
    EXPECT_EQ(LineSectorWidth(c.line), c.width) << "[" << c.line << "]";
    EXPECT_EQ(SectorAtLineStart(c.line), c.sector) << "[" << c.line << "]";
  }
}

TEST(SectorWidth, RecordsOfEitherWidthInATableOfEither) {
  struct Case {
    std::string line;
    int table_width;
    std::string record;
  };
  // With equal widths the record is the line after its sector field and one blank, padded to full
  // length. Otherwise the warps are parsed and written into new slots. From "    4  3333 99999
  // 1" a 4-column table takes 3333, drops 99999 and moves 1 up to the second slot, leaving no gap
  // that would end the warp list early.
  const Case cases[] = {
      // Same width: the line's warp area as it is.
      {"   1    2    3 9999", 4, "   2    3 9999" + std::string(18, ' ')},
      {"    1     2 20568 27494", 5, "    2 20568 27494" + std::string(21, ' ')},
      // Other width: laid out again.
      {"   1    2    3 9999", 5, "    2     3  9999 " + std::string(20, ' ')},
      {"    1     2   300  9999", 4, "   2  300 9999 " + std::string(17, ' ')},
      {"   7    1    2    3    4    5    6", 5, "    1     2     3     4     5     6   "},
      // A garbled warp that names no sector is left out, never wrapped
      // round into a number wider than its slot.
      {"    4  3333 99999     1", 4, "3333    1" + std::string(23, ' ')},
      {"    4  3333 12312     1", 4, "3333    1" + std::string(23, ' ')},
      {"    4  3333 29999     1", 5, " 3333 29999     1" + std::string(21, ' ')},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RecordFromLine(c.line, c.table_width), c.record) << c.line;
    // The length must be right even when warps were dropped, since the port code sits at fixed
    // columns at the end of the record.
    EXPECT_EQ(RecordFromLine(c.line, c.table_width).size(), SectorRecordLength(c.table_width));
  }
}

TEST(SectorWidth, AWideTableReadsStoresAndAppendsFiveDigitWarps) {
  UniverseTables tables;
  CreateSectorTable(tables, 30000);
  // The prompt watcher's 5-column fields.
  StoreWarps(tables, 21068, "2056827494284921000    7");
  StorePortClass(tables, 21068, '3');
  // The input is cut by column, not at blanks: 20568, 27494, 28492, "1000 " and "   7". Each
  // number is then right-aligned in a slot of five columns and a blank. Five slots take 30
  // columns, the empty sixth another 6, and P3 ends the record at 38.
  EXPECT_EQ(RecordText(tables, 21068),
            "20568 27494 28492  1000     7 " + std::string(6, ' ') + "P3");
  const WarpList warps = WarpsOf(tables, 21068);
  EXPECT_EQ(std::vector<int>(warps.begin(), warps.end()),
            (std::vector<int>{20568, 27494, 28492, 1000, 7}));
  EXPECT_EQ(ClassDigit(tables, 21068), '3');

  CreateScratchTable(tables, 30000);
  AppendScratchWarp(tables, 5, 29999);
  AppendScratchWarp(tables, 5, 12);
  // An append in a wide table takes six columns, so two warps fill exactly 12.
  EXPECT_EQ(RecordText(tables, 5).substr(0, 12), "29999    12 ");
}

TEST(SectorWidth, AResizeAcrossTheWidthsKeepsWarpsAndPortCodes) {
  UniverseTables tables;
  CreateSectorTable(tables, 5000);
  SetRecord(tables, 3, "   1 4999    7");
  StorePortClass(tables, 3, '5');
  // Growing past 9999 lays every stored record out again: the warps go into wider slots and the
  // port code moves from columns 30 and 31 to 36 and 37. Sectors without data must still read as
  // unknown afterwards, and so must the newly added ones.
  ResizeSectorTable(tables, 20000);
  EXPECT_EQ(tables.sector_width, 5);
  EXPECT_EQ(RecordText(tables, 3), "    1  4999     7" + std::string(19, ' ') + "P5");
  EXPECT_FALSE(HasData(tables, 2));
  EXPECT_FALSE(HasData(tables, 19000));
  // Giving sector 19000 a warp makes it the highest known sector, which stops the next resize from
  // going down to 6000.
  SetRecord(tables, 19000, RecordFromLine("19000 12000", 5));
  ResizeSectorTable(tables, 6000);
  // Never below the highest known sector: the width stays wide.
  EXPECT_EQ(SectorTableSize(tables), 19000);
  EXPECT_EQ(tables.sector_width, 5);
  // A 0 in the first slot makes sector 19000 unknown again. With sector 3 now the highest known
  // one, the same resize can go below 10000 and bring the narrow layout back.
  SetRecord(tables, 19000, "    0");
  ResizeSectorTable(tables, 6000);
  EXPECT_EQ(tables.sector_width, 4);
  EXPECT_EQ(RecordText(tables, 3), "   1 4999    7" + std::string(16, ' ') + "P5");
  EXPECT_FALSE(HasData(tables, 2));
}

class WidthDatabase : public testing::Test {
 protected:
  WidthDatabase() : machine_(MakeTestMachine(dir_.path())), program_(*machine_, Options{}) {
    program_.GameName = "GAME";
  }

  // Members are built in this order and destroyed in reverse. The machine needs the directory's
  // path and the program needs the machine, so changing the order would use a member before it
  // exists.
  test::TempDir dir_;
  std::unique_ptr<Machine> machine_;
  Program program_;
};

// The game's report as captured: the .SCT that a save writes again byte for
// byte.
TEST_F(WidthDatabase, AFiveColumnReportLoadsAndSavesByteForByte) {
  program_.config.UniverseSize = 20000;
  // The report holds sectors at both ends of the range, 1 and 20000, in the layout that a save has
  // to reproduce exactly.
  const std::string report =
      "    1     2     3     4     5     6     7\r\n"
      "    2     1 19999\r\n"
      "19999     2 20000\r\n"
      "20000 19999\r\n";
  // The prompt before the report and the ": " after it carry no sector number; they must be
  // ignored on loading and be absent from the saved file.
  dir_.Write("GAME.SCT",
             "Computer command [TL=00:00:00]:[1] (?=Help)? I\r\n\r\n" + report + "\r\n: ");
  // A '-' before an amount stands for B and its absence for S, so the line of sector 19999, with a
  // dash before the second amount alone, reads SBS.
  dir_.Write("GAME.PRT",
             "R\r\n"
             "    2 - 2520 100%    850 100% - 2380 100%\r\n"
             "19999   2520 100% -  850 100%   2380 100%\r\n"
             "   7 - 2520 100% -  850 100% - 2380 100%\r\n");
  LoadDatabase(program_);
  EXPECT_EQ(ClassDigit(program_.universe, 2), '2');      // BSB
  EXPECT_EQ(ClassDigit(program_.universe, 19999), '5');  // SBS
  EXPECT_EQ(ClassDigit(program_.universe, 7), '8');      // a 4-column line: BBB
  // Four sectors with warps out of 20000 are 0.02 percent, which comes out as 0 in whole percent.
  EXPECT_EQ(program_.universe.ExploredPercent, 0);
  SaveDatabase(program_);
  EXPECT_EQ(dir_.Read("GAME.SCT"), report);
}

TEST_F(WidthDatabase, ASectorFileOfTheOtherWidthIsReadAndWrittenInTheGames) {
  struct Case {
    int size;
    std::string file;
    std::string saved;
  };
  const Case cases[] = {
      {20000, "   1    2    3\r\n   2    1\r\n", "    1     2     3\r\n    2     1\r\n"},
      {5000, "    1     2     3\r\n    2     1  4999\r\n", "   1    2    3\r\n   2    1 4999\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    // The size has to be set before loading, because it decides the width of the tables and so
    // that of the saved lines. The second case goes from 20000 back to 5000 in the same program,
    // so loading must also replace the wide tables.
    program_.config.UniverseSize = c.size;
    dir_.Write("GAME.SCT", c.file);
    LoadDatabase(program_);
    SaveDatabase(program_);
    EXPECT_EQ(dir_.Read("GAME.SCT"), c.saved);
  }
}

TEST_F(WidthDatabase, BustedSectorsInFiveColumnsAndStardockOfEitherWidth) {
  program_.config.UniverseSize = 30000;
  dir_.Write("GAME.DAT",
             "** You Found These Planets And Ports:\r\n\r\n"
             "21068   Stardock, Class 9 (Special)\r\n"
             "----------------------------------------\r\n");
  LoadDatabase(program_);
  // The variable holds the sector as text in the columns of its line. The 4-column line further
  // down therefore gives " 123" with its blank, even in a 5-column game.
  EXPECT_EQ(program_.vars[kStardockSectorVar], "21068");
  SetBusted(program_.universe, 12, 1);
  SetBusted(program_.universe, 29999, 1);
  SetBusted(program_.universe, 345, 1);
  SetBusted(program_.universe, 20568, 1);
  WriteBustedList(program_);
  // The sectors were marked in the order 12, 29999, 345, 20568 but are written in ascending order,
  // three to a line, each right-aligned in 11 columns.
  const std::string dat = dir_.Read("GAME.DAT");
  EXPECT_NE(dat.find("** You Have Been Busted At These Ports:\r\n\r\n"
                     "         12        345      20568\r\n"
                     "      29999\r\n"),
            std::string::npos)
      << dat;
  // Read back: the same four.
  LoadDatabase(program_);
  for (int s : {12, 345, 20568, 29999}) EXPECT_TRUE(Busted(program_.universe, s)) << s;
  EXPECT_FALSE(Busted(program_.universe, 1));

  // A 4-column Stardock line in a 5-column game.
  dir_.Write("GAME.DAT",
             "** You Found These Planets And Ports:\r\n\r\n"
             " 123   Stardock, Class 9 (Special)\r\n"
             "----------------------------------------\r\n");
  LoadDatabase(program_);
  EXPECT_EQ(program_.vars[kStardockSectorVar], " 123");
}

TEST(SectorWidth, MergesTakeLinesOfEitherWidth) {
  UniverseTables tables;
  CreateSectorTable(tables, 20000);
  SetRecord(tables, 2, RecordFromLine("    2     1", 5));
  // Sector 2 already has warp 1, so the line with 1 and 3 adds just the 3 and does not repeat the
  // 1. The lines differ in width, but the results are laid out in the table's five columns.
  MergeWarpLines(tables, {"   2    1    3", "    5 19999", "   6    7    8"}, 20000);
  EXPECT_EQ(RecordText(tables, 2).substr(0, 12), "    1     3 ");
  EXPECT_EQ(RecordText(tables, 5).substr(0, 6), "19999 ");
  EXPECT_EQ(RecordText(tables, 6).substr(0, 12), "    7     8 ");

  // Merged port lines keep their own width and are ordered by sector number. Sorting them as text
  // would put "    2" before "   1", because a blank sorts before a digit.
  const auto merged = MergePortLines(
      {"    2 - 2520 100%    850 100% - 2380 100%"},
      {"   1 - 2520 100%    850 100% - 2380 100%", "19999 - 2520 100%    850 100% - 2380 100%"});
  ASSERT_TRUE(merged.has_value());
  EXPECT_EQ(*merged,
            "   1 - 2520 100%    850 100% - 2380 100%\r\n"
            "    2 - 2520 100%    850 100% - 2380 100%\r\n"
            "19999 - 2520 100%    850 100% - 2380 100%\r\n");
}

// The hosted game's port report (amounts one column wider) formatted into
// the standard columns, in lines of either width.
TEST(SectorWidth, HostedPortLinesOfEitherWidthAreFormatted) {
  struct Case {
    std::string hosted;
    std::string standard;
  };
  const Case cases[] = {
      {"   2 -  2520 100%     850 100%-  2380 100%", "   2 - 2520 100%    850 100% - 2380 100%"},
      {"    2 -  2520 100%     850 100%-  2380 100%", "    2 - 2520 100%    850 100% - 2380 100%"},
      {"21068     120  40%-   850  10%   2380 100%", "21068    120  40% -  850  10%   2380 100%"},
  };
  for (const Case& c : cases) {
    // The formatted text is wrapped in a CR LF at both ends. Those are checked first and then cut
    // off, two characters in front and two behind, and trailing blanks are trimmed so that just
    // the columns up to the last percentage are compared.
    std::string formatted = FormattedPortText({"R", c.hosted}, "M");
    ASSERT_TRUE(formatted.starts_with("\r\n") && formatted.ends_with("\r\n")) << formatted;
    formatted = TrimRight(formatted.substr(2, formatted.size() - 4));
    EXPECT_EQ(formatted, c.standard) << c.hosted;
  }
}

// Cut down to 16 bits, 65537 would turn into 1, so ParseInt32 has to keep the full value. Empty
// text gives 0, and reading stops at the first letter, so "12ab" gives 12.
TEST(SectorWidth, AnswersOfFiveDigitsDoNotWrap) {
  struct Case {
    std::string text;
    int value;
  };
  for (const Case& c : {Case{"30000", 30000}, Case{"65537", 65537}, Case{"99999", 99999},
                        Case{" 12", 12}, Case{"-5", -5}, Case{"", 0}, Case{"12ab", 12}}) {
    EXPECT_EQ(ParseInt32(c.text), c.value) << c.text;
    // ParseInt is compared just within the signed 16-bit range; 65537 and 99999 lie outside it and
    // are checked against ParseInt32 alone.
    if (c.value >= -32768 && c.value <= 32767) {
      EXPECT_EQ(ParseInt32(c.text), ParseInt(c.text)) << c.text;
    }
  }
}

}  // namespace
}  // namespace kz
