#include "ui/stroke_font.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "context/program.h"
#include "platform/machine.h"
#include "platform/speaker.h"
#include "support/temp_dir.h"
#include "support/test_machine.h"

namespace kz {
namespace {

using Pixel = std::tuple<int, int, int>;  // x, y, colour

// Every non-black pixel of page 0.
std::set<Pixel> Ink(const Display& display) {
  std::set<Pixel> ink;
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x)
      if (const int c = display.Pixel(0, x, y)) ink.insert({x, y, c});
  return ink;
}

struct StrokeCase {
  const char* strokes;
  std::set<Pixel> ink;
  int end_x, end_y;
};

TEST(StrokesTest, LanguageCommands) {
  const std::vector<StrokeCase> cases = {
      // Plain moves draw both end points and leave the pen at the end.
      {"R3", {{10, 20, 15}, {11, 20, 15}, {12, 20, 15}, {13, 20, 15}}, 13, 20},
      {"U2 L1", {{10, 20, 15}, {10, 19, 15}, {10, 18, 15}, {9, 18, 15}}, 9, 18},
      // A missing count is 1; a blank may stand before the count.
      {"E F", {{10, 20, 15}, {11, 19, 15}, {12, 20, 15}}, 12, 20},
      {"U 1", {{10, 20, 15}, {10, 19, 15}}, 10, 19},
      {"G2 H1", {{10, 20, 15}, {9, 21, 15}, {8, 22, 15}, {7, 21, 15}}, 7, 21},
      // B moves without drawing; N draws and puts the pen back.
      {"BR5 D1", {{15, 20, 15}, {15, 21, 15}}, 15, 21},
      {"NR2 D1", {{10, 20, 15}, {11, 20, 15}, {12, 20, 15}, {10, 21, 15}}, 10, 21},
      {"BNR2", {}, 10, 20},
      // M: absolute, or relative when x carries a sign.
      {"BM30,40 R1", {{30, 40, 15}, {31, 40, 15}}, 31, 40},
      {"M12,20", {{10, 20, 15}, {11, 20, 15}, {12, 20, 15}}, 12, 20},
      {"BM+3,6", {}, 13, 26},
      {"BM-4,0;R1", {{6, 20, 15}, {7, 20, 15}}, 7, 20},
      {"BM+1,-0;U1", {{11, 20, 15}, {11, 19, 15}}, 11, 19},
      {"M+0,-2", {{10, 20, 15}, {10, 19, 15}, {10, 18, 15}}, 10, 18},
      // C changes the colour of the strokes that follow.
      {"C4 R1 C2 R1", {{10, 20, 4}, {11, 20, 2}, {12, 20, 2}}, 12, 20},
      // Separators only.
      {" ; ;", {}, 10, 20},
  };
  for (const StrokeCase& c : cases) {
    Display display;
    StrokePen pen{10, 20, 15};
    DrawStrokes(display, pen, c.strokes);
    EXPECT_EQ(Ink(display), c.ink) << c.strokes;
    EXPECT_EQ(pen.x, c.end_x) << c.strokes;
    EXPECT_EQ(pen.y, c.end_y) << c.strokes;
  }
}

struct Fixture {
  test::TempDir dir;
  std::unique_ptr<Machine> machine = MakeTestMachine(dir.path());
  std::vector<SoundEvent> sounds;
  Program program{*machine, Options{}};
  Fixture() { machine->SetSpeaker(std::make_unique<RecordingSpeaker>(sounds)); }
  int beeps() const {
    int n = 0;
    for (const SoundEvent& e : sounds) n += e.kind == SoundEvent::Kind::kBeep;
    return n;
  }
};

using TextDrawer = void (*)(Program&, int, int, std::string_view, int);

// The advance of every glyph of a font, and that each glyph ends on the
// baseline.
void ExpectAdvances(const StrokeFont& font, TextDrawer draw, const std::map<char, int>& special,
                    int usual) {
  int glyphs = 0;
  for (int c = 0; c < 256; ++c) {
    if (!font.glyphs[c]) continue;
    ++glyphs;
    Fixture f;
    draw(f.program, 100, 50, std::string(1, static_cast<char>(c)), 15);
    const auto it = special.find(static_cast<char>(c));
    EXPECT_EQ(f.program.ui.pen.x - 100, it == special.end() ? usual : it->second)
        << "'" << static_cast<char>(c) << "'";
    EXPECT_EQ(f.program.ui.pen.y, 50) << "'" << static_cast<char>(c) << "'";
    EXPECT_EQ(f.beeps(), 0);
  }
  EXPECT_GT(glyphs, 40);
}

TEST(StrokeFontTest, WideAdvances) {
  ExpectAdvances(WideFont, DrawWideText,
                 {{'I', 5},
                  {'M', 11},
                  {'O', 10},
                  {'Q', 10},
                  {'0', 10},
                  {'.', 4},
                  {'\'', 4},
                  {'1', 7},
                  {'>', 11}},
                 9);
}

TEST(StrokeFontTest, NarrowAdvances) { ExpectAdvances(NarrowFont, DrawNarrowText, {{'=', 8}}, 7); }

TEST(StrokeFontTest, NeitherFontHasLowerCase) {
  for (char c = 'a'; c <= 'z'; ++c) {
    EXPECT_EQ(WideFont.glyphs[static_cast<uint8_t>(c)], nullptr) << c;
    EXPECT_EQ(NarrowFont.glyphs[static_cast<uint8_t>(c)], nullptr) << c;
  }
}

TEST(StrokeFontTest, MissingCharacterBeepsOnceAndDoesNotMove) {
  struct Case {
    TextDrawer draw;
    int advance_of_ab;
  };
  for (const Case& c : {Case{DrawWideText, 18}, Case{DrawNarrowText, 14}}) {
    Fixture with_gap;
    c.draw(with_gap.program, 40, 60, "AaB", 14);
    Fixture without;
    c.draw(without.program, 40, 60, "AB", 14);
    EXPECT_EQ(with_gap.beeps(), 1);
    EXPECT_EQ(without.beeps(), 0);
    EXPECT_EQ(with_gap.program.ui.pen.x, 40 + c.advance_of_ab);
    // The "B" lands where it would without the lower-case letter.
    EXPECT_EQ(Ink(with_gap.machine->display), Ink(without.machine->display));

    Fixture alone;
    c.draw(alone.program, 40, 60, "z", 14);
    EXPECT_EQ(alone.beeps(), 1);
    EXPECT_EQ(alone.program.ui.pen.x, 40);
    EXPECT_EQ(alone.program.ui.pen.y, 60);
    EXPECT_TRUE(Ink(alone.machine->display).empty());
  }
}

TEST(StrokeFontTest, AtSignIsASmallRaisedTradeMark) {
  Fixture f;
  DrawWideText(f.program, 20, 40, "@", 14);
  // A "T" and an "M" four rows high, standing on the top of the line.
  std::set<Pixel> expected;
  for (int x = 20; x <= 22; ++x) expected.insert({x, 34, 14});
  for (int y = 34; y <= 37; ++y) {
    expected.insert({21, y, 14});
    expected.insert({24, y, 14});
    expected.insert({26, y, 14});
  }
  expected.insert({25, 35, 14});
  expected.insert({24, 35, 14});
  expected.insert({26, 35, 14});
  EXPECT_EQ(Ink(f.machine->display), expected);
  EXPECT_EQ(f.program.ui.pen.x, 29);
}

TEST(StrokeFontTest, TitleDrawsTheTradeMarkRaisedAfterTheName) {
  Fixture f;
  DrawWideText(f.program, 182, 233, "KZVIEW@ 3.2", 14);
  // K Z V I E W advance 9 9 9 5 9 9: the sign starts at x 232.
  const Display& d = f.machine->display;
  int sign_ink = 0;
  for (int y = 220; y <= 240; ++y)
    for (int x = 232; x <= 238; ++x)
      if (d.Pixel(0, x, y)) {
        ++sign_ink;
        EXPECT_GE(y, 227) << x << "," << y;
        EXPECT_LE(y, 230) << x << "," << y;
      }
  EXPECT_GT(sign_ink, 10);
  // The name's letters reach the baseline.
  bool name_on_baseline = false;
  for (int x = 182; x < 232; ++x) name_on_baseline |= d.Pixel(0, x, 233) != 0;
  EXPECT_TRUE(name_on_baseline);
  // The sign 9, then " 3.2": 9 + 9 + 4 + 9.
  EXPECT_EQ(f.program.ui.pen.x, 182 + 50 + 9 + 9 + 9 + 4 + 9);
}

}  // namespace
}  // namespace kz
