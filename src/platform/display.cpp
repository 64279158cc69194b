// The display adapter as a frame buffer: one attribute byte (0-15) per pixel
// on each of the two pages. The primitives write the bytes directly; the
// front end turns the shown page into colours through the palette.

#include "platform/display.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace kz {

namespace {

constexpr int kPagePixels = kScreenWidth * kScreenHeight;

bool OnScreen(int x, int y) { return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight; }

// For each glyph byte, the eight pixels it covers as byte lanes of a 64-bit
// word: 0xFF where the bit is set. Lane k of the word in memory order is the
// pixel x + k, so one glyph row is written with a single 8-byte store.
constexpr std::array<uint64_t, 256> MakeExpandTable() {
  std::array<uint64_t, 256> table{};
  for (int b = 0; b < 256; ++b) {
    uint64_t mask = 0;
    for (int k = 0; k < 8; ++k) {
      if (b & (0x80 >> k)) {
        const int lane = std::endian::native == std::endian::little ? k : 7 - k;
        mask |= uint64_t{0xFF} << (8 * lane);
      }
    }
    table[b] = mask;
  }
  return table;
}
constexpr std::array<uint64_t, 256> kExpand = MakeExpandTable();
constexpr uint64_t kLanes = 0x0101010101010101ULL;

// Every row of every glyph of the tall font already expanded to its pixel
// lanes, as kGlyphMasks8x8 for the small one. (The fonts are constant data,
// ready before any table is built.)
template <int kHeight>
std::array<uint64_t, 256 * kHeight> MakeGlyphMasks(const unsigned char* font) {
  std::array<uint64_t, 256 * kHeight> masks{};
  for (size_t i = 0; i < masks.size(); ++i) masks[i] = kExpand[font[i]];
  return masks;
}
const std::array<uint64_t, 256 * 14> kMasks8x14 = MakeGlyphMasks<14>(kFont8x14);

// Draws kHeight rows of an opaque cell whose rows lie at order[0..] of the
// page block, all of it on the screen.
template <int kHeight>
void DrawOpaqueCell(uint8_t* block, const uint16_t* order, int x, const uint64_t* masks,
                    uint64_t fg_lanes, uint64_t bg_lanes) {
  const uint64_t differ = fg_lanes ^ bg_lanes;
  // Everything is read before any pixel is written (see DrawSmallCell).
  std::array<uint8_t*, kHeight> rows;
  std::array<uint64_t, kHeight> pixels;
  for (int r = 0; r < kHeight; ++r) {
    rows[r] = block + static_cast<size_t>(order[r]) * kScreenWidth + x;
    pixels[r] = bg_lanes ^ (masks[r] & differ);
  }
  for (int r = 0; r < kHeight; ++r) std::memcpy(rows[r], &pixels[r], 8);
}

// Scanline flood fill over the 4-connected region around (x0, y0) of pixels
// that are not the border colour. A visited map rather than the pixel colours
// decides what is done, so a fill ends even when it paints the border colour
// or the colour it started on.
// The rectangle (inclusive) a fill may paint in; the whole screen by default.
struct FillBounds {
  int x1 = 0, y1 = 0, x2 = kScreenWidth - 1, y2 = kScreenHeight - 1;
};

template <typename RowAt, typename ColourAt>
void ScanFill(RowAt row_at, int x0, int y0, uint8_t border, ColourAt colour_at,
              FillBounds bounds = {}) {
  bounds.x1 = std::max(bounds.x1, 0);
  bounds.y1 = std::max(bounds.y1, 0);
  bounds.x2 = std::min(bounds.x2, kScreenWidth - 1);
  bounds.y2 = std::min(bounds.y2, kScreenHeight - 1);
  if (x0 < bounds.x1 || x0 > bounds.x2 || y0 < bounds.y1 || y0 > bounds.y2) return;
  if (!OnScreen(x0, y0) || row_at(y0)[x0] == border) return;
  std::vector<uint8_t> visited(kPagePixels, 0);
  std::vector<std::pair<int, int>> seeds;
  seeds.emplace_back(x0, y0);
  while (!seeds.empty()) {
    const auto [x, y] = seeds.back();
    seeds.pop_back();
    uint8_t* row = row_at(y);
    uint8_t* seen = visited.data() + y * kScreenWidth;
    if (seen[x] || row[x] == border) continue;
    int left = x;
    while (left > bounds.x1 && !seen[left - 1] && row[left - 1] != border) --left;
    int right = x;
    while (right < bounds.x2 && !seen[right + 1] && row[right + 1] != border) ++right;
    for (int i = left; i <= right; ++i) {
      seen[i] = 1;
      row[i] = colour_at(i, y);
    }
    // Unvisited pixels still hold their original colours, so the border test
    // on the neighbouring rows is not confused by what this span painted.
    for (int ny : {y - 1, y + 1}) {
      if (ny < bounds.y1 || ny > bounds.y2) continue;
      const uint8_t* next_row = row_at(ny);
      const uint8_t* next_seen = visited.data() + ny * kScreenWidth;
      bool in_run = false;
      for (int i = left; i <= right; ++i) {
        const bool open = !next_seen[i] && next_row[i] != border;
        if (open && !in_run) seeds.emplace_back(i, ny);
        in_run = open;
      }
    }
  }
}

int BytesPerPlaneRow(int width) { return (width + 7) / 8; }

// The row order [first, last) turned by `shift` (0 < shift < last - first):
// the first `shift` rows go to the end, the others move up.
void TurnRowsUp(uint16_t* first, uint16_t* last, int shift) {
  std::array<uint16_t, kScreenHeight> leaving;
  const size_t count = static_cast<size_t>(last - first);
  const size_t moved = static_cast<size_t>(shift);
  std::memcpy(leaving.data(), first, moved * sizeof(uint16_t));
  std::memmove(first, first + moved, (count - moved) * sizeof(uint16_t));
  std::memcpy(last - moved, leaving.data(), moved * sizeof(uint16_t));
}

}  // namespace

