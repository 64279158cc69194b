#include <gtest/gtest.h>

#include <string>

#include "sound/sound_fixture.h"
#include "support/status_line_watch.h"
#include "ui/alerts.h"
#include "ui/graphics.h"

namespace kz::test {
namespace {

class StatusNoticeTest : public SoundFixture {};

// A notice shows at once and holds nothing: the clock has not moved when it
// returns; it goes once its time has passed, with no sound.
TEST_F(StatusNoticeTest, ShowsWithoutHoldingTheProgramAndGoesAfterItsTime) {
  const int64_t before_ms = ElapsedMs();
  StatusNotice(program(), "Capture started: GAME.LOG");
  EXPECT_EQ(ElapsedMs(), before_ms);
  EXPECT_TRUE(
      StatusLineShows(display(), "Capture started: GAME.LOG", AlertX("Capture started: GAME.LOG")));
  EXPECT_TRUE(log_.empty());
  WaitTicks(*machine_, 10);
  EXPECT_FALSE(StatusLineShows(display(), "", 0));
  WaitTicks(*machine_, 10);
  EXPECT_TRUE(StatusLineShows(display(), "", 0));
}

// What comes on the status line after a notice stays: the notice's end
// does not clear another text.
TEST_F(StatusNoticeTest, ALaterTextOnTheStatusLineIsLeftAlone) {
  StatusNotice(program(), "Macro ALT-B started");
  ClearStatusLine(display());
  GraphicsPrint(display(), 0, "a question", 8, kStatusTextY, kYellow, kLightBlue, 8);
  WaitTicks(*machine_, 40);
  EXPECT_TRUE(StatusLineShows(display(), "a question", 8));
}

}  // namespace
}  // namespace kz::test
