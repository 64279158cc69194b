// The asset listing from .DAT sections.

#include "logscan/asset_listing.h"

#include <gtest/gtest.h>

#include "base/text.h"
#include "logscan/line_source.h"
#include "logscan/log_operations.h"
#include "logscan_support.h"

namespace kz::test {
namespace {

// Closes most sections of the sample files; a shorter row of dashes stands in its place in some
// tests.
const std::string kDashes(78, '-');
// The heading for four-column sector numbers, 46 characters long. It stands both first and last in
// a listing; a five-column listing has one more blank after "Sec".
const std::string kHeader = "Sec  Port #Plnts  Ship    Fghtrs  AMine  LMine";

// The sector lines of a listing (between the two separators).
std::vector<std::string> SectorLines(const AssetListing& listing) {
  std::vector<std::string> lines;
  TextLines text(listing.text);
  while (auto line = text.Next()) lines.emplace_back(*line);
  EXPECT_GE(lines.size(), 4u);
  EXPECT_EQ(lines.front(), kHeader);
  EXPECT_EQ(lines.back(), kHeader);
  // Drops the heading and arrow row at the top and the arrow row and heading at the bottom, so a
  // listing of exactly four lines gives an empty vector.
  return {lines.begin() + 2, lines.end() - 2};
}

// Uses the default width, which gives four-column sector numbers.
AssetListing Listing(const std::string& dat) {
  TextLines lines(dat);
  return AssetListingText(lines);
}

TEST(AssetListing, SeparatorsCarryArrows) {
  AssetListing listing = Listing("");
  std::string down(46, '='), up(46, '=');
  // The positions count from 1, hence the column - 1 below. Each one falls under a word of the
  // heading: 8, for example, lies within "Port", which fills columns 6 to 9.
  for (size_t column : {2, 8, 13, 20, 30, 37, 43}) {
    down[column - 1] = 25;
    up[column - 1] = 24;
  }
  // Empty input still gives the whole frame, with no sector line between the two arrow rows.
  EXPECT_EQ(listing.text, Crlf({kHeader, down, up, kHeader}));
  EXPECT_EQ(listing.sectors, 0);
}

TEST(AssetListing, EveryFieldFromItsSection) {
  // Sector 41 draws on several sections. Its planets come to 03, because the one after the blank
  // line counts too, while the (K) line in the first section gives neither a port nor a planet.
  // The "Total" line and the busted port add no sector of their own.
  const std::string dat =
      Crlf({"** You Found These Planets And Ports:",
            " ",
            PadCut("  40 : Farpoint, Class 0 (Special)  : 1 - 2", 76),
            PadCut("  40 : (M) Farland                  : 1 - 2", 76),
            PadCut("  41 : (K) No class here            : 1", 76),
            "",
            kDashes,
            "** You Have These Planets:",
            " ",
            "   41  Farland",
            "   41  Farland II",
            "   42  Other",
            "",
            "   41  Corporate one",
            "",
            kDashes,
            "** Fleet Location:",
            "",
            "   1   41 Enterprise                Imperial StarShip        12    1500",
            "",
            kDashes,
            "** You Have These Deployed Fighters:",
            "",
            PadCut("  41        2500  Personal", 64),
            PadCut("  42           1  Corp", 64),
            PadCut("            2501 Total", 64),
            "",
            kDashes,
            "** You Have These Deployed Armid Mines:",
            "",
            "  41          25  Personal",
            "  43           1  Corp",
            "",
            "** You Have These Deployed Limpet Mines:",
            "",
            "  43           7  Corp",
            "  41           1  Corp",
            "",
            kDashes,
            "** You Have Been Busted At These Ports:",
            "",
            "        41"});
  AssetListing listing = Listing(dat);
  // A count of 1 leaves its column blank: the one fighter in 42, the one armid mine in 43 and the
  // one limpet in 41. The 7 limpets in 43 are marked Corp as well and do show, so the owner is not
  // what hides a limpet count. The ship type is cut to eight characters.
  EXPECT_EQ(SectorLines(listing), (std::vector<std::string>{
                                      "  40 : 0 :    :          :       :     :     :",
                                      "  41 :   : 03 : Imperial :  2500 :  25 :     :",
                                      "  42 :   : 01 :          :       :     :     :",
                                      "  43 :   :    :          :       :     :   7 :",
                                  }));
}

TEST(AssetListing, LinesOfEitherWidthInEitherListing) {
  // Five-digit sectors make the port and fighter lines one character longer, 77 against 76 and 65
  // against 64, and both lengths stand side by side in the same section.
  const std::string dat = Crlf({"** You Found These Planets And Ports:",
                                " ",
                                PadCut("  40 : Farpoint, Class 0 (Special)  : 1 - 2", 76),
                                PadCut("12345 : Far, Class 0 (Special)      : 1", 77),
                                "",
                                kDashes,
                                "** You Have These Planets:",
                                " ",
                                "   41  Farland",
                                "12345  Edge",
                                "",
                                kDashes,
                                "** Fleet Location:",
                                "",
                                "   1 21068 Enterprise                Imperial StarShip        12",
                                "   2   41 Tin Can                   Scout Marauder",
                                "",
                                kDashes,
                                "** You Have These Deployed Fighters:",
                                "",
                                PadCut("  41        2500  Personal", 64),
                                PadCut("21068         300  Personal", 65),
                                PadCut("----", 64),
                                kDashes,
                                "** You Have These Deployed Armid Mines:",
                                "",
                                "  41          25  Personal",
                                "27494           7  Corp",
                                ""});
  TextLines wide_lines(dat);
  // The 5 is the width of the sector column.
  const AssetListing wide = AssetListingText(wide_lines, 5);
  std::vector<std::string> lines;
  TextLines text(wide.text);
  while (auto line = text.Next()) lines.emplace_back(*line);
  // Five sectors and the four frame lines. Stopping here on a mismatch protects the indexing
  // below.
  ASSERT_EQ(lines.size(), 9u) << wide.text;
  EXPECT_EQ(lines.front(), "Sec   Port #Plnts  Ship    Fghtrs  AMine  LMine");
  EXPECT_EQ(lines.back(), lines.front());
  std::string down(47, '=');
  // The first arrow stays at 2; the others move right by one with the wider sector column, 8 to 9
  // and so on up to 43 to 44.
  for (size_t column : {2, 9, 14, 21, 31, 38, 44}) down[column - 1] = 25;
  EXPECT_EQ(lines[1], down);
  EXPECT_EQ((std::vector<std::string>{lines.begin() + 2, lines.end() - 2}),
            (std::vector<std::string>{
                "   40 : 0 :    :          :       :     :     :",
                "   41 :   : 01 : Scout Ma :  2500 :  25 :     :",
                "12345 : 0 : 01 :          :       :     :     :",
                "21068 :   :    : Imperial :   300 :     :     :",
                "27494 :   :    :          :       :   7 :     :",
            }));
  // A 4-column listing reads its own lines as it always did.
  std::vector<std::string> narrow = SectorLines(Listing(dat));
  // Only sectors 40 and 41 are compared, so the test leaves open what the five-digit lines turn
  // into at this width.
  ASSERT_GE(narrow.size(), 2u);
  EXPECT_EQ(narrow[0], "  40 : 0 :    :          :       :     :     :");
  EXPECT_EQ(narrow[1], "  41 :   : 01 : Scout Ma :  2500 :  25 :     :");
}

TEST(AssetListing, SectorsInAscendingOrderUpTo5000) {
  // The sectors arrive as 5000, 7, 300 and must come out by number. These lines are not padded to
  // 64 characters, yet their counts are read.
  const std::string dat =
      Crlf({"** You Have These Deployed Fighters:", "", "5000          10  Personal",
            "   7          10  Personal", " 300          10  Personal", "----"});
  EXPECT_EQ(SectorLines(Listing(dat)), (std::vector<std::string>{
                                           "   7 :   :    :          :    10 :     :     :",
                                           " 300 :   :    :          :    10 :     :     :",
                                           "5000 :   :    :          :    10 :     :     :",
                                       }));
}

TEST(AssetListing, TheTableHoldsAtMost999Sectors) {
  std::string dat = "** You Have These Deployed Fighters:\r\n\r\n";
  // The sectors arrive in ascending order, so the 999 kept are both the first and the lowest; the
  // test does not tell these two rules apart.
  for (int sector = 1; sector <= 1200; ++sector)
    dat += Sector4(sector) + "          10  Personal\r\n";
  AssetListing listing = Listing(dat);
  EXPECT_TRUE(listing.overflow);
  EXPECT_EQ(listing.sectors, 999);
  std::vector<std::string> lines = SectorLines(listing);
  // Stops the test before back() if the count is wrong.
  ASSERT_EQ(lines.size(), 999u);
  EXPECT_TRUE(lines.back().starts_with(" 999 :"));
}

TEST(AssetListing, PlanetCountStopsAt99) {
  // No blank line follows the heading here and no dashes close the section: the planets start at
  // once and run to the end of the input.
  std::string dat = "** You Have These Planets:\r\n";
  for (int i = 0; i < 120; ++i) dat += "    8  World\r\n";
  EXPECT_EQ(SectorLines(Listing(dat)),
            (std::vector<std::string>{"   8 :   : 99 :          :       :     :     :"}));
}

TEST(AssetListing, WrittenOnlyWhenTheStatisticsFileExists) {
  GameDir game;
  // Without the statistics file the result is -1 and no listing file is left behind, not even an
  // empty one.
  EXPECT_EQ(WriteAssetListing(game.program, {}), -1);
  EXPECT_FALSE(game.dir.Exists("VOYAGE.AST"));
  game.dir.Write("voyage.dat", Crlf({"** You Have These Planets:", "   12  Home"}));
  // With the file in place the result is 1, matching the single sector listed.
  EXPECT_EQ(WriteAssetListing(game.program, {}), 1);
  // Wraps the text read back from disk in an AssetListing, so that SectorLines checks the written
  // file's frame as well.
  EXPECT_EQ(SectorLines(AssetListing{game.dir.Read("VOYAGE.AST")}),
            (std::vector<std::string>{"  12 :   : 01 :          :       :     :     :"}));
}

}  // namespace
}  // namespace kz::test
