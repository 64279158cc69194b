#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/universe_fixture.h"
#include "context/macro_variables.h"
#include "context/program.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "support/temp_dir.h"
#include "support/test_machine.h"
#include "ui/graphics.h"

namespace kz {
namespace {

using test::TestUniverse;

const std::string kEnter(1, keys::kEnter);

class MenuActionTest : public ::testing::Test {
 protected:
  MenuActionTest() : machine_(MakeTestMachine(dir_.path())), program_(*machine_, Options{}) {
    program_.GameName = "WIN";
    program_.config.UniverseSize = 100;
  }
  // Each text is typed key by key; kEnter is one key.
  void Type(const std::vector<std::string>& texts) {
    for (const std::string& text : texts)
      for (char c : text) machine_->keyboard.Push(std::string(1, c));
  }
  void Use(const TestUniverse& u) { program_.universe = u.tables; }
  Display& display() { return machine_->display; }
  // Compares the screen rows y0..y1 with an expected drawing.
  void ExpectRows(const Display& expected, int y0, int y1) {
    for (int y = y0; y <= y1; ++y)
      for (int x = 0; x < kScreenWidth; ++x)
        ASSERT_EQ(display().Pixel(0, x, y), expected.Pixel(0, x, y)) << x << "," << y;
  }

  test::TempDir dir_;
  std::unique_ptr<Machine> machine_;
  Program program_;
};

TestUniverse Chain() {
  TestUniverse u(100);
  u.Warps(1, {2}).Warps(2, {3}).Warps(3, {4}).Warps(4, {5}).Warps(5, {1}).Warps(10, {5});
  return u;
}

// The path window as it should look: route and second line in white, the
// label in yellow and the count in black (exclusive-or on light blue).
Display PathWindowOf(const std::string& route, const std::string& second,
                     const std::string& count) {
  Display expected;
  DrawFramedBox(expected, 0, 150, 639, 50, 15, 8, 7, 0);
  DrawFramedBox(expected, 3, 153, 633, 44, 8, 15, 9, 0);
  expected.SetCursor(22, 7);
  expected.PrintText(route, 134);
  expected.SetCursor(23, 7);
  expected.PrintText(second, 134);
  expected.SetCursor(23, 60);
  expected.PrintText("Number of warps:", 135);
  expected.PrintText(count, 137);
  return expected;
}

TEST_F(MenuActionTest, StandardPathAsksUntilTheSectorsAreInRange) {
  Use(Chain());
  Type({"s", "0", kEnter, "101", kEnter, "1", kEnter, "4", kEnter});
  PathMenuAction(program_);
  EXPECT_TRUE(machine_->keyboard.empty());
  ExpectRows(PathWindowOf("1> 2> 3>  4", "", " 3 "), 150, 200);
}

// An empty first sector is the one the player is in; letters are refused as
// they are typed (with a beep), so "4x" reads as 4, not as 0 asked again.
TEST_F(MenuActionTest, TheFirstSectorOfAPathDefaultsToTheCurrentOneAndLettersAreRefused) {
  Use(Chain());
  program_.vars[kCurrentSectorVar] = "1";
  Type({"s", kEnter, "x4q", kEnter});
  PathMenuAction(program_);
  EXPECT_TRUE(machine_->keyboard.empty());
  ExpectRows(PathWindowOf("1> 2> 3>  4", "", " 3 "), 150, 200);

  // The ending sector has no default: Enter asks again.
  Type({"s", "2", kEnter, kEnter, "5", kEnter});
  PathMenuAction(program_);
  EXPECT_TRUE(machine_->keyboard.empty());
  ExpectRows(PathWindowOf("2> 3> 4>  5", "", " 3 "), 150, 200);

  // Without a known sector in the universe, Enter asks again.
  program_.vars[kCurrentSectorVar] = "";
  Type({"s", kEnter, "3", kEnter, "5", kEnter});
  PathMenuAction(program_);
  EXPECT_TRUE(machine_->keyboard.empty());
  ExpectRows(PathWindowOf("3> 4>  5", "", " 2 "), 150, 200);
  program_.vars[kCurrentSectorVar] = "4";
  program_.watch.current_sector_above_universe = true;
  Type({"s", kEnter, "1", kEnter, "2", kEnter});
  PathMenuAction(program_);
  EXPECT_TRUE(machine_->keyboard.empty());
  ExpectRows(PathWindowOf("1>  2", "", " 1 "), 150, 200);
}

TEST_F(MenuActionTest, UnexploredNearbyStartsAtTheCurrentSectorOnEnter) {
  Use(Chain());
  // In an unexplored sector Enter is refused as that sector would be.
  program_.vars[kCurrentSectorVar] = "50";
  Type({kEnter});
  UnexploredNearbyAction(program_);
  EXPECT_TRUE(machine_->keyboard.empty());
  EXPECT_EQ(display().Pixel(0, 320, 190), 0);
  program_.vars[kCurrentSectorVar] = "1";
  Type({kEnter});
  UnexploredNearbyAction(program_);
  EXPECT_TRUE(machine_->keyboard.empty());
  EXPECT_EQ(display().Pixel(0, 320, 190), 9);
}

TEST_F(MenuActionTest, TranswarpPathWithTheFighterList) {
  Use(Chain());
  dir_.Write("WIN.DAT",
             "** You Have These Deployed Fighters:\r\n\r\n  10    1\r\n                 Total\r\n");
  Type({"T", "1", kEnter, "5", kEnter});
  PathMenuAction(program_);
  ExpectRows(PathWindowOf("1> (Transwarp) > 10>  5", "", " 2 "), 150, 200);
}

// The text a row of the screen shows in the path window's route colour
// (colour 6 by exclusive-or on its light blue); a cell that is not such a
// character reads as a blank.
std::string ReadRouteRow(const Display& screen, int row) {
  static const std::map<std::string, char> glyphs = [] {
    std::map<std::string, char> map;
    Display probe;
    for (int c = 33; c < 127; ++c) {
      probe.FilledBox(0, 0, 7, 7, 9);
      probe.SetCursor(1, 1);
      probe.PrintText(std::string(1, static_cast<char>(c)), 134);
      std::string cell;
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) cell.push_back(static_cast<char>(probe.Pixel(0, x, y)));
      map.emplace(cell, static_cast<char>(c));
    }
    return map;
  }();
  std::string text;
  for (int column = 1; column <= 80; ++column) {
    std::string cell;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        cell.push_back(static_cast<char>(screen.Pixel(0, 8 * (column - 1) + x, 8 * (row - 1) + y)));
    auto found = glyphs.find(cell);
    text += found == glyphs.end() ? ' ' : found->second;
  }
  return text;
}

// The words of a text, blanks dropped.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// A route of any length can be read whole from the window, top row first,
// and leaves the count and its label untouched; the window grows upwards.
TEST_F(MenuActionTest, ALongRouteIsShownWholeInsideItsWindow) {
  for (const int hops : {5, 19, 30, 60, 99}) {
    SCOPED_TRACE(hops);
    program_.config.UniverseSize = 5000;
    TestUniverse u(5000);
    std::string route;
    for (int i = 0; i < hops; ++i) u.Warps(4000 + i, {4000 + i + 1});
    for (int i = 0; i <= hops; ++i) route += std::to_string(4000 + i) + (i < hops ? ">" : "");
    Use(u);
    display().FilledBox(0, 0, 639, 349, 0);
    Type({"s", "4000", kEnter, std::to_string(4000 + hops), kEnter});
    PathMenuAction(program_);
    std::string shown;
    for (int row = 1; row <= 23; ++row) shown += ReadRouteRow(display(), row) + " ";
    std::string expected_route = FormatRoute(route);
    EXPECT_EQ(Words(shown), Words(expected_route));
    // Row 23 from column 60: the label and the count as drawn on a window
    // of their own.
    Display expected;
    DrawFramedBox(expected, 3, 153, 633, 44, 8, 15, 9, 0);
    expected.SetCursor(23, 60);
    expected.PrintText("Number of warps:", 135);
    expected.PrintText(" " + std::to_string(hops) + " ", 137);
    for (int y = 176; y < 184; ++y)
      for (int x = 8 * 59 - 8; x < 633; ++x)
        ASSERT_EQ(display().Pixel(0, x, y), expected.Pixel(0, x, y)) << x << "," << y;
  }
}

TEST_F(MenuActionTest, NearbyPortsPageAfterNineteen) {
  // 1 warps to 2..7; 2 and 3 lead to six more each; 4 to one or two.
  TestUniverse u(100);
  u.Warps(1, {2, 3, 4, 5, 6, 7}).Warps(2, {8, 9, 10, 11, 12, 13});
  u.Warps(3, {14, 15, 16, 17, 18, 19}).Warps(4, {20});
  for (int s = 2; s <= 30; ++s) u.Port(s, '2');
  Use(u);
  // 19 ports: no page break, so no key is waited for.
  Type({"1", kEnter, "9", kEnter, "2", kEnter});
  NearbyPortsAction(program_);
  EXPECT_TRUE(machine_->keyboard.empty());

  // 20 ports: "<MORE>" waits for a key after the 19th.
  u.Warps(4, {20, 21});
  Use(u);
  Type({"1", kEnter, "2", kEnter});
  EXPECT_THROW(NearbyPortsAction(program_), ScriptEnded);
  Type({"1", kEnter, "2", kEnter, " "});
  NearbyPortsAction(program_);
  EXPECT_TRUE(machine_->keyboard.empty());
  // The last page holds the 20th entry alone, at row 20, column 5.
  Display expected;
  DrawFramedBox(expected, 0, 130, 639, 70, 15, 8, 7, 0);
  DrawFramedBox(expected, 3, 133, 633, 64, 8, 15, 9, 0);
  GraphicsPrint(expected, 0, "Sector : Class  (How far away)", 98, 138, 0, 9, 8);
  GraphicsPrint(expected, 0, "PP = Paired-Port", 402, 138, 14, 9, 8);
  expected.SetCursor(20, 5);
  expected.PrintText("  21 : BSB (2)", 134);
  ExpectRows(expected, 133, 197);
}

TEST_F(MenuActionTest, OneWayWarpsShowAndWrite) {
  Use(Chain());
  OneWayWarpsAction(program_);
  EXPECT_EQ(dir_.Read("WIN.one"),
            "   1  ->    2        2  ->    3        3  ->    4        4  ->    5     \r\n"
            "   5  ->    1       10  ->    5     ");
}

TEST_F(MenuActionTest, DeadEndsWithoutTunnelsWriteNothing) {
  TestUniverse u(100);
  u.Warps(1, {2, 3}).Warps(2, {1, 3}).Warps(3, {1, 2});
  Use(u);
  DeadEndsAction(program_);
  EXPECT_FALSE(dir_.Exists("WIN.END"));
  Use(Chain());
  DeadEndsAction(program_);
  EXPECT_TRUE(dir_.Exists("WIN.END"));
}

TEST_F(MenuActionTest, UnexploredNearbyOfAnUnexploredSector) {
  Use(Chain());
  Type({"50", kEnter});
  UnexploredNearbyAction(program_);
  // No window was drawn.
  EXPECT_EQ(display().Pixel(0, 320, 190), 0);
  Type({"1", kEnter});
  UnexploredNearbyAction(program_);
  EXPECT_EQ(display().Pixel(0, 320, 190), 9);
}

TEST_F(MenuActionTest, RemindersAreAppendedToTheNotes) {
  dir_.Write("WIN.NOT", "old note\r\n");
  Type({"buy ore", kEnter});
  ReminderAction(program_);
  Type({kEnter});
  ReminderAction(program_);
  EXPECT_EQ(dir_.Read("WIN.NOT"), "old note\r\nbuy ore\r\n");
}

TEST_F(MenuActionTest, PairedAndRobbingListings) {
  dir_.Write("WIN.SCT", "   2    3\r\n   3    2\r\n");
  dir_.Write("WIN.PRT", test::PrtLine(2, true, 90, false, 90, false, 10) +
                            test::PrtLine(3, false, 90, false, 90, false, 99));
  LoadDatabase(program_, false);
  // Type 5: 2 is class 6 (list B), 3 class 7 (list C): B is not paired with
  // C, so keys other than 1 to 5 are passed over and nothing is written.
  Type({"9", "5"});
  PairedPortsAction(program_);
  EXPECT_FALSE(dir_.Exists("WIN.BST"));
  RobbingPortsAction(program_);
  EXPECT_EQ(dir_.Read("WIN.BST"),
            "01-01-1996      Best Ports For Robbing Credits  (* denotes a first choice)\r\n"
            " \r\n"
            "          2*    \r\n");
}

}  // namespace
}  // namespace kz
