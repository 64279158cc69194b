#include "platform/display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <vector>

#include "platform/screenshot.h"
#include "support/temp_dir.h"

namespace kz {
namespace {

// Every pixel of the drawing page that has the colour.
int CountColour(const Display& d, int colour) {
  int n = 0;
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) n += d.Pixel(x, y) == colour;
  return n;
}

// A page filled with a pattern that differs from pixel to pixel.
void Scribble(Display& d) {
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) d.SetPixel(x, y, (x * 7 + y * 3 + x / 5) % 16);
}

std::vector<uint8_t> PageCopy(const Display& d, int page) {
  return std::vector<uint8_t>(d.PageData(page), d.PageData(page) + kScreenWidth * kScreenHeight);
}

TEST(DisplayColourTest, RgbOfDisplayColoursAndRegisters) {
  struct Case {
    int display_colour;
    uint32_t rgb;
  };
  const Case cases[] = {{0, 0x000000},  {1, 0x0000AA},  {4, 0xAA0000},  {7, 0xAAAAAA},
                        {20, 0xAA5500}, {56, 0x555555}, {57, 0x5555FF}, {62, 0xFFFF55},
                        {63, 0xFFFFFF}, {60, 0xFF5555}, {38, 0xFFAA00}};
  for (const Case& c : cases)
    EXPECT_EQ(Display::DisplayColourRgb(c.display_colour), c.rgb) << c.display_colour;

  Display d;
  EXPECT_EQ(d.AttributeRgb(6), 0xAA5500u);   // brown, not dark yellow
  EXPECT_EQ(d.AttributeRgb(8), 0x555555u);   // dark grey
  EXPECT_EQ(d.AttributeRgb(14), 0xFFFF55u);  // yellow
  d.SetPaletteRegister(0, 1);
  d.SetPaletteRegister(15, 4);
  d.SetPaletteRegister(16, 63);  // no such register: ignored
  EXPECT_EQ(d.AttributeRgb(0), 0x0000AAu);
  EXPECT_EQ(d.AttributeRgb(15), 0xAA0000u);

  // The render goes through the palette.
  d.SetPixel(5, 5, 15);
  std::vector<uint32_t> rgb;
  d.RenderRgb(rgb);
  EXPECT_EQ(rgb[5 * kScreenWidth + 5], 0xAA0000u);
  EXPECT_EQ(rgb[0], 0x0000AAu);
  d.ResetPalette();
  d.RenderRgb(rgb);
  EXPECT_EQ(rgb[5 * kScreenWidth + 5], 0xFFFFFFu);
  EXPECT_EQ(rgb[0], 0x000000u);
}

TEST(DisplayPageTest, DrawAndShownPagesAreIndependent) {
  Display d;
  d.SetDrawPage(1);
  d.FilledBox(0, 0, 9, 9, 4);
  EXPECT_EQ(d.Pixel(0, 5, 5), 0);
  EXPECT_EQ(d.Pixel(1, 5, 5), 4);
  std::vector<uint32_t> rgb;
  d.RenderRgb(rgb);
  EXPECT_EQ(rgb[5 * kScreenWidth + 5], 0u);  // page 0 is still shown
  d.SetShownPage(1);
  d.RenderRgb(rgb);
  EXPECT_EQ(rgb[5 * kScreenWidth + 5], 0xAA0000u);
  d.CopyPage1ToPage0();
  EXPECT_EQ(d.Pixel(0, 5, 5), 4);
  const uint64_t before = d.version();
  d.SetPixel(0, 0, 0, 1);
  EXPECT_GT(d.version(), before);
}

TEST(DisplayLineTest, BothEndPointsAndOnePixelPerStep) {
  struct Case {
    int x1, y1, x2, y2;
  };
  const Case cases[] = {{10, 10, 10, 10},  {10, 20, 100, 20},  {100, 20, 10, 20},
                        {50, 5, 50, 90},   {0, 0, 639, 349},   {639, 0, 0, 349},
                        {30, 40, 37, 120}, {200, 100, 120, 97}};
  for (const Case& c : cases) {
    Display d;
    d.Line(c.x1, c.y1, c.x2, c.y2, 12);
    EXPECT_EQ(d.Pixel(c.x1, c.y1), 12) << c.x1 << "," << c.y1;
    EXPECT_EQ(d.Pixel(c.x2, c.y2), 12) << c.x2 << "," << c.y2;
    const int steps = std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1)) + 1;
    EXPECT_EQ(CountColour(d, 12), steps);
  }
}

