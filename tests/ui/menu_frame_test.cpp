#include "ui/menu_frame.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "platform/colours.h"
#include "platform/key_script.h"
#include "platform/machine.h"
#include "sound/sound_fixture.h"
#include "ui/alerts.h"
#include "ui/graphics.h"

namespace kz::test {
namespace {

constexpr int kButton = 13;

class MenuFrameTest : public SoundFixture {
 protected:
  MenuFrameTest() {
    // A key still to come: the run is not ending.
    machine_->SetKeyScript(ParseKeyScript("x"));
    for (int y = 0; y < kScreenHeight; y += 2) display().FilledBox(0, y, kScreenWidth - 1, y, 5);
    GraphicsPrint(display(), 0, "status text", 200, 337, kYellow, kLightBlue, 8);
    ReleaseButton(program(), kButton);
    display().SetCursor(5, 7);
    before_ = Page();
  }

  std::vector<uint8_t> Page() {
    const uint8_t* page = display().PageData(0);
    return std::vector<uint8_t>(page, page + kScreenWidth * kScreenHeight);
  }

  // Opens a frame over the top of the screen, draws over it and the cursor,
  // and leaves by `leave`.
  template <typename Leave>
  void OpenDrawAndLeave(const MenuFrameLayout& layout, Leave leave) {
    MenuFrame frame(program(), layout);
    display().FilledBox(0, 0, kScreenWidth - 1, 201, kLightGrey);
    display().SetCursor(20, 30);
    drawn_ = Page();
    leave(frame);
  }

  std::vector<uint8_t> before_;
  std::vector<uint8_t> drawn_;
};

const MenuFrameLayout kLayout{
    .button = kButton, .saved = {0, 0, kScreenWidth - 1, 201}, .clear_status_line = false};

TEST_F(MenuFrameTest, EveryWayOutPutsTheScreenCursorAndButtonBack) {
  struct Case {
    const char* name;
    bool throws;
  };
  for (const Case& c : {Case{"leaving the scope", false}, Case{"an error", true}}) {
    SCOPED_TRACE(c.name);
    try {
      OpenDrawAndLeave(kLayout, [&](MenuFrame&) {
        if (c.throws) throw std::runtime_error("disk full");
      });
    } catch (const std::runtime_error&) {
    }
    EXPECT_NE(drawn_, before_);
    EXPECT_EQ(Page(), before_);
    EXPECT_EQ(display().cursor_row(), 5);
    EXPECT_EQ(display().cursor_column(), 7);
  }
}

TEST_F(MenuFrameTest, TheButtonShowsPressedWhileOpenOnlyWithTheConsole) {
  std::vector<uint8_t> opened;
  {
    MenuFrame frame(program(), kLayout);
    opened = Page();
  }
  EXPECT_NE(opened, before_);
  EXPECT_EQ(Page(), before_);
  PressButtonDown(program(), kButton);
  EXPECT_EQ(Page(), opened);  // the frame showed the button pressed, nothing else
  ReleaseButton(program(), kButton);
  // Without the console the button is left alone.
  program().terminal.TerminalRows = kFullTerminalRows;
  {
    MenuFrame frame(program(), kLayout);
    EXPECT_EQ(Page(), before_);
  }
  EXPECT_EQ(Page(), before_);
}

TEST_F(MenuFrameTest, ClosingEarlyClearsAsLaidOutAndTheDestructorDoesNothingMore) {
  const MenuFrameLayout layout{.button = MenuFrameLayout::kNoButton,
                               .saved = {0, 0, kScreenWidth - 1, 100},
                               .cleared = {0, 0, kScreenWidth - 1, 101},
                               .clear_status_line = true};
  OpenDrawAndLeave(layout, [&](MenuFrame& frame) {
    frame.Close();
    display().SetCursor(2, 2);
  });
  EXPECT_EQ(display().cursor_row(), 2);  // not moved again by the destructor
  // The saved rows are back, the cleared row below them is black, the rest
  // keeps what was drawn; the status line is clear.
  EXPECT_EQ(display().Pixel(0, 10, 100), before_[100 * kScreenWidth + 10]);
  EXPECT_EQ(display().Pixel(0, 10, 101), kBlack);
  EXPECT_EQ(display().Pixel(0, 10, 150), kLightGrey);
  for (int x = 200; x < 290; ++x) ASSERT_EQ(display().Pixel(0, x, 340), kLightBlue) << x;
}

TEST_F(MenuFrameTest, ARunEndingInsideTheFrameLeavesItsLastScreen) {
  machine_->SetKeyScript({});  // no key can come any more
  try {
    OpenDrawAndLeave(kLayout, [](MenuFrame&) { throw ScriptEnded{}; });
  } catch (const ScriptEnded&) {
  }
  EXPECT_EQ(Page(), drawn_);
  EXPECT_EQ(display().cursor_row(), 20);
}

TEST_F(MenuFrameTest, ADismissedFramePutsNothingBack) {
  OpenDrawAndLeave(kLayout, [](MenuFrame& frame) { frame.Dismiss(); });
  EXPECT_EQ(Page(), drawn_);
}

}  // namespace
}  // namespace kz::test
