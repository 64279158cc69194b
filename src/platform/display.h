#pragma once
// The display adapter: a 640 x 350 screen of 16 colour attributes on two
// pages, 16 palette registers over 64 display colours, the graphics
// primitives the screens are built from, cursor text in 8 x 8 or 8 x 14 cells,
// and the 80 x 25 text screen shown at exit and around outside commands.

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/colours.h"

namespace kz {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 350;
inline constexpr int kTextColumns = 80;
inline constexpr int kTextScreenRows = 25;

// An image block: 16-bit width and 16-bit height (little-endian), then the
// rows from top to bottom, each as four bit-planes of ceil(width / 8) bytes,
// plane 0 (attribute bit 0, blue) first; the leftmost pixel is the most
// significant bit.
using ImageBlock = std::vector<uint8_t>;

enum class PlaceMode { kReplace, kXor };

// A fill pattern: rows of four plane bytes (plane 0 first). A pixel's colour
// has bit p set when bit (7 - x % 8) of plane byte p of row y % rows is set.
struct PatternTile {
  std::vector<std::array<uint8_t, 4>> rows;
};

// The text screen: 80 x 25 cells of a character and an attribute (bits 0-3
// foreground, 4-6 background, 7 blink), drawn with the 8 x 14 font.
struct TextScreen {
  std::array<uint8_t, kTextColumns * kTextScreenRows> chars{};
  std::array<uint8_t, kTextColumns * kTextScreenRows> attributes{};
  int cursor_row = 1;  // 1-based
  int cursor_column = 1;
  uint8_t attribute = 7;
  uint64_t changes = 0;  // counts Clear, Print and NewLine, for repainting

  void Clear();
  // Writes text at the cursor in the current attribute; line feed moves to
  // column 1 of the next row, carriage return is ignored, the screen scrolls
  // up at the bottom.
  void Print(std::string_view text);
  void NewLine();
};

// Each row of each 8 x 8 glyph as eight pixel lanes of a word (0xFF where
// the pixel is set, lane k in memory order is the pixel x + k), so a cell
// row is drawn with one load and one store.
extern const std::array<uint64_t, 256 * 8> kGlyphMasks8x8;

class Display {
 public:
  Display();

  // Pages. Drawing primitives work on the drawing page; the window shows the
  // shown page. `GraphicsPrint` and `PlotPixel` always draw on page 0.
  void SetDrawPage(int page);
  int draw_page() const { return draw_page_; }
  void SetShownPage(int page);
  int shown_page() const { return shown_page_; }
  void CopyPage1ToPage0();

  // Pixels: colour attribute 0-15; reads outside the screen give 0, writes
  // outside it are dropped.
  uint8_t Pixel(int page, int x, int y) const;
  uint8_t Pixel(int x, int y) const { return Pixel(draw_page_, x, y); }
  void SetPixel(int page, int x, int y, int colour) {
    if ((page != 0 && page != 1) || x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight)
      return;
    Row(page, y)[x] = static_cast<uint8_t>(colour & 15);
    ++version_;
  }
  void SetPixel(int x, int y, int colour) { SetPixel(draw_page_, x, y, colour); }
  // The 640 pixels of row y (0..349) of a page.
  const uint8_t* RowPixels(int page, int y) const { return Row(page & 1, y); }
  // The page as one block of 350 rows of 640 pixels, top row first.
  const uint8_t* PageData(int page) const;
  uint8_t* MutablePageData(int page);
  // Which rows may have changed, for a front end that compares only those:
  // a row written since pixel_version() read v has row_version >= v. A page
  // handed out by MutablePageData may change at any time after.
  uint64_t pixel_version() const { return version_; }
  uint64_t row_version(int page, int y) const { return row_versions_[page & 1][y]; }
  bool page_handed_out(int page) const { return handed_out_[page & 1]; }

