/*
 * Checks the drawing helpers pixel by pixel on a Display held in memory, then the screen buffer,
 * the tick wait and the file lookup. The drawing tests start from a Screen flooded with colour 5,
 * call one helper and read page 0 back, so a pixel written outside the intended area differs from
 * the flood colour. Expected glyphs come from the display's own font table, which means these
 * tests pin position, colour and clipping but not the shapes of the letters. Timing runs on a
 * virtual clock and file lookup in a temporary directory.
 */
#include "ui/graphics.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/machine.h"
#include "platform/run_error.h"
#include "support/temp_dir.h"
#include "support/test_machine.h"
#include "ui/test_pattern.h"

namespace kz {
namespace {

constexpr int kBackground = 5;

// A display whose page 0 is all one colour, so every touched pixel shows.
struct Screen {
  // FilledBox takes inclusive corners, so 639 and 349 reach the last column and row of the 640 x
  // 350 page.
  Screen() { display.FilledBox(0, 0, 639, 349, kBackground); }
  Display display;
  uint8_t at(int x, int y) const { return display.Pixel(0, x, y); }
  bool GlyphBit(uint8_t code, int row, int column) const {
    // The font holds one byte per glyph row and cell_height() bytes per glyph, with the leftmost
    // pixel in the top bit. With 8-row cells, row 2 of 'A' (65) is byte 65 * 8 + 2 = 522.
    return display.Glyphs()[code * display.cell_height() + row] & (0x80 >> column);
  }
  // Checks that columns x0 .. x0 + 7 of rows y .. y + h - 1 show the glyph.
  void ExpectCell(uint8_t code, int x0, int y, int fg, int bg) const {
    // The row count follows the cell height in force, so the check also fits after SetTextRows. A
    // failed ASSERT leaves this helper but not the calling test, which goes on with its next
    // statement.
    for (int r = 0; r < display.cell_height(); ++r)
      for (int k = 0; k < 8; ++k)
        ASSERT_EQ(at(x0 + k, y + r), GlyphBit(code, r, k) ? fg : bg)
            << "glyph " << int{code} << " at " << x0 + k << "," << y + r;
  }
};

TEST(GraphicsPrintTest, CellsAtAnyXTouchNothingElse) {
  Screen s;
  // The return value is the x behind the last advance: 3 + 2 * 8 = 19. An x that is no multiple of
  // 8 makes each cell straddle two 8-pixel groups.
  EXPECT_EQ(GraphicsPrint(s.display, 0, "AB", 3, 20, 14, 1, 8), 19);
  s.ExpectCell('A', 3, 20, 14, 1);
  s.ExpectCell('B', 11, 20, 14, 1);
  // The scan takes in one row above and one below the cells, over the full screen width.
  for (int y = 19; y <= 28; ++y) {
    for (int x = 0; x < 640; ++x) {
      const bool in_cells = x >= 3 && x <= 18 && y >= 20 && y <= 27;
      if (!in_cells) {
        ASSERT_EQ(s.at(x, y), kBackground) << x << "," << y;
      }
    }
  }
}

TEST(GraphicsPrintTest, CondensedCellsOverlapAndWideCellsLeaveGaps) {
  Screen s;
  // Advance 7 over existing text: each cell's eighth column goes to the
  // next cell's first one; the last cell keeps all eight.
  GraphicsPrint(s.display, 0, "MMMM", 0, 0, 15, 0, 8);
  // The cells start at x 0, 7 and 14, and the last one ends at 21, so the return value 21 is also
  // a column that has been drawn.
  EXPECT_EQ(GraphicsPrint(s.display, 0, "WWW", 0, 0, 10, 2, 7), 21);
  s.ExpectCell('W', 14, 0, 10, 2);
  for (int r = 0; r < 8; ++r) {
    for (int k = 0; k < 7; ++k) EXPECT_EQ(s.at(k, r), s.GlyphBit('W', r, k) ? 10 : 2);
    EXPECT_EQ(s.at(7, r), s.GlyphBit('W', r, 0) ? 10 : 2);
    EXPECT_EQ(s.at(14, r), s.GlyphBit('W', r, 0) ? 10 : 2);
    // Column 22 is the first one behind the new text. It belongs to the third old M, which starts
    // at 16, hence glyph column 6.
    EXPECT_EQ(s.at(22, r), s.GlyphBit('M', r, 6) ? 15 : 0);  // the old text goes on
  }

  // Advance 10: columns 8 and 9 after each cell keep their colours.
  EXPECT_EQ(GraphicsPrint(s.display, 0, "AB", 100, 40, 14, 1, 10), 120);
  s.ExpectCell('A', 100, 40, 14, 1);
  s.ExpectCell('B', 110, 40, 14, 1);
  for (int r = 0; r < 8; ++r) {
    // The cells cover 100 to 107 and 110 to 117. The gap behind the last cell counts towards the
    // returned 120 but is not painted either.
    EXPECT_EQ(s.at(108, 40 + r), kBackground);
    EXPECT_EQ(s.at(109, 40 + r), kBackground);
    EXPECT_EQ(s.at(118, 40 + r), kBackground);
  }
}

TEST(GraphicsPrintTest, EmptyTextPageZeroAndCellHeight) {
  Screen s;
  // PageData gives one byte per pixel, so this copy is the whole page and a single changed pixel
  // breaks the comparison below.
  const std::vector<uint8_t> before(s.display.PageData(0), s.display.PageData(0) + 640 * 350);
  EXPECT_EQ(GraphicsPrint(s.display, 0, "", 37, 50, 15, 0, 8), 37);
  EXPECT_EQ(std::vector<uint8_t>(s.display.PageData(0), s.display.PageData(0) + 640 * 350), before);

  // Always page 0, whatever the drawing page.
  s.display.SetDrawPage(1);
  // Code 0xDB is the solid block, so its top left pixel has the foreground colour and one pixel is
  // enough to tell where it was drawn.
  GraphicsPrint(s.display, 0, "\xDB", 200, 100, 12, 0, 8);
  EXPECT_EQ(s.display.Pixel(0, 200, 100), 12);
  EXPECT_EQ(s.display.Pixel(1, 200, 100), 0);

  // The cell height in force: 14 rows in the 25-row setting.
  s.display.SetTextRows(25);
  GraphicsPrint(s.display, 0, "\xDB", 300, 100, 12, 0, 8);
  EXPECT_EQ(s.at(300, 113), 12);
  EXPECT_EQ(s.at(300, 114), kBackground);

  // Cells partly off the screen are cut at its edges.
  GraphicsPrint(s.display, 0, "\xDB\xDB", 636, 340, 3, 0, 8);
  // The cell covers x -4 to 3 and y -4 to 9, so its lower right part stays visible and x 4 is the
  // first column left alone.
  GraphicsPrint(s.display, 0, "\xDB", -4, -4, 3, 0, 8);
  EXPECT_EQ(s.at(639, 349), 3);
  EXPECT_EQ(s.at(0, 0), 3);
  EXPECT_EQ(s.at(4, 0), kBackground);
}

TEST(DrawBevelPanelTest, FullWidthPanel) {
  Screen s;
  DrawBevelPanel(s.display, 0, 0, 640, 201, 15, 8, 7);
  struct Case {
    int x, y, colour;
  };
  // The corners are inclusive: row 201 is still shadow and 202 is background. Light reaches in to
  // x 2 and y 2, and shadow starts at x 638 and y 199. The right edge, x 640, lies off the screen,
  // so two of the shadow's columns can be seen there.
  const Case cases[] = {{0, 200, 15},  {1, 199, 15},
                        {3, 198, 7},   {3, 199, 8},
                        {639, 0, 15},  {639, 3, 8},
                        {320, 100, 7}, {0, 0, 15},
                        {2, 100, 15},  {320, 201, 8},
                        {320, 2, 15},  {638, 100, 8},
                        {637, 100, 7}, {320, 202, kBackground}};
  for (const Case& c : cases) EXPECT_EQ(s.at(c.x, c.y), c.colour) << c.x << "," << c.y;
}

TEST(DrawFramedBoxTest, OutlineRingOrNothingOutside) {
  for (int outline : {0, 1}) {
    Screen s;
    // Width and height are offsets to the last pixel: the box runs from 100 to 152 and from 100 to
    // 125. The outline, when asked for, lies one pixel further out, at 99, 153 and 126.
    DrawFramedBox(s.display, 100, 100, 52, 25, 15, 8, 7, outline);
    EXPECT_EQ(s.at(100, 100), 15);  // border
    EXPECT_EQ(s.at(100, 112), 15);
    EXPECT_EQ(s.at(120, 125), 8);  // shadow along the bottom ...
    EXPECT_EQ(s.at(152, 100), 8);  // ... and the right edge, corner included
    EXPECT_EQ(s.at(101, 101), 7);  // fill
    EXPECT_EQ(s.at(151, 124), 7);
    // The scan goes a few pixels beyond the ring, so an outline that is too thick or drawn when
    // outline is 0 fails as well.
    for (int y = 95; y <= 130; ++y) {
      for (int x = 95; x <= 157; ++x) {
        const bool inside = x >= 100 && x <= 152 && y >= 100 && y <= 125;
        const bool ring = !inside && x >= 99 && x <= 153 && y >= 99 && y <= 126;
        if (inside) continue;
        ASSERT_EQ(s.at(x, y), ring && outline == 1 ? 8 : kBackground)
            << "outline " << outline << " at " << x << "," << y;
      }
    }
  }
}

TEST(StatusLineTest, ClearFillsTheBandOnly) {
  Screen s;
  ClearStatusLine(s.display);
  EXPECT_EQ(s.at(4, 336), 9);
  EXPECT_EQ(s.at(634, 344), 9);
  EXPECT_EQ(s.at(3, 340), kBackground);
  EXPECT_EQ(s.at(635, 340), kBackground);
  EXPECT_EQ(s.at(100, 335), kBackground);
  EXPECT_EQ(s.at(100, 345), kBackground);
  // The colour comes before the coordinates here: page 0, colour 12, x 10, y 340.
  PlotPixel(s.display, 0, 12, 10, 340);
  EXPECT_EQ(s.at(10, 340), 12);
  SetPaletteRegister(s.display, 9, 7);
  EXPECT_EQ(s.display.PaletteRegister(9), 7);
}

TEST(ScreenBufferTest, SavesUpToItsCapacityAndRestores) {
  Screen s;
  DrawTestPattern(s.display);
  const std::vector<uint8_t> pattern(s.display.PageData(0), s.display.PageData(0) + 640 * 350);
  ScreenBuffer buffer;
  buffer.Save(s.display, 0, 0, 639, 203);  // 204 full-width rows fit
  EXPECT_LE(buffer.image.size(), ScreenBuffer::kCapacityBytes);
  // The second Save replaces the first image, so the Restore below must bring back rows 200 to 349
  // and nothing of the earlier rows.
  buffer.Save(s.display, 0, 200, 639, 349);
  s.display.FilledBox(0, 0, 639, 349, 0);
  buffer.Restore(s.display, 0, 200);
  // A step of 7 shares no factor with 8, so the samples fall on all eight pixel positions within a
  // byte.
  for (int y = 0; y < 350; ++y)
    for (int x = 0; x < 640; x += 7)
      ASSERT_EQ(s.at(x, y), y >= 200 ? pattern[y * 640 + x] : 0) << x << "," << y;

  try {
    // Rows 0 to 204 are one more than the save that fitted. The Save has to throw, since FAIL ends
    // the test if it returns.
    buffer.Save(s.display, 0, 0, 639, 204);
    FAIL() << "205 rows do not fit";
  } catch (const RunError& error) {
    EXPECT_EQ(error.code(), error_code::kArrayLimits);
  }
}

TEST(WaitTicksTest, CountsTicksAcrossTheLowByteWrap) {
  struct Case {
    uint32_t start;
    int n;
  };
  // 250 + 10 passes 256, while 250 + 6 and 255 + 1 land exactly on it, where the low byte is 0. A
  // wait of 0 must not advance the clock, and 1000 + 18 starts above one byte without wrapping
  // (low byte 232 to 250).
  const Case cases[] = {{250, 10}, {250, 6}, {255, 1}, {0, 36}, {100, 0}, {1000, 18}};
  test::TempDir dir;
  for (const Case& c : cases) {
    auto machine = MakeTestMachine(dir.path());
    // MakeTestMachine installs a VirtualClock, so the cast holds; with another clock it would
    // throw std::bad_cast.
    auto& clock = dynamic_cast<VirtualClock&>(machine->clock());
    clock.SetTicks(c.start);
    ASSERT_EQ(clock.Ticks(), c.start);
    WaitTicks(*machine, c.n);
    EXPECT_EQ(clock.Ticks(), c.start + c.n) << "start " << c.start << ", n " << c.n;
  }
}

TEST(FileExistsTest, AsksTheDosServices) {
  test::TempDir dir;
  dir.Write("KZutil.FIL", "x");
  Dos dos(dir.path());
  // The file was written as KZutil.FIL, so both lookups must ignore case, and the second must
  // expand the wildcard too.
  EXPECT_TRUE(FileExists(dos, "kzutil.fil"));
  EXPECT_TRUE(FileExists(dos, "*.fil"));
  EXPECT_FALSE(FileExists(dos, "*.mac"));
  EXPECT_FALSE(FileExists(dos, ""));
}

}  // namespace
}  // namespace kz
