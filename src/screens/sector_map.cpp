/*
 * Draws a graphical map of one sector with its warps on two levels, or the amounts of a port, and
 * runs the key loop that asks for the sector number. ShowSectorMap builds the frame, captures the
 * legend box and then passes each entered number to DrawSectorMap or DrawPortReport. DrawSectorMap
 * has BuildMapNeighbours fill a table from the sector records, draws the ring and the centre from
 * it, thins the table out and hands it to DrawSecondLevel. MapPainter moves left-panel coordinates
 * into the panel in use, which program.ui.MapPanelRight selects and each finished map flips. The
 * legend must be captured before the first map or report, because that image is what restores the
 * middle box.
 */
#include "screens/sector_map.h"

#include <string>
#include <vector>

#include "base/text.h"
#include "context/macro_variables.h"
#include "context/program.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "sound/sound.h"
#include "ui/graphics.h"
#include "ui/stroke_font.h"
#include "ui/ui_texts.h"
#include "universe/line_reader.h"
#include "universe/universe.h"

namespace kz {

namespace {

namespace text = ui_text;

constexpr int kMapTextRows = 25;  // 8 x 14 cells while the map shows
constexpr int kAdvance = 8;
// The digits a box was laid out for; the sector entry takes as many digits
// as the game's sector width (4, or 5 from 10,000 sectors), one more ends it.
constexpr size_t kBoxDigits = 4;
// A box of a five-digit sector is this much wider on the right, so its last
// digit stays inside.
constexpr int kWideBoxExtra = 3;
// Four digits or fewer need no widening. A five-digit number in the centre starts at pixel 128 and
// runs to 167, past the normal right edge at 165, so the edge moves to 168.
int BoxExtra(std::string_view digits) { return digits.size() > kBoxDigits ? kWideBoxExtra : 0; }
constexpr int kRingPlaces = 6;

// The legend box, which the "not explored" message and the port report cover.
constexpr int kLegendLeft = 282;
// These bounds must match the framed box in DrawMapFrame (282 + 76 = 358, 137 + 184 = 321), or the
// captured image would cut its edge or take in pixels beside it.
constexpr int kLegendTop = 137;
constexpr int kLegendRight = 358;
constexpr int kLegendBottom = 321;

// A box of the map: 45 x 15 pixels from its top-left corner.
constexpr int kBoxWidth = 45;
constexpr int kBoxHeight = 15;

struct Point {
  int x;
  int y;
};

struct Segment {
  Point from;
  Point to;
};

// A text position in cells counted from 1. Row 13, column 17 starts at pixel x = 16 * 8 = 128, y =
// 12 * 14 = 168, just inside the centre box at (120, 167). A box and its text cell have to be
// moved together to stay aligned.
struct TextCell {
  int row;
  int column;
};

// The six places of the ring around the centre, in the left panel.
struct RingPlace {
  Segment to_centre;
  Point box;
  TextCell text;
};
// Entry 0 is a blank filler, so that the index equals the row number in MapNeighbours. All
// coordinates are those of the left panel.
constexpr RingPlace kRing[kRingPlaces + 1] = {
    {},
    {{{120, 155}, {142, 166}}, {81, 139}, {11, 12}},   // upper left
    {{{142, 113}, {142, 166}}, {120, 97}, {8, 17}},    // top
    {{{166, 155}, {142, 166}}, {160, 139}, {11, 22}},  // upper right
    {{{166, 194}, {142, 182}}, {160, 195}, {15, 22}},  // lower right
    {{{142, 236}, {142, 182}}, {120, 237}, {18, 17}},  // bottom
    {{{120, 194}, {142, 182}}, {81, 195}, {15, 12}},   // lower left
};

// The link between ring place k and the next one (6 to 1 for k = 6).
constexpr Segment kRingLink[kRingPlaces + 1] = {
    {},
    {{120, 139}, {142, 113}},
    {{142, 113}, {166, 139}},
    {{186, 154}, {186, 194}},
    {{166, 210}, {142, 236}},
    {{142, 236}, {120, 210}},
    {{100, 194}, {100, 157}},
};

constexpr Point kCentreBox = {120, 167};
constexpr Point kCentreBoxEnd = {165, 182};
constexpr TextCell kCentreText = {13, 17};

// The second level of a corner place: a column of boxes going down.
struct CornerColumn {
  int box_x;
  int top_y;
  int text_column;
  int top_row;
  Point line_from;
  bool line_to_right;  // the line ends at the box's right edge (else its left)
};
// The default case serves k = 6; DrawSecondLevel handles places 2 and 5 from the edge tables and
// does not ask for them here.
constexpr CornerColumn CornerColumnOf(int k) {
  switch (k) {
    case 1:
      return {18, 41, 4, 4, {80, 145}, true};
    case 3:
      return {216, 41, 29, 4, {206, 145}, false};
    case 4:
      return {216, 181, 29, 14, {206, 202}, false};
    default:
      return {18, 181, 4, 14, {80, 202}, true};
  }
}

// The second level of the top and bottom places, j = 2..6: two boxes beside
// the ring box and three further out.
struct EdgeItem {
  Point box;
  TextCell text;
};
// Entries 0 and 1 are fillers: j is the column in MapNeighbours, where column 1 is the ring sector
// itself and the second level starts at 2.
constexpr EdgeItem kTopItems[7] = {
    {},
    {},
    {{89, 41}, {4, 13}},
    {{146, 41}, {4, 20}},
    {{26, 13}, {2, 5}},
    {{113, 13}, {2, 16}},
    {{200, 13}, {2, 27}},
};
constexpr EdgeItem kBottomItems[7] = {
    {},
    {},
    {{89, 293}, {22, 13}},
    {{146, 293}, {22, 20}},
    {{26, 321}, {24, 5}},
    {{113, 321}, {24, 16}},
    {{200, 321}, {24, 27}},
};

// Offsets of the right panel.
constexpr int kRightClear = 358;
// Boxes and lines move by 359 pixels, but text moves by whole cells, 45 * 8 = 360. The centre box
// has its own shift of 360.
constexpr int kRightShift = 359;
constexpr int kRightCentre = 360;
constexpr int kRightColumns = 45;

// Which products a port class buys: Fuel Ore, Organics, Equipment.
bool ClassBuys(char class_digit, int product) {
  // Each string lists the class digits that buy one product. Class 1 is in the first two strings
  // but not the third, so it buys Fuel Ore and Organics and sells Equipment, the "BBS" of the
  // legend.
  static constexpr std::string_view kBuyers[3] = {"1268", "1358", "2348"};
  if (class_digit == '9') return true;
  if (class_digit == '0') return false;
  return kBuyers[product].find(class_digit) != std::string_view::npos;
}

// The fill colour's exclusive-or text colour that shows black on it (white on
// blue).
int XorOnFill(int fill) { return fill == kBlue ? kYellow : fill; }

// Takes coordinates of the left panel and shifts them when the right one is in use, so the layout
// tables exist once. It holds a reference to the display and must not outlive it.
class MapPainter {
 public:
  MapPainter(Display& display, bool right) : display_(display), right_(right) {}

