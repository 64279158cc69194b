// The scroll-back of the last 120 lines and the paged line viewer.

#include "core/scrollback.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "app/keys.h"
#include "context/program.h"
#include "core/line_viewer.h"
#include "core/terminal.h"
#include "platform/key_script.h"
#include "platform/keyboard.h"
#include "sound/sound.h"
#include "support/status_line_watch.h"
#include "support/temp_dir.h"
#include "support/test_machine.h"

namespace kz {
namespace {

TEST(ScrollBackTest, The121stLineDropsTheOldest) {
  test::TempDir dir;
  auto machine = MakeTestMachine(dir.path());
  Program program(*machine, Options{});
  for (int i = 1; i <= 120; ++i) StoreScrollBack(program, "line " + std::to_string(i));
  EXPECT_EQ(program.scrollback.ScrollBackCount(), 120);
  EXPECT_EQ(program.scrollback.Entry(1), "line 1");

  StoreScrollBack(program, "line 121");
  EXPECT_EQ(program.scrollback.ScrollBackCount(), 120);
  EXPECT_EQ(program.scrollback.Entry(1), "line 2");
  EXPECT_EQ(program.scrollback.Entry(119), "line 120");
  EXPECT_EQ(program.scrollback.Entry(120), "line 121");
}

TEST(ScrollBackTest, KeepsTheWholeReceivedLineWithoutColoursAndNothingInQuietModes) {
  test::TempDir dir;
  auto machine = MakeTestMachine(dir.path());
  Program program(*machine, Options{});
  const std::string wide(150, 'w');
  // Adding to a std::string makes the whole expression one, so the loop feeds just the text and no
  // terminating zero byte. The 150 letters are wider than a screen row, yet must come back as one
  // entry with the colour sequences gone.
  for (char c : "\x1b[1;33m" + wide + "\x1b[0m end\r\n")
    TerminalFeed(program, std::string_view(&c, 1));
  ASSERT_EQ(program.scrollback.ScrollBackCount(), 1);
  EXPECT_EQ(program.scrollback.Entry(1), wide + " end");

  program.terminal.QuietMode = kQuietBuiltInMacro;
  // The std::string wrapper matters: looping over the bare literal would also feed its closing
  // zero byte.
  for (char c : std::string("collected\r\n")) TerminalFeed(program, std::string_view(&c, 1));
  EXPECT_EQ(program.scrollback.ScrollBackCount(), 1);
}

// Draws text the way the viewer draws a record, on a scratch page.
bool RecordShown(const Display& display, const std::string& record, int y) {
  Display expected;
  GraphicsPrint(expected, 0, record, 17, y, 8, 7, 8);
  // Only the record's own cells are compared, eight pixel rows by kViewLineWidth characters from x
  // 17. Callers pass text padded to the full width, so leftovers of a longer record behind a short
  // one count as a difference.
  for (int dy = 0; dy < 8; ++dy)
    for (int x = 17; x < 17 + 8 * kViewLineWidth; ++x)
      if (display.Pixel(0, x, y + dy) != expected.Pixel(0, x, y + dy)) return false;
  return true;
}

// LineViewer takes the page position from top, bottom and count and leaves the new one there, so
// each View in a test goes on where the last one stopped. The recorded sounds add up in the same
// way.
class LineViewerTest : public ::testing::Test {
 protected:
  LineViewerTest() : machine(MakeTestMachine(dir.path())), program(*machine, Options{}) {
    // Done in the body because sounds is declared after machine and does not exist yet while
    // machine is being initialised.
    machine->SetSpeaker(std::make_unique<RecordingSpeaker>(sounds));
  }

  // Starts from an empty buffer so that records do not pile up between calls. The position is left
  // alone; a test sets top, bottom and count to suit.
  void Fill(int records) {
    buffer = ViewBuffer{};
    for (int i = 1; i <= records; ++i) buffer.Add("record " + std::to_string(i));
  }

  // Runs the viewer on the keys; any other key after them ends it.
  void View(std::string_view keys, bool sound_on = true) {
    machine->SetKeyScript(ParseKeyScript(std::string(keys) + "{ESC}"));
    LineViewer(program, buffer, top, bottom, count, sound_on);
  }

  // A running total since the fixture was built, not the bells of the last View.
  int Bells() const {
    int bells = 0;
    for (const SoundEvent& e : sounds) bells += e.kind == SoundEvent::Kind::kBeep;
    return bells;
  }

  // True when the 22 viewer rows show records top..bottom.
  bool ShowsPage() const {
    // With top at 4, the first row must show record 4 and the last record 25. Rows past the end of
    // the list are compared with blank records.
    for (int i = 0; i < kViewPageLines; ++i)
      if (!RecordShown(machine->display, buffer.Record(top + i), 16 + 8 * i)) return false;
    return true;
  }