const std::array<uint64_t, 256 * 8> kGlyphMasks8x8 = MakeGlyphMasks<8>(kFont8x8);

// ---------------------------------------------------------------------------
// The 80 x 25 text screen.

void TextScreen::Clear() {
  chars.fill(' ');
  attributes.fill(attribute);
  cursor_row = 1;
  cursor_column = 1;
  ++changes;
}

void TextScreen::Print(std::string_view text) {
  for (unsigned char c : text) {
    if (c == '\n') {
      NewLine();
      continue;
    }
    if (c == '\r') continue;
    cursor_row = std::clamp(cursor_row, 1, kTextScreenRows);
    cursor_column = std::clamp(cursor_column, 1, kTextColumns);
    const int cell = (cursor_row - 1) * kTextColumns + (cursor_column - 1);
    chars[cell] = c;
    attributes[cell] = attribute;
    if (++cursor_column > kTextColumns) NewLine();
  }
  ++changes;
}

void TextScreen::NewLine() {
  cursor_column = 1;
  if (++cursor_row > kTextScreenRows) {
    std::memmove(chars.data(), chars.data() + kTextColumns, kTextColumns * (kTextScreenRows - 1));
    std::memmove(attributes.data(), attributes.data() + kTextColumns,
                 kTextColumns * (kTextScreenRows - 1));
    std::fill(chars.end() - kTextColumns, chars.end(), ' ');
    std::fill(attributes.end() - kTextColumns, attributes.end(), attribute);
    cursor_row = kTextScreenRows;
  }
  ++changes;
}

// ---------------------------------------------------------------------------
// Pages and pixels.

Display::Display() {
  for (Page& page : pages_) page.assign(kPagePixels, 0);
  for (auto& rows : rows_)
    for (int y = 0; y < kScreenHeight; ++y) rows[y] = static_cast<uint16_t>(y);
  palette_ = kDefaultPalette;
  text_screen_.Clear();
}

void Display::SetDrawPage(int page) {
  if (page != 0 && page != 1) return;
  draw_page_ = page;
  ++version_;
}

void Display::SetShownPage(int page) {
  if (page != 0 && page != 1) return;
  shown_page_ = page;
  ++version_;
}

void Display::CopyPage1ToPage0() {
  pages_[0] = pages_[1];
  rows_[0] = rows_[1];
  MarkRows(0, 0, kScreenHeight);
  ++version_;
}

uint8_t Display::Pixel(int page, int x, int y) const {
  if ((page != 0 && page != 1) || !OnScreen(x, y)) return 0;
  return Row(page, y)[x];
}

const uint8_t* Display::PageData(int page) const {
  StraightenRows(page);
  return pages_[page].data();
}

