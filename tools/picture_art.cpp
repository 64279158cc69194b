// The picture file's art. Each icon sits in its sprite rectangle; where the
// program finishes an icon with a flood fill, the art leaves a closed outline
// of the fill's border colour around the fill's seed. The status icons that
// are combined by exclusive-or onto coloured boxes are drawn in the colours
// that give the wanted result on those boxes (box colour XOR art colour).

#include "picture_art.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

#include "ui/picture_file.h"
#include "ui/sprites.h"

namespace kz {

namespace {

enum Colour : int {
  kBlack = 0,
  kBlue = 1,
  kGreen = 2,
  kCyan = 3,
  kRed = 4,
  kMagenta = 5,
  kBrown = 6,
  kLightGrey = 7,
  kDarkGrey = 8,
  kLightBlue = 9,
  kLightGreen = 10,
  kLightCyan = 11,
  kLightRed = 12,
  kLightMagenta = 13,
  kYellow = 14,
  kWhite = 15,
};

using Point = std::pair<int, int>;

void Background(Display& d, const SpriteRect& r, int colour) {
  d.FilledBox(r.x1, r.y1, r.x2, r.y2, colour);
}

void Outline(Display& d, std::initializer_list<Point> points, int colour) {
  const std::vector<Point> p(points);
  for (size_t i = 0; i < p.size(); ++i) {
    const Point& a = p[i];
    const Point& b = p[(i + 1) % p.size()];
    d.Line(a.first, a.second, b.first, b.second, colour);
  }
}

// A filled polygon: every pixel whose centre lies inside, plus the outline.
void Polygon(Display& d, std::initializer_list<Point> points, int fill, int outline) {
  const std::vector<Point> p(points);
  int top = p[0].second;
  int bottom = p[0].second;
  for (const Point& q : p) {
    top = std::min(top, q.second);
    bottom = std::max(bottom, q.second);
  }
  for (int y = top; y <= bottom; ++y) {
    const double cy = y + 0.5;
    std::vector<double> xs;
    for (size_t i = 0; i < p.size(); ++i) {
      const Point& a = p[i];
      const Point& b = p[(i + 1) % p.size()];
      const double ay = a.second + 0.5;
      const double by = b.second + 0.5;
      if ((ay <= cy && by > cy) || (by <= cy && ay > cy))
        xs.push_back(a.first + 0.5 + (cy - ay) * (b.first - a.first) / (by - ay));
    }
    std::sort(xs.begin(), xs.end());
    for (size_t i = 0; i + 1 < xs.size(); i += 2)
      for (int x = static_cast<int>(std::ceil(xs[i] - 0.5)); x + 0.5 <= xs[i + 1]; ++x)
        d.SetPixel(x, y, fill);
  }
  Outline(d, points, outline);
}

// A filled ellipse with radii rx, ry around (cx, cy), cut off below max_y.
void Disc(Display& d, int cx, int cy, int rx, int ry, int colour, int max_y = kScreenHeight) {
  for (int y = -ry; y <= std::min(ry, max_y - cy); ++y)
    for (int x = -rx; x <= rx; ++x) {
      const double u = static_cast<double>(x) / (rx + 0.5);
      const double v = static_cast<double>(y) / (ry + 0.5);
      if (u * u + v * v <= 1.0) d.SetPixel(cx + x, cy + y, colour);
    }
}

// A button-like raised square: light face, white top-left, dark bottom-right.
void Key(Display& d, int x1, int y1, int x2, int y2) {
  d.FilledBox(x1, y1, x2, y2, kLightGrey);
  d.Line(x1, y1, x2, y1, kWhite);
  d.Line(x1, y1, x1, y2, kWhite);
  d.Line(x1, y2, x2, y2, kDarkGrey);
  d.Line(x2, y1, x2, y2, kDarkGrey);
}

// Ship's Library: a bookcase of coloured books, one leaning.
void DrawLibrary(Display& d) {
  Background(d, sprite_rect::kLibrary, kLightGrey);
  d.FilledBox(129, 40, 149, 60, kBlack);
  d.Box(128, 39, 150, 61, kBrown);
  d.Box(129, 40, 149, 60, kBrown);
  d.Line(130, 59, 148, 59, kBrown);
  struct Book {
    int x1, x2, top, colour, band;
  };
  for (const Book& b :
       {Book{131, 133, 44, kLightRed, kRed}, Book{134, 136, 42, kLightBlue, kBlue},
        Book{137, 138, 46, kLightGreen, kGreen}, Book{139, 141, 43, kYellow, kBrown},
        Book{142, 143, 45, kLightCyan, kCyan}}) {
    d.FilledBox(b.x1, b.top, b.x2, 58, b.colour);
    d.Line(b.x1, b.top + 2, b.x2, b.top + 2, b.band);
    d.Line(b.x1, 55, b.x2, 55, b.band);
  }
  // The leaning book rests on the last upright one.
  for (int k = 0; k < 3; ++k) d.Line(144 + k, 58, 147 + k, 47, kLightMagenta);
  d.Line(145, 55, 148, 55, kMagenta);
}

// Ship Control: the ship in flight, on black so that it can also be laid
// onto the ships status box.
void DrawShip(Display& d) {
  Background(d, sprite_rect::kShipControl, kBlack);
  // Fins behind the hull.
  Polygon(d, {{289, 46}, {293, 42}, {298, 42}, {297, 46}}, kDarkGrey, kLightGrey);
  Polygon(d, {{289, 54}, {293, 58}, {298, 58}, {297, 54}}, kDarkGrey, kLightGrey);
  // Hull with its nose to the right.
  Polygon(d, {{286, 46}, {300, 46}, {310, 50}, {300, 54}, {286, 54}}, kLightGrey, kWhite);
  d.Line(287, 54, 300, 54, kDarkGrey);
  d.Line(300, 54, 309, 51, kDarkGrey);
  d.Line(288, 50, 297, 50, kLightRed);
  // Cockpit.
  d.FilledBox(300, 48, 303, 49, kLightCyan);
  d.SetPixel(304, 49, kLightCyan);
  // Engine flame.
  d.FilledBox(283, 48, 285, 52, kYellow);
  d.Line(282, 49, 282, 51, kLightRed);
  d.SetPixel(281, 50, kLightRed);
}

// Capture A File: an arrow of incoming text into a page; the page's inside
// is left for the white fill, its lines of text are added afterwards.
void DrawCaptureFile(Display& d) {
  Background(d, sprite_rect::kCaptureFile, kLightGrey);
  // The page, with a folded corner whose inner edges leave a gap so that the
  // fold is filled together with the page.
  Polygon(d, {{188, 15}, {196, 15}, {201, 20}, {201, 35}, {188, 35}}, kBlack, kBrown);
  d.Line(196, 16, 196, 18, kBrown);
  d.Line(198, 20, 200, 20, kBrown);
  d.Line(189, 36, 201, 36, kDarkGrey);  // shadow under the page
  // The arrow.
  d.FilledBox(179, 26, 183, 28, kGreen);
  Polygon(d, {{183, 23}, {187, 27}, {183, 31}}, kLightGreen, kGreen);
}

// Data Menu: a database drum of stacked disks.
void DrawDataMenu(Display& d) {
  Background(d, sprite_rect::kDataMenu, kLightGrey);
  constexpr int cx = 248;
  Disc(d, cx, 31, 10, 3, kBlack);
  d.FilledBox(cx - 10, 17, cx + 10, 31, kBlack);
  Disc(d, cx, 31, 9, 2, kCyan);
  d.FilledBox(cx - 9, 17, cx + 9, 31, kCyan);
  // The seams between the disks: the lower halves of ellipses.
  for (int seam : {22, 27}) {
    for (int x = -9; x <= 9; ++x) {
      const double u = x / 9.5;
      const int y = seam + static_cast<int>(std::lround(2.0 * std::sqrt(std::max(0.0, 1 - u * u))));
      d.SetPixel(cx + x, y, kBlack);
    }
  }
  Disc(d, cx, 17, 10, 3, kBlack);
  Disc(d, cx, 17, 9, 2, kLightCyan);
  d.Line(cx - 7, 20, cx - 7, 31, kLightCyan);  // highlight
  d.Line(cx - 6, 21, cx - 6, 31, kLightCyan);
}

// Exploration Menu: a compass.
void DrawExplore(Display& d) {
  Background(d, sprite_rect::kExplore, kLightGrey);
  constexpr int cx = 217;
  constexpr int cy = 24;
  Disc(d, cx, cy, 12, 10, kDarkGrey);
  Disc(d, cx, cy, 11, 9, kBlack);
  Disc(d, cx, cy, 10, 8, kWhite);
  for (const Point& tick :
       {Point{cx, cy - 8}, Point{cx, cy + 8}, Point{cx - 10, cy}, Point{cx + 10, cy}})
    d.SetPixel(tick.first, tick.second, kBlack);
  Polygon(d, {{cx - 2, cy}, {cx, cy - 7}, {cx + 2, cy}}, kLightRed, kRed);
  Polygon(d, {{cx - 2, cy}, {cx, cy + 7}, {cx + 2, cy}}, kLightBlue, kBlue);
  d.SetPixel(cx, cy, kYellow);
}

// Macro Menu: a lightning bolt (filled yellow by the program) beside two
// keys: keystrokes that type themselves.
void DrawMacro(Display& d) {
  Background(d, sprite_rect::kMacro, kLightGrey);
  Polygon(d, {{99, 43}, {108, 43}, {104, 50}, {110, 50}, {99, 63}, {102, 54}, {96, 54}}, kBlack,
          kRed);
  Key(d, 112, 44, 121, 52);
  Key(d, 112, 55, 121, 63);
  d.Line(115, 47, 118, 47, kDarkGrey);
  d.Line(115, 49, 117, 49, kDarkGrey);
  d.Line(115, 58, 118, 58, kDarkGrey);
  d.Line(115, 60, 117, 60, kDarkGrey);
}

// Configuration Menu: the program draws the blue frame and fills it light
// blue; the art puts slider tracks and knobs inside and a shadow outside.
void DrawConfig(Display& d) {
  Background(d, sprite_rect::kConfig, kLightGrey);
  d.FilledBox(107, 14, 123, 33, kBlack);
  d.FilledBox(125, 15, 126, 35, kDarkGrey);
  d.FilledBox(108, 35, 126, 35, kDarkGrey);
  struct Slider {
    int x, knob;
  };
  for (const Slider& s : {Slider{110, 25}, Slider{115, 18}, Slider{120, 28}}) {
    d.Line(s.x, 17, s.x, 31, kBlue);
    d.Box(s.x - 2, s.knob - 1, s.x + 2, s.knob + 1, kBlue);
    d.Line(s.x - 1, s.knob, s.x + 1, s.knob, kWhite);
  }
}

// Run Another Program: a program window with a start arrow.
void DrawRunProgram(Display& d) {
  Background(d, sprite_rect::kRunProgram, kLightGrey);
  d.FilledBox(149, 13, 169, 31, kBlue);
  d.FilledBox(149, 13, 169, 16, kLightBlue);
  d.Box(149, 13, 169, 31, kBlack);
  d.Line(149, 16, 169, 16, kBlack);
  d.FilledBox(166, 14, 168, 15, kWhite);
  d.Line(150, 32, 170, 32, kDarkGrey);
  d.Line(170, 14, 170, 32, kDarkGrey);
  Polygon(d, {{155, 19}, {163, 24}, {155, 29}}, kLightGreen, kGreen);
}

// Reset Database: a circular arrow around a small database drum.
void DrawReset(Display& d) {
  Background(d, sprite_rect::kReset, kLightGrey);
  constexpr int cx = 165;
  constexpr int cy = 51;
  constexpr double kPi = 3.14159265358979;
  for (int y = -10; y <= 10; ++y)
    for (int x = -13; x <= 13; ++x) {
      const double u = x / 12.5;
      const double v = y / 9.5;
      const double r = std::sqrt(u * u + v * v);
      const double angle = std::atan2(-v, u) * 180 / kPi;  // 0 = right, 90 = up
      if (r > 0.72 && r <= 1.0 && !(angle > 15 && angle < 75)) d.SetPixel(cx + x, cy + y, kRed);
    }
  // The arrowhead at the upper end of the ring, pointing on round.
  Polygon(d, {{cx + 3, cy - 11}, {cx + 9, cy - 7}, {cx + 3, cy - 3}}, kRed, kRed);
  // The drum.
  Disc(d, cx, cy + 3, 4, 1, kCyan);
  d.FilledBox(cx - 4, cy - 2, cx + 4, cy + 3, kCyan);
  Disc(d, cx, cy - 2, 4, 1, kLightCyan);
  d.Line(cx - 4, cy + 1, cx + 4, cy + 1, kBlack);
}

// Printer Menu: the printer's body (made dark grey by the program) is ringed
// in black; paper goes in at the top and comes out at the front.
void DrawPrinter(Display& d) {
  Background(d, sprite_rect::kPrinter, kLightGrey);
  // Paper in.
  d.FilledBox(78, 13, 92, 20, kWhite);
  d.Box(77, 13, 93, 21, kBlack);
  for (int y : {15, 17, 19}) d.Line(80, y, 89, y, kDarkGrey);
  // The body: any colour but black; the program paints it dark grey.
  d.FilledBox(73, 21, 98, 31, kBlack);
  d.FilledBox(74, 22, 97, 30, kLightGrey);
  // Its power light, fenced off so that the fill leaves it green.
  d.Box(90, 23, 92, 25, kBlack);
  d.SetPixel(91, 24, kLightGreen);
  // Paper out, over the front slot.
  d.FilledBox(76, 28, 95, 28, kBlack);
  d.FilledBox(77, 29, 94, 35, kWhite);
  d.Box(76, 29, 95, 35, kBlack);
  for (int y : {31, 33}) d.Line(79, y, 91, y, kDarkGrey);
  d.Line(99, 22, 99, 32, kDarkGrey);
}

// Black Box: the flight recorder, a black case with reflective tape and its
// recording light.
void DrawBlackBox(Display& d) {
  Background(d, sprite_rect::kBlackBox, kLightGrey);
  // Top face, side face, front face.
  Polygon(d, {{187, 48}, {191, 44}, {205, 44}, {201, 48}}, kDarkGrey, kBlack);
  Polygon(d, {{201, 48}, {205, 44}, {205, 58}, {201, 62}}, kBlack, kBlack);
  d.FilledBox(186, 48, 201, 62, kBlack);
  d.Line(187, 48, 201, 48, kDarkGrey);
  d.Line(201, 49, 201, 61, kDarkGrey);
  // Tape across the front and the side.
  d.FilledBox(187, 54, 200, 55, kYellow);
  d.Line(202, 54, 204, 52, kYellow);
  d.Line(202, 55, 204, 53, kYellow);
  // Recording light.
  d.FilledBox(189, 50, 190, 51, kLightRed);
  d.FilledBox(193, 58, 198, 59, kDarkGrey);  // handle slot
}

// Display Map: warp lines between sectors inside the frame the program
// draws; the program lights three of the stars in yellow.
void DrawMap(Display& d) {
  Background(d, sprite_rect::kMap, kBlack);
  const Point a{221, 45}, b{214, 51}, c{229, 50}, e{220, 56}, f{231, 57}, g{228, 43};
  for (const auto& [p, q] : {std::pair{a, b}, std::pair{a, c}, std::pair{c, e}, std::pair{e, b},
                             std::pair{c, f}, std::pair{a, g}})
    d.Line(p.first, p.second, q.first, q.second, kCyan);
  for (const Point& p : {a, c, e})
    for (const Point& arm : {Point{1, 0}, Point{-1, 0}, Point{0, 1}, Point{0, -1}})
      d.SetPixel(p.first + arm.first, p.second + arm.second, kBrown);
  for (const Point& p : {b, f, g}) {
    d.SetPixel(p.first, p.second, kWhite);
    for (const Point& arm : {Point{1, 0}, Point{-1, 0}, Point{0, 1}, Point{0, -1}})
      d.SetPixel(p.first + arm.first, p.second + arm.second, kLightGrey);
  }
  for (const Point& star : {Point{213, 43}, Point{233, 46}, Point{216, 58}, Point{225, 59}})
    d.SetPixel(star.first, star.second, kDarkGrey);
}

// The left part of Capture CIM Files, laid by exclusive-or onto yellow: a
// black "C" on yellow, and a blue field for the white "IM" the program
// writes. On yellow, art colour c shows as c XOR yellow.
void DrawCimPart(Display& d) {
  const SpriteRect& r = sprite_rect::kCimPicture;
  Background(d, r, kBlack);  // stays yellow
  constexpr int kShowsBlack = kYellow;
  constexpr int kShowsBlue = kBlue ^ kYellow;
  constexpr int kShowsBrown = kBrown ^ kYellow;
  // The field behind "IM" (the program's "IM" sits at x 76.. of the console,
  // x 83.. here).
  d.FilledBox(81, 51, 91, 64, kShowsBlue);
  // "C", two pixels thick.
  d.Line(73, 54, 73, 60, kShowsBlack);
  d.Line(74, 53, 74, 61, kShowsBlack);
  d.Line(75, 52, 78, 52, kShowsBlack);
  d.Line(75, 53, 78, 53, kShowsBlack);
  d.Line(75, 61, 78, 61, kShowsBlack);
  d.Line(75, 62, 78, 62, kShowsBlack);
  d.SetPixel(79, 53, kShowsBlack);
  d.SetPixel(79, 61, kShowsBlack);
  // A brown rule over and under the letters.
  d.Line(71, 49, 91, 49, kShowsBrown);
  d.Line(71, 66, 91, 66, kShowsBrown);
}

// Mines status icon, laid by exclusive-or onto a red box: a black sea mine
// with a white glint.
void DrawMines(Display& d) {
  Background(d, sprite_rect::kStatus1, kBlack);
  constexpr int kShowsBlack = kRed;
  constexpr int kShowsWhite = kWhite ^ kRed;
  constexpr int cx = 23;
  constexpr int cy = 44;
  for (const Point& p : {Point{0, -8}, Point{0, 8}, Point{-9, 0}, Point{9, 0}, Point{-7, -6},
                         Point{7, -6}, Point{-7, 6}, Point{7, 6}}) {
    d.Line(cx, cy, cx + p.first, cy + p.second, kShowsBlack);
    d.FilledBox(cx + p.first - (p.first > 0), cy + p.second - (p.second > 0),
                cx + p.first + (p.first < 0), cy + p.second + (p.second < 0), kShowsBlack);
  }
  Disc(d, cx, cy, 6, 5, kShowsBlack);
  d.SetPixel(cx - 3, cy - 2, kShowsWhite);
  d.SetPixel(cx - 2, cy - 3, kShowsWhite);
  d.SetPixel(cx - 3, cy - 3, kShowsWhite);
}

// Planet status icon, laid by exclusive-or onto a light green box: a blue
// planet with a red ring.
void DrawPlanet(Display& d) {
  Background(d, sprite_rect::kStatus2, kBlack);
  constexpr int kShowsBlue = kBlue ^ kLightGreen;
  constexpr int kShowsLightCyan = kLightCyan ^ kLightGreen;
  constexpr int kShowsRed = kRed ^ kLightGreen;
  constexpr int cx = 50;
  constexpr int cy = 32;
  // The ring's far half, hidden by the planet where they overlap.
  for (int x = -10; x <= 10; ++x) {
    const double u = x / 10.5;
    const int dy = static_cast<int>(std::lround(3.0 * std::sqrt(std::max(0.0, 1 - u * u))));
    d.SetPixel(cx + x, cy - dy, kShowsRed);
  }
  Disc(d, cx, cy, 7, 6, kShowsBlue);
  d.SetPixel(cx - 3, cy - 4, kShowsLightCyan);
  d.Line(cx - 5, cy - 2, cx - 3, cy - 4, kShowsLightCyan);
  d.Line(cx - 5, cy - 1, cx - 2, cy - 4, kShowsLightCyan);
  // The near half in front.
  for (int x = -10; x <= 10; ++x) {
    const double u = x / 10.5;
    const int dy = static_cast<int>(std::lround(3.0 * std::sqrt(std::max(0.0, 1 - u * u))));
    d.SetPixel(cx + x, cy + dy, kShowsRed);
    if (std::abs(x) >= 8) d.SetPixel(cx + x, cy + dy - 1, kShowsRed);
  }
}

// Port alert status icon, placed on a light green box: a warning sign.
void DrawPortAlert(Display& d) {
  Background(d, sprite_rect::kStatus3, kLightGreen);
  Polygon(d, {{50, 44}, {59, 61}, {41, 61}}, kRed, kRed);
  Polygon(d, {{50, 48}, {56, 59}, {44, 59}}, kYellow, kYellow);
  d.FilledBox(50, 51, 50, 55, kBlack);
  d.FilledBox(49, 52, 51, 54, kBlack);
  d.SetPixel(50, 57, kBlack);
}

// Trader status icon, placed on a green box: another trader, head and
// shoulders, in a helmet with a dark visor.
void DrawTrader(Display& d) {
  const SpriteRect& r = sprite_rect::kStatus4;
  Background(d, r, kGreen);
  constexpr int cx = 282;
  Disc(d, cx, 35, 8, 7, kYellow, r.y2);
  Disc(d, cx, 22, 5, 4, kGreen);
  Disc(d, cx, 22, 4, 3, kYellow);
  d.Line(cx - 2, 21, cx + 2, 21, kBlack);
  d.Line(cx - 3, 22, cx + 3, 22, kBlack);
}

}  // namespace

void DrawPictureArt(Display& display) {
  display.SetDrawPage(0);
  DrawLibrary(display);
  DrawShip(display);
  DrawCaptureFile(display);
  DrawDataMenu(display);
  DrawExplore(display);
  DrawMacro(display);
  DrawConfig(display);
  DrawRunProgram(display);
  DrawReset(display);
  DrawPrinter(display);
  DrawBlackBox(display);
  DrawMap(display);
  DrawCimPart(display);
  DrawMines(display);
  DrawPlanet(display);
  DrawPortAlert(display);
  DrawTrader(display);
}

ImageBlock PictureArtImage() {
  Display display;
  DrawPictureArt(display);
  return display.Capture(kPictureLeft, kPictureTop, kPictureArtRight, kPictureArtBottom);
}

}  // namespace kz
