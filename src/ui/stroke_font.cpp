// The stroke interpreter and the two stroke fonts.

#include "ui/stroke_font.h"

#include <cctype>
#include <initializer_list>
#include <utility>

#include "context/program.h"
#include "platform/display.h"
#include "platform/speaker.h"

namespace kz {

namespace {

using Glyph = std::pair<char, const char*>;

// The table starts zeroed, so a byte with no entry keeps nullptr, which DrawStrokeText takes as a
// missing character. The cast to uint8_t matters where char is signed: a code above 127 would
// otherwise become a negative index. If a character is listed twice, the later entry wins.
constexpr StrokeFont MakeFont(std::initializer_list<Glyph> glyphs) {
  StrokeFont font{};
  for (const Glyph& glyph : glyphs) font.glyphs[static_cast<uint8_t>(glyph.first)] = glyph.second;
  return font;
}

// The eight pen directions, one pixel per step on each axis that moves.
struct Direction {
  char letter;
  int dx, dy;
};
constexpr Direction kDirections[] = {{'U', 0, -1}, {'D', 0, 1}, {'L', -1, 0}, {'R', 1, 0},
                                     {'E', 1, -1}, {'F', 1, 1}, {'G', -1, 1}, {'H', -1, -1}};

// The match is exact, so the caller must pass an upper-case letter. The result points into the
// static table and stays valid; nullptr means the letter is no direction.
const Direction* FindDirection(char letter) {
  for (const Direction& d : kDirections)
    if (d.letter == letter) return &d;
  return nullptr;
}

// Shared by the letter O and the digit 0, which therefore look the same. The pen starts one pixel
// in, runs round a shape four wide and six high back to (1, 0), and the last move leaves it at (7,
// 0).
constexpr const char kNarrowO[] = "BM+1,0;H1U4E1R2F1D4G1L2;BM+6,0";

// Parses an unsigned count at text[i], after any blanks; `fallback` when there
// are no digits.
int ReadCount(std::string_view text, size_t& i, int fallback) {
  // A copy of the position is moved first, so text without digits leaves i untouched and the
  // blanks are still there for the caller to skip. "U 1" reads 1, while "U E1" gives the fallback
  // for U and goes on at the blank.
  size_t j = i;
  while (j < text.size() && text[j] == ' ') ++j;
  if (j >= text.size() || !std::isdigit(static_cast<unsigned char>(text[j]))) return fallback;
  int value = 0;
  while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])))
    value = value * 10 + (text[j++] - '0');
  i = j;
  return value;
}

// Parses a number that may carry a sign; `has_sign` tells whether it did.
int ReadSigned(std::string_view text, size_t& i, bool& has_sign) {
  while (i < text.size() && text[i] == ' ') ++i;
  // The sign itself is reported, not the value: "+0" is zero but still makes a move relative,
  // where a plain "0" would mean the absolute coordinate 0.
  has_sign = false;
  int sign = 1;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    has_sign = true;
    if (text[i] == '-') sign = -1;
    ++i;
  }
  return sign * ReadCount(text, i, 0);
}

}  // namespace

