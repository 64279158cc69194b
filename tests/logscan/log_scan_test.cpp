// The log scanner's handlers and the .DAT layout, case by case, on short
// logs in the game's layouts.

#include "logscan/log_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text.h"
#include "logscan/line_source.h"
#include "logscan_support.h"
#include "universe/universe.h"

namespace kz::test {
namespace {

// Section() ends a section at a line equal to this one, so the width must match the dash lines of
// the .DAT text exactly; a different count would let sections run on into the next.
const std::string kDashes(78, '-');

// What one scan leaves behind. The text in `dat` is made once, at the end of Scan(); a test that
// changes `scan` or `universe` afterwards must call DatFileText again to see the change.
struct Scanned {
  StatsScan scan;
  UniverseTables universe;
  std::string dat;
};

// Scans a log (and a previous .DAT) in a universe of `size` sectors.
Scanned Scan(const std::string& log, const std::string& previous_dat = "", int size = 1000) {
  // The order of the steps matters. The busted table comes first because both the log and the
  // previous file can set marks in it. The log is read before the previous .DAT, so that its
  // entries are already in the list when an older entry for the same planet turns up and has to
  // give way. Sorting waits until both sources are in.
  Scanned s;
  CreateBustedTable(s.universe, size);
  TextLines lines(log);
  ScanLogLines(lines, s.scan, s.universe, size);
  TextLines dat(previous_dat);
  MergePreviousDat(dat, s.scan, s.universe, size);
  SortFoundList(s.scan);
  s.dat = DatFileText(s.scan, s.universe, size);
  return s;
}

// The lines of a .DAT section: from the line after its header (and the line
// after that) up to the next 78-dash line or section header.
std::vector<std::string> Section(const std::string& dat, std::string_view header) {
  std::vector<std::string> lines;
  // The CRLF in the search text makes the header match only where it ends its line.
  size_t at = dat.find(std::string(header) + "\r\n");
  // A missing header gives a line that no expected section contains, so the comparison fails with
  // a readable message instead of passing as an empty section.
  if (at == std::string::npos) return {"<no section>"};
  at += header.size() + 2;
  at = dat.find("\r\n", at) + 2;  // the line after the header
  while (at < dat.size()) {
    size_t end = dat.find("\r\n", at);
    std::string line = dat.substr(at, end - at);
    // Both stops are needed: the Armid mine section runs up to the Limpet header with no dash line
    // between them. Empty lines do not stop the loop, which is why many expected sections end in
    // "".
    if (line == kDashes || line.starts_with("** ")) break;
    lines.push_back(line);
    at = end + 2;
  }
  return lines;
}

// A found entry of a 4-column game fills 76 characters, so the expected text needs its trailing
// spaces to compare equal. Games with 5-column sectors use WideFound, one character wider.
std::string Found(std::string_view text) { return PadCut(text, 76); }

TEST(LogScan, ALogWithoutScreensGivesTheEmptyFile) {
  // Neither line opens a screen the scanner collects, so the result shows the placeholder text of
  // every section at once.
  Scanned s = Scan(Crlf(
      {"06-14-1996      *****************************", "Command [TL=00:00:00]:[1] (?=Help)? Q"}));
  // Spaces count here: some "empty" lines hold one space, and the citadel count has a space on
  // both sides. The text ends at a dash line because the busted section is left out while no
  // sector is marked.
  const std::string expected = Crlf({"        ",
                                     " ",
                                     kDashes,
                                     " ",
                                     "     Planets in the game: Not Found",
                                     "  How many with Citadels:  0 ",
                                     "    Fighters in the game: Not Found",
                                     "       Mines in the game: Not Found",
                                     "  Credits on hand to rob: Not Found",
                                     " ",
                                     kDashes,
                                     "** You Found These Planets And Ports:",
                                     " ",
                                     "   None Found In .LOG File",
                                     " ",
                                     kDashes,
                                     "** You Have These Planets:",
                                     " ",
                                     "   No Personal Planets Found In .LOG File",
                                     "",
                                     "   No Corporate Planets Found In .LOG File",
                                     "",
                                     kDashes,
                                     "** Fleet Location:",
                                     "",
                                     "   No Ships Found In .LOG File",
                                     "",
                                     kDashes,
                                     "** Ship Inventory:",
                                     "",
                                     "   Ship Inventory Not Found In .LOG File",
                                     "",
                                     kDashes,
                                     "** You Have These Deployed Fighters:",
                                     "",
                                     "   No Fighters Found In .LOG File",
                                     "",
                                     kDashes,
                                     "** You Have These Deployed Armid Mines:",
                                     "",
                                     "   No Mines Found In .LOG File",
                                     "",
                                     "** You Have These Deployed Limpet Mines:",
                                     "",
                                     "   No Mines Found In .LOG File",
                                     "",
                                     kDashes});
  EXPECT_EQ(s.dat, expected);

  // With a busted mark the busted section follows, three sectors a line.
  for (int sector : {12, 345, 999, 1000}) SetBusted(s.universe, sector, 1);
  // The text is made anew because s.dat dates from before the marks. Each number is right-aligned
  // in 10 columns, so 12 gets eight spaces and 1000 gets six; the fourth mark starts a second
  // line. Sector 1000 also shows that the last sector of the universe is included.
  EXPECT_EQ(DatFileText(s.scan, s.universe, 1000),
            expected + Crlf({"** You Have Been Busted At These Ports:", "",
                             "        12       345       999", "      1000", "", ""}));
}

// Builds one sector display, closed by an empty line. The sector is put in as given, without
// padding, and the lines are copied unchanged, so a caller can pass `warps` as false and supply a
// warp line of its own.
std::string Display(std::string_view sector, std::vector<std::string> lines, bool warps) {
  std::string text = "Sector  : " + std::string(sector) + " in uncharted space.\r\n";
  for (const std::string& line : lines) text += line + "\r\n";
  if (warps) text += "Warps to Sector(s) :  7 - 9\r\n";
  return text + "\r\n";
}

// Two displays of the same planet in the same sector must end as one entry. A display without
// warps does not erase warps seen earlier, while one with warps replaces whatever was there, in
// either order of arrival.
TEST(LogScan, APlanetSeenWithAndWithoutWarpsKeepsItsWarps) {
  const std::string with = Display("44", {"Planets : (M) Arcadia"}, true);
  const std::string without = Display("44", {"Planets : (M) Arcadia"}, false);
  const std::string with_entry = Found("  44 : (M) Arcadia                 : 7 - 9");
  // The placeholder has two spaces after the colon and one at the end, unlike a real warp list,
  // which has one space after the colon.
  const std::string without_entry = Found("  44 : (M) Arcadia                 :  No warps found ");
  struct Case {
    std::string log;
    std::string entry;
  } cases[] = {
      {with + without, with_entry},
      {without + with, with_entry},
      {without + without, without_entry},
      {Display("44", {"Planets : (M) Arcadia"}, true) +
           "Sector  : 44 in uncharted space.\r\nPlanets : (M) Arcadia\r\n"
           "Warps to Sector(s) :  3\r\n\r\n",
       Found("  44 : (M) Arcadia                 : 3")},  // the later display wins
  };
  for (const Case& c : cases) {
    Scanned s = Scan(c.log);
    // Comparing the whole section also proves that no second entry was added: one entry and the
    // closing empty line are all it may hold.
    EXPECT_EQ(Section(s.dat, "** You Found These Planets And Ports:"),
              (std::vector<std::string>{c.entry, ""}))
        << c.log;
  }
}

TEST(LogScan, SpecialPortsAndPlanetMarks) {
  // Of the ports, class 0 and class 9 are listed and the class 2 one is not. Of the planet lines,
  // the shielded mark and "(H)" are accepted, but "(Q)" is not. Sector 5 is displayed last, to
  // show that the list is sorted.
  Scanned s = Scan(Display("12",
                           {"Ports   : Rylos, Class 0 (Special)", "Planets : <<<< Shielded >>>>",
                            "          (H) Hoth", "          (Q) Not a planet",
                            "Ports   : Trade Post, Class 2 (BSB)"},
                           true) +
                   Display("5", {"Ports   : Stardock, Class 9 (StarDock)"}, false));
  // The port entry without warps has a single space after its colon, where a planet entry has two.
  // "(StarDock)" is dropped from the class 9 port, while "(Special)" stays with the class 0 port.
  EXPECT_EQ(Section(s.dat, "** You Found These Planets And Ports:"),
            (std::vector<std::string>{
                Found("   5 : Stardock, Class 9           : No warps found "),
                Found("  12 : Rylos, Class 0 (Special)    : 7 - 9"),
                Found("  12 : <<<< Shielded >>>>          : 7 - 9"),
                Found("  12 : (H) Hoth                    : 7 - 9"),
                "",
            }));
}

TEST(LogScan, UnreadableSectorLinesDoNotStopTheScan) {
  // Four ways for a display to name no sector in a 4-column game: nothing after the colon, nothing
  // after the number, five digits, and blanks in place of the number.
  for (std::string first :
       {"Sector  :", "Sector  : 12", "Sector  : 12345 in space", "Sector  :    in space"}) {
    // The planet and the bust both follow the unreadable line, so neither has a sector to belong
    // to. The good display of sector 8 then shows that the scanner has recovered.
    Scanned s = Scan(first + "\r\nPlanets : (M) Lost\r\n\r\nThe port Guards got you!\r\n" +
                     Display("8", {"Planets : (M) Found"}, false));
    // The one entry is the planet at sector 8; "Lost" must not appear under some leftover or
    // made-up sector.
    EXPECT_EQ(FoundCount(s.scan), 1u) << first;
    // The key is kept as text, right-aligned in the 4 columns of this game, hence three spaces
    // before the 8.
    EXPECT_EQ(s.scan.current_sector_key, "   8");
    for (int sector = 1; sector <= 1000; ++sector) ASSERT_FALSE(Busted(s.universe, sector));
  }
}

// With 51 planets the first 50 stay and the last one is dropped, for a single warning.
TEST(LogScan, TheFoundListStaysAtFifty) {
  std::string log;
  for (int sector = 1; sector <= 51; ++sector)
    log += Display(std::to_string(sector), {"Planets : (M) World"}, true);
  Scanned s = Scan(log);
  EXPECT_EQ(FoundCount(s.scan), 50u);
  EXPECT_EQ(s.scan.limit_warnings, 1);
  std::vector<std::string> section = Section(s.dat, "** You Found These Planets And Ports:");
  ASSERT_EQ(section.size(), 50u);  // no empty line after a full list
  EXPECT_TRUE(section.back().starts_with("  50 :"));

  // A previous file's entries find no room either; the scan still finishes.
  Scanned merged = Scan(log, Crlf({"** You Found These Planets And Ports:", " ",
                                   Found(" 777 : (M) Old                     : 1"), ""}));
  EXPECT_EQ(FoundCount(merged.scan), 50u);
  // One warning comes from planet 51 of the log and one from sector 777 of the previous file,
  // which meets a list that is already full.
  EXPECT_EQ(merged.scan.limit_warnings, 2);
}

TEST(LogScan, AFortyLineDisplayKeepsItsWarpLine) {
  // The display gets 40 lines below its sector line: the planet, 38 traders (2 to 39) and the
  // warps. The planet goes to the front so that it is stored before the block fills up.
  std::vector<std::string> lines;
  for (int i = 2; i <= 39; ++i) lines.push_back("Traders : Trader " + std::to_string(i));
  lines.push_back("Warps to Sector(s) :  3 - 4");
  lines.insert(lines.begin(), "Planets : (C) Deep Six");
  Scanned s = Scan(Display("2", lines, false));
  // The block stops at 35 entries and later lines overwrite the last one, so entry 35 ends up as
  // the final line of the display. Here that is the warp line, which is how the planet still gets
  // its warps. Entry() counts from 1.
  EXPECT_EQ(s.scan.block.count, 35u);
  EXPECT_EQ(s.scan.block.Entry(35), "Warps to Sector(s) :  3 - 4");
  // Several lines find no room, yet the display as a whole warns once.
  EXPECT_EQ(s.scan.limit_warnings, 1);
  EXPECT_EQ(s.scan.found[0], Found("   2 : (C) Deep Six                : 3 - 4"));
}

TEST(LogScan, OnlyTheLastPlanetScanCounts) {
  // In the file these lines lose their first column: 27 spaces before the title become 26, and 40
  // before the total become 39.
  const std::string title = Spaces(27) + "Personal Planet Scan";
  const std::string total = Spaces(40) + "1 planet      Total fighters:      0";
  // Both scans are complete here, each with its own total line, so the second must replace the
  // first rather than be added to it.
  Scanned s = Scan(Crlf({title, "", "   10  First", total, "", title, "", "   20  Second", total}));
  EXPECT_EQ(Section(s.dat, "** You Have These Planets:"),
            (std::vector<std::string>{Spaces(26) + "Personal Planet Scan", "  20  Second",
                                      Spaces(39) + "1 planet      Total fighters:      0", "",
                                      "   No Corporate Planets Found In .LOG File", ""}));

  // A scan shown again before the first one closed: from the last title on.
  Scanned again = Scan(Crlf({title, "   10  First", title, "   20  Second", total}));
  // Index 0 is the title, so index 1 is the first planet row; "First" there would mean the
  // interrupted scan had been kept.
  EXPECT_EQ(Section(again.dat, "** You Have These Planets:")[1], "  20  Second");

  // "No P..." closes the scan and is kept whole.
  Scanned none = Scan(Crlf(
      {Spaces(27) + "Corporate Planet Scan", "", "No Planets are owned by your Corporation."}));
  EXPECT_EQ(Section(none.dat, "** You Have These Planets:"),
            (std::vector<std::string>{"   No Personal Planets Found In .LOG File", "",
                                      Spaces(26) + "Corporate Planet Scan",
                                      "No Planets are owned by your Corporation.", ""}));
}

TEST(LogScan, OwnPlanetsAreLeftOutOfTheFoundList) {
  // The planet scan comes after the displays, so the entry for sector 30 has to be taken out again
  // once its owner is known. Only the planet goes: the port in the same sector stays, as does the
  // planet at 31.
  Scanned s =
      Scan(Display("30", {"Ports   : Vault, Class 0 (Special)", "Planets : (M) Home"}, true) +
           Display("31", {"Planets : (M) Away"}, true) +
           Crlf({Spaces(27) + "Personal Planet Scan", "    30  Home", Spaces(52) + "Total"}));
  EXPECT_EQ(Section(s.dat, "** You Found These Planets And Ports:"),
            (std::vector<std::string>{Found("  30 : Vault, Class 0 (Special)    : 7 - 9"),
                                      Found("  31 : (M) Away                    : 7 - 9"), ""}));
}

TEST(LogScan, ThePreviousFoundListIsMergedAndSorted) {
  // The previous file brings a new port, a planet the log already has, and a second planet in a
  // sector the log has too. An entry is known by sector and name together, so "(K) Second at 20"
  // does not clash with "(M) Twenty".
  Scanned s = Scan(
      Display("300", {"Planets : (M) New"}, true) + Display("20", {"Planets : (M) Twenty"}, true),
      Crlf({"** You Found These Planets And Ports:", " ",
            Found(" 100 : Old Port, Class 0 (Special): 1"),
            Found(" 300 : (M) New                     : 5"),  // known: the new stays
            Found("  20 : (K) Second at 20            : 6"), "", kDashes,
            "** You Have Been Busted At These Ports:", "",
            "         5      1001                "}));
  // Both planets of sector 20 stay, the log's ahead of the older file's although K comes before M:
  // the order goes by sector, not by name.
  EXPECT_EQ(Section(s.dat, "** You Found These Planets And Ports:"),
            (std::vector<std::string>{Found("  20 : (M) Twenty                  : 7 - 9"),
                                      Found("  20 : (K) Second at 20            : 6"),
                                      Found(" 100 : Old Port, Class 0 (Special): 1"),
                                      Found(" 300 : (M) New                     : 7 - 9"), ""}));
  // Sector 1001 is outside the universe; blank columns name no sector.
  EXPECT_TRUE(Busted(s.universe, 5));
  EXPECT_FALSE(Busted(s.universe, 32));
  // The count covers marks really set, so 1001 is not in it.
  EXPECT_EQ(s.scan.busted_marks, 1);
}

// A game of 5-column sectors writes its busted section in 5 columns and
// reads a previous file's section of either width.
TEST(LogScan, BustedSectionsOfFiveColumnSectors) {
  // The first row has 11 columns for each number and the second has 10, the widths written by
  // 5-column and 4-column games. Mixing them in one section shows that the reader does not depend
  // on the width of the current game.
  Scanned s = Scan("",
                   Crlf({"** You Have Been Busted At These Ports:", "",
                         "         12      20568      29999", "         5      1001"}),
                   30000);
  for (int sector : {5, 12, 1001, 20568, 29999}) EXPECT_TRUE(Busted(s.universe, sector)) << sector;
  EXPECT_EQ(s.scan.busted_marks, 5);
  // Written back, all numbers take 11 columns and come in sector order, three to a line, whatever
  // row they were read from.
  EXPECT_EQ(Section(s.dat, "** You Have Been Busted At These Ports:"),
            (std::vector<std::string>{"          5         12       1001", "      20568      29999",
                                      "", ""}));
}

// A bust line names no sector itself; the mark goes to the sector of the last display. Without
// one, or with a sector beyond the universe, such as 4000 of 1000, nothing is marked. Sector 5000
// of 5000 is still inside.
TEST(LogScan, BustedMarksTheCurrentSector) {
  struct Case {
    std::string log;
    int size;
    int marked;  // 0: none
  } cases[] = {
      {"The port Guards catch you!\r\n", 1000, 0},  // before any sector display
      {Display("77", {}, true) + "The port Guards catch you!\r\n", 1000, 77},
      {Display("4000", {}, true) + "The port Guards catch you!\r\n", 1000, 0},
      {Display("5000", {}, true) + "The port Guards catch you!\r\n", 5000, 5000},
      // Today's servers.
      {"Suddenly you're Busted!\r\n", 1000, 0},
      {Display("77", {}, true) + "Suddenly you're Busted!\r\n", 1000, 77},
  };
  for (const Case& c : cases) {
    Scanned s = Scan(c.log, "", c.size);
    int marks = 0;
    // Counting over the whole universe catches a mark set on a wrong sector, which a check of the
    // expected sector alone would miss.
    for (int sector = 1; sector <= c.size; ++sector) marks += Busted(s.universe, sector) ? 1 : 0;
    EXPECT_EQ(marks, c.marked ? 1 : 0) << c.log;
    if (c.marked) {
      EXPECT_TRUE(Busted(s.universe, c.marked));
    }
  }
}

// The figures are kept as text with the spaces around them, but the citadels are computed: 5% of
// 33 planets is 1.65, written as 2. Exact halves go to the even neighbour, so 10% of 5, which is
// 0.5, gives 0. Without a planet count the result is 0 as well.
TEST(LogScan, CurrentStatistics) {
  struct Case {
    std::vector<std::string> lines;
    std::string planets, citadels, fighters, mines, credits;
  } cases[] = {
      {{"     Ports are open with cash of 1,000.", "  33 planets, 5% with Citadels.",
        "  900 Fighters and 80 Mines exist."},
       "  33 ",
       " 2 ",
       "  900 ",
       " 80 ",
       " 1,000"},
      {{"  33 planets,  5% with Citadels."}, "  33 ", " 2 ", "Not Found", "Not Found", "Not Found"},
      // 50% of 3 is 1.5 in single precision: to the even neighbour, 2.
      {{"  3 planets, 50% with Citadels."}, "  3 ", " 2 ", "Not Found", "Not Found", "Not Found"},
      {{"  5 planets, 10% with Citadels."}, "  5 ", " 0 ", "Not Found", "Not Found", "Not Found"},
      // Lines without the expected parts leave what they lack.
      {{Spaces(15) + "open, no cash.", "5% Citadels.", "Fighters only", "12 Mines and Fighters"},
       "Not Found",
       " 0 ",
       "12 Mines and ",
       "",
       "Not Found"},
  };
  for (const Case& c : cases) {
    std::string log = Crlf({Spaces(9) + "Current Stats of the universe:", " ------"});
    for (const std::string& line : c.lines) log += line + "\r\n";
    // The empty line closes the statistics screen. The line after it holds both key words and must
    // change nothing; otherwise the cases that expect "Not Found" for fighters and mines would
    // fail.
    Scanned s = Scan(log + "\r\nFighters and Mines\r\n");
    // The CRLF in the search text makes the figure match to its very end, so stray characters
    // after it are noticed.
    EXPECT_NE(s.dat.find("     Planets in the game: " + c.planets + "\r\n"), std::string::npos)
        << s.dat;
    EXPECT_NE(s.dat.find("  How many with Citadels: " + c.citadels + "\r\n"), std::string::npos)
        << s.dat;
    EXPECT_NE(s.dat.find("    Fighters in the game: " + c.fighters + "\r\n"), std::string::npos)
        << s.dat;
    EXPECT_NE(s.dat.find("       Mines in the game: " + c.mines + "\r\n"), std::string::npos)
        << s.dat;
    EXPECT_NE(s.dat.find("  Credits on hand to rob: " + c.credits + "\r\n"), std::string::npos)
        << s.dat;
    // The title is moved from 9 leading spaces in the log to 17 in the file.
    EXPECT_TRUE(s.dat.starts_with(Spaces(17) + "Current Stats of the universe:\r\n"));
  }
}

const std::string kFightersTitle = "   Sector  Fighters  Personal/Corp  Mode";

// Rows lose their first two columns and are padded to 64; the total row also loses the word
// "fighters". A log that breaks off before the total leaves a blank row of 64 spaces in its place.
TEST(LogScan, DeployedFighters) {
  struct Case {
    std::vector<std::string_view> lines;
    std::vector<std::string> section;
  } cases[] = {
      {{" =====", "   297        2500  Personal  Defensive", "   480           1  Corp  Toll",
        "              2501 Total fighters"},
       {PadCut(" 297        2500  Personal  Defensive", 64),
        PadCut(" 480           1  Corp  Toll", 64), PadCut("            2501 Total", 64), ""}},
      {{" =====", "No fighters deployed"}, {"   No Fighters Found In .LOG File", ""}},
      // The log ends inside the scan.
      {{" =====", "   297        2500  Personal  Defensive"},
       {PadCut(" 297        2500  Personal  Defensive", 64), Spaces(64), ""}},
  };
  for (const Case& c : cases) {
    std::string log = kFightersTitle + "\r\n";
    for (std::string_view line : c.lines) log += std::string(line) + "\r\n";
    Scanned s = Scan(log);
    EXPECT_EQ(Section(s.dat, "** You Have These Deployed Fighters:"), c.section) << log;
  }
}

// Past its limit the list keeps overwriting its last sector row, so the rows for 199 to 204 are
// lost and 205 stands in their place. The total still shows all 205 sectors at 10 fighters each,
// 2050.
TEST(LogScan, AFullFighterListEndsWithItsLastEntry) {
  std::string log = kFightersTitle + "\r\n";
  for (int sector = 1; sector <= 205; ++sector)
    log += "  " + Sector4(sector) + "          10  Personal\r\n";
  Scanned s = Scan(log + Spaces(14) + "2050 Total\r\n");
  std::vector<std::string> section = Section(s.dat, "** You Have These Deployed Fighters:");
  // That is 199 sector rows and the total row twice; a full list has no closing empty line.
  ASSERT_EQ(section.size(), 201u);
  EXPECT_EQ(section[197], PadCut(" 198          10  Personal", 64));
  EXPECT_EQ(section[198], PadCut(" 205          10  Personal", 64));  // 199 .. 205 replace 199
  EXPECT_EQ(section[199], PadCut("            2050 Total", 64));
  EXPECT_EQ(section[200], PadCut("            2050 Total", 64));  // entry 200
  EXPECT_EQ(s.scan.limit_warnings, 1);
}

// Mine rows lose two columns like fighter rows, but are not padded. A "No ..." line straight after
// the heading leaves the section empty; after a row it is stored as the closing line, cut like the
// rest, so "No mines at all" becomes " mines at all".
TEST(LogScan, MineScans) {
  struct Case {
    std::string title;
    std::vector<std::string_view> lines;
    std::vector<std::string> armid, limpet;
  } cases[] = {
      {Spaces(11) + "Armid Mine  Scan",
       {"   Sector  Mines", " ====", "   297          25  Personal", "   880           1  Corp",
        "                26 Total"},
       {" 297          25  Personal", " 880           1  Corp", "              26 Total", ""},
       {"   No Mines Found In .LOG File", ""}},
      {Spaces(11) + "Armid Mine  Scan",
       {"   Sector  Mines", " ====", "No mines deployed."},
       {"   No Mines Found In .LOG File", ""},
       {"   No Mines Found In .LOG File", ""}},
      {Spaces(16) + "Limpet  Scan",
       {"   Sector  Mines", " ====", "No Limpet mines deployed."},
       {"   No Mines Found In .LOG File", ""},
       {"   No Mines Found In .LOG File", ""}},
      {Spaces(16) + "Limpet  Scan",
       {"   Sector  Mines", " ====", "   480           3  Corp", "No mines at all"},
       {"   No Mines Found In .LOG File", ""},
       {" 480           3  Corp", " mines at all", ""}},
  };
  for (const Case& c : cases) {
    std::string log = c.title + "\r\n";
    for (std::string_view line : c.lines) log += std::string(line) + "\r\n";
    Scanned s = Scan(log);
    // Both sections are checked in each case, so a scan that lands under the wrong kind of mine
    // fails.
    EXPECT_EQ(Section(s.dat, "** You Have These Deployed Armid Mines:"), c.armid) << log;
    EXPECT_EQ(Section(s.dat, "** You Have These Deployed Limpet Mines:"), c.limpet) << log;
  }
}

TEST(LogScan, InventoryAndFleet) {
  // Thirty items are more than the inventory holds, and the fleet screen follows directly, so the
  // surplus must not disturb what is read next.
  std::string log = Crlf({"<Info>", ""});
  for (int i = 1; i <= 30; ++i) log += "Item " + std::to_string(i) + "\r\n";
  log += Crlf({"", "<Transport to Ship>", "", "Ship Sect  Name", "---- ----  ----",
               "   1  297  Enterprise                12    1500  Imperial StarShip",
               "   2  300  A ship without figures at the end",
               "   3  301  Never written                1       2  Scout", ""});
  Scanned s = Scan(log);
  std::vector<std::string> inventory = Section(s.dat, "** Ship Inventory:");
  ASSERT_EQ(inventory.size(), 25u);  // 24 items, then the empty line took entry 25
  EXPECT_EQ(inventory[23], "Item 24");
  EXPECT_EQ(inventory[24], "");
  // Unlike the found list and the fighter list, a full inventory drops its surplus without a
  // warning.
  EXPECT_EQ(s.scan.limit_warnings, 0);
  // The row of ship 2 has no figures and ends the fleet list, so the complete row of ship 3 is not
  // written either. In the file the ship type moves ahead of the two figures.
  EXPECT_EQ(Section(s.dat, "** Fleet Location:"),
            (std::vector<std::string>{
                "   1  297 Enterprise                Imperial StarShip        12    1500", ""}));
}

// --- Games of 10,000 sectors and more: five-digit sector keys ---

constexpr int kWideSize = 20000;

// A found entry of a 5-column game: the key, " :", the name in 29 columns,
// then ":" and the rest; 77 characters.
std::string WideFound(std::string_view key, std::string_view name, std::string_view rest) {
  // The key must come already padded to 5 columns and the name with its leading space: "  297" and
  // " (K) Near" give "  297 : (K) Near", with the second colon at column 37.
  return PadCut(std::string(key) + " :" + PadCut(name, 29) + std::string(rest), 77);
}

TEST(LogScan, DisplaysOfFiveDigitSectorsAreReadInAWideGame) {
  // The bust line follows sector 19999 but precedes 12345, so the mark must land on 19999 while
  // the last key read is 12345. Sector 21068 lies beyond the 20000 of this universe.
  const std::string log =
      Display("21068", {"Ports   : Rylos, Class 0 (Special)", "Planets : (M) Far"}, true) +
      Display("297", {"Planets : (K) Near"}, false) +
      Display("19999", {"Ports   : Stardock, Class 9 (StarDock)"}, true) +
      "The port Guards got you!\r\n" + Display("12345", {"Planets : (H) Edge"}, true);
  Scanned wide = Scan(log, "", kWideSize);
  // Sector 21068 is listed all the same: the found list goes by what the key can hold, not by the
  // size of the universe.
  EXPECT_EQ(Section(wide.dat, "** You Found These Planets And Ports:"),
            (std::vector<std::string>{
                WideFound("  297", " (K) Near", ":  No warps found "),
                WideFound("12345", " (H) Edge", ": 7 - 9"),
                PadCut("19999 : Stardock, Class 9           : 7 - 9", 77),
                WideFound("21068", " Rylos, Class 0 (Special)", ": 7 - 9"),
                WideFound("21068", " (M) Far", ": 7 - 9"),
                "",
            }));
  EXPECT_EQ(wide.scan.current_sector_key, "12345");
  EXPECT_TRUE(Busted(wide.universe, 19999));
  EXPECT_EQ(wide.scan.busted_marks, 1);
  EXPECT_EQ(Section(wide.dat, "** You Have Been Busted At These Ports:"),
            (std::vector<std::string>{"      19999", "", ""}));

  // The same log in a 4-column game: the five-digit displays name no sector.
  Scanned narrow = Scan(log, "", 1000);
  EXPECT_EQ(Section(narrow.dat, "** You Found These Planets And Ports:"),
            (std::vector<std::string>{
                Found(" 297 : (K) Near                    :  No warps found "), ""}));
  // The unreadable display of 19999 clears the current sector. Were 297 still current from the
  // display before it, the bust would have marked that one.
  EXPECT_EQ(narrow.scan.busted_marks, 0);
}

// Six digits are refused rather than cut to five, and 30000 is accepted although the universe ends
// at 20000. Shorter numbers are padded, so 7 becomes a key with four leading spaces.
TEST(LogScan, AWideGameKeepsOnlyTheFiveDigitKeyItCanRead) {
  struct Case {
    std::string first;
    std::string key;  // empty: no readable sector
  } cases[] = {
      {"Sector  : 12345 in space", "12345"}, {"Sector  : 7 in space", "    7"},
      {"Sector  : 123456 in space", ""},     {"Sector  :      in space", ""},
      {"Sector  : 30000 in space", "30000"},
  };
  for (const Case& c : cases) {
    Scanned s = Scan(c.first + "\r\nPlanets : (M) There\r\n\r\n", "", kWideSize);
    EXPECT_EQ(s.scan.current_sector_key, c.key) << c.first;
    EXPECT_EQ(FoundCount(s.scan), c.key.empty() ? 0u : 1u) << c.first;
  }
}

TEST(LogScan, PreviousFoundEntriesOfEitherWidthTakeTheGamesWidth) {
  const std::string previous =
      Crlf({"** You Found These Planets And Ports:", " ",
            Found(" 777 : (M) Narrow                  : 1"), WideFound("   88", " (M) Wide", ": 2"),
            WideFound("12345", " (M) Beyond", ": 3"), ""});
  // The narrow entry gains a column, so that " 777" becomes "  777" and sorts between 88 and
  // 12345.
  Scanned wide = Scan("", previous, kWideSize);
  EXPECT_EQ(Section(wide.dat, "** You Found These Planets And Ports:"),
            (std::vector<std::string>{WideFound("   88", " (M) Wide", ": 2"),
                                      WideFound("  777", " (M) Narrow", ": 1"),
                                      WideFound("12345", " (M) Beyond", ": 3"), ""}));
  // In a 4-column game the five-digit entry is no entry, as it always was.
  Scanned narrow = Scan("", previous);
  // The other way round, "   88" loses a column and remains a valid entry.
  EXPECT_EQ(Section(narrow.dat, "** You Found These Planets And Ports:"),
            (std::vector<std::string>{Found("  88 : (M) Wide                    : 2"),
                                      Found(" 777 : (M) Narrow                  : 1"), ""}));

  // A display seen again replaces the entry read from the previous file.
  Scanned again = Scan(Display("777", {"Planets : (M) Narrow"}, true), previous, kWideSize);
  EXPECT_EQ(Section(again.dat, "** You Found These Planets And Ports:")[1],
            WideFound("  777", " (M) Narrow", ": 7 - 9"));
  // Still three entries: the display replaced the one for 777 and did not add a fourth.
  EXPECT_EQ(FoundCount(again.scan), 3u);
}

TEST(LogScan, OwnPlanetsOfFiveDigitSectorsLeaveTheFoundList) {
  // The two sectors share their first four digits. If the owner check compared only 4 columns, the
  // planet at 12346 would disappear together with the one at 12345.
  const std::string log = Display("12345", {"Planets : (M) Mine"}, true) +
                          Display("12346", {"Planets : (M) Theirs"}, true) +
                          Crlf({Spaces(27) + "Personal Planet Scan", " 12345  Mine",
                                Spaces(40) + "1 planet      Total fighters:      0"});
  Scanned s = Scan(log, "", kWideSize);
  EXPECT_EQ(Section(s.dat, "** You Found These Planets And Ports:"),
            (std::vector<std::string>{WideFound("12346", " (M) Theirs", ": 7 - 9"), ""}));
}

TEST(LogScan, FleetLinesOfFiveDigitSectors) {
  const std::string log =
      Crlf({"<Transport to Ship>", "", "Ship Sect  Name", "---- ----  ----",
            "   1 21068  Enterprise                12    1500  Imperial StarShip",
            "   2   297  Tin Can                    1       2  Scout", ""});
  // The sector column is 5 wide, so 297 is right-aligned under 21068 and the names start in the
  // same column.
  const std::vector<std::string> wide = {
      "   1 21068 Enterprise                Imperial StarShip        12    1500",
      "   2   297 Tin Can                   Scout                     1       2", ""};
  // In the 4-column reading the fields after the sector sit one column off as well, so the figures
  // 12 and 1500 lose their last digits and come out as 1 and 150.
  EXPECT_EQ(Section(Scan(log, "", kWideSize).dat, "** Fleet Location:"), wide);
  // A 4-column game cuts the column a five-digit sector reaches, as before.
  EXPECT_EQ(Section(Scan(log).dat, "** Fleet Location:")[0],
            "   1 2106  Enterprise               Imperial StarShip         1     150");
}

TEST(LogScan, FightersAndMinesOfFiveDigitSectors) {
  const std::string log =
      kFightersTitle + "\r\n" +
      Crlf({" =====", " 12345        2500  Personal  Defensive", "   480           1  Corp  Toll",
            "              2501 Total fighters", Spaces(11) + "Armid Mine  Scan",
            "   Sector  Mines", " ====", " 20001          25  Personal",
            "                25 Total"});
  Scanned wide = Scan(log, "", kWideSize);
  // A wide game drops one leading column instead of two and pads to 65, which leaves room for all
  // five digits: " 12345" becomes "12345" and "   480" becomes "  480".
  EXPECT_EQ(Section(wide.dat, "** You Have These Deployed Fighters:"),
            (std::vector<std::string>{PadCut("12345        2500  Personal  Defensive", 65),
                                      PadCut("  480           1  Corp  Toll", 65),
                                      PadCut("             2501 Total", 65), ""}));
  // Mine rows follow the same rule, one column dropped, and again stay without padding.
  EXPECT_EQ(
      Section(wide.dat, "** You Have These Deployed Armid Mines:"),
      (std::vector<std::string>{"20001          25  Personal", "               25 Total", ""}));
  // A 4-column game keeps its layout (and cuts the five-digit sector, as before).
  Scanned narrow = Scan(log);
  EXPECT_EQ(Section(narrow.dat, "** You Have These Deployed Fighters:")[1],
            PadCut(" 480           1  Corp  Toll", 64));
}

}  // namespace
}  // namespace kz::test