uint8_t* Display::MutablePageData(int page) {
  handed_out_[page & 1] = true;
  ++version_;
  StraightenRows(page & 1);
  return pages_[page & 1].data();
}

void Display::StraightenRows(int page) const {
  auto& rows = rows_[page];
  bool straight = true;
  for (int y = 0; y < kScreenHeight && straight; ++y) straight = rows[y] == y;
  if (straight) return;
  Page ordered(kPagePixels);
  for (int y = 0; y < kScreenHeight; ++y) {
    std::memcpy(ordered.data() + y * kScreenWidth, Row(page, y), kScreenWidth);
    rows[y] = static_cast<uint16_t>(y);
  }
  pages_[page].swap(ordered);
}

// ---------------------------------------------------------------------------
// Primitives.

void Display::Line(int x1, int y1, int x2, int y2, int colour) {
  // A line wholly beside the screen draws nothing; anything else is walked
  // in full so the pixels on screen are exactly those of the whole line.
  if ((x1 < 0 && x2 < 0) || (y1 < 0 && y2 < 0) || (x1 >= kScreenWidth && x2 >= kScreenWidth) ||
      (y1 >= kScreenHeight && y2 >= kScreenHeight))
    return;
  const uint8_t c = static_cast<uint8_t>(colour & 15);
  const int64_t dx = std::llabs(int64_t{x2} - x1);
  const int64_t dy = -std::llabs(int64_t{y2} - y1);
  const int sx = x1 < x2 ? 1 : -1;
  const int sy = y1 < y2 ? 1 : -1;
  int64_t err = dx + dy;
  int x = x1;
  int y = y1;
  for (;;) {
    if (OnScreen(x, y)) Row(draw_page_, y)[x] = c;
    if (x == x2 && y == y2) break;
    const int64_t e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
  ++version_;
}

void Display::Box(int x1, int y1, int x2, int y2, int colour) {
  Line(x1, y1, x2, y1, colour);
  Line(x1, y2, x2, y2, colour);
  Line(x1, y1, x1, y2, colour);
  Line(x2, y1, x2, y2, colour);
}

void Display::FilledBox(int x1, int y1, int x2, int y2, int colour) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, kScreenWidth - 1);
  y2 = std::min(y2, kScreenHeight - 1);
  if (x1 > x2 || y1 > y2) return;
  for (int y = y1; y <= y2; ++y)
    std::memset(Row(draw_page_, y) + x1, colour & 15, static_cast<size_t>(x2 - x1 + 1));
  ++version_;
}

void Display::FloodFill(int x, int y, int fill, int border) {
  const uint8_t c = static_cast<uint8_t>(fill & 15);
  ScanFill(DrawRows(), x, y, static_cast<uint8_t>(border & 15), [c](int, int) { return c; });
  ++version_;
}

void Display::FloodFillWithin(int x, int y, int fill, int border, int x1, int y1, int x2, int y2) {
  const uint8_t c = static_cast<uint8_t>(fill & 15);
  ScanFill(
      DrawRows(), x, y, static_cast<uint8_t>(border & 15), [c](int, int) { return c; },
      FillBounds{x1, y1, x2, y2});
  ++version_;
}

void Display::FloodFillPattern(int x, int y, const PatternTile& tile, int border) {
  if (tile.rows.empty()) return;
  const auto& rows = tile.rows;
  const int count = static_cast<int>(rows.size());
  ScanFill(DrawRows(), x, y, static_cast<uint8_t>(border & 15), [&rows, count](int px, int py) {
    const auto& planes = rows[py % count];
    const int shift = 7 - px % 8;
    uint8_t colour = 0;
    for (int p = 0; p < 4; ++p) colour |= ((planes[p] >> shift) & 1) << p;
    return colour;
  });
  ++version_;
}

