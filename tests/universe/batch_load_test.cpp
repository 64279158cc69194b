#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "context/program.h"
#include "platform/machine.h"
#include "support/temp_dir.h"
#include "support/test_machine.h"
#include "universe/universe.h"

namespace kz {
namespace {

TEST(BatchLoad, PrintsTheCanonicalDump) {
  test::TempDir dir;
  dir.Write("TINY.SCT", "   1    2    3\r\n   3    1\r\n");
  dir.Write("tiny.prt", "   3 -  100  50% -  200  60%    300  70% \r\n");
  dir.Write("TINY.DAT",
            "** You Found These Planets And Ports:\r\n"
            "   2   Stardock, Class 9\r\n"
            "   4   Sol, Class 0\r\n"
            "----\r\n"
            "** You Have Been Busted At These Ports:\r\n"
            "\r\n"
            "         3\r\n");
  auto machine = MakeTestMachine(dir.path());
  Program program(*machine, Options{});
  program.config.UniverseSize = 5;
  testing::internal::CaptureStdout();
  int status = RunBatchLoad(program, {"tiny"});
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out,
            "game TINY\n"
            "universe-size 5\n"
            "explored-percent 40\n"
            "stardock 2\n"
            "class-zero-ports 4 0 0\n"
            "record 1 [   2    3                     P0]\n"
            "record 3 [   1                          P1]\n"
            "port 1 P0\n"
            "port 3 P1\n"
            "port 4 P0\n"
            "busted 3\n");
}

TEST(BatchLoad, AbortAndBadArgumentsFail) {
  test::TempDir dir;
  dir.Write("BIG.SCT", "   9    1\r\n");
  auto machine = MakeTestMachine(dir.path());
  Program program(*machine, Options{});
  program.config.UniverseSize = 5;
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunBatchLoad(program, {"big"}), 1);
  EXPECT_EQ(RunBatchLoad(program, {}), 2);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Program aborted!"), std::string::npos);
  EXPECT_FALSE(dir.Exists("BIG.DAT"));
  EXPECT_EQ(dir.Read("BIG.SCT"), "   9    1\r\n");
}

}  // namespace
}  // namespace kz