TEST(DisplayClipTest, PrimitivesClipToTheScreen) {
  Display d;
  d.FilledBox(-10, -10, 5, 5, 3);
  EXPECT_EQ(CountColour(d, 3), 36);
  d.FilledBox(700, 10, 800, 20, 3);  // wholly outside
  EXPECT_EQ(CountColour(d, 3), 36);
  d.FilledBox(639, 349, 630, 345, 5);  // corners in either order
  EXPECT_EQ(CountColour(d, 5), 50);

  // A line that leaves the screen keeps the pixels of the whole line.
  Display a;
  a.Line(-100, -20, 700, 380, 9);
  EXPECT_GT(CountColour(a, 9), 600);
  EXPECT_EQ(a.Pixel(0, 30), 9);  // on the line y = (x + 100) / 2 - 20

  d.Box(-5, 100, 645, 120, 14);
  EXPECT_EQ(d.Pixel(0, 100), 14);
  EXPECT_EQ(d.Pixel(639, 120), 14);
  EXPECT_EQ(d.Pixel(0, 110), 0);  // the side edges are off screen
  d.SetPixel(640, 0, 14);
  d.SetPixel(-1, 0, 14);
  EXPECT_EQ(d.Pixel(640, 0), 0);
}

TEST(DisplayImageTest, CaptureLayout) {
  Display d;
  d.SetPixel(100, 50, 1);
  d.SetPixel(101, 50, 2);
  d.SetPixel(102, 50, 4);
  d.SetPixel(103, 50, 8);
  d.SetPixel(109, 50, 15);
  d.SetPixel(100, 51, 6);
  const ImageBlock image = d.Capture(100, 50, 109, 51);
  const ImageBlock expected = {
      10,   0,    2,    0,                              // width 10, height 2
      0x80, 0x40, 0x40, 0x40, 0x20, 0x40, 0x10, 0x40,   // row 0: planes 0..3, 2 bytes each
      0x00, 0x00, 0x80, 0x00, 0x80, 0x00, 0x00, 0x00};  // row 1: colour 6 = planes 1 and 2
  EXPECT_EQ(image, expected);
  // Corners in any order give the same rectangle.
  EXPECT_EQ(d.Capture(109, 51, 100, 50), expected);
  // Off-screen parts are not captured.
  const ImageBlock edge = d.Capture(630, 340, 700, 400);
  ASSERT_GE(edge.size(), 4u);
  EXPECT_EQ(edge[0] | (edge[1] << 8), 10);
  EXPECT_EQ(edge[2] | (edge[3] << 8), 10);
}

TEST(DisplayImageTest, PlaceReplaceAndXorRoundTrips) {
  Display d;
  Scribble(d);
  const std::vector<uint8_t> original = PageCopy(d, 0);
  const ImageBlock image = d.Capture(13, 7, 61, 40);  // width 49: a partial last byte

  d.FilledBox(0, 0, 639, 349, 0);
  d.Place(13, 7, image, PlaceMode::kReplace);
  for (int y = 7; y <= 40; ++y)
    for (int x = 13; x <= 61; ++x) ASSERT_EQ(d.Pixel(x, y), original[y * kScreenWidth + x]);
  EXPECT_EQ(d.Pixel(62, 7), 0);  // nothing beyond the width

  // Exclusive-or once combines; twice gives back what was there.
  Scribble(d);
  d.Place(200, 100, image, PlaceMode::kXor);
  EXPECT_EQ(d.Pixel(200, 100),
            original[100 * kScreenWidth + 200] ^ original[7 * kScreenWidth + 13]);
  d.Place(200, 100, image, PlaceMode::kXor);
  EXPECT_EQ(PageCopy(d, 0), original);

  // Placement is clipped at every edge.
  Display e;
  e.Place(-20, -10, image, PlaceMode::kReplace);
  e.Place(620, 340, image, PlaceMode::kReplace);
  EXPECT_EQ(e.Pixel(0, 0), original[17 * kScreenWidth + 33]);
  EXPECT_EQ(e.Pixel(639, 349), original[16 * kScreenWidth + 32]);
}

