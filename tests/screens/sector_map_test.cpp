#include "screens/sector_map.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "base/text.h"
#include "context/macro_variables.h"
#include "context/program.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/screenshot.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "support/test_machine.h"
#include "universe/universe.h"

namespace kz {
namespace {

// A .SCT line: the sector and its warps in slot order.
struct SctLine {
  int sector;
  std::vector<int> warps;
};

std::string SctText(std::initializer_list<SctLine> lines) {
  std::string text;
  for (const SctLine& line : lines) {
    text += Sector4(line.sector) + " ";
    for (int w : line.warps) text += Sector4(w) + " ";
    text = TrimRight(text) + "\r\n";
  }
  return text;
}

// A .PRT line with the given amounts; marks from the class's Buy/Sell
// pattern ("BSB": "-", " ", "-").
std::string PrtLine(int sector, std::string_view pattern, std::initializer_list<int> amounts) {
  std::string line = Sector4(sector) + " ";
  size_t i = 0;
  for (int amount : amounts) {
    line += pattern[i++] == 'B' ? "-" : " ";
    line += RightAlign(std::to_string(amount), 5) + " " +
            RightAlign(std::to_string(10 * static_cast<int>(i) + 5), 3) + "% ";
  }
  return line + "\r\n";
}

struct MapFixture {
  test::TempDir dir;
  std::unique_ptr<Machine> machine = MakeTestMachine(dir.path());
  Program program{*machine, Options{}};

