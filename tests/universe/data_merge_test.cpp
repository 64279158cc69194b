// Merging another file's warps and port lines into the game's, and the port
// file formatter, on the data as the files hold it.

#include "universe/data_merge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text.h"
#include "universe/port_format.h"
#include "universe/universe.h"

namespace kz {
namespace {

// One port field of 12 columns: the mark, "-" when the port buys, five for the amount, a blank,
// three for the percentage, then "%" and a blank. Field(true, 2310, 100) gives "- 2310 100% ".
std::string Field(bool buys, int amount, int percent) {
  return std::string(buys ? "-" : " ") + RightAlign(std::to_string(amount), 5) + " " +
         RightAlign(std::to_string(percent), 3) + "% ";
}

// Five columns a warp, as they follow the sector number in a line of the warp file.
std::string Warps(std::initializer_list<int> warps) {
  std::string text;
  for (int w : warps) text += RightAlign(std::to_string(w), 5);
  return text;
}

TEST(MergeWarpLinesTest, ExploredSectorsGainOnlyTheWarpsTheyLack) {
  struct Case {
    const char* what;
    std::initializer_list<int> held;  // empty: unexplored
    std::string line;
    std::string record;  // the first 32 characters afterwards
  };
  // A stored record drops the first blank, so its first warp takes four columns and the later ones
  // five: {21} is held as "  21". In the first case 21 is already there and only 2 is appended.
  const Case cases[] = {
      {"2 and 21 into a record holding 21", {21}, "  10    2   21", "  21    2"},
      {"2 into a record holding 21 but not 2", {21, 30}, "  10    2", "  21   30    2"},
      {"a warp held twice in the line is added once", {5}, "  10    7    7", "   5    7"},
      {"trailing blanks name no warp", {5}, "  10    7      ", "   5    7"},
      {"an unexplored sector takes the warps as they stand, all seven",
       {},
       "  10    1    2    3    4    5    6    7",
       "   1    2    3    4    5    6    "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UniverseTables tables;
    CreateSectorTable(tables, 100);
    // A sector with nothing stored counts as unexplored, so the empty list skips the call.
    if (c.held.size() > 0) StoreWarps(tables, 10, Warps(c.held));
    MergeWarpLines(tables, {c.line}, 100);
    EXPECT_EQ(std::string(RecordText(tables, 10)), PadCut(c.record, 32));
  }
}

TEST(MergeWarpLinesTest, AGrownRecordLosesItsPortCodeAndTheExcess) {
  UniverseTables tables;
  CreateSectorTable(tables, 100);
  // Six warps fill columns 1 to 29 of the 32, and the port code has the last two. Warp 7 is
  // appended as "    7" in columns 30 to 34, so its blanks replace the "P3" and its digit falls
  // off the end, as does warp 8.
  StoreWarps(tables, 10, Warps({1, 2, 3, 4, 5, 6}));
  StorePortClass(tables, 10, '3');
  MergeWarpLines(tables, {"  10    7    8"}, 100);
  // The seventh warp starts in the port code columns and is cut off there.
  EXPECT_EQ(std::string(RecordText(tables, 10)), "   1    2    3    4    5    6   ");
}

TEST(MergeWarpLinesTest, LinesWithoutASectorOfTheUniverseAreSkipped) {
  UniverseTables tables;
  CreateSectorTable(tables, 100);
  // Prompts and empty lines name no sector, 101 is above the size of 100 and -4 is below 1. None
  // of them ends the merge: sector 2 after the last prompt is still taken.
  MergeWarpLines(tables,
                 {"Computer command [TL=00:00:00]:[1] (?=Help)? I", "   1    2    3", "", "",
                  " 101    5", "  -4    6", "Command [TL=00:00:00]:[1] (?=Help)? :", "   2    1"},
                 100);
  EXPECT_EQ(std::string(RecordText(tables, 1)), PadCut("   2    3", 32));
  EXPECT_EQ(std::string(RecordText(tables, 2)), PadCut("   1", 32));
  for (int sector = 3; sector <= 100; ++sector) ASSERT_FALSE(HasData(tables, sector)) << sector;
}

TEST(MergePortLinesTest, MergesBySectorAndKeepsTheGamesOwnLine) {
  // The two lines for this sector differ in marks and amounts, so the result tells whose line was
  // kept.
  const std::string ours100 = "  100 " + Field(true, 1, 10) + Field(false, 2, 20);
  const std::string theirs100 = "  100 " + Field(false, 9, 90) + Field(true, 9, 90);
  const std::vector<std::string> game = {"Commerce report", "", "   5 a", ours100, " 200 b"};
  const std::vector<std::string> merge = {"header", "   3 x", theirs100, " 150 y",
                                          " 300 z", " 400 w", " 500 v"};
  std::optional<std::string> merged = MergePortLines(game, merge);
  // An empty result stands for a file without port lines, so it must be ruled out before the text
  // is read.
  ASSERT_TRUE(merged.has_value());
  EXPECT_EQ(*merged, "   3 x\r\n   5 a\r\n" + ours100 + "\r\n 150 y\r\n 200 b\r\n" +
                         " 300 z\r\n 400 w\r\n 500 v\r\n");
}

// A file that repeats its lines (a capture of a board that sent one report
// over and over) merges to one line a sector.
TEST(MergePortLinesTest, RepeatedLinesOfASectorAreWrittenOnce) {
  // Within one file the first line of a sector wins, so "5 a" stays and "5 a2" goes. The other
  // file's "5 y" loses to the game's line.
  const std::vector<std::string> game = {"   5 a", "   5 a2", "   7 b"};
  std::vector<std::string> merge = {"header"};
  for (int round = 0; round < 10000; ++round)
    for (const char* line : {"   3 x", "   5 y", "   9 z"}) merge.emplace_back(line);
  std::optional<std::string> merged = MergePortLines(game, merge);
  ASSERT_TRUE(merged.has_value());
  // Fatal and ahead of the comparison, so that a merge that kept the repeats does not print
  // thousands of lines.
  ASSERT_LT(merged->size(), 100u);
  EXPECT_EQ(*merged, "   3 x\r\n   5 a\r\n   7 b\r\n   9 z\r\n");
}

TEST(MergePortLinesTest, AFileWithoutPortLinesIsCorrupted) {
  // Either side without a port line fails the whole merge, even when the other one has some, and
  // so does a file with no lines at all.
  EXPECT_FALSE(MergePortLines({"header", "prompt"}, {"   3 x"}).has_value());
  EXPECT_FALSE(MergePortLines({"   3 x"}, {"header", ""}).has_value());
  EXPECT_FALSE(MergePortLines({}, {"   3 x"}).has_value());
}

TEST(FormatPortTextTest, TheMLayoutKeepsPortLinesAndRebuildsTheirFields) {
  const std::vector<std::string> lines = {
      "  1 -2310 100%",  // the first line goes whatever it is
      "Commerce report for 12:00:00",
      "",
      " Sector  Fuel Ore   Organics    Equipment",
      "  12 -2310  100%  980  45%   -   50   5% ",
      // A field one column wider: its "%" stands in the 13th column.
      "  13   12345  100%-1   1%          3   3% ",
      "Command [TL=00:00:00]:[1] (?=Help)? :",
  };
  // The first line is replaced by an empty one. The report title, the headings and the prompt hold
  // no port and are dropped, and the uneven fields come out in the columns of Field.
  EXPECT_EQ(FormattedPortText(lines, "M"),
            "\r\n"
            "  12 " +
                Field(true, 2310, 100) + Field(false, 980, 45) + Field(true, 50, 5) + "\r\n" +
                "  13 " + Field(false, 12345, 100) + Field(true, 1, 1) + Field(false, 3, 3) +
                "\r\n");
  // Any version but L reads the M layout.
  EXPECT_EQ(FormattedPortText(lines, ""), FormattedPortText(lines, "M"));
}

TEST(FormatPortTextTest, TheLLayoutClosesUpWideAmountsAndKeepsEveryOtherLine) {
  const std::vector<std::string> lines = {
      "first line",
      "Commerce report for 12:00:00",
      "  12 - 12345 100%   23456  50% - 3000  10% ",
      "  13 -  1000 100%    2000  50% -  3000  10% ",
      "  14 - 1 1%",
  };
  // The lower-case letter selects the L layout too. Sector 12 has five-digit amounts and is
  // rebuilt in the 12-column fields of Field. Sector 13, with four digits after two blanks, passes
  // unchanged, as do the title, which the M layout drops, and the short line of sector 14.
  EXPECT_EQ(FormattedPortText(lines, "l"),
            "\r\n"
            "Commerce report for 12:00:00\r\n"
            "  12 " +
                Field(true, 12345, 100) + Field(false, 23456, 50) + Field(true, 3000, 10) + "\r\n" +
                "  13 -  1000 100%    2000  50% -  3000  10% \r\n"
                "  14 - 1 1%\r\n");
}

}  // namespace
}  // namespace kz