TEST(DisplayImageTest, ShortOrDamagedBlocksPlaceOnlyWhatTheyHold) {
  Display d;
  d.Place(0, 0, ImageBlock{}, PlaceMode::kReplace);
  d.Place(0, 0, ImageBlock{8, 0, 1}, PlaceMode::kReplace);
  // 16 x 100 announced, one complete row and a part of the next present.
  ImageBlock image = {16, 0, 100, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0xFF};
  d.Place(10, 10, image, PlaceMode::kReplace);
  EXPECT_EQ(d.Pixel(10, 10), 1);
  EXPECT_EQ(d.Pixel(25, 10), 1);
  EXPECT_EQ(d.Pixel(10, 11), 0);
  EXPECT_EQ(CountColour(d, 1), 16);
  // A width of 0xFFFF is no reason to read past the block.
  d.Place(0, 0, ImageBlock{0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3}, PlaceMode::kXor);
}

TEST(DisplayFillTest, FloodFillStopsAtTheBorderColourOnly) {
  Display d;
  d.Box(100, 100, 200, 150, 15);
  d.FilledBox(120, 110, 130, 120, 4);  // already the fill colour
  d.Line(101, 130, 199, 130, 2);       // another colour: not a border
  d.SetPixel(150, 140, 15);            // an island of border colour
  d.FloodFill(150, 105, 4, 15);
  for (int y = 101; y <= 149; ++y)
    for (int x = 101; x <= 199; ++x)
      if (!(x == 150 && y == 140)) {
        ASSERT_EQ(d.Pixel(x, y), 4) << x << "," << y;
      }
  EXPECT_EQ(d.Pixel(150, 140), 15);
  EXPECT_EQ(d.Pixel(99, 125), 0);
  EXPECT_EQ(d.Pixel(100, 125), 15);

  // Starting on the border fills nothing; outside the screen likewise.
  Display e;
  e.Box(10, 10, 20, 20, 15);
  e.FloodFill(10, 15, 3, 15);
  e.FloodFill(-1, 15, 3, 15);
  EXPECT_EQ(CountColour(e, 3), 0);
}

TEST(DisplayFillTest, PatternFillIsAnchoredToTheScreenAndEndsWhenItPaintsTheBorder) {
  // The console's panel texture; it contains white, which is also the border.
  const PatternTile tile = {{{0xBF, 0xBF, 0xBF, 0x48},
                             {0xDF, 0xDF, 0xDF, 0x24},
                             {0xEF, 0xEF, 0xEF, 0x12},
                             {0xFD, 0xFD, 0xFD, 0x12},
                             {0xFB, 0xFB, 0xFB, 0x24},
                             {0xF7, 0xF7, 0xF7, 0x48}}};
  Display d;
  d.Box(33, 21, 97, 70, 15);
  d.FloodFillPattern(50, 50, tile, 15);
  // Row 0 of the tile: planes 0-2 = 10111111, plane 3 = 01001000.
  EXPECT_EQ(d.Pixel(40, 24), 7);   // x % 8 = 0, y % 6 = 0
  EXPECT_EQ(d.Pixel(41, 24), 8);   // x % 8 = 1: only plane 3
  EXPECT_EQ(d.Pixel(44, 24), 15);  // x % 8 = 4: all four planes
  for (int y = 22; y <= 69; ++y) {
    const auto& planes = tile.rows[y % 6];
    for (int x = 34; x <= 96; ++x) {
      int colour = 0;
      for (int p = 0; p < 4; ++p) colour |= ((planes[p] >> (7 - x % 8)) & 1) << p;
      ASSERT_EQ(d.Pixel(x, y), colour) << x << "," << y;
    }
  }
  EXPECT_EQ(d.Pixel(32, 40), 0);
  EXPECT_EQ(d.Pixel(98, 40), 0);
  d.FloodFillPattern(0, 0, PatternTile{}, 15);  // an empty tile paints nothing
  EXPECT_EQ(d.Pixel(0, 0), 0);
}