  // The order of these members is needed: machine is built from dir's path, and program from
  // machine.
  test::TempDir dir;
  std::unique_ptr<Machine> machine;
  Program program;
  std::vector<SoundEvent> sounds;
  ViewBuffer buffer;
  // Both ends are counted from 1 and included, so 1 to 22 is a full page.
  int top = 1, bottom = 22, count = 0;
};

// Short records are padded, long ones cut, and a number past the end gives a blank record, which
// lets a short list fill a whole page.
TEST_F(LineViewerTest, RecordsAreSeventySixCharacters) {
  buffer.Add("short");
  buffer.Add(std::string(100, 'x'));
  EXPECT_EQ(buffer.Record(1), "short" + std::string(71, ' '));
  EXPECT_EQ(buffer.Record(2), std::string(76, 'x'));
  EXPECT_EQ(buffer.Record(3), std::string(76, ' '));
}

TEST_F(LineViewerTest, FiftyRecordsPageDownTwiceThenUp) {
  Fill(50);
  count = 50;
  struct Step {
    const char* keys;
    int top, bottom, bells;
  };
  // Each row starts from the position and bell count the row before left. In the last one, 3 to 24
  // pages to 24 to 45, then stops at 29 to 50 instead of 45 to 66, and the line down finds no more
  // records and rings.
  const Step steps[] = {
      {"{PGDN}", 22, 43, 0},                        // the last line stays as the new first
      {"{PGDN}", 29, 50, 0},                        // the end of the list is not passed
      {"{PGUP}", 8, 29, 0},                         // the first line stays as the new last
      {"{PGUP}", 1, 22, 0},  {"{PGUP}", 1, 22, 1},  // at the top: only the bell
      {"{UP}", 1, 22, 2},    {"{DOWN}{DOWN}{DOWN}", 4, 25, 2},
      {"{UP}", 3, 24, 2},    {"{PGDN}{PGDN}{DOWN}", 29, 50, 3},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.keys);
    View(s.keys);
    EXPECT_EQ(top, s.top);
    EXPECT_EQ(bottom, s.bottom);
    EXPECT_EQ(count, 50);
    EXPECT_EQ(Bells(), s.bells);
  }
}

// The short bottom and count are both raised to 22, so the one page is top and end at once and
// each of the four keys can only ring.
TEST_F(LineViewerTest, AFiveRecordListIsPagedAsTwentyTwoAndOnlyRings) {
  Fill(5);
  bottom = 5;
  count = 5;
  View("{PGDN}{DOWN}{PGUP}{UP}");
  EXPECT_EQ(top, 1);
  EXPECT_EQ(bottom, 22);
  EXPECT_EQ(count, 22);
  EXPECT_EQ(Bells(), 4);
}

TEST_F(LineViewerTest, TheBellOnlyWithSoundOn) {
  Fill(5);
  bottom = 5;
  count = 5;
  // The same four keys ring four times with sound on, so the silence here comes from the flag.
  View("{PGDN}{DOWN}{PGUP}{UP}", false);
  EXPECT_EQ(Bells(), 0);
}

TEST_F(LineViewerTest, OrdinaryAndOtherExtendedKeysEndTheViewer) {
  Fill(50);
  count = 50;
  for (const char* key : {"q", "{ENTER}", "{HOME}", "{END}", "{F1}", "{LEFT}"}) {
    SCOPED_TRACE(key);
    // The page down is a probe: had the viewer stayed open after the first key, it would have
    // moved top from 1 to 22.
    machine->SetKeyScript(ParseKeyScript(std::string(key) + "{PGDN}"));
    LineViewer(program, buffer, top, bottom, count, true);
    EXPECT_EQ(top, 1);
    // The unread key may still be in the script or already in the keyboard buffer, so only both
    // being empty means it was consumed.
    EXPECT_FALSE(machine->keyboard.empty() && machine->script_exhausted())
        << "the page key after it is still waiting";
    // A page down left here would be read by the viewer of the next round.
    machine->keyboard.Clear();
  }
}

TEST_F(LineViewerTest, TheScreenAlwaysShowsRecordsTopToBottom) {
  // The fixed seed gives the same moves on each run, so a failure can be repeated.
  std::mt19937 random(7);
  const char* moves[] = {"{UP}", "{DOWN}", "{PGUP}", "{PGDN}"};
  // The sizes sit around the page limits: 43 is where one page down from the top, 22 to 43, lands
  // exactly on the end.
  for (int records : {1, 21, 22, 23, 43, 50, 120}) {
    SCOPED_TRACE(records);
    Fill(records);
    top = 1;
    bottom = std::min(records, 22);
    count = records;
    // The caller draws the first page.
    machine->display.FilledBox(10, 7, 632, 193, 7);
    for (int i = 0; i < 22; ++i)
      GraphicsPrint(machine->display, 0, buffer.Record(1 + i), 17, 16 + 8 * i, 8, 7, 8);
    for (int step = 0; step < 40; ++step) {
      const char* move = moves[random() % 4];
      View(move);
      // The assertions stop at the first wrong move, since later moves build on its position.
      ASSERT_EQ(bottom, top + 21) << move;
      ASSERT_GE(top, 1);
      ASSERT_LE(bottom, std::max(records, 22));
      ASSERT_TRUE(ShowsPage()) << "after " << move << " at " << top;
    }
  }
}

TEST(ShowScrollBackTest, ShowsTheNewestLinesAtTheBottomAndRestoresTheScreen) {
  test::TempDir dir;
  const std::string hint(kViewerHint);
  test::WatchingHost* host = nullptr;
  auto machine = test::MakeWatchingMachine(dir.path(), host, {hint}, {90});
  Program program(*machine, Options{});
  for (int i = 1; i <= 30; ++i) StoreScrollBack(program, "line " + std::to_string(i));
  machine->display.FilledBox(0, 0, 639, 201, 5);
  machine->display.SetCursor(7, 9);
  // A copy, because PageData points at the live page that the viewer draws over.
  const std::vector<uint8_t> before(machine->display.PageData(0),
                                    machine->display.PageData(0) + kScreenWidth * kScreenHeight);

  machine->SetKeyScript(ParseKeyScript("{WAIT 1}{PGUP}{ESC}"));
  ShowScrollBack(program);
  ASSERT_FALSE(host->screen.empty()) << "the hint was shown";
  // ShowScrollBack has put the old screen back by now, so the viewer's page can be checked only in
  // the copy the host took.
  Display shown;
  std::copy(host->screen.begin(), host->screen.end(), shown.MutablePageData(0));
  // The last screen seen is after the page up: records 78..99 of the 120
  // places, of which the first 90 are blank (30 lines kept).
  EXPECT_TRUE(RecordShown(shown, std::string(76, ' '), 16));
  EXPECT_TRUE(RecordShown(shown, std::string(76, ' '), 16 + 8 * 12));
  EXPECT_TRUE(RecordShown(shown, "line 1" + std::string(70, ' '), 16 + 8 * 13));
  EXPECT_TRUE(RecordShown(shown, "line 9" + std::string(70, ' '), 16 + 8 * 21));
  EXPECT_TRUE(test::StatusLineShows(shown, hint, 90));

  const uint8_t* after = machine->display.PageData(0);
  EXPECT_TRUE(std::equal(before.begin(), before.begin() + kScreenWidth * 201, after));
  EXPECT_EQ(machine->display.cursor_row(), 7);
  EXPECT_EQ(machine->display.cursor_column(), 9);
}

TEST(ShowScrollBackTest, FirstPageEndsWithTheNewestLine) {
  test::TempDir dir;
  const std::string hint(kViewerHint);
  test::WatchingHost* host = nullptr;
  auto machine = test::MakeWatchingMachine(dir.path(), host, {hint}, {90});
  Program program(*machine, Options{});
  for (int i = 1; i <= 130; ++i) StoreScrollBack(program, "line " + std::to_string(i));
  machine->SetKeyScript(ParseKeyScript("{WAIT 1}{ESC}"));
  ShowScrollBack(program);
  ASSERT_FALSE(host->screen.empty());
  Display shown;
  std::copy(host->screen.begin(), host->screen.end(), shown.MutablePageData(0));
  EXPECT_TRUE(RecordShown(shown, "line 109" + std::string(68, ' '), 16));
  EXPECT_TRUE(RecordShown(shown, "line 130" + std::string(68, ' '), 16 + 8 * 21));
}

// The player reaches the scroll-back with F1 and S and pages it with the keys.
TEST(ShowScrollBackTest, F1PagesThroughTheGameLinesJustReceived) {
  test::TempDir dir;
  const std::string hint(kViewerHint);
  test::WatchingHost* host = nullptr;
  auto machine = test::MakeWatchingMachine(dir.path(), host, {hint}, {90});
  Program program(*machine, Options{});
  for (int i = 1; i <= 60; ++i)
    for (char c : "Sector  : " + std::to_string(i) + "\r\n")
      TerminalFeed(program, std::string_view(&c, 1));
  // The places worked out below hold only if exactly 60 lines were kept: line n is then in place
  // 60 + n.
  ASSERT_EQ(program.scrollback.ScrollBackCount(), 60);

  // F1 opens the library; S is its scroll-back entry.
  machine->SetKeyScript(ParseKeyScript("{WAIT 1}s{PGUP}{UP}{ESC}{ESC}"));
  // F1 is handed over directly, so the key script starts with what is typed inside the library.
  HandleExtendedKey(program, keys::FunctionKey(1));
  ASSERT_FALSE(host->screen.empty()) << "the viewer's hint was shown";
  Display shown;
  std::copy(host->screen.begin(), host->screen.end(), shown.MutablePageData(0));
  // First page: places 99..120, lines 39..60. Page up: places 78..99;
  // one line up: places 77..98, that is lines 17..38.
  auto record = [](int line) {
    std::string text = "Sector  : " + std::to_string(line);
    return text + std::string(kViewLineWidth - text.size(), ' ');
  };
  EXPECT_TRUE(RecordShown(shown, record(17), 16));
  EXPECT_TRUE(RecordShown(shown, record(38), 16 + 8 * 21));
  EXPECT_TRUE(machine->script_exhausted()) << "Escape closed the viewer, then the library";
}

}  // namespace
}  // namespace kz
