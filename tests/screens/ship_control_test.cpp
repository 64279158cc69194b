// The ship control center (F2) driven through its keys: the fleet list of
// the .DAT file, the three ship settings and their save, Nearby Ships.

#include "screens/ship_control.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/keys.h"
#include "base/text.h"
#include "context/macro_variables.h"
#include "context/program.h"
#include "macro/macro_presets.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "support/temp_dir.h"
#include "support/test_machine.h"
#include "ui/graphics.h"
#include "universe/universe.h"

namespace kz {
namespace {

const std::string kEnter(1, keys::kEnter);

// A fleet line as the log scanner writes it: number, sector, name, class,
// fighters, shields.
std::string ShipLine(int number, int sector, const std::string& name) {
  return RightAlign(std::to_string(number), 4) + " " + RightAlign(std::to_string(sector), 4) + " " +
         PadCut(name, 26) + PadCut("Scout Marauder", 17) + RightAlign("12", 10) +
         RightAlign("1500", 8);
}

std::string DatWithFleet(const std::vector<std::string>& ships) {
  std::string dat =
      "** You Found These Planets And Ports:\r\n\r\n"
      "------------------------------------------------------------------\r\n"
      "** Fleet Location:\r\n\r\n";
  for (const std::string& ship : ships) dat += ship + "\r\n";
  return dat + "\r\n------------------------------------------------------------------\r\n";
}

class ShipControlTest : public ::testing::Test {
 protected:
  ShipControlTest() : machine_(MakeTestMachine(dir_.path())), program_(*machine_, Options{}) {
    program_.GameName = "GAME";
    program_.config.UniverseSize = 100;
    program_.terminal.TerminalRows = 24;
    StoreMacroPresets(program_.vars, 0);
    CreateSectorTable(program_.universe, 100);
    CreateBustedTable(program_.universe, 100);
  }
  // Types the texts key by key and presses F2. With leave false the key
  // script runs out inside the screen, which then stays as it is.
  void Run(const std::vector<std::string>& texts, bool leave = true) {
    for (const std::string& text : texts)
      for (char c : text) machine_->keyboard.Push(std::string(1, c));
    if (leave) {
      machine_->keyboard.Push(kEnter);
      HandleExtendedKey(program_, keys::FunctionKey(2));
    } else {
      EXPECT_THROW(HandleExtendedKey(program_, keys::FunctionKey(2)), ScriptEnded);
    }
  }
  // True when the text is drawn at (x, y) in fg on light grey.
  bool Shows(const std::string& text, int x, int y, int fg) {
    Display expected;
    GraphicsPrint(expected, 0, text, x, y, fg, kLightGrey, 8);
    for (int py = y; py < y + 8; ++py)
      for (int px = x; px < x + 8 * static_cast<int>(text.size()); ++px)
        if (machine_->display.Pixel(0, px, py) != expected.Pixel(0, px, py)) return false;
    return true;
  }
  std::string ListRow(const std::string& record) {
    const std::string r = PadCut(record, 76);
    return r.substr(0, 10) + "  " + r.substr(36, 27) + "  " + r.substr(63, 8);
  }