// Each glyph carries its own spacing in its last blank move. For "A" the pen goes to (0,-3),
// (3,-6), (6,-3) and (6,-2), draws the crossbar and returns, drops to (6,0) and moves on to (9,0);
// "I" ends after only 5 pixels. A changed glyph must still end on the baseline, or the rest of the
// text shifts up or down. The extern declaration in the header gives the constant external
// linkage.
constexpr StrokeFont WideFont = MakeFont({
    {'A', "U3 E3 F3 D1 NL5 D2 BR3"},
    {'B', "U6 R5 F1 D1 G1 NL4 F1 D1 G1 NL5 BR4"},
    {'C', "BM+6,-5 H1 L3 G2 D2 F2 R3 E1 BD1 BR3"},
    {'D', "U6 R4 F2 D2 G2 NL4 BR5"},
    {'E', "BU6 NR6 D3 NR5 D3 R6 BR3"},
    {'F', "BU6 NR6 D3 NR5 D3 BR9"},
    {'G', "BM+6,-5 H1 L3 G2 D2 F2 R3 E1 U2 L1 BD3 BR4"},
    {'H', "U6 BD3 R6 BU3 D6 BR3"},
    {'I', "BR1 NU6 BR4"},
    {'J', "BU2 F2 R2 E2 U4 BD6 BR3"},
    {'K', "U6 BD3 R3 NE3 F3 BR3"},
    {'L', "NU6 R6 BR3"},
    {'M', "U6 F4 E4 D6 BR3"},
    {'N', "U6 F6 U6 BD6 BR3"},
    {'O', "BU2 U2 E2 R3 F2 D2 G2 L3 H2 BD2 BR10"},
    {'P', "U6 R5 F1 D1 G1 L4 BD3 BR8"},
    {'Q', "BU2 U2 E2 R3 F2 D2 G1 NH1 NF1 G1 L3 H2 BD2 BR10"},
    {'R', "U6 R5 F1 D1 G1 L2 NF3 L2 BD3 BR8"},
    {'S', "BU1 F1 R4 E1 U1 H1 L4 H1 U 1 E1 R4 F1 BD5 BR3"},
    {'T', "BU6 R6 BL3 D6 BR6"},
    {'U', "BU1 NU5 F1 R4 E1 U5 BD6 BR3"},
    {'V', "BU6 D3 F3 E3 U3 BD6 BR3"},
    {'W', "NU6 E3 F3 U6 BD6 BR3"},
    {'X', "NE6 BU6 F6 BR3"},
    {'Y', "BE3 NH3 NE3 D3 BR6"},
    {'Z', "BU6 R6 G6 R6 BR3"},
    {'.', "U1 R1 D1 BR3"},
    {'\'', "BU5 U1 BR1 U1 BD7 BR3"},
    {' ', "BR9"},
    {'-', "BU3 R6 BD3 BR3"},
    // "@" is the small raised trade-mark sign (the letters T and M).
    {'@', "BU6 NR2 BR1 D3 BR3 U3 BD1 R2 BU1 D3 BD3 BR3"},
    {'/', "NE6 BR9"},
    {'>', "BR6 BU3 NH3 NG3 BD3 BR5"},
    {'<', "BR1 BU3 NE3 NF3 BD3 BR8"},
    {'0', "BU2 U2 E2 R3 F1 NG4 F1 D2 G2 L3 H2 BD2 BR10"},
    {'1', "BR2 BU6 NG1 D6 NL2 R2 BR3"},
    {'2', "BU5 E1 R4 F1 D1 G1 L4 G1 D2 R6 BR3"},
    {'3', "BU5 E1 R4 F1 D1 G1 NL3 F1 D1 G1 L4 H1 BD1 BR9"},
    {'4', "BR4 U6 G4 R6 BD2 BR3"},
    {'5', "BU6 NR6 D2 R5 F1 D2 G1 L4 NH1 BR8"},
    {'6', "BE6 BL1 L3 G2 D3 F1 R4 E1 U1 H1 L4 G1 BD2 BR9"},
    {'7', "BU5 U1 R6 D1 G3 D2 BR6"},
    {'8', "BU1 NF1 U1 E1 H1 U1 E1 R4 F1 D1 G1 NL3 F1 D1 G1 NL3 BR4"},
    {'9', "BR1 R3 E2 U3 H1 L4 G1 D1 F1 R4 BD3 BR4"},
});