  // Graphics primitives on the drawing page, clipped to the screen.
  // Rectangles include both corners.
  void Line(int x1, int y1, int x2, int y2, int colour);
  void Box(int x1, int y1, int x2, int y2, int colour);
  void FilledBox(int x1, int y1, int x2, int y2, int colour);
  // Fills the area around (x, y) bounded by pixels of the border colour.
  void FloodFill(int x, int y, int fill, int border);
  // The same, painting only inside the rectangle x1..x2, y1..y2 (inclusive):
  // a border that is missing there cannot let the fill out.
  void FloodFillWithin(int x, int y, int fill, int border, int x1, int y1, int x2, int y2);
  void FloodFillPattern(int x, int y, const PatternTile& tile, int border);
  // A circle of the given radius (in x pixels), squashed vertically for the
  // 350-line screen's tall pixels.
  void Ellipse(int cx, int cy, int radius, int colour);
  ImageBlock Capture(int x1, int y1, int x2, int y2) const;
  void Place(int x, int y, const ImageBlock& image, PlaceMode mode);

  // One glyph cell of the current font at any pixel position of the given
  // page: opaque (fg on bg for all 8 columns), or by exclusive-or of the set
  // pixels with fg leaving the rest. Not clipped beyond the page bounds.
  void DrawGlyph(int page, int x, int y, uint8_t code, int fg, int bg) {
    // The terminal draws a whole 8 x 8 cell for each character it receives;
    // that case is drawn here, in the caller.
    if ((page == 0 || page == 1) && text_rows_ != 25 && x >= 0 && x <= kScreenWidth - 8 && y >= 0 &&
        y <= kScreenHeight - 8) {
      DrawSmallCell(page, x, y, code, fg, bg);
    } else {
      DrawGlyphCell(page, x, y, code, fg, bg);
    }
  }
  void DrawGlyphXor(int page, int x, int y, uint8_t code, int fg);

  // Cursor text: 80 x 43 cells of 8 x 8 or 80 x 25 cells of 8 x 14.
  void SetTextRows(int rows);  // 43 or 25
  int text_rows() const { return text_rows_; }
  int cell_height() const { return text_rows_ == 25 ? 14 : 8; }
  const uint8_t* Glyphs() const;  // 256 glyphs of cell_height() rows
  void SetCursor(int row, int column) {
    cursor_row_ = row < 1 ? 1 : row > text_rows_ ? text_rows_ : row;
    cursor_column_ = column < 1 ? 1 : column > kTextColumns ? kTextColumns : column;
  }
  int cursor_row() const { return cursor_row_; }
  int cursor_column() const { return cursor_column_; }
  // Prints at the cursor on the drawing page: colour value c draws colour c
  // on attribute 0, 128 + c draws the glyph pixels by exclusive-or with c and
  // leaves the rest of the cell. Line feed goes to column 1 of the next row
  // and carriage return is ignored; the cursor wraps after column 80 and the
  // whole grid scrolls past the last row.
  void PrintText(std::string_view text, int colour_value);
  void NewLine();
  // Scrolls the text rectangle (rows and columns 1-based, inclusive) of the
  // drawing page up by lines > 0, down by -lines, or blanks it for 0; freed
  // rows are filled with the fill colour. The rectangle is clipped to the
  // grid.
  void ScrollText(int top, int left, int bottom, int right, int lines, int fill_colour);

  // Palette registers 0-15 over display colours 0-63 (rgbRGB: bits 0-2 blue,
  // green, red at two thirds, bits 3-5 at one third).
  void SetPaletteRegister(int reg, int display_colour);
  int PaletteRegister(int reg) const { return palette_[reg & 15]; }
  void ResetPalette();
  static uint32_t DisplayColourRgb(int display_colour);  // 0xRRGGBB
  uint32_t AttributeRgb(int attribute) const { return DisplayColourRgb(palette_[attribute & 15]); }

  // The 80 x 25 text screen; while text mode is on, it is what is shown.
  // The mutable reference counts as a change, since the caller may write
  // the cells directly.
  TextScreen& text_screen() {
    ++version_;
    return text_screen_;
  }
  const TextScreen& text_screen() const { return text_screen_; }
  // Switching between text and graphics mode reloads the default palette.
  void SetTextMode(bool on);
  bool text_mode() const { return text_mode_; }

  // Counts every change that may alter what is shown, so a front end can
  // repaint only when needed.
  uint64_t version() const { return version_ + text_screen_.changes; }
  void Touch() { ++version_; }