  MapFixture(const std::string& sct, const std::string& prt, int universe_size) {
    program.GameName = "GAME";
    program.config.UniverseSize = universe_size;
    program.config.SoundOn = 0;
    dir.Write("GAME.SCT", sct);
    if (!prt.empty()) dir.Write("GAME.PRT", prt);
    dir.Write("GAME.DAT",
              "** You Found These Planets And Ports:\r\n"
              "\r\n"
              "  23   Stardock, Class 9 (Special)\r\n"
              "  15   Sol, Class 0 (Special)\r\n"
              " 144   Rylos, Class 0 (Special)\r\n"
              "----------------------------------------\r\n");
    LoadDatabase(program, false);
    program.vars[kCurrentSectorVar] = "1";
  }
  Display& display() { return machine->display; }
  // Types the keys and L, and runs the map until L leaves it.
  void Run(const std::string& keys) {
    for (char c : keys) machine->keyboard.Push(std::string(1, c));
    machine->keyboard.Push("L");
    ShowSectorMap(program);
  }
  std::string Shot(const std::string& name) {
    const std::string path = (dir.path() / name).string();
    EXPECT_TRUE(WriteScreenshot(display(), path));
    return path;
  }
};

// One universe for the map cases: sector 1 with six warps, sector 10 with
// two, sector 30 with one.
//  - 2 (class 2): back to 1, to 3 (the adjacent place 2, not repeated), to 4
//    (place 3, not adjacent, so shown) and to 8, 9, 10.
//  - 3 (class 7) warps to 2, so places 1 and 2 are linked; it also warps to
//    4, but 4 not to 3: no link between places 2 and 3.
//  - 5 (class 3) leads only back: a filled light cyan box. 7 is unexplored:
//    filled red.
//  - 6 warps to 5 (places 4 and 5 linked) and to 15, 16, 17, 18: the far row
//    of the bottom place with its x 141 lines.
//  - Second level: 8 unexplored (red), 9 with two warps (filled in its
//    class), 16 with three (outline only).
const std::string kUniverse = SctText({
    {1, {2, 3, 4, 5, 6, 7}},
    {2, {1, 3, 4, 8, 9, 10}},
    {3, {1, 2, 4, 11}},
    {4, {1, 12, 13}},
    {5, {1}},
    {6, {1, 5, 15, 16, 17, 18}},
    {9, {2, 20}},
    {10, {11, 12}},
    {11, {10, 12, 19}},
    {12, {13, 14}},
    {13, {12}},
    {15, {1}},
    {16, {15, 22, 23}},
    {30, {31}},
    {31, {30, 32, 33, 34}},
    {1000, {999}},
});
const std::string kLargeUniverse = kUniverse + SctText({{1234, {1233, 1235}}});
const std::string kPorts = PrtLine(2, "BSB", {12345, 2345, 512}) +
                           PrtLine(3, "SSS", {50, 0, 9999}) + PrtLine(5, "SBB", {100, 100, 100}) +
                           PrtLine(9, "BBS", {100, 100, 100}) + PrtLine(11, "SSB", {1, 1, 1}) +
                           PrtLine(30, "BSS", {1, 1, 1}) + PrtLine(16, "SBS", {1, 1, 1});

struct MapCase {
  const char* golden;
  const char* keys;
  int universe_size;
};
void PrintTo(const MapCase& c, std::ostream* out) { *out << c.golden; }

class SectorMapGoldenTest : public ::testing::TestWithParam<MapCase> {};

// Each screen has been looked at and checked against the map's layout: box
// places, colours by port class, filled dead ends, links and texts.
TEST_P(SectorMapGoldenTest, DrawsTheScreenAsStored) {
  const MapCase& c = GetParam();
  MapFixture f(c.universe_size > 1000 ? kLargeUniverse : kUniverse, kPorts, c.universe_size);
  f.Run(c.keys);
  const std::string shot = f.Shot("map.png");
  EXPECT_EQ(test::ComparePngs(test::Golden(c.golden, shot), shot), "");
}

INSTANTIATE_TEST_SUITE_P(Maps, SectorMapGoldenTest,
                         ::testing::Values(
                             // Six warps: all six ring places, links, dead ends, second level.
                             MapCase{"sector_map_six_warps.png", "1\r", 1000},
                             // Two warps go to places 1 and 2 into the right panel after one map
                             // in the left; sector 30's one warp gets a filled centre, back in the
                             // left panel, and the unexplored 99 between changes nothing.
                             MapCase{"sector_map_alternating.png", "1\r10\r99\r30\r", 1000},
                             // The fifth digit ends the input: 1234 is mapped.
                             MapCase{"sector_map_1234.png", "12345", 2000},
                             // A number above the universe size maps its last sector.
                             MapCase{"sector_map_9999.png", "9999\r", 1000},
                             // The port report of a class 2 port: Fuel Ore and Equipment bought
                             // (light cyan), Organics sold (white); 12K, 2.3K and .5K.
                             MapCase{"sector_map_port_report.png", "1\rP2\r", 1000}));

TEST(SectorMapTest, PanelsAlternateAndAnUnexploredSectorLeavesThemAsTheyWere) {
  MapFixture one(kUniverse, kPorts, 1000);
  one.Run("1\r");
  EXPECT_EQ(one.program.ui.MapPanelRight, 1);
  // Unexplored after the same map: the message shows for a moment, then the
  // legend is back and neither panel has changed.
  MapFixture two(kUniverse, kPorts, 1000);
  two.Run("1\r99\r");
  EXPECT_EQ(two.program.ui.MapPanelRight, 1);
  const std::vector<uint8_t> after_one(one.display().PageData(0),
                                       one.display().PageData(0) + kScreenWidth * kScreenHeight);
  const std::vector<uint8_t> after_two(two.display().PageData(0),
                                       two.display().PageData(0) + kScreenWidth * kScreenHeight);
  EXPECT_EQ(after_two, after_one);
  // The next visit's first map goes right, the one after left again.
  two.Run("10\r");
  EXPECT_EQ(two.program.ui.MapPanelRight, 0);
  EXPECT_EQ(two.display().Pixel(0, 160 + 359 + 1, 139), kBlack);  // no place 3 on the right
  EXPECT_EQ(two.display().Pixel(0, 81 + 359, 139), kBrown);       // 11 is class 4
  EXPECT_EQ(two.display().Pixel(0, 120 + 1, 167), kBlack);        // the left panel is clear
  two.Run("30\r");
  EXPECT_EQ(two.program.ui.MapPanelRight, 1);
  EXPECT_EQ(two.display().Pixel(0, 130, 175), kYellow);  // 30 (class 6): a filled centre
}

TEST(SectorMapTest, ZeroMapsSectorOneAndEmptyInputWaits) {
  MapFixture f(kUniverse, kPorts, 1000);
  // Enter with nothing typed, a backspace too many, and keys that mean
  // nothing on this screen change nothing; "0" maps sector 1.
  f.Run("\r\bX?0\r");
  EXPECT_EQ(f.program.ui.MapPanelRight, 1);
  // The centre of sector 1 (class 0 from the .DAT rule): dark grey outline.
  EXPECT_EQ(f.display().Pixel(0, 120, 167), kDarkGrey);
  // Palette register 1 is set to blue on leaving.
  EXPECT_EQ(f.display().PaletteRegister(1), 1);
}

TEST(SectorMapTest, LeadingZerosNameTheSameSector) {
  // "0002" is sector 2: its port report shows (the report's grey over the
  // black legend), and its map is drawn with the number as the game writes it.
  MapFixture report(kUniverse, kPorts, 1000);
  report.Run("P0002\r");
  EXPECT_EQ(report.display().Pixel(0, 290, 150), kLightGrey);
  MapFixture zeros(kUniverse, kPorts, 1000);
  zeros.Run("0002\r");
  MapFixture plain(kUniverse, kPorts, 1000);
  plain.Run("2\r");
  const std::vector<uint8_t> a(zeros.display().PageData(0),
                               zeros.display().PageData(0) + kScreenWidth * kScreenHeight);
  const std::vector<uint8_t> b(plain.display().PageData(0),
                               plain.display().PageData(0) + kScreenWidth * kScreenHeight);
  EXPECT_EQ(a, b);
}

TEST(SectorMapTest, NoPortReportWithoutAPortClassOrALineInThePortFile) {
  struct Case {
    const char* keys;
    bool prt_file;
  };
  // 6 has no port; 2 has one but the port file is gone; 4 is missing from
  // the file (its record has no class either).
  for (const Case& c : {Case{"P6\r", true}, Case{"P2\r", false}, Case{"P4\r", true}}) {
    SCOPED_TRACE(c.keys);
    MapFixture f(kUniverse, kPorts, 1000);
    if (!c.prt_file) std::filesystem::remove(f.dir.path() / "GAME.PRT");
    f.Run("");
    const std::vector<uint8_t> before(f.display().PageData(0),
                                      f.display().PageData(0) + kScreenWidth * kScreenHeight);
    f.Run(c.keys);
    const std::vector<uint8_t> after(f.display().PageData(0),
                                     f.display().PageData(0) + kScreenWidth * kScreenHeight);
    EXPECT_EQ(after, before);  // the heading is back to "TO MAP" as well
    EXPECT_EQ(f.program.ui.MapPanelRight, 0);
  }
}

TEST(SectorMapTest, NeighboursLeaveOutTheMappedSectorAndUnexploredWarps) {
  MapFixture f(kUniverse, kPorts, 1000);
  const MapNeighbours table = BuildMapNeighbours(f.program.universe, 1);
  const std::vector<std::vector<std::string>> expected = {
      {"2", "3", "4", "8", "9", "10", ""},    {"3", "2", "4", "11", "", "", ""},
      {"4", "12", "13", "", "", "", ""},      {"5", "", "", "", "", "", ""},
      {"6", "5", "15", "16", "17", "18", ""}, {"7", "", "", "", "", "", ""},
  };
  for (int k = 1; k <= 6; ++k)
    for (int column = 1; column <= 7; ++column)
      EXPECT_EQ(table.at(k, column), expected[k - 1][column - 1]) << k << "," << column;
  EXPECT_EQ(table.at(7, 1), "");
  EXPECT_TRUE(BuildMapNeighbours(f.program.universe, 7).at(1, 1).empty());
}

TEST(SectorMapTest, ClassColours) {
  UniverseTables tables;
  CreateSectorTable(tables, 20);
  const int expected[] = {8, 9, 10, 11, 6, 13, 14, 15, 7, 7};
  for (int d = 0; d <= 9; ++d) {
    StorePortClass(tables, d + 1, static_cast<char>('0' + d));
    EXPECT_EQ(ClassColour(tables, d + 1), expected[d]) << d;
  }
  EXPECT_EQ(ClassColour(tables, 15), kDarkGrey);  // no port known
}

TEST(SectorMapTest, PortAmountsInThousands) {
  struct Case {
    int amount;
    const char* line;
  };
  const Case cases[] = {{12345, " 12K  15%"}, {99999, " 99K  15%"}, {10000, " 10K  15%"},
                        {9999, "9.9K  15%"},  {2345, "2.3K  15%"},  {512, " .5K  15%"},
                        {100, " .1K  15%"},   {50, "  0K  15%"},    {0, "  0K  15%"}};
  for (const Case& c : cases) {
    const std::string line = PrtLine(2, "BSB", {c.amount, 1, 1});
    EXPECT_EQ(PortReportLine(std::string_view(line).substr(5), 2), c.line) << c.amount;
  }
  const std::string line = PrtLine(2, "BSB", {1, 2345, 512});
  EXPECT_EQ(PortReportLine(std::string_view(line).substr(5), 14), "2.3K  25%");
  EXPECT_EQ(PortReportLine(std::string_view(line).substr(5), 26), " .5K  35%");
}

}  // namespace
}  // namespace kz