  void Line(Segment s, int colour) {
    display_.Line(s.from.x + Shift(), s.from.y, s.to.x + Shift(), s.to.y, colour);
  }
  // extra: the widening of a five-digit sector's box.
  void Outline(Point p, int colour, int extra) {
    display_.Box(p.x + Shift(), p.y, p.x + Shift() + kBoxWidth + extra, p.y + kBoxHeight, colour);
  }
  void FilledInside(Point p, int colour, int extra) {
    display_.FilledBox(p.x + Shift() + 1, p.y + 1, p.x + Shift() + kBoxWidth + extra - 1,
                       p.y + kBoxHeight - 1, colour);
  }
  void Filled(Point p, int colour, int extra) {
    display_.FilledBox(p.x + Shift(), p.y, p.x + Shift() + kBoxWidth + extra, p.y + kBoxHeight,
                       colour);
  }
  // Exclusive-or cell text at a text position of the left panel.
  void Text(TextCell cell, std::string_view digits, int xor_colour) {
    // Adding 128 sets the top bit of the colour, which selects exclusive-or drawing. The result
    // depends on the pixels already there, so a box has to be filled before its text is printed.
    display_.SetCursor(cell.row, cell.column + (right_ ? kRightColumns : 0));
    display_.PrintText(digits, 128 + xor_colour);
  }
  int Shift() const { return right_ ? kRightShift : 0; }

