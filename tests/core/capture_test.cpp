// The capture file: the name the player's answer gives, the overwrite
// question, the date header and the lines the terminal writes to it.

#include "core/capture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "context/program.h"
#include "core/receive_pump.h"
#include "core/terminal.h"
#include "platform/key_script.h"
#include "platform/test_line.h"
#include "sound/sound.h"
#include "support/status_line_watch.h"
#include "support/temp_dir.h"
#include "ui/alerts.h"

namespace kz {
namespace {

using test::ButtonFrame;

// Checks the capture at two levels. The name and header functions are called directly on tables of
// inputs, while the fixture runs a whole Program over a temporary directory, with a scripted
// keyboard and a test line in place of the player and the game. In those tests the key script is
// set first, ToggleCapture reads the answers from it, Receive passes text through the terminal,
// and the log is then read back from disk. Reading the file rather than the program's state shows
// what was really written at that moment.
TEST(CaptureFileNameTest, AnswersGiveDirectoryFilesEndingInLog) {
  struct Case {
    const char* answer;
    const char* name;  // "" = no file, the capture stays off
  };
  // The expected names fix the order of the steps: outer blanks go, eight characters are kept, the
  // text ends at its first dot, and only then is the directory part dropped. So "C:\LOG.X" becomes
  // "C:\LOG" and then LOG, while "../../x" is already empty at its first dot.
  const Case cases[] = {
      {"myfile.txt", "myfile.LOG"},
      {"verylongname", "verylong.LOG"},
      {"   trade", "trade.LOG"},         // leading blanks go
      {"trade   ", "trade.LOG"},         // DOS names hold no trailing blanks
      {"  abcdefghij", "abcdefgh.LOG"},  // cut after the blanks are gone
      {"a.b.c", "a.LOG"},
      {"abcdefgh.", "abcdefgh.LOG"},
      {"Log1", "Log1.LOG"},
      {"", ""},
      {"    ", ""},
      {".hidden", ""},
      // A name never leaves the game's directory.
      {"../../x", ""},
      {"/tmp/ab", "ab.LOG"},
      {"C:\\LOGS\\A", ""},  // the 8 kept are "C:\LOGS\", a directory
      {"C:\\LOG.X", "LOG.LOG"},
      {"c:game", "game.LOG"},
      {"sub/", ""},
      {"*", ""},
      {"a?b", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    EXPECT_EQ(CaptureFileName(c.answer), c.name);
  }
}

TEST(CaptureHeaderTest, DateThenSixBlanksAndTwentyNineStars) {
  // The arguments are month, day, year, and the first two are padded to two digits. The result has
  // no line end; kHeader below adds the one found in the file.
  EXPECT_EQ(CaptureHeader(3, 7, 1996), "03-07-1996      *****************************");
  EXPECT_EQ(CaptureHeader(12, 31, 2026), "12-31-2026      *****************************");
}

// Runs a program whose host watches for the overwrite question, so a test can tell from host->seen
// whether it was shown.
class CaptureTest : public ::testing::Test {
 protected:
  CaptureTest()
      : machine(test::MakeWatchingMachine(dir.path(), host, {std::string(kCaptureExists)}, {95},
                                          LocalTime{1995, 3, 7, 18, 30, 0, 2, 66600.0})),
        program(*machine, Options{}) {
    // The machine takes ownership of the line, so the plain pointer must be taken before the move.
    auto test_line = std::make_unique<TestLine>();
    line = test_line.get();
    machine->SetSerial(std::move(test_line));
    program.GameName = "TRADE";
    program.config.SoundOn = 0;
  }

  // Call this before a ToggleCapture that asks something; switching the capture off reads no keys.
  void Keys(std::string_view script) { machine->SetKeyScript(ParseKeyScript(script)); }
  // One burst of received text, drained from the line as the main loop
  // does: one byte per call to the terminal.
  void Receive(std::string_view bytes) {
    line->Receive(bytes);
    DrainLine(program);
  }

  // The order of these members matters. The constructor needs dir.path() to build the machine,
  // host must be initialised before MakeWatchingMachine receives it, and program refers to the
  // machine.
  test::TempDir dir;
  test::WatchingHost* host = nullptr;
  std::unique_ptr<Machine> machine;
  Program program;
  TestLine* line = nullptr;
};

// The date comes from the fixed clock the fixture gives the machine, March 7, 1995.
constexpr char kHeader[] = "03-07-1995      *****************************\r\n";

TEST_F(CaptureTest, CapturesTheCompletedLinesUntilF3Again) {
  Keys("myfile.txt{ENTER}");
  ToggleCapture(program);
  EXPECT_TRUE(program.capture.CaptureOn);
  EXPECT_EQ(ButtonFrame(machine->display, 3), kButtonPressedBorder);
  EXPECT_EQ(dir.Read("myfile.LOG"), kHeader);

  Receive("\x1b[1;36mSector  : 274 in The Void\r\n\r\nCommand [TL=00:00:00]:[274] (?=Help)? : ");
  EXPECT_EQ(dir.Read("myfile.LOG"), std::string(kHeader) + "Sector  : 274 in The Void\r\n\r\n");

  ToggleCapture(program);
  EXPECT_FALSE(program.capture.CaptureOn);
  EXPECT_EQ(ButtonFrame(machine->display, 3), kButtonReleasedBorder);
  Receive("D\r\nafter\r\n");
  EXPECT_EQ(dir.Read("myfile.LOG"), std::string(kHeader) + "Sector  : 274 in The Void\r\n\r\n");
  EXPECT_TRUE(host->seen.empty()) << "no question for a new file";
}

// The lines of a burst are on disk once the line has gone quiet, even when
// the program is killed (no exit, no close) before the next burst ends.
TEST_F(CaptureTest, TheLinesOfABurstSurviveAKillBeforeTheNextBurst) {
  Keys("burst{ENTER}");
  ToggleCapture(program);
  std::fflush(nullptr);  // the child must not write the parent's buffers again
  // The child gets its own copy of the program but writes to the same directory, which the parent
  // reads afterwards.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Receive("Sector  : 1 in Sol\r\nWarps to Sector(s) :  2 - 3\r\n\r\n");
    // These bytes are only queued on the line, not drained: the next burst has arrived but the
    // terminal has not seen it.
    line->Receive("Command [TL=00:00:00]:[1] (?=Help)? : D\r\nSector  : 1");
    // SIGKILL cannot be caught, so no destructor runs and no stdio buffer is flushed. Whatever the
    // parent finds was written out during the first Receive.
    kill(getpid(), SIGKILL);
    // Reached only if the kill fails. A plain return would run the parent's remaining tests and
    // destructors in the child too.
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(dir.Read("burst.LOG"),
            std::string(kHeader) + "Sector  : 1 in Sol\r\nWarps to Sector(s) :  2 - 3\r\n\r\n");
}

TEST(CaptureRefusalTest, ALogThatCannotBeOpenedIsRefusedAndTheRunGoesOn) {
  test::TempDir dir;
  std::filesystem::create_directories(dir.path() / "logs.LOG");
  const std::string alert = "Unable to open logs.LOG: Is a directory";
  test::WatchingHost* host = nullptr;
  auto machine = test::MakeWatchingMachine(dir.path(), host, {alert}, {test::AlertX(alert)});
  Program program(*machine, Options{});
  program.GameName = "TRADE";
  program.config.SoundOn = 0;
  machine->SetKeyScript(ParseKeyScript("logs{ENTER}"));
  ToggleCapture(program);
  EXPECT_EQ(host->seen, std::vector<std::string>{alert});
  EXPECT_FALSE(program.capture.CaptureOn);
  EXPECT_EQ(ButtonFrame(machine->display, 3), kButtonReleasedBorder);
  TerminalFeed(program, "line\n");
  EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "logs.LOG"));
}

TEST_F(CaptureTest, AnEmptyAnswerLeavesTheCaptureOffAndTheButtonReleased) {
  Keys("{ENTER}");
  ToggleCapture(program);
  EXPECT_FALSE(program.capture.CaptureOn);
  EXPECT_EQ(ButtonFrame(machine->display, 3), kButtonReleasedBorder);
  EXPECT_TRUE(machine->dos.FindFiles("*.*").empty());
  // The terminal does not write lines while the capture is off.
  Receive("line\r\n");
  EXPECT_TRUE(machine->dos.FindFiles("*.*").empty());
}

TEST_F(CaptureTest, AnExistingLogIsAppendedToOnNAndOverwrittenOnAnyOtherKey) {
  struct Case {
    const char* keys;
    std::string expected;
  };
  const Case cases[] = {
      {"MyFile{ENTER}n", "old line\r\n" + std::string(kHeader) + "new line\r\n"},
      {"myfile{ENTER}N", "old line\r\n" + std::string(kHeader) + "new line\r\n"},
      {"myfile{ENTER}{ENTER}", std::string(kHeader) + "new line\r\n"},
      {"myfile{ENTER}y", std::string(kHeader) + "new line\r\n"},
      {"myfile{ENTER}{F1}", std::string(kHeader) + "new line\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    host->seen.clear();
    dir.Write("MYFILE.LOG", "old line\r\n");
    Keys(c.keys);
    ToggleCapture(program);
    ASSERT_TRUE(program.capture.CaptureOn);
    EXPECT_FALSE(host->seen.empty()) << "the overwrite question was shown";
    Receive("new line\r\n");
    ToggleCapture(program);
    // The existing file is the one written, whatever the case of its name.
    EXPECT_EQ(dir.Read("MYFILE.LOG"), c.expected);
    EXPECT_FALSE(dir.Exists("myfile.LOG"));
  }
}

TEST_F(CaptureTest, TheQuestionAndTheCursorLeaveTheScreenAsItWas) {
  dir.Write("old.LOG", "x\r\n");
  machine->display.SetCursor(12, 34);
  Keys("old{ENTER}n");
  ToggleCapture(program);
  EXPECT_EQ(machine->display.cursor_row(), 12);
  EXPECT_EQ(machine->display.cursor_column(), 34);
  // The notice of the started capture goes after its second, the program
  // going on meanwhile.
  EXPECT_FALSE(test::StatusLineShows(machine->display, "", 0));
  WaitTicks(*machine, 20);
  EXPECT_TRUE(test::StatusLineShows(machine->display, "", 0)) << "the status line is cleared";
}

TEST_F(CaptureTest, ThePromptAndTheQuestionPlayTheAttentionEffectOnlyWithSound) {
  std::vector<SoundEvent> sounds;
  machine->SetSpeaker(std::make_unique<RecordingSpeaker>(sounds));
  dir.Write("old.LOG", "x\r\n");
  Keys("old{ENTER}n");
  ToggleCapture(program);
  ToggleCapture(program);
  EXPECT_TRUE(sounds.empty());

  program.config.SoundOn = 1;
  // No new.LOG exists, so only the name prompt sounds, and its count becomes the measure for the
  // run below.
  Keys("new{ENTER}");
  ToggleCapture(program);
  ToggleCapture(program);
  const size_t prompt_only = sounds.size();
  EXPECT_GT(prompt_only, 0u);

  sounds.clear();
  Keys("old{ENTER}n");
  ToggleCapture(program);
  // The same effect once more for the question.
  EXPECT_EQ(sounds.size(), 2 * prompt_only);
}

TEST_F(CaptureTest, LinesCutByTheComputerPromptsLongLineRuleAreCapturedToo) {
  Keys("long{ENTER}");
  ToggleCapture(program);
  program.watch.PromptState = kComputerPrompt;
  const std::string wide(81, 'w');
  Receive(wide + "x\r\n");
  EXPECT_EQ(dir.Read("long.LOG"), std::string(kHeader) + wide + "\r\n x\r\n");
}

TEST_F(CaptureTest, WithFortyRowsTheButtonIsLeftAlone) {
  program.terminal.TerminalRows = 40;
  Keys("forty{ENTER}");
  ToggleCapture(program);
  EXPECT_TRUE(program.capture.CaptureOn);
  EXPECT_EQ(ButtonFrame(machine->display, 3), 0);
  ToggleCapture(program);
  EXPECT_EQ(ButtonFrame(machine->display, 3), 0);
}

}  // namespace
}  // namespace kz
