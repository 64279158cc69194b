// The player dials from inside the program: with no call up, the keys typed
// at the terminal go to the built-in modem, "ATDT host:port" connects to a
// board on the loopback interface, and from then on keys and text go both
// ways until the board hangs up.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/screenshot.h"
#include "support/run_program.h"
#include "support/telnet_peer.h"
#include "support/temp_dir.h"

namespace kz::test {
namespace {

// The number of pixels that differ, leaving out the numbers of the carrier
// notice at the top (the machine's free memory) and the console lights,
// which change at random on every pass of the main loop.
int DifferingPixels(const std::string& expected, const std::string& actual) {
  int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
  std::vector<uint32_t> p1, p2;
  if (!ReadPng(expected, w1, h1, p1) || !ReadPng(actual, w2, h2, p2) || w1 != w2 || h1 != h2)
    return -1;
  int differing = 0;
  for (int y = 0; y < h1; ++y)
    for (int x = 0; x < w1; ++x) {
      if (x >= 96 && y < 16) continue;
      if (x >= 120 && x <= 176 && y >= 208 && y <= 231) continue;
      const size_t i = static_cast<size_t>(y) * w1 + x;
      differing += p1[i] != p2[i];
    }
  return differing;
}

TEST(ModemDialTest, AtdtTypedAtTheTerminalReachesTheBoardAndBack) {
  TempDir dir;
  // The game has been set up before, so start-up does not open the
  // configuration menu; COM1 is the built-in modem.
  dir.Write("DIAL.cfg",
            " 1  1 LPT1\r\n 1  0 Class 0 Class 9\r\n 4  2400  1000 \r\n"
            "*             *             *\r\n5.5           4.5           1.2            92\r\n");
  TelnetPeer board;
  board.Play({TelnetPeer::Sends("\x1b[1;33mWelcome, trader.\x1b[0m\r\nYour name? "),
              TelnetPeer::Expects("Picard\r"), TelnetPeer::Sends("\r\nGoodbye, Picard.\r\n"),
              TelnetPeer::Closes()});
  // The board is in the phonebook, so the screen does not show its port,
  // which changes from run to run.
  dir.Write("kzview.conf", "phone.board = " + board.address() + "\n");
  const std::string shot = (dir.path() / "dial.png").string();
  const ProgramRun run = RunCommand(
      KzviewPath(),
      {"--headless", "--seed", "1", "--settings", (dir.path() / "kzview.conf").string(), "--keys",
       "{WAIT 2}atdt board{ENTER}{WAITFOR Your name?}Picard{ENTER}"
       "{WAITFOR NO CARRIER}",
       "--screenshot", shot, "DIAL"},
      dir.path());
  ASSERT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(board.clients(), 1);
  // The board heard the name typed after the call was made.
  EXPECT_EQ(board.WaitForScript(), "");
  // The screen (the stored picture has been looked at): the one-time notice
  // of the idle modem, the dial command echoed, CONNECT, the board's
  // coloured text, and the modem's NO CARRIER when the board hung up; the
  // notice is not printed again.
  EXPECT_EQ(DifferingPixels(Golden("modem_dial.png", shot), shot), 0);
}

}  // namespace
}  // namespace kz::test

namespace kz::test {
namespace {

// A call that fails says why on standard error, beside the modem's answer
// on the terminal.
TEST(ModemDialTest, AFailedCallSaysWhyOnStandardError) {
  TempDir dir;
  dir.Write("DIAL.cfg",
            " 1  1 LPT1\r\n 1  0 Class 0 Class 9\r\n 4  2400  1000 \r\n"
            "*             *             *\r\n5.5           4.5           1.2            92\r\n");
  dir.Write("kzview.conf", "");
  // A port where nothing listens: the connection is refused.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in bound{};
  bound.sin_family = AF_INET;
  bound.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&bound), sizeof bound), 0);
  socklen_t length = sizeof bound;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length);
  ::close(fd);
  const std::string address = "127.0.0.1:" + std::to_string(ntohs(bound.sin_port));
  const ProgramRun run =
      RunCommand(KzviewPath(),
                 {"--headless", "--seed", "1", "--settings", (dir.path() / "kzview.conf").string(),
                  "--dial", address, "--keys", "{WAITFOR NO ANSWER}{WAIT 2}", "DIAL"},
                 dir.path());
  ASSERT_EQ(run.exit_status, 0) << run.err;
  EXPECT_NE(run.err.find("kzview: NO ANSWER: " + address + " refused the connection"),
            std::string::npos)
      << run.err;
}

}  // namespace
}  // namespace kz::test