// Here most glyphs close with an M move. Only the sign of x makes it relative, so "BM+3,6" in "J"
// still means six down: from (4,-6) it ends at (7,0). In "=" the moves add up to (8,0), one pixel
// more than the usual pitch.
constexpr StrokeFont NarrowFont = MakeFont({
    {' ', "BM+7,0"},
    {'A', "U4E2F2D2NL4D2;BM+3,0"},
    {'B', "U6R3F1D1G1NL3F1D1G1L3;BM+7,0"},
    {'C', "BM+1,-0;H1U4E1R2F1;BM+0,+4;G1L2;BM+6,0"},
    {'D', "U6R3F1D4G1L3;BM+7,0"},
    {'E', "NR4U3NR2U3R4;BM+3,+6"},
    {'F', "U3NR2U3R4;BM+3,+6"},
    {'G', "BM+1,-0;H1U4E1R2F1;BM+0,+2;NL1D2G1L2;BM+6,0"},
    {'H', "U3NU3R4NU3D3;BM+3,0"},
    {'I', "BM+1,0;R1NR1U6NL1R1;BM+4,+6"},
    {'J', "BM+0,-1;F1R1E1U5NL1R1;BM+3,6"},
    {'K', "U3NU3R1NE3F3;BM+3,0"},
    {'L', "NU6R4U1;BM+3,+1"},
    {'M', "U6F2ND1E2D6;BM+3,0"},
    {'N', "U6F1D1F2D1F1NU6;BM+3,0"},
    {'O', kNarrowO},
    {'P', "U6R3F1D1G1L3;BM+7,3"},
    {'Q', "BM+1,0;H1U4E1R2F1D3G1NH1NF1G1L1;BM+6,0"},
    {'R', "U6R3F1D1G1L2NL1F3;BM+3,0"},
    {'S', "BM+0,-1;F1R2E1U1H1L2H1U1E1R2F1;BM+3,+5"},
    {'T', "BM+2,+0;U6NL2R2;BM+3,+6"},
    {'U', "BM+0,-1;NU5F1R2E1U5;BM+3,6"},
    {'V', "BM+0,-6;D2F1D1F1ND1E1U1E1U2;BM+3,+6"},
    {'W', "NU6E2NU1F2U6;BM+3,6"},
    {'X', "U1E4U1;BM-4,0;D1F4D1;BM+3,0"},
    {'Y', "BM+0,-6;D2F2ND2E2U2;BM+3,6"},
    {'Z', "NR4U1E4U1L4;BM+7,6"},
    {'0', kNarrowO},
    {'1', "BM+1,0;R1NR1U6G1;BM+6,+5"},
    {'2', "NR4U1E1R1E2U1H1L2G1;BM+7,+5"},
    {'3', "BM+0,-1;F1R2E1H2E2H1L3;BM+7,6"},
    {'4', "BM+3,0;U2NR1L3U1E3D3;BM+4,3"},
    {'5', "BM+0,-1;F1R2E1U2H1L3U2R4;BM+3,+6"},
    {'6', "BM+4,-5;H1L2G1D4F1R2E1U1H1L3;BM+7,+3"},
    {'7', "U1E4U1L4;BM+7,+6"},
    {'8', "BM+1,-0;H1U1E1H1U1E1R2F1D1G1NL2F1D1G1L2;BM+6,0"},
    {'9', "BM+0,-1;F1R2E1U4H1L2G1D1F1R2;BM+4,+3"},
    {'/', "U1E4U1;BM+3,6"},
    {'?', "BM+0,-5;E1R2F1D1G2;BM+0,+1;D1;BM+5,+0"},
    {'!', "BM+2,+1;U1;BM+0,-2;U5;BM+5,7"},
    {'.', "BM+2,0;U1;BM+5,+1"},
    {':', "BM+2,-1;U1;BM+0,-2;U1;BM+5,+5"},
    {';', "BM+1,0;E1U1;BM+0,-1;U1;BM+5,+4"},
    {',', "BM+2,0;NU1G1;BM+6,-1"},
    {'\'', "BM+1,-5;E2;BM+4,+7"},
    {'-', "BM+0,-3;R4;BM+3,+3"},
    {'+', "BM+2,-1;U2NU2NL2R2;BM+3,+3"},
    {'=', "BM+1,-2;R3;BM-3,-2;R3;BM+4,+4"},
});