  // Renders what is shown (the shown page through the palette, or the text
  // screen) as 640 x 350 0xRRGGBB pixels.
  void RenderRgb(std::vector<uint32_t>& out, bool blink_phase = false) const;

 private:
  using Page = std::vector<uint8_t>;
  // Row y of a page is kept at row rows_[page][y] of its block: a scroll of
  // full-width rows turns the order of the rows round instead of moving
  // their pixels. PageData puts the rows back in order first.
  mutable std::array<Page, 2> pages_;
  mutable std::array<std::array<uint16_t, kScreenHeight>, 2> rows_{};
  // Every write to a row goes through here.
  uint8_t* Row(int page, int y) {
    row_versions_[page][y] = version_;
    return pages_[page].data() + static_cast<size_t>(rows_[page][y]) * kScreenWidth;
  }
  void MarkRows(int page, int y_from, int y_end) {
    for (int y = y_from; y < y_end; ++y) row_versions_[page][y] = version_;
  }
  const uint8_t* Row(int page, int y) const {
    return pages_[page].data() + static_cast<size_t>(rows_[page][y]) * kScreenWidth;
  }
  auto DrawRows() {
    return [this](int y) { return Row(draw_page_, y); };
  }
  void StraightenRows(int page) const;
  void DrawGlyphCell(int page, int x, int y, uint8_t code, int fg, int bg);
  // An opaque cell of the 8 x 8 font wholly on the page. Everything is read
  // before any pixel is written: the byte stores could otherwise be taken
  // to change the row order or the masks.
  void DrawSmallCell(int page, int x, int y, uint8_t code, int fg, int bg) {
    constexpr uint64_t kLanes = 0x0101010101010101ULL;
    const uint64_t* masks = kGlyphMasks8x8.data() + code * 8;
    const uint16_t* order = rows_[page].data() + y;
    uint8_t* block = pages_[page].data() + x;
    const uint64_t bg_lanes = static_cast<uint64_t>(bg & 15) * kLanes;
    const uint64_t differ = (static_cast<uint64_t>(fg & 15) * kLanes) ^ bg_lanes;
    uint64_t pixels[8];
    for (int r = 0; r < 8; ++r) pixels[r] = bg_lanes ^ (masks[r] & differ);
    // The cell's rows mostly lie one after the other in the block (a scroll
    // turns the rows by whole cells); they are then written at fixed steps.
    constexpr uint64_t kStep = 0x0001000100010001ULL;
    uint64_t first_four = 0;
    uint64_t last_four = 0;
    std::memcpy(&first_four, order, 8);
    std::memcpy(&last_four, order + 4, 8);
    const uint64_t start = order[0] * kStep;
    if (std::endian::native == std::endian::little && first_four == start + 0x0003000200010000ULL &&
        last_four == start + 0x0007000600050004ULL) {
      uint8_t* cell = block + static_cast<size_t>(order[0]) * kScreenWidth;
      for (int r = 0; r < 8; ++r) std::memcpy(cell + r * kScreenWidth, &pixels[r], 8);
    } else {
      uint8_t* rows[8];
      for (int r = 0; r < 8; ++r) rows[r] = block + static_cast<size_t>(order[r]) * kScreenWidth;
      for (int r = 0; r < 8; ++r) std::memcpy(rows[r], &pixels[r], 8);
    }
    MarkRows(page, y, y + 8);
    ++version_;
  }
  std::array<uint8_t, 16> palette_{};
  int draw_page_ = 0;
  int shown_page_ = 0;
  int text_rows_ = 43;
  int cursor_row_ = 1;
  int cursor_column_ = 1;
  bool text_mode_ = false;
  TextScreen text_screen_;
  uint64_t version_ = 0;
  std::array<std::array<uint64_t, kScreenHeight>, 2> row_versions_{};
  std::array<bool, 2> handed_out_{};
};

// The default palette register values: attribute i shows display colour
// kDefaultPalette[i].
inline constexpr std::array<uint8_t, 16> kDefaultPalette = {0,  1,  2,  3,  4,  5,  20, 7,
                                                            56, 57, 58, 59, 60, 61, 62, 63};

// The embedded code page 437 fonts.
extern const unsigned char kFont8x8[256 * 8];
extern const unsigned char kFont8x14[256 * 14];

}  // namespace kz