TEST(DisplayEllipseTest, CircleIsSquashedForTheTallPixelsAndClosed) {
  Display d;
  d.Ellipse(320, 175, 48, 14);
  // Horizontal radius 48, vertical radius 48 * 35 / 48 = 35.
  EXPECT_EQ(d.Pixel(272, 175), 14);
  EXPECT_EQ(d.Pixel(368, 175), 14);
  EXPECT_EQ(d.Pixel(320, 140), 14);
  EXPECT_EQ(d.Pixel(320, 210), 14);
  EXPECT_EQ(d.Pixel(271, 175), 0);
  EXPECT_EQ(d.Pixel(320, 139), 0);
  EXPECT_EQ(d.Pixel(320, 175), 0);
  // The outline is closed: a fill inside does not leak out.
  d.FloodFill(320, 175, 2, 14);
  EXPECT_EQ(d.Pixel(320, 175), 2);
  EXPECT_EQ(d.Pixel(0, 0), 0);
  EXPECT_EQ(d.Pixel(320, 139), 0);
  // Radius 0 is a dot; circles at the edge are clipped.
  Display e;
  e.Ellipse(5, 5, 0, 3);
  EXPECT_EQ(CountColour(e, 3), 1);
  e.Ellipse(0, 0, 100, 4);
  EXPECT_EQ(e.Pixel(100, 0), 4);
}

TEST(DisplayFontTest, CodePage437Glyphs) {
  struct Case {
    const unsigned char* font;
    int height;
  };
  for (const Case& c : {Case{kFont8x8, 8}, Case{kFont8x14, 14}}) {
    auto glyph = [&](int code) { return c.font + code * c.height; };
    int full_rows = 0, blank_rows = 0;
    for (int r = 0; r < c.height; ++r) {
      EXPECT_EQ(glyph(0xDB)[r], 0xFF);  // full block
      EXPECT_EQ(glyph(' ')[r], 0);
      full_rows += glyph(0xCD)[r] == 0xFF;  // double horizontal bar
      blank_rows += glyph(0xCD)[r] == 0;
    }
    EXPECT_EQ(full_rows, 2);
    EXPECT_EQ(blank_rows, c.height - 2);
    EXPECT_NE(std::memcmp(glyph(1), glyph(' '), c.height), 0);  // the smiley
  }
  // The three glyphs where code page 437 differs from 865: cent, yen, ».
  const uint8_t cent[8] = {0x18, 0x18, 0x7e, 0xc0, 0xc0, 0x7e, 0x18, 0x18};
  const uint8_t yen[8] = {0x66, 0x66, 0x3c, 0x7e, 0x18, 0x7e, 0x18, 0x18};
  const uint8_t guillemet[8] = {0x00, 0xcc, 0x66, 0x33, 0x66, 0xcc, 0x00, 0x00};
  EXPECT_EQ(std::memcmp(kFont8x8 + 0x9B * 8, cent, 8), 0);
  EXPECT_EQ(std::memcmp(kFont8x8 + 0x9D * 8, yen, 8), 0);
  EXPECT_EQ(std::memcmp(kFont8x8 + 0xAF * 8, guillemet, 8), 0);
  const uint8_t up_arrow[8] = {0x18, 0x3c, 0x7e, 0x18, 0x18, 0x18, 0x18, 0x00};
  EXPECT_EQ(std::memcmp(kFont8x8 + 0x18 * 8, up_arrow, 8), 0);

  Display d;
  EXPECT_EQ(d.Glyphs(), kFont8x8);
  d.SetTextRows(25);
  EXPECT_EQ(d.Glyphs(), kFont8x14);
  EXPECT_EQ(d.cell_height(), 14);
}

