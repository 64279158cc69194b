// The printer, the shell and the utility menu reached from the keys of the
// running program, headless: the shell and the commands run on the
// program's own text screen and take the script's keys.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace kz::test {
namespace {

class UtilityProgramTest : public ::testing::Test {
 protected:
  UtilityProgramTest() {
    dir_.Write("TRADE.cfg",
               " 0  0 LPT1\r\n"
               " 2  0 Class 0 Class 9\r\n"
               " 3  2400  1000 \r\n"
               "*             *             *\r\n"
               "5.5           4.5           1.2            92\r\n");
    dir_.Write("TRADE.SCT", "   1    2    3    4\r\n   2    1    3\r\n");
    dir_.Write("kzview.conf", "lpt1 = file:printed.txt\n");
    // The player's shell is whatever the test runs under; these runs use
    // the plain one.
    const char* shell = getenv("SHELL");
    if (shell != nullptr) old_shell_ = shell;
    setenv("SHELL", "/bin/sh", 1);
  }
  ~UtilityProgramTest() override {
    if (old_shell_.empty())
      unsetenv("SHELL");
    else
      setenv("SHELL", old_shell_.c_str(), 1);
  }

  ProgramRun Run(const std::string& keys) {
    return RunCommand(KzviewPath(),
                      {"--headless", "--seed", "1", "--port", "0", "--settings",
                       (dir_.path() / "kzview.conf").string(), "--keys", keys, "TRADE"},
                      dir_.path());
  }

  TempDir dir_;
  std::string old_shell_;
};

TEST_F(UtilityProgramTest, AStoredCommandIsEditedAndRun) {
  const ProgramRun run = Run("{WAIT 2}{F10}AEtouch made.txt{ENTER}AR");
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_TRUE(dir_.Exists("made.txt"));
  const std::string file = dir_.Read("kzutil.fil");  // a new file
  EXPECT_EQ(file.size(), 18u * 78u);
  EXPECT_EQ(file.substr(0, 16), "touch made.txt  ");
  // The database went out and came back: the exit saved it whole.
  EXPECT_EQ(dir_.Read("TRADE.SCT"), "   1    2    3    4\r\n   2    1    3\r\n");
}

TEST_F(UtilityProgramTest, TheShellTakesTheKeysUntilExit) {
  const ProgramRun run = Run("{WAIT 2}{F9}echo from the shell > shell.txt{ENTER}exit{ENTER}");
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(dir_.Read("shell.txt"), "from the shell\n");
  EXPECT_EQ(dir_.Read("TRADE.SCT"), "   1    2    3    4\r\n   2    1    3\r\n");
}

TEST_F(UtilityProgramTest, AListingIsPrinted) {
  dir_.Write("TRADE.BST", "Paired ports\r\n  12   34\r\n");
  const ProgramRun run = Run("{WAIT 2}{CTRL-P}trade.bst{ENTER}{ENTER}");
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(dir_.Read("printed.txt"), "Paired ports\r\n  12   34\r\n\r\n");
}

}  // namespace
}  // namespace kz::test