// The 350 lines fill the same height of a 4:3 monitor that 480 square-pixel
// lines would, so a pixel is 640/350 * 3/4 = 1.371 times as tall as it is
// wide; a round circle is 35/48 (0.729) as many lines high as it is pixels
// wide. The outline is drawn with the midpoint algorithm in integers (all
// terms scaled by 4).
void Display::Ellipse(int cx, int cy, int radius, int colour) {
  // Beyond 16 bits the squared terms would overflow; no such circle shows.
  if (radius < 0 || radius > 32767) return;
  const int64_t rx = radius;
  const int64_t ry = (int64_t{radius} * 35 + 24) / 48;
  const uint8_t c = static_cast<uint8_t>(colour & 15);
  auto plot4 = [&](int64_t x, int64_t y) {
    const int64_t xs[2] = {cx + x, cx - x};
    const int64_t ys[2] = {cy + y, cy - y};
    for (int64_t px : xs)
      for (int64_t py : ys)
        if (px >= 0 && px < kScreenWidth && py >= 0 && py < kScreenHeight)
          Row(draw_page_, static_cast<int>(py))[px] = c;
  };
  ++version_;
  if (ry == 0) {
    for (int64_t x = 0; x <= rx; ++x) plot4(x, 0);
    return;
  }
  const int64_t rx2 = rx * rx;
  const int64_t ry2 = ry * ry;
  int64_t x = 0;
  int64_t y = ry;
  int64_t d1 = 4 * ry2 - 4 * rx2 * ry + rx2;
  while (ry2 * x < rx2 * y) {
    plot4(x, y);
    ++x;
    if (d1 < 0) {
      d1 += 4 * (2 * ry2 * x + ry2);
    } else {
      --y;
      d1 += 4 * (2 * ry2 * x - 2 * rx2 * y + ry2);
    }
  }
  int64_t d2 = ry2 * (2 * x + 1) * (2 * x + 1) + 4 * rx2 * (y - 1) * (y - 1) - 4 * rx2 * ry2;
  while (y >= 0) {
    plot4(x, y);
    --y;
    if (d2 > 0) {
      d2 += 4 * (rx2 - 2 * rx2 * y);
    } else {
      ++x;
      d2 += 4 * (2 * ry2 * x - 2 * rx2 * y + rx2);
    }
  }
}

// The rectangle is clipped to the screen first, so an image never holds
// pixels from outside it.
ImageBlock Display::Capture(int x1, int y1, int x2, int y2) const {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, kScreenWidth - 1);
  y2 = std::min(y2, kScreenHeight - 1);
  const int width = x1 <= x2 ? x2 - x1 + 1 : 0;
  const int height = y1 <= y2 ? y2 - y1 + 1 : 0;
  const int plane_bytes = BytesPerPlaneRow(width);
  ImageBlock image(4 + static_cast<size_t>(height) * 4 * plane_bytes, 0);
  image[0] = static_cast<uint8_t>(width & 0xFF);
  image[1] = static_cast<uint8_t>(width >> 8);
  image[2] = static_cast<uint8_t>(height & 0xFF);
  image[3] = static_cast<uint8_t>(height >> 8);
  uint8_t* out = image.data() + 4;
  for (int row = 0; row < height; ++row) {
    const uint8_t* src = Row(draw_page_, y1 + row) + x1;
    for (int i = 0; i < width; ++i) {
      const uint8_t bit = static_cast<uint8_t>(0x80 >> (i % 8));
      for (int p = 0; p < 4; ++p)
        if (src[i] & (1 << p)) out[p * plane_bytes + i / 8] |= bit;
    }
    out += 4 * plane_bytes;
  }
  return image;
}

// Only the complete rows a block holds are placed, so a short or damaged
// block draws less rather than reading past its end.
void Display::Place(int x, int y, const ImageBlock& image, PlaceMode mode) {
  if (image.size() < 4) return;
  const int width = image[0] | (image[1] << 8);
  const int height = image[2] | (image[3] << 8);
  const int plane_bytes = BytesPerPlaneRow(width);
  if (width == 0) return;
  const size_t row_bytes = static_cast<size_t>(4) * plane_bytes;
  const int rows = static_cast<int>(std::min<size_t>(height, (image.size() - 4) / row_bytes));
  const int i0 = std::max(0, -x);
  const int i1 = std::min(width, kScreenWidth - x);
  for (int row = 0; row < rows; ++row) {
    const int py = y + row;
    if (py < 0 || py >= kScreenHeight) continue;
    const uint8_t* in = image.data() + 4 + row * row_bytes;
    uint8_t* dst = Row(draw_page_, py);
    for (int i = i0; i < i1; ++i) {
      const int shift = 7 - i % 8;
      uint8_t colour = 0;
      for (int p = 0; p < 4; ++p) colour |= ((in[p * plane_bytes + i / 8] >> shift) & 1) << p;
      if (mode == PlaceMode::kXor)
        dst[x + i] ^= colour;
      else
        dst[x + i] = colour;
    }
  }
  ++version_;
}