// Opaque cells of every glyph in both fonts, whole on the page (drawn at the
// caller for the small font) and reaching past each edge (clipped), on both
// pages: each pixel is the font's bit in fg or bg, and nothing beside the
// cell changes.
TEST(DisplayFontTest, OpaqueGlyphCellsMatchTheFontBits) {
  struct Place {
    int x, y;
  };
  const Place places[] = {{0, 0}, {321, 77}, {632, 342}, {-3, 10}, {636, 20}, {40, -5}, {48, 345}};
  for (const int text_rows : {43, 25}) {
    Display d;
    d.SetTextRows(text_rows);
    const int h = d.cell_height();
    for (const int page : {0, 1}) {
      for (int code = 0; code < 256; ++code) {
        const Place& at = places[code % std::size(places)];
        const int fg = code % 16;
        const int bg = (code / 16 + 5) % 16;
        // A frame of colour 15 around the cell must stay.
        for (int y = at.y - 1; y <= at.y + h; ++y)
          for (int x = at.x - 1; x <= at.x + 8; ++x) d.SetPixel(page, x, y, 15);
        d.DrawGlyph(page, at.x, at.y, static_cast<uint8_t>(code), fg, bg);
        for (int y = at.y - 1; y <= at.y + h; ++y) {
          for (int x = at.x - 1; x <= at.x + 8; ++x) {
            if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) continue;
            const bool inside = x >= at.x && x < at.x + 8 && y >= at.y && y < at.y + h;
            const bool set = inside && (d.Glyphs()[code * h + (y - at.y)] & (0x80 >> (x - at.x)));
            const int expected = !inside ? 15 : set ? fg : bg;
            ASSERT_EQ(d.Pixel(page, x, y), expected) << "rows " << text_rows << " page " << page
                                                     << " code " << code << " at " << x << "," << y;
          }
        }
      }
    }
  }
}

// The 8 x 8 cell at text row r, column c as colours.
std::vector<uint8_t> Cell(const Display& d, int row, int column) {
  std::vector<uint8_t> cell;
  const int h = d.cell_height();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < 8; ++x) cell.push_back(d.Pixel(8 * (column - 1) + x, h * (row - 1) + y));
  return cell;
}

std::vector<uint8_t> GlyphCell(const Display& d, uint8_t code, int fg, int bg) {
  std::vector<uint8_t> cell;
  const int h = d.cell_height();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < 8; ++x) cell.push_back((d.Glyphs()[code * h + y] & (0x80 >> x)) ? fg : bg);
  return cell;
}

TEST(DisplayCursorTextTest, OpaqueXorWrapAndScroll) {
  Display d;
  d.FilledBox(0, 0, 639, 349, 1);
  d.SetCursor(3, 5);
  d.PrintText("A", 14);
  EXPECT_EQ(Cell(d, 3, 5), GlyphCell(d, 'A', 14, 0));
  EXPECT_EQ(d.cursor_column(), 6);

  // 128 + c: glyph pixels by exclusive-or, the rest of the cell untouched.
  d.SetCursor(4, 1);
  d.PrintText("B", 128 + 3);
  EXPECT_EQ(Cell(d, 4, 1), GlyphCell(d, 'B', 1 ^ 3, 1));
  d.SetCursor(4, 1);
  d.PrintText("B", 128 + 3);
  EXPECT_EQ(Cell(d, 4, 1), GlyphCell(d, ' ', 1, 1));

  // Past column 80 the cursor goes on in column 1 of the next row.
  d.SetCursor(10, 80);
  d.PrintText("CD", 15);
  EXPECT_EQ(Cell(d, 10, 80), GlyphCell(d, 'C', 15, 0));
  EXPECT_EQ(Cell(d, 11, 1), GlyphCell(d, 'D', 15, 0));
  d.PrintText("E\nF\r", 15);
  EXPECT_EQ(Cell(d, 12, 1), GlyphCell(d, 'F', 15, 0));
  EXPECT_EQ(d.cursor_row(), 12);
  EXPECT_EQ(d.cursor_column(), 2);

  // Past the last row the whole grid moves up one row.
  d.SetCursor(43, 80);
  d.PrintText("GH", 10);
  EXPECT_EQ(Cell(d, 42, 80), GlyphCell(d, 'G', 10, 0));
  EXPECT_EQ(Cell(d, 43, 1), GlyphCell(d, 'H', 10, 0));
  EXPECT_EQ(Cell(d, 11, 1), GlyphCell(d, 'F', 15, 0));  // was row 12
  EXPECT_EQ(Cell(d, 43, 2), GlyphCell(d, ' ', 0, 0));   // the freed row is blank
  EXPECT_EQ(d.Pixel(0, 344), 1);                        // below the grid nothing moved
  EXPECT_EQ(d.cursor_row(), 43);

  // In the 25-row setting the cells are 14 high.
  d.SetTextRows(25);
  d.SetCursor(25, 1);
  d.PrintText("Z", 12);
  EXPECT_EQ(Cell(d, 25, 1), GlyphCell(d, 'Z', 12, 0));
}

