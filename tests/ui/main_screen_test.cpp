#include "ui/main_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "context/program.h"
#include "platform/colours.h"
#include "platform/machine.h"
#include "platform/screenshot.h"
#include "support/temp_dir.h"
#include "support/test_machine.h"
#include "ui/alerts.h"
#include "ui/panel_tile.h"

namespace kz {
namespace {

struct Screen {
  test::TempDir dir;
  std::unique_ptr<Machine> machine = MakeTestMachine(dir.path());
  Program program{*machine, Options{}};
  Screen() {
    machine->data_dir = KZ_BINARY_DIR "/data";
    program.random.Seed(1994);
  }
  Display& display() { return machine->display; }
  int at(int x, int y) { return display().Pixel(0, x, y); }
};

TEST(MainScreenTest, ButtonsAndBoxesWhereTheConsoleExpectsThem) {
  Screen s;
  DrawMainScreen(s.program);
  // Button 1: white top-left corner inside its dark grey outline.
  EXPECT_EQ(s.at(4, 302), kWhite);
  EXPECT_EQ(s.at(3, 301), kDarkGrey);
  // Button 10 covers x 499..551: white left edge, dark grey right edge and
  // the outline one pixel outside.
  EXPECT_EQ(s.at(499, 310), kWhite);
  EXPECT_EQ(s.at(551, 310), kDarkGrey);
  EXPECT_EQ(s.at(498, 310), kDarkGrey);
  EXPECT_EQ(s.at(552, 310), kDarkGrey);
  EXPECT_EQ(s.at(500, 303), kLightGrey);
  // Between the sunken button bar and the last-theft box: the raised bar's
  // face; the box itself starts at x 558.
  EXPECT_EQ(s.at(554, 310), kWhite);  // the sunken bar's lit edge
  EXPECT_EQ(s.at(556, 310), kLightGrey);
  EXPECT_EQ(s.at(557, 310), kLightGrey);
  EXPECT_EQ(s.at(558, 310), kWhite);
  // The last-theft field is cyan.
  EXPECT_EQ(s.at(590, 310), 3);
  // The status bar's light blue band.
  for (int x : {4, 320, 634}) EXPECT_EQ(s.at(x, 340), 9);
  // The control-key buttons.
  for (int y : {214, 241, 268})
    for (int x : {4, 59}) {
      EXPECT_EQ(s.at(x, y), kWhite) << x << "," << y;
      EXPECT_EQ(s.at(x - 1, y - 1), kDarkGrey) << x << "," << y;
    }
}

TEST(MainScreenTest, LocationPanelCarriesThePanelTileAnchoredAtTheScreen) {
  Screen s;
  DrawMainScreen(s.program);
  const PatternTile tile = PanelPattern();
  auto tile_colour = [&tile](int x, int y) {
    int colour = 0;
    for (int p = 0; p < 4; ++p) colour |= ((tile.rows[y % 6][p] >> (7 - x % 8)) & 1) << p;
    return colour;
  };
  EXPECT_EQ(s.at(285, 205), kDarkGrey);
  EXPECT_EQ(s.at(636, 293), kDarkGrey);
  for (int y = 206; y <= 292; ++y)
    for (int x = 286; x <= 635; ++x) ASSERT_EQ(s.at(x, y), tile_colour(x, y)) << x << "," << y;
  // The tile is grey: light grey with white and dark grey dots.
  EXPECT_EQ(tile_colour(0, 0), kLightGrey);
  EXPECT_EQ(tile_colour(1, 0), kDarkGrey);
  EXPECT_EQ(tile_colour(4, 0), kWhite);
}

TEST(MainScreenTest, BuiltOutOfSightThenShown) {
  Screen s;
  Display& d = s.display();
  d.SetDrawPage(1);
  d.FilledBox(0, 0, 639, 349, 4);
  d.SetDrawPage(0);
  d.SetTextRows(25);
  DrawMainScreen(s.program);
  EXPECT_EQ(d.shown_page(), 0);
  EXPECT_EQ(d.draw_page(), 0);
  EXPECT_EQ(d.text_rows(), 43);
  EXPECT_FALSE(d.text_mode());
  // The page shown while building was cleared, not left with old content.
  for (int y = 0; y < kScreenHeight; y += 7)
    for (int x = 0; x < kScreenWidth; x += 5) ASSERT_EQ(d.Pixel(1, x, y), 0) << x << "," << y;
}

// Pressing a console button shows its inside one pixel lower; releasing it
// again leaves the whole screen as drawn, the icons' top and bottom rows
// included. A second press of a pressed button changes nothing.
TEST(MainScreenTest, PressAndReleaseLeaveEveryConsoleButtonAsDrawn) {
  Screen s;
  DrawMainScreen(s.program);
  Display& d = s.display();
  const std::vector<uint8_t> drawn(d.PageData(0), d.PageData(0) + kScreenWidth * kScreenHeight);
  auto drawn_at = [&](int x, int y) { return drawn[static_cast<size_t>(y) * kScreenWidth + x]; };
  for (int button = 1; button <= 14; ++button) {
    SCOPED_TRACE(button);
    std::copy(drawn.begin(), drawn.end(), d.MutablePageData(0));
    const int x = button <= 10 ? 55 * button - 51 : (button % 2 == 1 ? 4 : 59);
    const int y = button <= 10 ? 302 : (button <= 12 ? 241 : 268);
    for (int press = 0; press < 2; ++press) {
      PressButtonDown(s.program, button);
      EXPECT_EQ(s.at(x, y), kDarkGrey);
      EXPECT_EQ(s.at(x + 52, y + 25), kWhite);
      for (int j = 1; j <= 23; ++j)
        for (int i = 1; i <= 51; ++i)
          ASSERT_EQ(s.at(x + i, y + j + 1), drawn_at(x + i, y + j)) << i << "," << j;
    }
    ReleaseButton(s.program, button);
    int differing = 0;
    for (int py = 0; py < kScreenHeight; ++py)
      for (int px = 0; px < kScreenWidth; ++px)
        if (s.at(px, py) != drawn_at(px, py) && differing++ < 5)
          ADD_FAILURE() << "pixel " << px << "," << py << " changed";
    EXPECT_EQ(differing, 0);
  }
}

TEST(MainScreenTest, LightsPlanetAndStripes) {
  Screen s;
  DrawMainScreen(s.program);
  // Ten lit lights in two rows of five, none light grey.
  for (int row : {209, 220})
    for (int i = 0; i < 5; ++i) {
      const int x = 121 + 11 * i;
      EXPECT_EQ(s.at(x, row), kWhite) << x << "," << row;
      EXPECT_EQ(s.at(x + 10, row + 10), kDarkGrey) << x << "," << row;
      EXPECT_NE(s.at(x + 5, row + 5), kLightGrey) << x << "," << row;
    }
  // The planet is kept: 39 x 31 pixels with its yellow rim at the right.
  const ImageBlock& planet = s.program.ui.PlanetImage;
  ASSERT_GE(planet.size(), 4u);
  EXPECT_EQ(planet[0] | planet[1] << 8, 39);
  EXPECT_EQ(planet[2] | planet[3] << 8, 31);
  Display check;
  check.Place(0, 0, planet, PlaceMode::kReplace);
  EXPECT_EQ(check.Pixel(0, 204 - 170, 250 - 235), 14);
  EXPECT_EQ(check.Pixel(0, 203 - 170, 250 - 235), 6);
  // The start-up stripes cover the picture; the centre box sits on them.
  EXPECT_EQ(s.at(20, 6), kWhite);
  EXPECT_EQ(s.at(20, 12), kDarkGrey);
  EXPECT_EQ(s.at(20, 197), kLightGrey);
  EXPECT_EQ(s.at(300, 100), kLightGrey);
  EXPECT_EQ(s.at(149, 90), kWhite);
  EXPECT_EQ(s.at(491, 117), kDarkGrey);
}

// A light takes any colour but light grey; colour 16 shows as black.
TEST(MainScreenTest, ConsoleLightColours) {
  Screen s;
  std::set<int> seen;
  for (int round = 0; round < 100; ++round)
    for (int light = 1; light <= 10; ++light) {
      DrawConsoleLight(s.program, light);
      const int x = 121 + 11 * ((light - 1) % 5);
      const int y = light <= 5 ? 209 : 220;
      seen.insert(s.at(x + 5, y + 5));
      ASSERT_EQ(s.at(x, y), kWhite);
      ASSERT_EQ(s.at(x + 10, y + 10), kDarkGrey);
    }
  std::set<int> expected;
  for (int c = 0; c < 16; ++c)
    if (c != kLightGrey) expected.insert(c);
  EXPECT_EQ(seen, expected);
}

// The whole screen against the stored picture, which a person has looked at.
// KZ_UPDATE_GOLDEN=1 writes it anew.
TEST(MainScreenTest, GoldenScreenshot) {
  Screen s;
  DrawMainScreen(s.program);
  const std::string golden = KZ_TEST_DATA_DIR "/main_screen.png";
  if (const char* update = std::getenv("KZ_UPDATE_GOLDEN"); update && std::string(update) == "1") {
    ASSERT_TRUE(WriteScreenshot(s.display(), golden));
  }
  int width = 0;
  int height = 0;
  std::vector<uint32_t> expected;
  ASSERT_TRUE(ReadPng(golden, width, height, expected)) << golden;
  ASSERT_EQ(width, kScreenWidth);
  ASSERT_EQ(height, kScreenHeight);
  std::vector<uint32_t> actual;
  s.display().RenderRgb(actual);
  ASSERT_EQ(actual.size(), expected.size());
  int differences = 0;
  for (size_t i = 0; i < actual.size(); ++i) {
    if (actual[i] != expected[i] && differences++ < 10) {
      ADD_FAILURE() << "pixel " << i % kScreenWidth << "," << i / kScreenWidth;
    }
  }
  EXPECT_EQ(differences, 0);
}

}  // namespace
}  // namespace kz
