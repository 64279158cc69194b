// The test pattern: one raised panel holding a sunken tray for each group
// of primitives, each tray labelled above it.

#include "ui/test_pattern.h"

#include <string>

#include "ui/graphics.h"
#include "ui/panel_tile.h"

namespace kz {

namespace {

constexpr char kTitle[] = "KZVIEW test pattern";
constexpr char kStatusText[] = "Every drawing primitive on one screen.  Ctrl-X leaves.";

// A sunken tray over (x, y)-(x + w, y + h) with its label just above it.
void Tray(Display& d, int x, int y, int w, int h, const char* label, int fill) {
  GraphicsPrint(d, 0, label, x + 1, y - 10, kBlack, kLightGrey, 8);
  DrawFramedBox(d, x, y, w, h, kDarkGrey, kWhite, fill, 0);
}

// Text centred on cx.
void Centred(Display& d, std::string_view text, int cx, int y, int fg, int bg) {
  // Cells are 8 pixels wide, so half the text is 4 pixels per character: "Bevel" centred on 451
  // starts at 451 - 20 = 431.
  GraphicsPrint(d, 0, text, cx - static_cast<int>(text.size()) * 4, y, fg, bg, 8);
}

// Glyph pixels only, leaving the rest of each cell: for the title's shadow.
void TransparentText(Display& d, std::string_view text, int x, int y, int colour, int advance) {
  // The height is read on each call because it changes with the row count. It is also the stride
  // of the glyph table: one byte per pixel row, h bytes per character, with the highest bit at the
  // left.
  const int h = d.cell_height();
  for (unsigned char c : text) {
    const uint8_t* glyph = d.Glyphs() + c * h;
    for (int r = 0; r < h; ++r)
      for (int k = 0; k < 8; ++k)
        if (glyph[r] & (0x80 >> k)) d.SetPixel(0, x + k, y + r, colour);
    x += advance;
  }
}

void Title(Display& d) {
  DrawFramedBox(d, 6, 5, 627, 21, kWhite, kDarkGrey, kBlue, 1);
  // The title uses the tall 8 x 14 cells, drawn twice for a drop shadow.
  const int rows = d.text_rows();
  // The cursor is saved before the row count changes and restored only after the old count is
  // back, so the switch to tall cells leaves no trace in the caller's text state.
  CursorGuard cursor(d);
  d.SetTextRows(25);
  const std::string_view title = kTitle;
  // Half of the title at 10 pixels per character: 19 characters give 320 - 95 = 225.
  const int x = 320 - static_cast<int>(title.size()) * 5;
  // The shadow goes first, one pixel right and down, so that the yellow text covers it where they
  // overlap.
  TransparentText(d, title, x + 1, 10, kBlack, 10);
  TransparentText(d, title, x, 9, kYellow, 10);
  d.SetTextRows(rows);
  cursor.Restore();
}

// Lays the 16 colours out in four rows of four, 48 pixels apart across and 23 down. Colour 6 is in
// column 2 of row 1, so its box starts at (108, 70).
void Colours(Display& d) {
  Tray(d, 6, 42, 197, 96, "Colours", kBlack);
  for (int c = 0; c < 16; ++c) {
    const int x = 12 + (c % 4) * 48;
    const int y = 47 + (c / 4) * 23;
    d.FilledBox(x, y, x + 43, y + 19, c);
    // A black outline would vanish around the black swatch on the black tray, so that one gets
    // dark grey.
    d.Box(x, y, x + 43, y + 19, c == kBlack ? kDarkGrey : kBlack);
    const std::string number = std::to_string(c);
    const int fg = (c == kBlack || c == kBlue || c == kRed || c == kMagenta || c == kDarkGrey ||
                    c == kGreen || c == kBrown)
                       ? kWhite
                       : kBlack;
    Centred(d, number, x + 22, y + 6, fg, c);
  }
}

// Shows 32 codes on each of 8 rows, labelled with the first code in hexadecimal. Row 3 starts at
// code 96, and hex[6] followed by '0' gives "60".
void CharacterSet(Display& d) {
  Tray(d, 209, 42, 317, 96, "Character set 00-FF", kBlack);
  const char* hex = "0123456789ABCDEF";
  for (int row = 0; row < 8; ++row) {
    const int y = 47 + row * 11;
    const std::string label = {hex[row * 2], '0'};
    GraphicsPrint(d, 0, label, 214, y, kDarkGrey, kBlack, 8);
    // A std::string carries its length, so code 0 at the start of the first row does not end the
    // text. At 9 pixels each, the 32 cells take 288 pixels from x = 233 and stay inside the tray.
    std::string codes;
    for (int i = 0; i < 32; ++i) codes += static_cast<char>(row * 32 + i);
    GraphicsPrint(d, 0, codes, 233, y, row % 2 ? kLightCyan : kWhite, kBlack, 9);
  }
}

void Lines(Display& d) {
  Tray(d, 532, 42, 101, 96, "Lines", kBlack);
  const int ox = 536, oy = 134;
  const int colours[] = {kLightRed, kYellow, kLightGreen, kLightCyan, kLightBlue, kLightMagenta};
  // The counter runs on through both loops, so the colours keep cycling round the corner: 12 lines
  // go to the top edge, and the first one to the right edge takes colour 12 % 6 = 0. The second
  // loop starts at y = 54 because the first has already reached the corner (628, 46).
  int i = 0;
  for (int x = 540; x <= 628; x += 8) d.Line(ox, oy, x, 46, colours[i++ % 6]);
  for (int y = 54; y <= 130; y += 8) d.Line(ox, oy, 628, y, colours[i++ % 6]);
  // The end points of every line are drawn, so the fan's tips touch a frame.
  d.Box(535, 45, 629, 135, kDarkGrey);
}

void Ellipses(Display& d) {
  Tray(d, 6, 158, 149, 84, "Ellipses", kBlack);
  const int cx = 80, cy = 200;
  const int colours[] = {kRed, kLightRed, kYellow, kLightGreen, kLightCyan, kLightBlue};
  for (int k = 0; k < 6; ++k) d.Ellipse(cx, cy, 14 + 8 * k, colours[k]);
  // The fill stops at red, the colour of the innermost ring, so colours[0] and this boundary must
  // change together. The small yellow ellipse is drawn afterwards, on the finished brown, and then
  // filled up to its own outline.
  d.FloodFill(cx, cy, kBrown, kRed);
  d.Ellipse(cx, cy, 6, kYellow);
  d.FloodFill(cx, cy, kYellow, kYellow);
}

void BoxesAndFills(Display& d) {
  Tray(d, 161, 158, 149, 84, "Boxes and fills", kBlack);
  // The frames shrink by 4 pixels a side; the last is (182, 179)-(220, 221), which leaves room for
  // the solid box inside it.
  for (int k = 0; k < 5; ++k)
    d.Box(166 + 4 * k, 163 + 4 * k, 236 - 4 * k, 237 - 4 * k, k % 2 ? kLightCyan : kCyan);
  d.FilledBox(190, 187, 212, 213, kLightMagenta);
  d.FilledBox(242, 164, 272, 194, kGreen);
  // Drawn second, so it covers the corner of the green box that it overlaps.
  d.FilledBox(258, 180, 288, 210, kLightGreen);
  // A triangle made of lines, flood filled up to its outline.
  d.Line(246, 236, 304, 236, kWhite);
  d.Line(304, 236, 304, 200, kWhite);
  d.Line(304, 200, 246, 236, kWhite);
  // The seed must lie inside the closed outline: at x = 295 the slope is near y = 206 and the base
  // is at 236, so y = 232 is between them. A gap in the three lines would let the blue run out.
  d.FloodFill(295, 232, kBlue, kWhite);
}

void PatternFill(Display& d) {
  Tray(d, 316, 158, 139, 84, "Pattern fill", kBlack);
  // A rounded frame filled with the console's panel texture.
  d.Ellipse(385, 200, 55, kWhite);
  // Comes before the caption box, because that box covers the seed point (385, 200).
  d.FloodFillPattern(385, 200, PanelPattern(), kWhite);
  DrawFramedBox(d, 350, 192, 70, 15, kDarkGrey, kWhite, kBlack, 0);
  Centred(d, "PanelTile", 386, 196, kYellow, kBlack);
}

// A small emblem to capture: a planet with a ring.
void DrawEmblem(Display& d, int x, int y) {
  // Painting the whole 32 x 24 area black first gives the capture known contents behind the
  // planet. The ring follows the fill, so it crosses the planet's face.
  d.FilledBox(x, y, x + 31, y + 23, kBlack);
  d.Ellipse(x + 16, y + 12, 9, kLightBlue);
  d.FloodFill(x + 16, y + 12, kBlue, kLightBlue);
  d.Line(x + 2, y + 16, x + 29, y + 8, kYellow);
  d.Line(x + 2, y + 17, x + 29, y + 9, kBrown);
  d.SetPixel(x + 4, y + 3, kWhite);
  d.SetPixel(x + 27, y + 20, kWhite);
}

void Images(Display& d) {
  Tray(d, 461, 158, 172, 84, "Capture and place", kBlack);
  // Stripes to show what each placement does to what lies under it.
  for (int y = 163; y <= 238; y += 4) d.FilledBox(506, y, 628, y + 1, kMagenta);
  DrawEmblem(d, 467, 168);
  // Both corners belong to the block: 467 to 498 is 32 pixels and 168 to 191 is 24, exactly the
  // emblem's area. The stripes begin at x = 506, so none are captured.
  const ImageBlock emblem = d.Capture(467, 168, 498, 191);
  d.Place(512, 168, emblem, PlaceMode::kReplace);
  d.Place(552, 168, emblem, PlaceMode::kXor);
  // Exclusive-or applied twice at the same place cancels itself, so the stripes under "2XOR" come
  // back unchanged. The single one before it leaves a mix of emblem and stripes, with the bare
  // stripes showing where the emblem is black.
  d.Place(592, 168, emblem, PlaceMode::kXor);
  d.Place(592, 168, emblem, PlaceMode::kXor);
  const char* labels[] = {"GET", "PUT", "XOR", "2XOR"};
  const int xs[] = {467, 512, 552, 592};
  for (int i = 0; i < 4; ++i) Centred(d, labels[i], xs[i] + 16, 198, kWhite, kBlack);
  GraphicsPrint(d, 0, "Block", 467, 214, kLightGrey, kBlack, 8);
  GraphicsPrint(d, 0, std::to_string(emblem.size()) + " bytes", 467, 226, kLightGrey, kBlack, 8);
}

void Advances(Display& d) {
  Tray(d, 6, 262, 385, 68, "GraphicsPrint advances", kBlack);
  const char* sample = "The quick brown fox jumps over it";
  GraphicsPrint(d, 0, "7:", 12, 268, kLightRed, kBlack, 8);
  GraphicsPrint(d, 0, sample, 34, 268, kWhite, kBlue, 7);
  GraphicsPrint(d, 0, "8:", 12, 284, kLightRed, kBlack, 8);
  // The returned x is where the next string starts, which lets one row change colour without
  // counting cells.
  const int next = GraphicsPrint(d, 0, "\xC9\xCD\xCD\xBB ", 34, 284, kYellow, kBlack, 8);
  // A hexadecimal escape takes in as many hex digits as follow, so the blank after \xAE is needed:
  // without it the b of "box" would become part of the number.
  GraphicsPrint(d, 0, "\xAE box \xDB\xB2\xB1\xB0 arrows \x18\x19\x1A\x1B \x01\x02 \x9B\x9D \xAF",
                next, 284, kLightGreen, kBlack, 8);
  GraphicsPrint(d, 0, "10:", 12, 300, kLightRed, kBlack, 8);
  // The gap columns between wide cells keep the stripe drawn under them.
  d.FilledBox(42, 299, 291, 308, kRed);
  GraphicsPrint(d, 0, "Gaps keep old colours", 42, 300, kYellow, kBlue, 10);
  GraphicsPrint(d, 0, "x=61:", 12, 316, kLightRed, kBlack, 8);
  const int end = GraphicsPrint(d, 0, "cells at any pixel", 61, 316, kBlack, kLightGreen, 8);
  GraphicsPrint(d, 0, "\x1B returns x=" + std::to_string(end), end + 6, 316, kDarkGrey, kBlack, 8);
}

void Panels(Display& d) {
  Tray(d, 397, 262, 236, 68, "Panels and buttons", kDarkGrey);
  DrawBevelPanel(d, 404, 268, 92, 54, kWhite, kDarkGrey, kLightGrey);
  Centred(d, "Bevel", 451, 291, kBlack, kLightGrey);
  // The raised and the pushed button differ only in the order of the two edge colours, white then
  // dark grey here and the reverse below.
  DrawFramedBox(d, 508, 270, 52, 25, kWhite, kDarkGrey, kLightGrey, 1);
  // The red key letter is a string of its own, and the rest of the word starts one 8-pixel cell
  // later, at 522.
  GraphicsPrint(d, 0, "R", 514, 279, kRed, kLightGrey, 8);
  GraphicsPrint(d, 0, "aised", 522, 279, kBlack, kLightGrey, 8);
  DrawFramedBox(d, 572, 270, 52, 25, kDarkGrey, kWhite, kLightGrey, 1);
  GraphicsPrint(d, 0, "P", 578, 280, kRed, kLightGrey, 8);
  GraphicsPrint(d, 0, "ushed", 586, 280, kBlack, kLightGrey, 8);
  DrawFramedBox(d, 508, 302, 116, 20, kWhite, kDarkGrey, kLightGrey, 0);
  GraphicsPrint(d, 0, "Inner frame", 522, 308, kBlack, kLightGrey, 8);
}

void StatusLine(Display& d) {
  ClearStatusLine(d);
  GraphicsPrint(d, 0, kStatusText, kStatusLineLeft + 4, kStatusTextY, kYellow, kLightBlue, 8);
}

}  // namespace

// The big panel must come first, as it covers the whole page. The caller's drawing page is put
// back at the end, but page 0 stays on show. No key is read here.
void DrawTestPattern(Display& display) {
  const int draw_page = display.draw_page();
  // Text and single pixels name page 0 themselves, while boxes, lines and fills take no page
  // argument; the drawing page has to be 0 for both kinds to meet on one page.
  display.SetDrawPage(0);
  DrawBevelPanel(display, 0, 0, 639, 349, kWhite, kDarkGrey, kLightGrey);
  Title(display);
  Colours(display);
  CharacterSet(display);
  Lines(display);
  Ellipses(display);
  BoxesAndFills(display);
  PatternFill(display);
  Images(display);
  Advances(display);
  Panels(display);
  StatusLine(display);
  display.SetDrawPage(draw_page);
  display.SetShownPage(0);
}

}  // namespace kz
