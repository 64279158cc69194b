// The 24- and 40-row terminal, the console's value fields and the download
// animation.

#include "core/display_mode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "context/program.h"
#include "core/capture.h"
#include "core/download_hooks.h"
#include "sound/sound.h"
#include "support/status_line_watch.h"
#include "support/temp_dir.h"
#include "support/test_machine.h"
#include "ui/alerts.h"

namespace kz {
namespace {

using test::ButtonFrame;

constexpr int kPanelColour = 5;  // what the test puts on the second page

class DisplayModeTest : public ::testing::Test {
 protected:
  DisplayModeTest() : machine(MakeTestMachine(dir.path())), program(*machine, Options{}) {
    program.config.SoundOn = 0;
    program.GameName = "TRADE";
    // The console panel kept on the second page at start-up.
    display().SetDrawPage(1);
    display().FilledBox(0, 200, 639, 349, kPanelColour);
    display().SetDrawPage(0);
    display().FilledBox(0, 200, 639, 349, kPanelColour);
    ClearStatusLine(display());
  }

  Display& display() { return machine->display; }

  // True when the 8 x 8 cell at (x, y) of page 0 shows the text's glyph in
  // fg on bg.
  bool TextAt(const std::string& text, int x, int y, int fg, int bg) {
    Display expected;
    GraphicsPrint(expected, 0, text, x, y, fg, bg, 8);
    for (int dy = 0; dy < 8; ++dy)
      for (int dx = 0; dx < 8 * static_cast<int>(text.size()); ++dx)
        if (display().Pixel(0, x + dx, y + dy) != expected.Pixel(0, x + dx, y + dy)) return false;
    return true;
  }

  void WriteRows(int rows) {
    for (int r = 1; r <= rows; ++r) {
      display().SetCursor(r, 1);
      display().PrintText("row " + std::to_string(r), 7);
    }
  }

  int Lit(int x1, int y1, int x2, int y2) {
    int lit = 0;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) lit += display().Pixel(0, x, y) != 0;
    return lit;
  }

  test::TempDir dir;
  std::unique_ptr<Machine> machine;
  Program program;
};

TEST_F(DisplayModeTest, FortyRowsBlankThePanelButKeepTheStatusLine) {
  ToggleDisplayMode(program);
  EXPECT_EQ(program.terminal.TerminalRows, 40);
  // Only the stars light the freed panel area (at most 50 of them, all in
  // its upper 112 rows).
  EXPECT_GT(Lit(0, 200, 639, 311), 0);
  EXPECT_LE(Lit(0, 200, 639, 311), 50);
  EXPECT_EQ(Lit(0, 312, 639, 330), 0);
  EXPECT_TRUE(test::StatusLineShows(display(), "", 0));
  EXPECT_EQ(display().Pixel(0, 0, 331), kPanelColour);
}

TEST_F(DisplayModeTest, BackFromRow36KeepsTheRowsEndingThereAtTheTop) {
  ToggleDisplayMode(program);
  WriteRows(40);
  display().SetCursor(36, 5);
  ToggleDisplayMode(program);
  EXPECT_EQ(program.terminal.TerminalRows, 24);
  // Rows 13..36 are now rows 1..24; the cursor keeps its line.
  EXPECT_TRUE(TextAt("row 13", 0, 0, 7, 0));
  EXPECT_TRUE(TextAt("row 36", 0, 8 * 23, 7, 0));
  EXPECT_EQ(display().cursor_row(), 24);
  EXPECT_EQ(display().cursor_column(), 5);
  EXPECT_EQ(program.terminal.line_row, 24);
  // The panel is back from the second page, its fields drawn again.
  EXPECT_EQ(display().Pixel(0, 630, 210), kPanelColour);
  EXPECT_EQ(display().Pixel(0, 128, 242), 3);
}

TEST_F(DisplayModeTest, BackWithTheCursorInTheUpperRowsKeepsTheTop) {
  ToggleDisplayMode(program);
  WriteRows(40);
  display().SetCursor(10, 3);
  ToggleDisplayMode(program);
  EXPECT_TRUE(TextAt("row 1", 0, 0, 7, 0));
  EXPECT_TRUE(TextAt("row 24", 0, 8 * 23, 7, 0));
  EXPECT_EQ(display().cursor_row(), 10);
  EXPECT_EQ(display().cursor_column(), 3);
  // Rows 26 and below are gone under the panel.
  EXPECT_EQ(display().Pixel(0, 630, 260), kPanelColour);
}

TEST_F(DisplayModeTest, StatusFieldsShowTheGameAndItsFigures) {
  program.vars[16] = "1234";
  program.vars[15] = "12 > 274";
  program.vars[29] = " 77";
  program.universe.ExploredPercent = 42;
  display().SetCursor(5, 6);
  RedrawStatusFields(program);
  // "TRADE" centred in the 92-pixel field from x 126.
  EXPECT_TRUE(TextAt("TRADE", 152, 244, 1, 3));
  EXPECT_TRUE(TextAt("1234", 237, 244, 14, 3));
  EXPECT_TRUE(TextAt("12 > 274", 183, 272, 14, 3));
  EXPECT_TRUE(TextAt(" 77", 581, 307, 14, 3));
  // "  42%" at row 35, column 16, by exclusive-or: yellow on the cyan box.
  EXPECT_TRUE(TextAt("42%", 136, 272, 14, 3));
  EXPECT_EQ(display().Pixel(0, 127, 270), 3);
  // No capture and no recorder: the buttons are left as they are.
  EXPECT_EQ(ButtonFrame(display(), 3), kPanelColour);
  EXPECT_EQ(ButtonFrame(display(), 14), kPanelColour);
  EXPECT_EQ(display().cursor_row(), 5);
  EXPECT_EQ(display().cursor_column(), 6);
}

TEST_F(DisplayModeTest, StatusFieldsShowTheCaptureAndRecorderButtonsPressed) {
  program.capture.CaptureOn = true;
  program.capture.FlightMode = kFlightPlayback;
  RedrawStatusFields(program);
  EXPECT_EQ(ButtonFrame(display(), 3), kButtonPressedBorder);
  EXPECT_EQ(ButtonFrame(display(), 14), kButtonPressedBorder);
}

TEST_F(DisplayModeTest, StatusFieldsAreNotDrawnWithFortyRows) {
  program.terminal.TerminalRows = 40;
  program.capture.CaptureOn = true;
  const std::vector<uint8_t> before(display().PageData(0),
                                    display().PageData(0) + kScreenWidth * kScreenHeight);
  RedrawStatusFields(program);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), display().PageData(0)));
}

