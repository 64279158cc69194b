#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>

#include "sound_fixture.h"
#include "ui/alerts.h"
#include "ui/graphics.h"

namespace kz::test {
namespace {

using Kind = SoundEvent::Kind;

// ---- StatusAlert --------------------------------------------------------------

struct AlertCase {
  int mode;
  int sound_on;
  bool buzz;  // the digitised buzz is started
  bool tune;  // "l16 b g" is played
};

void PrintTo(const AlertCase& c, std::ostream* os) {
  *os << "mode " << c.mode << ", sound " << (c.sound_on ? "on" : "off");
}

// WithParamInterface adds only the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the one SoundFixture already has.
class StatusAlertSound : public SoundFixture, public ::testing::WithParamInterface<AlertCase> {};

TEST_P(StatusAlertSound, PlaysWhatModeAndSwitchAllow) {
  const AlertCase& c = GetParam();
  WithDriver();
  dir_.Write("kzvbuz.snd", "VOC");
  program().config.SoundOn = c.sound_on;
  StatusAlert(program(), "Sector not found", c.mode);
  EXPECT_EQ(Events(Kind::kPlay).size(), c.buzz ? 1u : 0u);
  const auto tunes = Events(Kind::kTune);
  if (c.tune) {
    ASSERT_EQ(tunes.size(), 1u);
    EXPECT_EQ(tunes[0].tune, "l16 b g");
    EXPECT_EQ(Events(Kind::kQueue).size(), 4u);  // two notes, each with its rest
  } else {
    EXPECT_TRUE(tunes.empty());
    EXPECT_TRUE(Events(Kind::kQueue).empty());
  }
}

// Either value alone gives the tune; both together add the buzz, and neither leaves the alert
// silent.
INSTANTIATE_TEST_SUITE_P(Modes, StatusAlertSound,
                         ::testing::Values(AlertCase{0, 0, false, false},
                                           AlertCase{1, 0, false, true},
                                           AlertCase{0, 1, false, true},
                                           AlertCase{1, 1, true, true}));

class Alerts : public SoundFixture {};

TEST_F(Alerts, ShowsTheTextCentredForTwoSeconds) {
  // Mode 0 with sound off plays nothing, so no tune can add to the time measured below.
  program().config.SoundOn = 0;
  const std::string text = "Sector not found";  // 16 characters: x = 256
  StatusAlert(program(), text, 0);
  // The window is one tick either side of 36 ticks, about 1977 ms at 54.93 ms a tick.
  EXPECT_GE(machine_->clock().MonotonicMs(), static_cast<int64_t>(TicksToMs(35)));
  EXPECT_LE(machine_->clock().MonotonicMs(), static_cast<int64_t>(TicksToMs(37)));

  Display expected;
  ClearStatusLine(expected);
  GraphicsPrint(expected, 0, text, 256, 337, 14, 9, 8);
  // What was up during the wait, and the cleared line afterwards.
  for (int y = 336; y <= 344; ++y)
    for (int x = 4; x <= 634; ++x) {
      // host_ still holds the last pumped page with the text, while display() is already cleared
      // to colour 9.
      ASSERT_EQ(host_->Pixel(x, y), expected.Pixel(0, x, y)) << x << "," << y;
      ASSERT_EQ(display().Pixel(0, x, y), 9) << x << "," << y;
    }
}

// ---- PressButton --------------------------------------------------------------

class Buttons : public SoundFixture {
 protected:
  // A raised button with a face of distinct pixels.
  void DrawButton(int x, int y) {
    DrawFramedBox(display(), x, y, 52, 25, 15, 8, 7, 1);
    // Neighbours differ by 7 across and 3 down, modulo 16, so a face drawn one pixel off shows up:
    // (3, 2) is 27 % 16 = 11 and (3, 3) is 30 % 16 = 14. Face() repeats this formula and must
    // change with it.
    for (int j = 2; j <= 23; ++j)
      for (int i = 3; i <= 50; ++i) display().SetPixel(x + i, y + j, (i * 7 + j * 3) % 16);
  }
  static int Face(int i, int j) { return (i * 7 + j * 3) % 16; }
};

TEST_F(Buttons, PressMovesTheFaceDownAndReleaseBringsItBack) {
  WithDriver();
  const auto click = dir_.Write("kzvbuton.snd", "VOC");
  DrawButton(114, 302);

  // Dark 8 at the top left and light 15 at the bottom right mean pressed; the release below swaps
  // them.
  PressButton(program(), 3, 8, 15);
  EXPECT_EQ(display().Pixel(0, 114, 302), 8);   // dark border
  EXPECT_EQ(display().Pixel(0, 166, 327), 15);  // light shadow
  EXPECT_EQ(display().Pixel(0, 113, 301), 8);   // outline
  EXPECT_EQ(display().Pixel(0, 117, 304), 7);   // the row the face left
  for (int j = 2; j <= 23; ++j)
    for (int i = 3; i <= 50; ++i)
      ASSERT_EQ(display().Pixel(0, 114 + i, 302 + j + 1), Face(i, j)) << i << "," << j;

  PressButton(program(), 3, 15, 8);
  EXPECT_EQ(display().Pixel(0, 114, 302), 15);
  EXPECT_EQ(display().Pixel(0, 166, 327), 8);
  // Back where it was, its bottom row too.
  for (int j = 2; j <= 23; ++j)
    for (int i = 3; i <= 50; ++i)
      ASSERT_EQ(display().Pixel(0, 114 + i, 302 + j), Face(i, j)) << i << "," << j;
  // y 326 held face row 23 while pressed and must be background 7 again.
  EXPECT_EQ(display().Pixel(0, 117, 326), 7);

  EXPECT_EQ(Events(Kind::kPlay), (std::vector<SoundEvent>{{Kind::kPlay, 0, 0, click.string()},
                                                          {Kind::kPlay, 0, 0, click.string()}}));
}

TEST_F(Buttons, Positions) {
  // In the row at y 302, x is 4 + 55 * (index - 1), so button 10 is at 499.
  const std::tuple<int, int, int> positions[] = {{1, 4, 302},  {2, 59, 302},  {10, 499, 302},
                                                 {11, 4, 241}, {12, 59, 241}, {13, 4, 268},
                                                 {14, 59, 268}};
  for (auto [index, x, y] : positions) {
    SCOPED_TRACE(index);
    PressButton(program(), index, 8, 15);
    EXPECT_EQ(display().Pixel(0, x, y), 8);
    EXPECT_EQ(display().Pixel(0, x + 52, y + 25), 15);
    EXPECT_EQ(display().Pixel(0, x - 1, y - 1), 8);
  }
}

TEST_F(Buttons, SilentWithSoundOffOrWithoutDriver) {
  dir_.Write("kzvbuton.snd", "VOC");
  PressButton(program(), 5, 8, 15);  // no driver
  WithDriver();
  program().config.SoundOn = 0;
  PressButton(program(), 5, 15, 8);
  // The speaker writes to log_ too, so a fallback to it would also show up here.
  EXPECT_TRUE(log_.empty());
}

TEST_F(Buttons, UnknownButtonsAreLeftAlone) {
  WithDriver();
  dir_.Write("kzvbuton.snd", "VOC");
  const uint64_t before = display().version();
  PressButton(program(), 0, 8, 15);
  PressButton(program(), 15, 8, 15);
  EXPECT_EQ(display().version(), before);
  EXPECT_TRUE(log_.empty());
}

// ---- Screen effects -----------------------------------------------------------

class ScreenEffects : public SoundFixture {};

// Moves the virtual clock on by ms, pumping the way the program's waits do.
void RunClock(Machine& machine, int ms) {
  for (int i = 0; i < ms; ++i) {
    machine.clock().Advance(1);
    machine.Pump();
  }
}

TEST_F(ScreenEffects, FlashesRunOnTheClockAndEndOnTheirPalette) {
  // The red flash: grey at once, white by tick 3, red from tick 15, the
  // default palette from tick 26; the caller goes on meanwhile.
  FlashRed(program());
  EXPECT_EQ(ElapsedMs(), 0);
  EXPECT_TRUE(machine_->animating());
  EXPECT_EQ(display().PaletteRegister(0), 56);
  RunClock(*machine_, static_cast<int>(TicksToMs(3)) + 1);
  EXPECT_EQ(display().PaletteRegister(0), 63);
  EXPECT_EQ(display().PaletteRegister(7), 63);
  RunClock(*machine_, static_cast<int>(TicksToMs(12)));
  EXPECT_EQ(display().PaletteRegister(0), 4);
  EXPECT_EQ(display().PaletteRegister(15), 4);
  RunClock(*machine_, static_cast<int>(TicksToMs(11)) + 1);
  EXPECT_FALSE(machine_->animating());
  for (int reg = 0; reg < 16; ++reg)
    EXPECT_EQ(display().PaletteRegister(reg), kDefaultPalette[reg]);

  // The white flash: pale blue from tick 1, black at tick 4; it leaves the
  // background black and the rest alone.
  const int64_t start = ElapsedMs();
  FlashWhite(program());
  EXPECT_EQ(ElapsedMs(), start);
  RunClock(*machine_, static_cast<int>(TicksToMs(1)) + 1);
  EXPECT_EQ(display().PaletteRegister(0), 15);
  RunClock(*machine_, static_cast<int>(TicksToMs(3)) + 1);
  EXPECT_FALSE(machine_->animating());
  EXPECT_EQ(display().PaletteRegister(0), 0);
  for (int reg = 1; reg < 16; ++reg)
    EXPECT_EQ(display().PaletteRegister(reg), kDefaultPalette[reg]);
}

TEST_F(ScreenEffects, RingsGrowOnTheClockAndLeaveTheirAreaBlack) {
  display().FilledBox(0, 0, 639, 200, 1);
  ExplosionRings(program());
  EXPECT_EQ(ElapsedMs(), 0);
  // 25 steps of 2 ms in: the first red ring has reached radius 26.
  RunClock(*machine_, 50);
  EXPECT_EQ(display().Pixel(0, 550 + 25, 110), 4);
  EXPECT_EQ(display().Pixel(0, 550 + 40, 110), 1);
  RunClock(*machine_, 800);
  EXPECT_FALSE(machine_->animating());
  for (int r : {1, 25, 50}) {
    EXPECT_EQ(display().Pixel(0, 550 + r, 110), 0) << r;
    EXPECT_EQ(display().Pixel(0, 540 - r, 120), 0) << r;
  }
  EXPECT_EQ(display().Pixel(0, 400, 110), 1);  // outside every ring
}

}  // namespace
}  // namespace kz::test
