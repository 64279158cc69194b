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
      {"the text screen", [](Display& x) {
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