// ---------------------------------------------------------------------------
// Glyph cells.

const uint8_t* Display::Glyphs() const { return cell_height() == 14 ? kFont8x14 : kFont8x8; }

// Cells of the tall font and cells that reach past the page's edges; the
// small font's whole cells are drawn by DrawSmallCell.
void Display::DrawGlyphCell(int page, int x, int y, uint8_t code, int fg, int bg) {
  if (page != 0 && page != 1) return;
  const int h = cell_height();
  if (x >= kScreenWidth || x + 8 <= 0 || y >= kScreenHeight || y + h <= 0) return;
  const uint8_t* glyph = Glyphs() + code * h;
  const uint64_t fg_lanes = static_cast<uint64_t>(fg & 15) * kLanes;
  const uint64_t bg_lanes = static_cast<uint64_t>(bg & 15) * kLanes;
  if (x >= 0 && x + 8 <= kScreenWidth && y >= 0 && y + h <= kScreenHeight) {
    uint8_t* block = pages_[page].data();
    const uint16_t* order = rows_[page].data() + y;
    if (h == 8)
      DrawOpaqueCell<8>(block, order, x, kGlyphMasks8x8.data() + code * 8, fg_lanes, bg_lanes);
    else
      DrawOpaqueCell<14>(block, order, x, kMasks8x14.data() + code * 14, fg_lanes, bg_lanes);
    MarkRows(page, y, y + h);
  } else {
    for (int r = 0; r < h; ++r) {
      if (y + r < 0 || y + r >= kScreenHeight) continue;
      for (int k = 0; k < 8; ++k) {
        if (x + k < 0 || x + k >= kScreenWidth) continue;
        Row(page, y + r)[x + k] =
            static_cast<uint8_t>((glyph[r] & (0x80 >> k)) ? fg & 15 : bg & 15);
      }
    }
  }
  ++version_;
}

void Display::DrawGlyphXor(int page, int x, int y, uint8_t code, int fg) {
  if (page != 0 && page != 1) return;
  const int h = cell_height();
  if (x >= kScreenWidth || x + 8 <= 0 || y >= kScreenHeight || y + h <= 0) return;
  const uint8_t* glyph = Glyphs() + code * h;
  const uint8_t c = static_cast<uint8_t>(fg & 15);
  for (int r = 0; r < h; ++r) {
    if (y + r < 0 || y + r >= kScreenHeight) continue;
    for (int k = 0; k < 8; ++k) {
      if (x + k < 0 || x + k >= kScreenWidth) continue;
      if (glyph[r] & (0x80 >> k)) Row(page, y + r)[x + k] ^= c;
    }
  }
  ++version_;
}

// ---------------------------------------------------------------------------
// Cursor text.

void Display::SetTextRows(int rows) {
  text_rows_ = rows == 25 ? 25 : 43;
  cursor_row_ = std::min(cursor_row_, text_rows_);
  ++version_;
}

void Display::PrintText(std::string_view text, int colour_value) {
  const int h = cell_height();
  for (unsigned char c : text) {
    if (c == '\n') {
      NewLine();
      continue;
    }
    if (c == '\r') continue;
    const int x = 8 * (cursor_column_ - 1);
    const int y = h * (cursor_row_ - 1);
    if (colour_value >= 128)
      DrawGlyphXor(draw_page_, x, y, c, colour_value - 128);
    else
      DrawGlyph(draw_page_, x, y, c, colour_value, 0);
    if (++cursor_column_ > kTextColumns) NewLine();
  }
}

void Display::NewLine() {
  cursor_column_ = 1;
  if (++cursor_row_ > text_rows_) {
    ScrollText(1, 1, text_rows_, kTextColumns, 1, 0);
    cursor_row_ = text_rows_;
  }
}