  test::TempDir dir_;
  std::unique_ptr<Machine> machine_;
  Program program_;
};

TEST_F(ShipControlTest, TheFleetListShowsTheFirstFifteenShips) {
  std::vector<std::string> ships;
  for (int i = 1; i <= 17; ++i) ships.push_back(ShipLine(i, 10 + i, "Ship " + std::to_string(i)));
  dir_.Write("GAME.DAT", DatWithFleet(ships));
  Run({}, false);
  EXPECT_TRUE(Shows(ListRow(ships[0]), 92, 47, kDarkGrey));
  EXPECT_TRUE(Shows(ListRow(ships[14]), 92, 47 + 8 * 14, kDarkGrey));
  // Nothing of ship 16 below the fifteenth row.
  EXPECT_FALSE(Shows(ListRow(ships[15]), 92, 47 + 8 * 15, kDarkGrey));
}

TEST_F(ShipControlTest, WithoutFleetDataTheListSaysWhyAndNearbyShipsDoesNothing) {
  struct Case {
    const char* what;
    const char* dat;  // nullptr: no .DAT file
    std::array<std::string_view, 3> lines;
  };
  const Case cases[] = {
      {"no .DAT file", nullptr, kNoDatFile},
      {"no fleet section", "** You Have Been Busted At These Ports:\r\n\r\n   5\r\n", kNoFleetData},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.dat) dir_.Write("GAME.DAT", c.dat);
    // "N" asks for no sector: the Enter after it leaves the screen.
    Run({"n"});
    EXPECT_FALSE(machine_->keyboard.Pop().has_value());
    Run({}, false);
    EXPECT_TRUE(Shows(PadCut(kNoInformation, 53), 92, 47, kDarkGrey));
    for (int i = 0; i < 3; ++i)
      EXPECT_TRUE(
          Shows(PadCut(c.lines[static_cast<size_t>(i)], 53), 92, 47 + 8 * (i + 2), kDarkGrey));
  }
}

TEST_F(ShipControlTest, TheSettingsToggleAndAreSavedWhenTheScreenIsLeft) {
  MacroVariables& vars = program_.vars;
  vars[kShipPasswordVar] = "secret;";
  vars[kTranswarpVar] = "maybe";
  vars[kPlanetScannerVar] = ";NO";
  Run({"t"});
  EXPECT_EQ(vars[kTranswarpVar], "YES");   // anything but YES becomes YES
  EXPECT_EQ(vars[kPlanetScannerVar], "");  // a ";" setting was emptied
  EXPECT_EQ(vars[kShipPasswordVar], "secret");
  Run({"t", "T", "s"});
  EXPECT_EQ(vars[kTranswarpVar], "YES");  // twice: back where it was
  EXPECT_EQ(vars[kPlanetScannerVar], "YES");
  EXPECT_NE(dir_.Read("GAME.cfg").find("YES           YES           secret\r\n"),
            std::string::npos);

  // An empty answer empties the password, which the file keeps as "*".
  Run({"p", kEnter, "s"});
  EXPECT_EQ(vars[kShipPasswordVar], "");
  EXPECT_NE(dir_.Read("GAME.cfg").find("NO            YES           *\r\n"), std::string::npos);
}

TEST_F(ShipControlTest, ThePasswordIsNeverShownInTheClear) {
  Run({"p", "Warp9", kEnter}, false);
  EXPECT_EQ(program_.vars[kShipPasswordVar], "Warp9");
  EXPECT_TRUE(Shows("*****", 430, 16, kBlue));
  EXPECT_FALSE(Shows("Warp9", 430, 16, kBlue));

  // While it is typed, the field echoes stars.
  Run({"p", "Warp9"}, false);
  const std::string question = "Enter Ships Password (max of 15 characters) :";
  Display expected;
  ClearStatusLine(expected);
  const int x = 72;  // the prompt and its 15-character field centred
  GraphicsPrint(expected, 0, question, x, kStatusTextY, kYellow, kLightBlue, 8);
  expected.FilledBox(x + 8 * 45, 335, kStatusLineRight, 345, kLightBlue);
  expected.SetCursor(43, 57);
  expected.PrintText("*****", (128 + kBlack) ^ kLightBlue);
  for (int y = kStatusLineTop; y <= kStatusLineBottom; ++y)
    for (int px = kStatusLineLeft; px <= kStatusLineRight; ++px)
      ASSERT_EQ(machine_->display.Pixel(0, px, y), expected.Pixel(0, px, y)) << px << "," << y;
}

// In a 5-column game a five-digit sector reaches column 10 and the columns
// after it stand one further right; the row keeps its columns in place.
TEST_F(ShipControlTest, AFiveDigitSectorIsShownWholeInTheSectColumn) {
  const std::string wide = RightAlign("1", 4) + " " + RightAlign("21068", 5) + " " +
                           PadCut("Enterprise", 26) + PadCut("Scout Marauder", 17) +
                           RightAlign("12", 10) + RightAlign("1500", 8);
  const std::string narrow = ShipLine(2, 297, "Tin Can");
  dir_.Write("GAME.DAT", DatWithFleet({wide, narrow}));
  Run({}, false);
  // The same class, fighters and shields in the same places as a 4-column row.
  const std::string row = ListRow(narrow);
  ASSERT_EQ(row.substr(0, 12), "   2  297   ");
  EXPECT_TRUE(Shows("   1 21068" + row.substr(10), 92, 47, kDarkGrey));
  EXPECT_TRUE(Shows(ListRow(narrow), 92, 55, kDarkGrey));
}

TEST_F(ShipControlTest, NearbyShipsFillsTheDistColumn) {
  StoreWarps(program_.universe, 1, "    2");
  StoreWarps(program_.universe, 2, "    1    3");
  StoreWarps(program_.universe, 3, "    2");
  dir_.Write("GAME.DAT", DatWithFleet({ShipLine(1, 3, "Enterprise"), ShipLine(2, 3, "Tin Can"),
                                       ShipLine(3, 1, "Home")}));
  // A sector outside the universe is asked again.
  Run({"n", "500", kEnter, "1", kEnter}, false);
  EXPECT_TRUE(Shows(" 2", 518, 46, kBlue));
  EXPECT_TRUE(Shows(" 2", 518, 54, kBlue));
  EXPECT_TRUE(Shows(" 0", 518, 62, kBlue));
}

}  // namespace
}  // namespace kz