TEST_F(DisplayModeTest, ACaptureStartedInFortyRowsShowsWhenThePanelReturns) {
  ToggleDisplayMode(program);
  program.capture.CaptureOn = true;
  ToggleDisplayMode(program);
  EXPECT_EQ(ButtonFrame(display(), 3), kButtonPressedBorder);
  EXPECT_EQ(ButtonFrame(display(), 14), kPanelColour);
}

// The animation's figures, drawn on a scratch page.
std::vector<uint8_t> FiguresDrawn(const std::deque<AnimationFigure>& figures) {
  Display scratch;
  for (const AnimationFigure& f : figures) {
    const auto& c = f.corners;
    scratch.Line(c[0].x, c[0].y, c[1].x, c[1].y, 1);
    scratch.Line(c[1].x, c[1].y, c[2].x, c[2].y, 1);
    scratch.Line(c[2].x, c[2].y, c[0].x, c[0].y, 1);
  }
  return std::vector<uint8_t>(scratch.PageData(0), scratch.PageData(0) + kScreenWidth * 202);
}

TEST_F(DisplayModeTest, DownloadAnimationTrailsTwentyFiguresInsideItsBox) {
  program.config.SpaceGraphics = 0;  // no stars, so every lit pixel is a figure
  display().FilledBox(0, 0, 639, 349, 0);
  DownloadAnimation(program);
  const DownloadAnimationState& a = program.download_animation;
  EXPECT_EQ(display().Pixel(0, 0, 0), 7);
  EXPECT_EQ(display().Pixel(0, 639, 201), 7);
  EXPECT_EQ(a.colour, 14);
  ASSERT_EQ(a.history.size(), 1u);
  EXPECT_EQ(display().Pixel(0, a.history[0].corners[0].x, a.history[0].corners[0].y), 14);

  std::vector<int> colours;
  for (int step = 2; step <= 1000; ++step) {
    DownloadAnimation(program);
    if (step % 76 == 0) colours.push_back(a.colour);
    for (const AnimationCorner& corner : a.current.corners) {
      ASSERT_GE(corner.x, 0);
      ASSERT_LE(corner.x, 639);
      ASSERT_GE(corner.y, 0);
      ASSERT_LE(corner.y, 200);
      ASSERT_NE(corner.dx, 0);
      ASSERT_NE(corner.dy, 0);
    }
  }
  EXPECT_EQ(a.history.size(), 20u);
  for (int colour : colours) {
    EXPECT_GE(colour, 2);
    EXPECT_LE(colour, 15);
  }
  // Inside the outline, only the last 20 figures remain; the newest whole.
  const std::vector<uint8_t> trail = FiguresDrawn(a.history);
  const std::vector<uint8_t> newest = FiguresDrawn({a.history.back()});
  for (int y = 1; y <= 200; ++y)
    for (int x = 1; x <= 638; ++x) {
      const size_t i = static_cast<size_t>(y * kScreenWidth + x);
      const uint8_t pixel = display().Pixel(0, x, y);
      if (pixel != 0) {
        ASSERT_NE(trail[i], 0) << x << "," << y;
      }
      if (newest[i] != 0) {
        ASSERT_EQ(pixel, a.colour) << x << "," << y;
      }
    }
}

}  // namespace
}  // namespace kz
