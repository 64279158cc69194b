/*
 * Checks the port analyses: pattern names, ports near a sector, paired ports and ports for
 * robbing. Pairing runs in steps, tested singly and then together: CollectClassLists sorts ports
 * by class, PairListB and PairListC join those that warp to one another, and MarkPairs stars them
 * by percentage. WritePairedPorts produces the .BST listing, which ReadPairedMarks turns back into
 * marks for NearbyPorts. The robbing listing goes to the same .BST file, so readers must tell the
 * two apart by content.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/universe_fixture.h"
#include "context/program.h"
#include "platform/machine.h"
#include "support/temp_dir.h"
#include "support/test_machine.h"

namespace kz {
namespace {

using test::PrtLine;
using test::TestUniverse;

TEST(PatternName, ClassesOneToEightAreBuySellPatterns) {
  // The letters stand for Ore, Organics and Equipment in that order, B where the port buys and S
  // where it sells. Digits outside 1 to 8 come back as they are.
  const char* patterns[] = {"BBS", "BSB", "SBB", "SSB", "SBS", "BSS", "SSS", "BBB"};
  for (char digit = '1'; digit <= '8'; ++digit)
    EXPECT_EQ(PatternName(digit), patterns[digit - '1']);
  EXPECT_EQ(PatternName('0'), "0");
  EXPECT_EQ(PatternName('9'), "9");
  EXPECT_EQ(PatternName(' '), " ");
}

// 4 is two warps away through 2 and three through 3 and 5.
TestUniverse NearbyGraph() {
  // Ports 1 and 3 have classes outside 1 to 8, and 5 has no port, so 2, 4 and 6 are what a search
  // from 1 can list.
  TestUniverse u(50);
  u.Warps(1, {2, 3}).Warps(2, {4}).Warps(3, {5}).Warps(5, {4}).Warps(4, {6});
  u.Port(1, '0').Port(2, '1').Port(3, '9').Port(4, '3').Port(6, '8');
  return u;
}

TEST(NearbyPorts, ListsTradingPortsNearestFirst) {
  TestUniverse u = NearbyGraph();
  // An empty vector means that no sector is marked as paired; its size need not match the
  // universe.
  std::vector<uint8_t> none;
  EXPECT_EQ(NearbyPorts(u.tables, 1, 1, none), (std::vector<std::string>{"   2 : BBS (1)"}));
  EXPECT_EQ(NearbyPorts(u.tables, 1, 3, none),
            (std::vector<std::string>{"   2 : BBS (1)", "   4 : SBB (2)", "   6 : BBB (3)"}));
  // Marks are indexed by sector number, so 50 sectors need 51 entries, with index 0 unused.
  std::vector<uint8_t> paired(51, 0);
  paired[4] = 1;
  paired[1] = 1;  // the start is never listed
  EXPECT_EQ(NearbyPorts(u.tables, 1, 5, paired),
            (std::vector<std::string>{"   2 : BBS (1)", "   4 : SBB (2) PP", "   6 : BBB (3)"}));
  // An unexplored start has no neighbours.
  EXPECT_TRUE(NearbyPorts(u.tables, 6, 5, none).empty());
}

TEST(NearbyPorts, TheListIsBounded) {
  // Every sector has six warps to new sectors: 1 + 6 + 36 + 216 + 1296.
  TestUniverse u(2000);
  int next = 2;
  // Sector 1 gets 2 to 7, sector 2 gets 8 to 13, and so on. No sector is entered twice, so
  // distance 4 covers exactly 260 to 1555.
  for (int s = 1; next + 6 <= 2000; ++s) {
    u.Warps(s, {next, next + 1, next + 2, next + 3, next + 4, next + 5});
    next += 6;
  }
  for (int s = 2; s <= 2000; ++s) u.Port(s, '4');
  std::vector<std::string> ports = NearbyPorts(u.tables, 1, 5, {});
  // Five warps are allowed, yet the last entry is four away: the bound on the list ends it, not
  // the distance.
  ASSERT_EQ(ports.size(), static_cast<size_t>(kNearbyListLimit - 1));
  EXPECT_EQ(ports.front(), "   2 : SSB (1)");
  // The distance starts at column 11, after the sector, the colon and the pattern. Comparing the
  // whole rest also shows that no " PP" follows.
  EXPECT_EQ(ports.back().substr(11), "(4)");
}

// Serves both as the expected output of WritePairedPorts and as input for ReadPairedMarks. The
// star of the first port stands before its number, that of the second behind it.
const std::string kPairedBst =
    "01-01-1996    Both Ports SELL Equipment\r\n"
    "Paired-Ports Listing  (* = those with 20% or less on hand)\r\n"
    " \r\n"
    "        10 -   11*        10 -   12\r\n"
    "    *   13 -   14     *   13 -   12\r\n";

TEST(ReadPairedMarks, SectorsOfAPairedListingOnly) {
  test::TempDir dir;
  Dos dos(dir.path());
  dir.Write("G.BST", kPairedBst);
  std::vector<uint8_t> marks = ReadPairedMarks(dos, "G.BST", 20);
  std::vector<int> marked;
  // Sectors named in several pairs, such as 10 and 13, are marked once, and stars make no
  // difference.
  for (int s = 0; s <= 20; ++s)
    if (marks[static_cast<size_t>(s)]) marked.push_back(s);
  EXPECT_EQ(marked, (std::vector<int>{10, 11, 12, 13, 14}));

  dir.Write("R.BST",
            "01-01-1996      Best Ports For Robbing Credits  (* denotes a first choice)\r\n"
            " \r\n"
            "         10*      11       12*      \r\n");
  // This listing has sector numbers and stars too, so the heading or layout must keep them from
  // being taken for pairs.
  std::vector<uint8_t> robbing = ReadPairedMarks(dos, "R.BST", 20);
  EXPECT_EQ(std::count(robbing.begin(), robbing.end(), 1), 0);
  EXPECT_EQ(std::count(marks.begin(), marks.end(), 1), 5);
  // A missing file gives a vector without marks, not an error.
  std::vector<uint8_t> missing = ReadPairedMarks(dos, "NONE.BST", 20);
  EXPECT_EQ(std::count(missing.begin(), missing.end(), 1), 0);
}

TEST(PortsPaired, WholeWarpSlotsBothWays) {
  TestUniverse u(200);
  // Sector 200 warps to 123, whose digits begin with 12. A plain text search for 12 would find a
  // warp that is not there.
  u.Warps(200, {123}).Warps(12, {200}).Warps(123, {5});
  EXPECT_FALSE(PortsPaired(u.tables, 200, 12));
  EXPECT_FALSE(PortsPaired(u.tables, 12, 200));
  u.Warps(200, {123, 12});
  EXPECT_TRUE(PortsPaired(u.tables, 200, 12));
  EXPECT_TRUE(PortsPaired(u.tables, 12, 200));
  // One way only.
  EXPECT_FALSE(PortsPaired(u.tables, 200, 123));
}

TEST(PairedPorts, ClassListsAndTheOrderOfPairs) {
  // Type 4 (both buy Equipment): A = 3, B = 2, C = 8, D = 4.
  TestUniverse u(100);
  // The warps run both ways between 1 and each of 2, 3 and 4, and between 3 and 4; 2 and 3 are not
  // linked, so C finds no partner in A.
  u.Warps(1, {2, 3, 4}).Warps(2, {1}).Warps(3, {1, 4}).Warps(4, {1, 3});
  u.Port(1, '2').Port(2, '3').Port(3, '8').Port(4, '4');
  ClassLists lists = CollectClassLists(u.tables, 4, 100);
  EXPECT_EQ(lists.a, (std::vector<int>{2}));
  EXPECT_EQ(lists.b, (std::vector<int>{1}));
  EXPECT_EQ(lists.c, (std::vector<int>{3}));
  EXPECT_EQ(lists.d, (std::vector<int>{4}));
  std::vector<SectorPair> pairs;
  // Both calls append to the same vector, so their order is part of the expected result.
  PairListB(u.tables, lists, 4, 5, pairs);
  PairListC(u.tables, lists, 5, pairs);
  std::vector<std::pair<int, int>> got;
  for (const SectorPair& p : pairs) got.emplace_back(p.first, p.second);
  // B with A, then D, then (type 4) C; then C with A and D.
  EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{1, 2}, {1, 4}, {1, 3}, {3, 4}}));

  // Other types do not pair B with C; a full pair list replaces its last.
  std::vector<SectorPair> other;
  // The lists are those of type 4; the type passed here decides just whether B is also joined with
  // C, which leaves 1-2 and 1-4.
  PairListB(u.tables, lists, 3, 5, other);
  EXPECT_EQ(other.size(), 2u);
  std::vector<SectorPair> bounded;
  // With room for two, 1-2 and 1-4 fill the list and 1-3 then overwrites 1-4.
  PairListB(u.tables, lists, 4, 2, bounded);
  ASSERT_EQ(bounded.size(), 2u);
  EXPECT_EQ(bounded[1].second, 3);
}

TEST(PairedPorts, ListBounds) {
  EXPECT_EQ(PairListCapacity(1000), 50);
  EXPECT_EQ(PairListCapacity(5000), 250);
  EXPECT_EQ(PairListCapacity(30), 2);  // 3 / 2 = 1.5 rounds to 2
  TestUniverse u(30);
  // All ports qualify for list A. Once it holds 1, 2 and 3, each later port overwrites the third
  // entry, which ends as 30.
  for (int s = 1; s <= 30; ++s) u.Port(s, '1');
  // Type 1: class 1 is list A, bounded by RoundEven(30 / 10) = 3.
  EXPECT_EQ(CollectClassLists(u.tables, 1, 30).a, (std::vector<int>{1, 2, 30}));
}

TEST(MarkPairs, PercentageTests) {
  // Types 1 to 3 need both of their goods above the threshold, so exactly 92 fails. Type 4 goes by
  // Equipment above 98 whatever the threshold, and type 5 by Equipment of 20 or less. The
  // threshold "92" without its blank must still rank below 100, which a plain text comparison
  // would get wrong.
  struct Case {
    int type;
    int ore, organics, equipment;
    std::string threshold;
    bool marked;
  } cases[] = {
      {1, 0, 95, 100, " 92", true}, {1, 0, 92, 100, " 92", false}, {1, 0, 95, 92, " 92", false},
      {1, 0, 95, 100, "92", true},  {2, 93, 0, 95, " 92", true},   {2, 50, 100, 95, " 92", false},
      {3, 99, 99, 0, " 92", true},  {3, 99, 9, 100, " 92", false}, {4, 0, 0, 99, " 92", true},
      {4, 0, 0, 98, " 92", false},  {4, 0, 0, 100, "100", true},   {5, 0, 0, 20, " 92", true},
      {5, 0, 0, 21, " 92", false},  {5, 0, 0, 0, " 92", true},
  };
  for (const Case& c : cases) {
    TestUniverse lines(10);
    // MarkPairs reads percentages from the sector records, so columns 12 to 40 of a .PRT line are
    // stored there in place of warps.
    SetRecord(lines.tables, 1,
              PrtLine(1, false, c.ore, false, c.organics, false, c.equipment).substr(12, 29));
    // With 50 percent of everything, sector 2 fails the test of every type, so a mark on it would
    // be a mix-up of the two ports.
    SetRecord(lines.tables, 2, PrtLine(2, false, 50, false, 50, false, 50).substr(12, 29));
    // The pair is given both ways round to show that the mark follows the sector and not its place
    // in the pair.
    std::vector<MarkedPair> marked = MarkPairs(lines.tables, c.type, {{1, 2}, {2, 1}}, c.threshold);
    EXPECT_EQ(marked[0].first_marked, c.marked) << c.type << " " << c.equipment;
    EXPECT_EQ(marked[1].second_marked, c.marked) << c.type << " " << c.equipment;
    EXPECT_FALSE(marked[0].second_marked) << c.type;
  }
}

// Gives each test a fresh directory, machine and program. Members are initialised in the order of
// their declaration, so dir_ must stay before machine_ and machine_ before program_, as each is
// built from the one before.
class PortFilesTest : public ::testing::Test {
 protected:
  PortFilesTest() : machine_(MakeTestMachine(dir_.path())), program_(*machine_, Options{}) {
    // The game name is the stem of the files used below: PP.SCT, PP.PRT and PP.BST.
    program_.GameName = "PP";
    program_.config.UniverseSize = 100;
    program_.vars[33] = " 92";
  }
  // Type 5 (both sell Equipment): A = 1 (11, 14), B = 6 (10), C = 7 (13),
  // D = 5 (12); 15 has no port.
  void WriteUniverse() {
    // The links run both ways throughout. 10 and 15 are linked too, but without a port 15 can join
    // no pair.
    dir_.Write("PP.SCT",
               "  10   11   12   15\r\n"
               "  11   10\r\n"
               "  12   10   13\r\n"
               "  13   12   14\r\n"
               "  14   13\r\n"
               "  15   10\r\n");
    // The last number is the Equipment on hand; 20 for sector 11 and 21 for sector 12 stand on
    // either side of the limit for a star.
    dir_.Write("PP.PRT",
               "Commerce report for sectors:\r\n" + PrtLine(10, true, 90, false, 90, false, 50) +
                   PrtLine(11, true, 90, true, 90, false, 20) +
                   PrtLine(12, false, 90, true, 90, false, 21) +
                   PrtLine(13, false, 90, false, 90, false, 5) +
                   PrtLine(14, true, 90, true, 90, false, 100) + "Command [TL=00:00:00]:");
  }
  test::TempDir dir_;
  std::unique_ptr<Machine> machine_;
  Program program_;
};

TEST_F(PortFilesTest, PairedListingAndTheReloadAfterIt) {
  WriteUniverse();
  LoadDatabase(program_, false);
  // A copy, so that it keeps the loaded records while the analysis works on the table.
  std::vector<SectorRecord> before = program_.universe.SectorTable;
  ASSERT_EQ(ClassDigit(program_.universe, 10), '6');

  // List B gives 10-11 and 10-12, then list C gives 13-14 and 13-12, the order seen in kPairedBst.
  ASSERT_TRUE(WritePairedPorts(program_, 5, false));
  EXPECT_EQ(dir_.Read("PP.BST"), kPairedBst);
  // The database is back as it was.
  EXPECT_TRUE(program_.universe.holds_database);
  EXPECT_EQ(program_.universe.SectorTable, before);
  EXPECT_EQ(dir_.Read("PP.SCT"),
            "  10   11   12   15\r\n"
            "  11   10\r\n"
            "  12   10   13\r\n"
            "  13   12   14\r\n"
            "  14   13\r\n"
            "  15   10\r\n");
}

TEST_F(PortFilesTest, NoPairsOrNoPortFileLeaveTheOldListing) {
  WriteUniverse();
  // Recognisable old content, to show that a run without a result does not even empty the file.
  dir_.Write("PP.BST", "old\r\n");
  LoadDatabase(program_, false);
  // Type 2 (Ore-Equipment): classes 1, 3, 4, 6; lists B and C are empty,
  // so nothing pairs.
  EXPECT_FALSE(WritePairedPorts(program_, 2, false));
  // Sectors 10 and 11 do warp both ways, but they stand in lists A and D, and pairing starts from
  // B and C.
  EXPECT_EQ(dir_.Read("PP.BST"), "old\r\n");
  // Port classes seen in the game but no .PRT file.
  StorePortClass(program_.universe, 12, '4');  // type 1: D
  StorePortClass(program_.universe, 10, '2');  // type 1: B
  // Type 1 now has linked ports, 10 with 11 and with 12, so the missing file is what makes the
  // next call fail. The check ensures that there is a file to remove.
  ASSERT_TRUE(dir_.Exists("PP.PRT"));
  std::filesystem::remove(dir_.path() / "PP.PRT");
  EXPECT_FALSE(WritePairedPorts(program_, 1, false));
  EXPECT_EQ(dir_.Read("PP.BST"), "old\r\n");
}

TEST(RobbingPorts, SellersOfEquipmentBelow86Percent) {
  test::TempDir dir;
  Dos dos(dir.path());
  // A star goes to ports with less than 50 percent on hand: 49 gets one and 50 does not. 85 is the
  // highest value that still qualifies.
  const int on_hand[] = {85, 10, 49, 50, 0, 70, 1};
  std::string prt = "Commerce report\r\n";
  for (int i = 0; i < 7; ++i) prt += PrtLine(i + 1, false, 50, true, 50, false, on_hand[i]);
  prt += PrtLine(8, false, 50, true, 50, false, 86);  // too much on hand
  prt += PrtLine(9, false, 50, true, 50, true, 10);   // buys Equipment
  // The report ends in a prompt line, which must not be read as a port.
  prt += "Command [TL=00:00:00]:[1] (?=Help)? :  \r\n";
  dir.Write("R.PRT", prt);
  std::vector<std::string> entries = RobbingPorts(dos, "R.PRT");
  EXPECT_EQ(entries,
            (std::vector<std::string>{"   1", "   2*", "   3*", "   4", "   5*", "   6", "   7*"}));
  // Lines start with seven blanks and hold three entries, each filled up to nine characters
  // whether or not it has a star.
  const std::string seven = std::string(7, ' ');
  EXPECT_EQ(RobbingBstText("01-01-1996", entries),
            "01-01-1996      Best Ports For Robbing Credits  (* denotes a first choice)\r\n"
            " \r\n" +
                seven + "   1     " + "   2*    " + "   3*    " + "\r\n" +  //
                seven + "   4     " + "   5*    " + "   6     " + "\r\n" +  //
                seven + "   7*    " + "\r\n");
  // Without entries the heading stays and a notice takes the place of the list.
  EXPECT_EQ(RobbingBstText("01-01-1996", {}),
            "01-01-1996      Best Ports For Robbing Credits  (* denotes a first choice)\r\n"
            " \r\n"
            "   No ports qualified.\r\n");
}

TEST(RobbingPorts, AtMost300) {
  test::TempDir dir;
  Dos dos(dir.path());
  std::string prt;
  for (int s = 1; s <= 310; ++s) prt += PrtLine(s, false, 50, true, 50, false, 60);
  dir.Write("R.PRT", prt);
  std::vector<std::string> entries = RobbingPorts(dos, "R.PRT");
  // The list stops at 300 and drops the rest. The class and pair lists differ: there a late entry
  // replaces the last one.
  ASSERT_EQ(entries.size(), 300u);
  EXPECT_EQ(entries.back(), " 300");
}

TEST_F(PortFilesTest, RobbingListingReplacesTheFile) {
  WriteUniverse();
  // Starting from a paired listing makes the last check meaningful: marks left over would show
  // that the file was not replaced.
  dir_.Write("PP.BST", kPairedBst);
  // The database is not loaded in this test, so the listing comes from the port file. Sector 14
  // has 100 percent on hand and is left out; 10 with 50 percent gets no star.
  WriteRobbingPorts(program_);
  EXPECT_EQ(dir_.Read("PP.BST"),
            "01-01-1996      Best Ports For Robbing Credits  (* denotes a first choice)\r\n"
            " \r\n"
            "       "
            "  10     "
            "  11*    "
            "  12*    "
            "\r\n"
            "       "
            "  13*    "
            "\r\n");
  // The robbing listing gives no paired marks.
  std::vector<uint8_t> marks = ReadPairedMarks(machine_->dos, "PP.BST", 100);
  EXPECT_EQ(std::count(marks.begin(), marks.end(), 1), 0);
}

}  // namespace
}  // namespace kz