// Full-width scrolls turn the page's rows round instead of moving pixels.
// One display runs a mix of scrolls and drawing with its rows left turned;
// a twin has its rows put back in order after every step. Every way of
// reading the page must see the same picture on both.
TEST(DisplayScrollTest, TurnedRowsReadAndDrawAsMovedOnes) {
  Display turned;
  Display straight;
  auto both = [&](auto step) {
    step(turned);
    step(straight);
    straight.MutablePageData(straight.draw_page());
  };
  for (int y = 0; y < kScreenHeight; ++y)
    both([y](Display& d) { d.FilledBox(0, y, 639, y, y % 15 + 1); });
  for (int i = 0; i < 40; ++i) {
    both([i](Display& d) { d.ScrollText(1, 1, 24, 80, i % 7 == 3 ? -2 : 1, i % 2 ? 7 : 0); });
    both([i](Display& d) { d.DrawGlyph(0, (i * 37) % 632, (i * 13) % 190, 'A' + i % 26, 14, 1); });
    if (i % 5 == 0) both([](Display& d) { d.ScrollText(3, 10, 20, 40, 2, 5); });
    if (i % 6 == 0) both([i](Display& d) { d.Line(0, i, 639, 199 - i, 12); });
    if (i % 9 == 0) both([](Display& d) { d.FloodFill(320, 100, 4, 12); });
    if (i % 8 == 0) {
      both([](Display& d) {
        ImageBlock block = d.Capture(100, 50, 180, 120);
        d.Place(300, 150, block, PlaceMode::kXor);
      });
    }
  }
  for (int y = 0; y < kScreenHeight; y += 7)
    for (int x = 0; x < kScreenWidth; x += 5) ASSERT_EQ(turned.Pixel(x, y), straight.Pixel(x, y));
  std::vector<uint32_t> turned_rgb, straight_rgb;
  turned.RenderRgb(turned_rgb);
  straight.RenderRgb(straight_rgb);
  EXPECT_TRUE(turned_rgb == straight_rgb);
  EXPECT_TRUE(turned.Capture(0, 0, 639, 349) == straight.Capture(0, 0, 639, 349));
  EXPECT_EQ(std::memcmp(turned.PageData(0), straight.PageData(0), kScreenWidth * kScreenHeight), 0);
  // Page 1 scrolled, then copied to page 0, keeps its order too.
  both([](Display& d) {
    d.SetDrawPage(1);
    d.FilledBox(0, 0, 639, 7, 9);
    d.ScrollText(1, 1, 43, 80, 1, 0);
    d.CopyPage1ToPage0();
    d.SetDrawPage(0);
  });
  EXPECT_EQ(turned.Pixel(0, 343), 0);
  EXPECT_EQ(std::memcmp(turned.PageData(0), straight.PageData(0), kScreenWidth * kScreenHeight), 0);
}