// Each pass collects prefixes, then one command letter, then its numbers. The pen belongs to the
// caller and keeps its place and colour between calls, which is how one glyph starts where the
// last one ended.
void DrawStrokes(Display& display, StrokePen& pen, std::string_view strokes) {
  auto upper_at = [&strokes](size_t i) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(strokes[i])));
  };
  size_t i = 0;
  while (i < strokes.size()) {
    char c = upper_at(i);
    if (c == ' ' || c == ';') {
      ++i;
      continue;
    }
    bool blank = false;  // B: move without drawing
    bool back = false;   // N: draw, then return the pen
    // Prefixes may be repeated, combined and followed by blanks. With both B and N the command
    // neither draws nor moves the pen. A string that ends after a prefix simply stops.
    while (c == 'B' || c == 'N' || c == ' ') {
      if (c == 'B') blank = true;
      if (c == 'N') back = true;
      if (++i >= strokes.size()) return;
      c = upper_at(i);
    }
    // The letter is passed before it is examined, so an unknown one cannot hold the loop in place.
    ++i;
    if (c == 'C') {
      // A C without a number keeps the current colour, because that colour is the fallback.
      pen.colour = ReadCount(strokes, i, pen.colour);
      continue;
    }
    int to_x = pen.x;
    int to_y = pen.y;
    if (c == 'M') {
      bool relative = false;
      bool unused = false;
      const int mx = ReadSigned(strokes, i, relative);
      while (i < strokes.size() && strokes[i] == ' ') ++i;
      if (i < strokes.size() && strokes[i] == ',') ++i;
      const int my = ReadSigned(strokes, i, unused);
      // The sign of x decides for both axes and the flag read for y is ignored: from (10, 20),
      // "M+3,6" goes to (13, 26), but "M3,+6" goes to (3, 6).
      to_x = relative ? pen.x + mx : mx;
      to_y = relative ? pen.y + my : my;
    } else {
      const Direction* direction = FindDirection(c);
      if (!direction) continue;  // not a command of the language: skipped
      const int n = ReadCount(strokes, i, 1);
      to_x += direction->dx * n;
      to_y += direction->dy * n;
    }
    // The line has to be drawn before the pen is updated, as the pen still holds its starting
    // point.
    if (!blank) display.Line(pen.x, pen.y, to_x, to_y, pen.colour);
    if (!back) {
      pen.x = to_x;
      pen.y = to_y;
    }
  }
}

// No advance is added between characters, since the glyph strings move the pen themselves. With
// NarrowFont and x = 100, "AB" draws B from x = 107. The pen is left after the last glyph, on
// return as well.
int DrawStrokeText(Display& display, Speaker& speaker, StrokePen& pen, const StrokeFont& font,
                   int x, int y, std::string_view text, int colour) {
  pen.x = x;
  pen.y = y;
  pen.colour = colour;
  int missing = 0;
  for (unsigned char c : text) {
    if (const char* glyph = font.glyphs[c]) {
      DrawStrokes(display, pen, glyph);
    } else {
      speaker.Beep();
      ++missing;
    }
  }
  return missing;
}

// Overwrites the position and colour of the program's shared pen. The count of missing characters
// is dropped, so the beep is the only sign of one; WideFont has no lower-case letters, so text
// must come in capitals.
void DrawWideText(Program& program, int x, int y, std::string_view text, int colour) {
  DrawStrokeText(program.machine.display, program.machine.speaker(), program.ui.pen, WideFont, x, y,
                 text, colour);
}

// Shares its pen with DrawWideText, so neither may rely on where the other left it. NarrowFont has
// no lower-case letters either, and each one in the text would beep.
void DrawNarrowText(Program& program, int x, int y, std::string_view text, int colour) {
  DrawStrokeText(program.machine.display, program.machine.speaker(), program.ui.pen, NarrowFont, x,
                 y, text, colour);
}

}  // namespace kz
