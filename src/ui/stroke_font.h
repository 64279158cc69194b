#pragma once
// The two stroke fonts of titles, labels and the console's baked-in icon
// texts, and the small stroke language they are written in.
//
// A stroke string is a list of pen moves: U D L R (up, down, left, right),
// E F G H (diagonally up-right, down-right, down-left, up-left) with an
// optional count (1 when missing), M x,y (absolute, or relative to the pen
// when x carries a sign), the prefixes B (move without drawing) and N (draw,
// then return the pen), and C n (pen colour). Blanks and ";" separate
// commands; a blank may stand between a letter and its number.

#include <cstdint>
#include <string_view>
#include "context/ui_state.h"

namespace kz {

class Display;
class Speaker;
struct Program;

// A stroke font: for each byte, its glyph's stroke string, or nullptr when the
// font has no such character. Each glyph starts at its bottom-left point on
// the baseline and ends with the pen at the next glyph's start.
struct StrokeFont {
  const char* glyphs[256];
};

// The proportional font of titles (mostly 9 pixels per character).
extern const StrokeFont WideFont;
// The fixed-pitch font of labels (7 pixels per character, "=" 8).
extern const StrokeFont NarrowFont;

// Runs a stroke string with the pen, drawing lines (both end points
// included) on the display's drawing page.
void DrawStrokes(Display& display, StrokePen& pen, std::string_view strokes);

// Draws text from the baseline point (x, y) in colour; a character the font
// lacks beeps once and leaves the pen where it was. Returns how many
// characters were missing.
int DrawStrokeText(Display& display, Speaker& speaker, StrokePen& pen, const StrokeFont& font,
                   int x, int y, std::string_view text, int colour);

// The two fonts with the program's pen and speaker.
void DrawWideText(Program& program, int x, int y, std::string_view text, int colour);
void DrawNarrowText(Program& program, int x, int y, std::string_view text, int colour);

}  // namespace kz