TEST(DisplayScrollTest, TextRectanglesScrollUpDownAndBlank) {
  // Each cell row of columns 1..4 gets its row number as colour.
  auto setup = [](Display& d) {
    for (int row = 1; row <= 6; ++row) d.FilledBox(0, 8 * (row - 1), 31, 8 * row - 1, row);
  };
  auto colour_at = [](const Display& d, int row, int column) {
    return d.Pixel(8 * (column - 1) + 3, 8 * (row - 1) + 5);
  };
  Display d;
  setup(d);
  d.ScrollText(2, 2, 5, 3, 1, 7);
  const int up[6][4] = {{1, 1, 1, 1}, {2, 3, 3, 2}, {3, 4, 4, 3},
                        {4, 5, 5, 4}, {5, 7, 7, 5}, {6, 6, 6, 6}};
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(colour_at(d, r + 1, c + 1), up[r][c]) << r << c;

  Display e;
  setup(e);
  e.ScrollText(2, 2, 5, 3, -2, 0);
  const int down[6][4] = {{1, 1, 1, 1}, {2, 0, 0, 2}, {3, 0, 0, 3},
                          {4, 2, 2, 4}, {5, 3, 3, 5}, {6, 6, 6, 6}};
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(colour_at(e, r + 1, c + 1), down[r][c]) << r << c;

  Display f;
  setup(f);
  f.ScrollText(2, 1, 3, 4, 0, 9);  // blank
  f.ScrollText(5, 1, 6, 4, 5, 9);  // more lines than the rectangle has: blank too
  for (int c = 1; c <= 4; ++c) {
    EXPECT_EQ(colour_at(f, 1, c), 1);
    EXPECT_EQ(colour_at(f, 2, c), 9);
    EXPECT_EQ(colour_at(f, 3, c), 9);
    EXPECT_EQ(colour_at(f, 4, c), 4);
    EXPECT_EQ(colour_at(f, 6, c), 9);
  }
  f.ScrollText(40, 70, 99, 99, 1, 3);  // clipped to the grid
  EXPECT_EQ(f.Pixel(639, 343), 3);
  EXPECT_EQ(f.Pixel(639, 344), 0);
}

TEST(TextScreenTest, PrintWrapsScrollsAndRenders) {
  Display d;
  TextScreen& screen = d.text_screen();
  screen.attribute = 0x1E;  // yellow on blue
  screen.Clear();
  screen.Print("first\r\nsecond");
  EXPECT_EQ(screen.chars[0], 'f');
  EXPECT_EQ(screen.chars[80], 's');
  EXPECT_EQ(screen.cursor_row, 2);
  EXPECT_EQ(screen.cursor_column, 7);
  for (int i = 0; i < 23; ++i) screen.NewLine();
  screen.Print(std::string(81, 'x'));  // wraps past the last row
  EXPECT_EQ(screen.chars[0], 's');     // everything moved up by one row
  EXPECT_EQ(screen.chars[23 * 80 + 79], 'x');
  EXPECT_EQ(screen.chars[24 * 80], 'x');
  EXPECT_EQ(screen.cursor_row, 25);
  EXPECT_EQ(screen.cursor_column, 2);

  // While text mode is on the text screen is shown, in the 8 x 14 font; the
  // blink bit hides the foreground in the blink phase.
  screen.chars[0] = 0xDB;
  screen.attributes[0] = 0x9E;  // blinking yellow on blue
  d.SetPaletteRegister(1, 4);
  const uint64_t before = d.version();
  d.SetTextMode(true);
  EXPECT_GT(d.version(), before);
  EXPECT_EQ(d.PaletteRegister(1), 1);  // the mode change reloads the palette
  std::vector<uint32_t> rgb;
  d.RenderRgb(rgb, false);
  EXPECT_EQ(rgb[13 * kScreenWidth + 7], 0xFFFF55u);
  d.RenderRgb(rgb, true);
  EXPECT_EQ(rgb[13 * kScreenWidth + 7], 0x0000AAu);
  EXPECT_EQ(rgb[14 * kScreenWidth], 0x0000AAu);  // row 2 column 1: blank on blue
}

TEST(ScreenshotTest, WritesAndReadsBackWhatIsShown) {
  test::TempDir dir;
  Display d;
  Scribble(d);
  d.SetPaletteRegister(3, 20);
  const std::string path = (dir.path() / "shot.png").string();
  ASSERT_TRUE(WriteScreenshot(d, path));
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  ASSERT_TRUE(ReadPng(path, width, height, pixels));
  EXPECT_EQ(width, kScreenWidth);
  EXPECT_EQ(height, kScreenHeight);
  std::vector<uint32_t> expected;
  d.RenderRgb(expected);
  EXPECT_EQ(pixels, expected);
  // Only the finished file is left in the directory.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            1);

  EXPECT_FALSE(WriteScreenshot(d, (dir.path() / "no-such-dir" / "shot.png").string()));
  EXPECT_FALSE(ReadPng((dir.path() / "missing.png").string(), width, height, pixels));
  dir.Write("bad.png", "not a picture");
  EXPECT_FALSE(ReadPng((dir.path() / "bad.png").string(), width, height, pixels));
  EXPECT_TRUE(pixels.empty());
}

}  // namespace
}  // namespace kz
