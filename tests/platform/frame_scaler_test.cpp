// The window picture: only what changed is scaled again, and the result is
// always the picture a fresh full scale of the same frame gives.

#include "platform/frame_scaler.h"

#include <gtest/gtest.h>

namespace kz {
namespace {

constexpr int kWindowW = 960;
constexpr int kWindowH = 720;

// What a scaler that never saw the display before makes of it.
std::vector<uint32_t> FreshPicture(const Display& display, int w = kWindowW, int h = kWindowH) {
  FrameScaler fresh;
  fresh.Update(display, false, w, h, false);
  return fresh.pixels();
}

void Scene(Display& d) {
  d.FilledBox(0, 0, 639, 349, 1);
  d.FilledBox(100, 50, 300, 150, 14);
  for (int i = 0; i < 20; ++i) d.DrawGlyph(0, 8 * i, 200, 'A' + i, 15, 4);
}

TEST(FrameScalerTest, TheFirstPictureFillsTheWindowAtFourByThree) {
  Display d;
  Scene(d);
  FrameScaler scaler;
  const PixelRect all = scaler.Update(d, false, 1000, 700, false);
  EXPECT_EQ(all.x, 0);
  EXPECT_EQ(all.w, 1000);
  EXPECT_EQ(all.h, 700);
  const PixelRect picture = FourByThreeIn(1000, 700);
  EXPECT_EQ(picture.w, 933);
  EXPECT_EQ(picture.x, 33);
  const auto& pixels = scaler.pixels();
  EXPECT_EQ(pixels[350 * 1000 + 10], 0u) << "black beside the picture";
  // The middle of the yellow box and of the blue background, in window
  // coordinates.
  EXPECT_EQ(pixels[200 * 1000 + 33 + 933 * 200 / 640], d.AttributeRgb(14));
  EXPECT_EQ(pixels[600 * 1000 + 33 + 933 * 500 / 640], d.AttributeRgb(1));
}

TEST(FrameScalerTest, OnlyWhatChangedIsScaledAndTheResultIsTheFullPicture) {
  Display d;
  Scene(d);
  FrameScaler scaler;
  scaler.Update(d, false, kWindowW, kWindowH, false);
  EXPECT_TRUE(scaler.Update(d, false, kWindowW, kWindowH, false).empty()) << "nothing changed";

  // A console light: a small box changes colour.
  d.FilledBox(500, 300, 509, 309, 12);
  const PixelRect light = scaler.Update(d, false, kWindowW, kWindowH, false);
  ASSERT_FALSE(light.empty());
  EXPECT_LT(light.w * light.h, 40 * 40) << "a light repaints a light's worth";
  EXPECT_TRUE(scaler.pixels() == FreshPicture(d));

  // Drawing the same colour again changes nothing on the screen.
  d.FilledBox(500, 300, 509, 309, 12);
  EXPECT_TRUE(scaler.Update(d, false, kWindowW, kWindowH, false).empty());

  struct Step {
    const char* what;
    void (*change)(Display&);
  };
  const Step steps[] = {
      {"a scroll of the terminal rows", [](Display& x) { x.ScrollText(1, 1, 24, 80, 1, 0); }},
      {"a glyph at the right edge", [](Display& x) { x.DrawGlyph(0, 632, 342, 'Z', 15, 2); }},
      {"a palette change", [](Display& x) { x.SetPaletteRegister(1, 36); }},
      {"the other page shown", [](Display& x) { x.SetShownPage(1); }},
      {"the text screen",
       [](Display& x) {
         x.SetTextMode(true);
         x.text_screen().Print("C:\\>");
       }},
      {"back to graphics", [](Display& x) { x.SetTextMode(false); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change(d);
    EXPECT_FALSE(scaler.Update(d, false, kWindowW, kWindowH, false).empty());
    EXPECT_TRUE(scaler.pixels() == FreshPicture(d));
  }
}

// The scaler looks only at the rows the display says were written since its
// last look: whatever way a row changes, the picture must still come out as
// a fresh scale of the frame. Every row of the scene differs from its
// neighbours, so a row moved but not looked at shows.
TEST(FrameScalerTest, EveryWayOfChangingRowsIsSeen) {
  Display d;
  for (int y = 0; y < kScreenHeight; ++y) d.Line(0, y, 639, y, y % 15 + 1);
  for (int i = 0; i < 80; ++i) d.DrawGlyph(0, 8 * i, 8 * (i % 43), 'A' + i % 26, 15, 0);
  FrameScaler scaler;
  scaler.Update(d, false, kWindowW, kWindowH, false);

  struct Step {
    const char* what;
    void (*change)(Display&);
    bool shows;
  };
  const Step steps[] = {
      {"a pixel", [](Display& x) { x.SetPixel(0, 3, 349, 0); }, true},
      {"a slanted line", [](Display& x) { x.Line(10, 5, 200, 300, 0); }, true},
      {"a box", [](Display& x) { x.Box(20, 20, 60, 340, 0); }, true},
      {"a flood fill",
       [](Display& x) {
         x.Box(300, 100, 400, 200, 15);
         x.FloodFill(350, 150, 4, 15);
       },
       true},
      {"a bounded flood fill",
       [](Display& x) { x.FloodFillWithin(350, 150, 2, 15, 320, 120, 380, 180); }, true},
      {"a pattern fill",
       [](Display& x) {
         PatternTile tile;
         tile.rows = {{0xAA, 0x55, 0, 0}, {0x55, 0xAA, 0xFF, 0}};
         x.FloodFillPattern(350, 150, tile, 15);
       },
       true},
      {"an ellipse", [](Display& x) { x.Ellipse(500, 175, 90, 0); }, true},
      {"a block placed",
       [](Display& x) { x.Place(400, 250, x.Capture(0, 0, 99, 59), PlaceMode::kReplace); }, true},
      {"a block placed with xor",
       [](Display& x) { x.Place(410, 260, x.Capture(0, 100, 49, 149), PlaceMode::kXor); }, true},
      {"a glyph in xor", [](Display& x) { x.DrawGlyphXor(0, 160, 80, 'X', 9); }, true},
      {"an opaque glyph", [](Display& x) { x.DrawGlyph(0, 168, 88, 'Y', 12, 1); }, true},
      {"an opaque glyph over turned rows",
       [](Display& x) {
         x.ScrollText(1, 1, 43, 80, 1, 0);
         x.DrawGlyph(0, 176, 100, 'Z', 10, 4);
       },
       true},
      {"an opaque glyph of the tall font",
       [](Display& x) {
         x.SetTextRows(25);
         x.DrawGlyph(0, 184, 140, 'W', 11, 5);
         x.SetTextRows(43);
       },
       true},
      {"cursor text",
       [](Display& x) {
         x.SetCursor(43, 70);
         x.PrintText("AT THE BOTTOM", 14);
         x.NewLine();
       },
       true},
      {"full rows scrolled up", [](Display& x) { x.ScrollText(1, 1, 40, 80, 3, 0); }, true},
      {"full rows scrolled down", [](Display& x) { x.ScrollText(2, 1, 30, 80, -5, 6); }, true},
      {"part rows scrolled", [](Display& x) { x.ScrollText(5, 10, 35, 50, 2, 1); }, true},
      {"drawing out of sight",
       [](Display& x) {
         x.SetDrawPage(1);
         x.FilledBox(0, 0, 639, 349, 2);
         x.DrawGlyph(1, 40, 40, 'Q', 14, 0);
         x.ScrollText(1, 1, 43, 80, 1, 5);
       },
       false},
      {"the other page shown", [](Display& x) { x.SetShownPage(1); }, true},
      {"drawing on it", [](Display& x) { x.FilledBox(100, 100, 120, 300, 12); }, true},
      {"the first page shown again", [](Display& x) { x.SetShownPage(0); }, true},
      {"the second page copied over it", [](Display& x) { x.CopyPage1ToPage0(); }, true},
      {"a page written directly",
       [](Display& x) {
         uint8_t* pixels = x.MutablePageData(0);
         for (int y = 0; y < kScreenHeight; y += 2) pixels[y * kScreenWidth + 7] = 9;
       },
       true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change(d);
    EXPECT_EQ(scaler.Update(d, false, kWindowW, kWindowH, false).empty(), !step.shows);
    EXPECT_TRUE(scaler.pixels() == FreshPicture(d));
  }
  // A page handed out may be written at any time after.
  d.MutablePageData(0)[100 * kScreenWidth + 300] = 3;
  d.Touch();
  EXPECT_FALSE(scaler.Update(d, false, kWindowW, kWindowH, false).empty());
  EXPECT_TRUE(scaler.pixels() == FreshPicture(d));
}

TEST(FrameScalerTest, ANewWindowSizeDrawsEverythingAgain) {
  Display d;
  Scene(d);
  FrameScaler scaler;
  scaler.Update(d, false, kWindowW, kWindowH, false);
  const PixelRect all = scaler.Update(d, false, 640, 480, false);
  EXPECT_EQ(all.w, 640);
  EXPECT_EQ(all.h, 480);
  EXPECT_TRUE(scaler.pixels() == FreshPicture(d, 640, 480));
  // A forced repaint (the window was exposed) covers the window too.
  EXPECT_EQ(scaler.Update(d, false, 640, 480, true).w, 640);
}

}  // namespace
}  // namespace kz