void Display::ScrollText(int top, int left, int bottom, int right, int lines, int fill_colour) {
  top = std::max(top, 1);
  left = std::max(left, 1);
  bottom = std::min(bottom, text_rows_);
  right = std::min(right, kTextColumns);
  if (top > bottom || left > right) return;
  const int h = cell_height();
  const int x0 = 8 * (left - 1);
  const size_t span = static_cast<size_t>(8 * (right - left + 1));
  const int y_top = h * (top - 1);
  const int y_end = h * bottom;  // one past the last pixel row
  const int rows = bottom - top + 1;
  if (lines >= rows || lines <= -rows) lines = 0;  // everything moves out: a blank
  auto row_at = [&](int y) { return Row(draw_page_, y) + x0; };
  const uint8_t fill = static_cast<uint8_t>(fill_colour & 15);
  int fill_from = y_top;
  int fill_to = y_end;
  if (lines != 0) {
    const int shift = h * std::abs(lines);
    auto& order = rows_[draw_page_];
    const bool full_width = span == static_cast<size_t>(kScreenWidth);
    if (lines > 0) {
      // Full-width rows are turned round (the rows that leave at the top
      // come back as the freed ones at the bottom); narrower ones move.
      if (full_width)
        TurnRowsUp(order.data() + y_top, order.data() + y_end, shift);
      else
        for (int y = y_top; y < y_end - shift; ++y)
          std::memmove(row_at(y), row_at(y + shift), span);
      fill_from = y_end - shift;
    } else {
      if (full_width)
        TurnRowsUp(order.data() + y_top, order.data() + y_end, y_end - y_top - shift);
      else
        for (int y = y_end - 1; y >= y_top + shift; --y)
          std::memmove(row_at(y), row_at(y - shift), span);
      fill_to = y_top + shift;
    }
  }
  if (span == static_cast<size_t>(kScreenWidth)) {
    // Full rows that follow each other in the block are filled at once.
    const auto& order = rows_[draw_page_];
    for (int y = fill_from; y < fill_to;) {
      int run = 1;
      while (y + run < fill_to && order[y + run] == order[y] + run) ++run;
      std::memset(row_at(y), fill, span * static_cast<size_t>(run));
      y += run;
    }
  } else {
    for (int y = fill_from; y < fill_to; ++y) std::memset(row_at(y), fill, span);
  }
  // Turned rows changed without being written.
  MarkRows(draw_page_, y_top, y_end);
  ++version_;
}

// ---------------------------------------------------------------------------
// Palette.

void Display::SetPaletteRegister(int reg, int display_colour) {
  if (reg < 0 || reg > 15) return;
  palette_[reg] = static_cast<uint8_t>(display_colour & 63);
  ++version_;
}

void Display::ResetPalette() {
  palette_ = kDefaultPalette;
  ++version_;
}

uint32_t Display::DisplayColourRgb(int display_colour) {
  auto level = [display_colour](int strong_bit, int weak_bit) -> uint32_t {
    return ((display_colour >> strong_bit) & 1) * 0xAAu +
           ((display_colour >> weak_bit) & 1) * 0x55u;
  };
  return (level(2, 5) << 16) | (level(1, 4) << 8) | level(0, 3);
}

// ---------------------------------------------------------------------------
// Text mode and rendering.

// Changing the adapter's mode reloads the default palette, both ways.
void Display::SetTextMode(bool on) {
  if (on != text_mode_) palette_ = kDefaultPalette;
  text_mode_ = on;
  ++version_;
}

void Display::RenderRgb(std::vector<uint32_t>& out, bool blink_phase) const {
  out.resize(kPagePixels);
  std::array<uint32_t, 16> colours;
  for (int i = 0; i < 16; ++i) colours[i] = AttributeRgb(i);
  if (!text_mode_) {
    for (int y = 0; y < kScreenHeight; ++y) {
      const uint8_t* row = Row(shown_page_, y);
      uint32_t* dst = out.data() + y * kScreenWidth;
      for (int x = 0; x < kScreenWidth; ++x) dst[x] = colours[row[x] & 15];
    }
    return;
  }
  // 25 rows of 14 lines fill the 350 lines exactly.
  for (int row = 0; row < kTextScreenRows; ++row) {
    for (int column = 0; column < kTextColumns; ++column) {
      const int cell = row * kTextColumns + column;
      const uint8_t attribute = text_screen_.attributes[cell];
      const uint32_t bg = colours[(attribute >> 4) & 7];
      const uint32_t fg = (attribute & 0x80) && blink_phase ? bg : colours[attribute & 15];
      const uint8_t* glyph = kFont8x14 + text_screen_.chars[cell] * 14;
      for (int r = 0; r < 14; ++r) {
        uint32_t* dst = out.data() + (row * 14 + r) * kScreenWidth + column * 8;
        for (int k = 0; k < 8; ++k) dst[k] = (glyph[r] & (0x80 >> k)) ? fg : bg;
      }
    }
  }
}

}  // namespace kz