 private:
  Display& display_;
  bool right_;
};

// Compares by value, not by spelling. The empty test comes first so that a blank table cell is not
// taken for a number.
bool IsNumberOf(const std::string& entry, int sector) {
  return !entry.empty() && ParseInt(entry) == sector;
}

int Number(std::string_view text) { return ParseInt(text); }

// One second-level box with its line from the ring box.
void DrawSecondLevelItem(const Program& program, MapPainter& painter, Point box, TextCell cell,
                         Segment line, const std::string& entry) {
  // The fill shows how many warps the sector has: none or one gives red, two gives the class
  // colour, more leaves the inside black. An unexplored sector yields no warps and so also comes
  // out red. The text goes last because it is combined with the fill beneath it.
  const UniverseTables& tables = program.universe;
  const int m = Number(entry);
  const int colour = ClassColour(tables, m);
  const int extra = BoxExtra(entry);
  painter.Outline(box, colour, extra);
  const size_t exits = MapWarpTexts(tables, m).size();
  int xor_colour = kWhite;
  if (exits <= 1) {
    // A dead end: red inside the class-coloured outline.
    painter.FilledInside(box, kRed, extra);
    // Light cyan (11) exclusive-or red (4) gives 15, so the digits show white.
    xor_colour = kLightCyan;
  } else if (exits == 2) {
    painter.Filled(box, colour, extra);
    xor_colour = XorOnFill(colour);
  }
  painter.Line(line, kLightCyan);
  painter.Text(cell, entry, xor_colour);
}

// Expects the table after DrawSectorMap has blanked the repeated entries. A blank cell is skipped
// without moving the later ones up, so each column keeps its fixed place on the screen.
void DrawSecondLevel(const Program& program, MapPainter& painter, const MapNeighbours& table) {
  for (int k = 1; k <= kRingPlaces; ++k) {
    if (table.at(k, 1).empty()) continue;
    if (k == 2 || k == 5) {
      const EdgeItem* items = k == 2 ? kTopItems : kBottomItems;
      // The lines leave from the outer edge of the ring box: its top at y = 97, or its bottom at
      // 237 + 15 = 252.
      const int from_y = k == 2 ? 97 : 252;
      int from_x = 142;
      for (int j = 2; j <= 6; ++j) {
        const std::string& entry = table.at(k, j);
        if (entry.empty()) continue;
        // The lines of the far row start one pixel further left once its
        // middle box is there.
        if (j == 5) from_x = 141;
        const EdgeItem& item = items[j];
        // The line stops one pixel short of the box, below it for the top place and above it for
        // the bottom one. For the top place and j = 2 the box at (89, 41) gives the end point
        // (117, 57).
        const Point to = {item.box.x + 28, k == 2 ? item.box.y + 16 : item.box.y - 1};
        DrawSecondLevelItem(program, painter, item.box, item.text, {{from_x, from_y}, to}, entry);
      }
    } else {
      const CornerColumn column = CornerColumnOf(k);
      for (int j = 2; j <= 6; ++j) {
        const std::string& entry = table.at(k, j);
        if (entry.empty()) continue;
        // One step down is 28 pixels, exactly two text rows of 14, which keeps box and text in
        // line. For k = 1 and j = 4 the box is at y = 41 + 56 = 97 and the text in row 4 + 4 = 8.
        const Point box = {column.box_x, column.top_y + 28 * (j - 2)};
        const TextCell cell = {column.top_row + 2 * (j - 2), column.text_column};
        const Point to = {column.line_to_right ? box.x + 46 : box.x - 1, box.y + 8};
        DrawSecondLevelItem(program, painter, box, cell, {column.line_from, to}, entry);
      }
    }
  }
}

// Paints over the inside of the legend box, waits, then puts the captured image back, so
// screen.legend must already be filled. The call blocks for the whole wait.
void DrawNotExplored(Program& program, MapScreen& screen) {
  Display& display = program.machine.display;
  display.FilledBox(283, 138, 357, 320, kLightGrey);
  GraphicsPrint(display, 0, text::kNotExplored1, 296, 207, kRed, kLightGrey, 9);
  GraphicsPrint(display, 0, text::kNotExplored2, 308, 221, kRed, kLightGrey, 9);
  GraphicsPrint(display, 0, text::kNotExplored3, 289, 235, kRed, kLightGrey, 8);
  if (program.config.SoundOn == 1) PlayTune(program, text::kNotExploredTune);
  WaitTicks(program.machine, 18);
  display.Place(kLegendLeft, kLegendTop, screen.legend, PlaceMode::kReplace);
}

// The dark grey and white copies, one pixel to either side, form the edges of the letter; the red
// one has to come last to lie on top of them.
void DrawKeyLetter(Program& program, std::string_view letter, int y) {
  DrawWideText(program, 292, y, letter, kDarkGrey);
  DrawWideText(program, 294, y, letter, kWhite);
  DrawWideText(program, 293, y, letter, kRed);
}

// The strip is cleared first because the old and new wording differ in length and starting point,
// and remains of the previous one would show.
void DrawHeadingSecondLine(Program& program, std::string_view words, int x) {
  program.machine.display.FilledBox(283, 92, 353, 101, kCyan);
  DrawWideText(program, x, 100, words, kRed);
}

int UniverseSizeOf(const Program& program) {
  return EffectiveUniverseSize(program.config.UniverseSize);
}

}  // namespace

int ClassColour(const UniverseTables& tables, int sector) {
  const std::string_view record = RecordText(tables, sector);
  const size_t code = WarpAreaLength(tables.sector_width);
  // The port code follows the warp area as "P" and a class digit. The length test comes first so
  // that a short or empty record yields dark grey instead of a read past its end.
  if (record.size() < code + 2 || record[code] != 'P') return kDarkGrey;
  const char digit = record[code + 1];
  if (digit < '0' || digit > '9') return kLightGrey;
  if (digit == '4') return kBrown;
  // Class 3 gives 3 + 8 = 11 and class 7 gives 15. Classes 8 and 9 would give 16 and 17, beyond
  // the sixteen colours, and fall back to light grey. Class 0 gives 8, the same dark grey as no
  // port.
  const int colour = digit - '0' + 8;
  return colour > 15 ? kLightGrey : colour;
}

std::vector<std::string> MapWarpTexts(const UniverseTables& tables, int sector) {
  std::vector<std::string> warps;
  if (!HasData(tables, sector)) return warps;
  const std::string area =
      Trim(RecordText(tables, sector).substr(0, WarpAreaLength(tables.sector_width)));
  // Splits at runs of blanks, so the padding between numbers does not matter: "12   345" gives
  // "12" and "345". The order of the record is kept, and it decides which ring place a warp gets.
  size_t i = 0;
  while (i < area.size()) {
    while (i < area.size() && area[i] == ' ') ++i;
    const size_t start = i;
    while (i < area.size() && area[i] != ' ') ++i;
    if (i > start) warps.emplace_back(area.substr(start, i - start));
  }
  return warps;
}

// Rows are filled from 1 without gaps, so the first row with an empty column 1 ends the ring, and
// callers rely on that. Warps of the mapped sector beyond the sixth are left out. A neighbour
// without data gets a row with column 1 alone.
MapNeighbours BuildMapNeighbours(const UniverseTables& tables, int sector) {
  MapNeighbours table;
  const std::vector<std::string> ring = MapWarpTexts(tables, sector);
  for (size_t k = 0; k < ring.size() && k < kRingPlaces; ++k)
    table.at(static_cast<int>(k) + 1, 1) = ring[k];
  for (int k = 1; k <= kRingPlaces && !table.at(k, 1).empty(); ++k) {
    int column = 2;
    for (const std::string& warp : MapWarpTexts(tables, Number(table.at(k, 1)))) {
      // Skipping the mapped sector does not use up a column: with sector 5 mapped, a neighbour's
      // warps 3, 5, 9 land in columns 2 and 3 as 3 and 9. The limit of 7 keeps the write inside
      // the eight cells of a row. Column 7 serves the ring links; the second level has places for
      // 2 to 6.
      if (IsNumberOf(warp, sector) || column > 7) continue;
      table.at(k, column++) = warp;
    }
  }
  return table;
}

std::string PortReportLine(std::string_view fields, int position) {
  // Columns count from 1, and those past the end of a short line read as blanks.
  auto at = [&fields](int column) {
    const size_t i = static_cast<size_t>(column - 1);
    return i < fields.size() ? fields[i] : ' ';
  };
  std::string amount = {at(position), at(position + 1), 'K'};
  // This is a text comparison, in which a blank sorts before the digits. Amount "12345" starts as
  // "12K", which is greater and becomes " 12K". Amount " 2345" starts as " 2K", which is not, and
  // is rebuilt as "2.3K". Further digits are cut off, not rounded. Below one hundred only " . K"
  // is left, and that is replaced by "  0K".
  if (amount > " 9K") {
    amount = " " + amount;
  } else {
    amount = {at(position + 1), '.', at(position + 2), 'K'};
    if (amount == " . K") amount = "  0K";
  }
  std::string percent;
  for (int c = position + 6; c <= position + 9; ++c) percent += at(c);
  return amount + " " + percent;
}

void DrawMapFrame(Program& program) {
  Display& display = program.machine.display;
  DrawBevelPanel(display, 0, 0, 640, 350, kWhite, kDarkGrey, kLightGrey);
  DrawBevelPanel(display, 6, 6, 270, 339, kDarkGrey, kWhite, kBlack);
  DrawBevelPanel(display, 364, 6, 270, 339, kDarkGrey, kWhite, kBlack);

  // The titles are printed in black first and then in yellow one pixel up and to the left, which
  // leaves the black as a shadow.
  DrawWideText(program, 308, 332, text::kMapTitle, kBlack);
  DrawWideText(program, 294, 344, text::kScreenTitle, kBlack);
  DrawWideText(program, 307, 331, text::kMapTitle, kYellow);
  DrawWideText(program, 293, 343, text::kScreenTitle, kYellow);

  display.FilledBox(40, 339, 239, 349, kLightGrey);
  GraphicsPrint(display, 0, text::kCurrentAndStardock, 48, 338, kBlue, kLightGrey, kAdvance);
  display.FilledBox(405, 339, 604, 349, kLightGrey);
  GraphicsPrint(display, 0, text::kClassZero, 414, 338, kBlue, kLightGrey, kAdvance);
  GraphicsPrint(display, 0, "1", 496, 338, kRed, kLightGrey, kAdvance);

  DrawFramedBox(display, 281, 24, 78, 22, kDarkGrey, kWhite, kLightGrey, 0);
  DrawNarrowText(program, 286, 18, text::kOtherKeys, kBlack);
  DrawKeyLetter(program, "P", 38);
  DrawNarrowText(program, 318, 34, text::kPortInfo1, kDarkGrey);
  DrawNarrowText(program, 317, 42, text::kPortInfo2, kDarkGrey);

  DrawFramedBox(display, 281, 48, 78, 22, kDarkGrey, kWhite, kLightGrey, 0);
  DrawKeyLetter(program, "L", 62);
  DrawNarrowText(program, 314, 58, text::kLeaveMap1, kDarkGrey);
  DrawNarrowText(program, 321, 66, text::kLeaveMap2, kDarkGrey);

  DrawFramedBox(display, 280, 79, 80, 54, kDarkGrey, kWhite, kCyan, 0);
  DrawBevelPanel(display, 283, 104, 74, 26, kDarkGrey, kWhite, kLightBlue);
  DrawWideText(program, 293, 90, text::kSectorHeading, kRed);
  DrawWideText(program, 292, 100, text::kToMapHeading, kRed);

  DrawFramedBox(display, 282, 137, 76, 184, kDarkGrey, kWhite, kBlack, 0);
  GraphicsPrint(display, 0, text::kUnexploredLegend, 288, 140, kWhite, kRed, kAdvance);
  struct LegendEntry {
    std::string_view label;
    int colour;
  };
  // The letters stand for Fuel Ore, Organics and Equipment, B for buys and S for sells, in the
  // order of classes 1 to 8. Colours and letters repeat what ClassColour and ClassBuys encode, so
  // a change to one of them has to be made in all three.
  static constexpr LegendEntry kLegend[] = {
      {"[ BBS ]", kLightBlue}, {"[ BSB ]", kLightGreen},   {"[ SBB ]", kLightCyan},
      {"[ SSB ]", kBrown},     {"[ SBS ]", kLightMagenta}, {"[ BSS ]", kYellow},
      {"[ SSS ]", kWhite},     {"[ BBB ]", kLightGrey},    {"[EMPTY]", kDarkGrey},
  };
  int y = 156;
  for (const LegendEntry& entry : kLegend) {
    GraphicsPrint(display, 0, entry.label, 288, y, entry.colour, kBlack, 9);
    y += 16;
  }
  DrawNarrowText(program, 287, 307, text::kBoxFilled, kYellow);
  DrawNarrowText(program, 287, 317, text::kADeadEnd, kYellow);
}

void DrawSectorMap(Program& program, MapScreen& screen, std::string_view sector_text) {
  Display& display = program.machine.display;
  const UniverseTables& tables = program.universe;
  const int s = Number(sector_text);
  // Returns before the neighbour table and the panel choice are touched, so the next map still
  // goes to the panel whose turn it was.
  if (!HasData(tables, s)) {
    DrawNotExplored(program, screen);
    return;
  }
  screen.neighbours = BuildMapNeighbours(tables, s);
  MapNeighbours& table = screen.neighbours;
  const bool right = program.ui.MapPanelRight == 1;
  MapPainter painter(display, right);
  const int clear = right ? kRightClear : 0;
  display.FilledBox(10 + clear, 10, 270 + clear, 338, kBlack);

  for (int k = 1; k <= kRingPlaces && !table.at(k, 1).empty(); ++k) {
    const std::string& n_text = table.at(k, 1);
    const int n = Number(n_text);
    const RingPlace& place = kRing[k];
    painter.Line(place.to_centre, kLightCyan);
    int xor_colour = kWhite;
    // Column 2 is empty when the neighbour has no warp other than the one back to the mapped
    // sector, or no data at all. This test must run before repeated entries are blanked below, or
    // a neighbour with other warps could pass for a dead end.
    if (!table.at(k, 2).empty()) {
      painter.Outline(place.box, ClassColour(tables, n), BoxExtra(n_text));
    } else {
      // A dead end: its only way leads back here.
      const int fill = HasData(tables, n) ? ClassColour(tables, n) : kRed;
      painter.Filled(place.box, fill, BoxExtra(n_text));
      xor_colour = XorOnFill(fill);
    }
    painter.Text(place.text, n_text, xor_colour);
    // Two places next to each other are linked when the sector at the
    // first is among the warps of the sector at the second.
    const int next = k < kRingPlaces ? k + 1 : 1;
    if (k < kRingPlaces && table.at(next, 1).empty()) continue;
    for (int c = 2; c <= 7; ++c)
      if (IsNumberOf(table.at(next, c), n)) painter.Line(kRingLink[k], kLightCyan);
  }

  const int centre_colour = ClassColour(tables, s);
  const int centre_shift = right ? kRightCentre : 0;
  const int centre_end = kCentreBoxEnd.x + centre_shift + BoxExtra(Trim(sector_text));
  display.Box(kCentreBox.x + centre_shift, kCentreBox.y, centre_end, kCentreBoxEnd.y,
              centre_colour);
  int centre_xor = kWhite;
  // An empty second place means that the mapped sector has at most one warp, so the centre box is
  // filled like a dead end.
  if (table.at(2, 1).empty()) {
    display.FilledBox(kCentreBox.x + centre_shift, kCentreBox.y, centre_end, kCentreBoxEnd.y,
                      centre_colour);
    centre_xor = XorOnFill(centre_colour);
  }
  painter.Text(kCentreText, RightAlign(Trim(sector_text), kBoxDigits), centre_xor);

  // Sectors already on the ring next to a place are not repeated beside it.
  for (int k = 1; k <= kRingPlaces; ++k) {
    // Neighbouring places wrap round at both ends, so place 1 is compared with 6 and 2. Blanking
    // has to wait until the ring links are drawn, because those are found from the same entries.
    // The table belongs to screen, so the blanks stay in screen.neighbours.
    const std::string& after = table.at(k < kRingPlaces ? k + 1 : 1, 1);
    const std::string& before = table.at(k > 1 ? k - 1 : kRingPlaces, 1);
    for (int j = 2; j <= 6; ++j) {
      std::string& entry = table.at(k, j);
      if (!entry.empty() && (entry == after || entry == before)) entry.clear();
    }
  }
  DrawSecondLevel(program, painter, table);
  program.ui.MapPanelRight = right ? 0 : 1;
}

void DrawPortReport(Program& program, std::string_view sector_text) {
  Display& display = program.machine.display;
  const int n = Number(sector_text);
  const char w = ClassDigit(program.universe, n);
  const std::string port_file = program.GameName + ".PRT";
  // On each early return the box keeps showing the legend that ShowSectorMap has just put back.
  if (w == ' ' || !FileExists(program.machine.dos, port_file)) return;
  std::string fields;
  bool found = false;
  {
    LineReader reader;
    // The port file's lines may be of either sector width.
    if (reader.Open(program.machine.dos, port_file))
      while (auto line = reader.Next())
        if (SectorAtLineStart(*line) == n) {
          // Skips the sector number and the blank after it: the rest starts at column 6 for a
          // width of 4 and at column 7 for 5, so the product positions below hold for both.
          fields = std::string(Mid(*line, static_cast<size_t>(LineSectorWidth(*line)) + 2));
          found = true;
          break;
        }
  }
  if (!found) return;

  display.FilledBox(283, 138, 357, 320, kLightGrey);
  const std::string digits = Trim(sector_text);
  // Centres the number on x = 320, the middle of the box, in steps of whole characters: four
  // digits start at 304, and so do five.
  const int x = 320 - 8 * static_cast<int>(digits.size() / 2);
  GraphicsPrint(display, 0, digits, x, 180, kMagenta, kLightGrey, kAdvance);
  GraphicsPrint(display, 0, std::string(text::kClassLabel) + w, 289, 191, kMagenta, kLightGrey,
                kAdvance);
  GraphicsPrint(display, 0, text::kBuy, 287, 259, kLightCyan, kLightGrey, kAdvance);
  GraphicsPrint(display, 0, text::kSell, 323, 259, kWhite, kLightGrey, kAdvance);
  display.Line(290, 206, 350, 206, kDarkGrey);
  display.Line(290, 256, 350, 256, kDarkGrey);
  static constexpr int kPositions[3] = {2, 14, 26};
  for (int product = 0; product < 3; ++product) {
    // Uses the colours of the buy and sell labels printed above, which thereby act as the key to
    // the three lines.
    const int colour = ClassBuys(w, product) ? kLightCyan : kWhite;
    GraphicsPrint(display, 0, PortReportLine(fields, kPositions[product]), 285, 211 + 14 * product,
                  colour, kLightGrey, kAdvance);
  }
}

void ShowSectorMap(Program& program) {
  Machine& machine = program.machine;
  Display& display = machine.display;
  // Built on page 0 while page 1 is shown, so the finished frame appears at
  // once.
  display.SetTextRows(kMapTextRows);
  display.SetDrawPage(0);
  display.SetShownPage(1);
  DrawMapFrame(program);
  GraphicsPrint(display, 0, program.vars[kCurrentSectorVar], 115, 338, kRed, kLightGrey, kAdvance);
  GraphicsPrint(display, 0, program.vars[kStardockSectorVar], 198, 338, kRed, kLightGrey, kAdvance);
  // Sector 1 is in the frame; sectors 2 to 10 are not listed.
  const int size = UniverseSizeOf(program);
  // Continues the list after the "1" that the frame prints at 496. A number takes 5 * 8 = 40
  // pixels, and the step of 48 leaves one blank between two.
  int x = 510;
  for (int s = 11; s <= size; ++s) {
    const std::string_view record = RecordText(program.universe, s);
    if (EndsWith(record, "P0")) {
      GraphicsPrint(display, 0, RightAlign(std::to_string(s), 5), x, 338, kRed, kLightGrey,
                    kAdvance);
      x += 48;
    }
  }
  // The labels start at y = 338, the last row of the area a map clears. These lines turn that row
  // black again, so they must follow the printing.
  display.Line(40, 338, 239, 338, kBlack);
  display.Line(405, 338, 604, 338, kBlack);
  display.SetShownPage(0);

  MapScreen screen;
  // Taken while the box still shows the untouched legend; every later restore uses this image.
  screen.legend = display.Capture(kLegendLeft, kLegendTop, kLegendRight, kLegendBottom);

  std::string number;
  bool port_report = false;
  for (;;) {
    // Each pass repaints the whole input field from number, so typing and erasing a digit both
    // just change the text and break out of the key loop.
    display.FilledBox(285, 108, 354, 126, kLightBlue);
    GraphicsPrint(display, 0, "?", 294, 110, kYellow, kLightBlue, kAdvance);
    GraphicsPrint(display, 0, number, 312, 110, kYellow, kLightBlue, kAdvance);

    bool entered = false;
    while (!entered) {
      std::string key = machine.WaitKey();
      if (key.size() != 1) continue;
      const char c = UpperCase(key)[0];
      if (c == 'L') {
        SetPaletteRegister(display, 1, 1);
        return;
      }
      if (c == keys::kBackspace) {
        if (!number.empty()) number.pop_back();
        break;
      }
      // P works in either order. After a typed number it submits that number at once; with none
      // typed, port_report stays set across the passes below until a number is entered.
      if (c == 'P') {
        port_report = true;
        DrawHeadingSecondLine(program, text::kOfPortHeading, 289);
        entered = true;
      } else if (c >= '0' && c <= '9') {
        if (number.size() < static_cast<size_t>(GameSectorWidth(program))) {
          number += c;
          break;
        }
        entered = true;  // a digit past the width ends the input and is dropped
      } else if (c == keys::kEnter) {
        entered = true;
      }
    }
    if (!entered || number.empty()) continue;

    // Out-of-range numbers map the nearest sector there is.
    const int n = Number(number);
    if (n > size)
      number = std::to_string(size);
    else if (n <= 0)
      number = "1";
    else
      number = std::to_string(n);

    // Removes an earlier port report, which would otherwise stay in the box beside a new map.
    display.Place(kLegendLeft, kLegendTop, screen.legend, PlaceMode::kReplace);
    if (port_report) {
      DrawPortReport(program, number);
      DrawHeadingSecondLine(program, text::kToMapHeading, 292);
    } else {
      DrawSectorMap(program, screen, number);
    }
    // Both the number and the port choice are reset, so the next entry starts empty and asks for a
    // map unless P is pressed again.
    number.clear();
    port_report = false;
  }
}

}  // namespace kz
