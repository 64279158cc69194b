// The program as a terminal: run headless, it dials a peer in this test,
// shows the game screen the peer sends (colours, cursor moves, a cleared
// screen, scrolling) and sends the typed keys to it.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include "platform/screenshot.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace kz::test {
namespace {

// A game screen of the kind the board sends.
std::string GameScreen() {
  std::string s = "\x1b[2J\x1b[H";
  s += "\x1b[1;33mSector  \x1b[0;33m: \x1b[1;36m274 \x1b[0;32min \x1b[1;34mThe Void\r\n";
  s += "\x1b[1;35mPorts   \x1b[0;33m: \x1b[1;36mAlpha Outpost\x1b[0;33m, \x1b[0;32mClass "
       "\x1b[1;36m3 \x1b[0;32m(\x1b[1;32mS\x1b[1;36mB\x1b[1;32mB\x1b[0;32m)\r\n";
  s += "\x1b[0;32mWarps to Sector(s) \x1b[1;33m:  \x1b[1;36m12 \x1b[0;32m- \x1b[1;36m455\r\n\r\n";
  s += "\x1b[s\x1b[1;60H\x1b[1;37;44m Turns left: 812 \x1b[0m\x1b[u";
  s += "\x1b[7m REVERSE \x1b[0m \x1b[1;31mbright red\x1b[32m green\x1b[m plain\r\n";
  s += "\x1b[10;30H\x1b[1;33mCentred\x1b[5D\x1b[2Bbelow\x1b[A\x1b[3Cup\r\n";
  s += "\x1b[22;1H";
  for (int i = 1; i <= 4; ++i) s += "\x1b[0;36mScrolling line " + std::to_string(i) + "\r\n";
  s += "\x1b[35mCommand [\x1b[1;33mTL\x1b[1;35m=\x1b[1;37m00:00:00\x1b[0;35m]\x1b[1;37m:"
       "\x1b[0;35m[\x1b[1;33m274\x1b[0;35m] (\x1b[1;33m?=Help\x1b[0;35m)? : \x1b[K";
  return s;
}

// A one-connection TCP peer on the loopback interface: sends the screen on
// connect and keeps what it receives until the program hangs up.
class Peer {
 public:
  Peer() {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(listener_, 1);
    socklen_t length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~Peer() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    close(listener_);
  }
  int port() const { return port_; }
  std::string received() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    return received_;
  }

 private:
  void Serve() {
    pollfd wait{listener_, POLLIN, 0};
    while (!stop_ && poll(&wait, 1, 100) <= 0) {
    }
    if (stop_) return;
    int connection = accept(listener_, nullptr, nullptr);
    const std::string screen = GameScreen();
    send(connection, screen.data(), screen.size(), MSG_NOSIGNAL);
    char buffer[256];
    pollfd read_wait{connection, POLLIN, 0};
    while (!stop_) {
      if (poll(&read_wait, 1, 100) <= 0) continue;
      ssize_t n = recv(connection, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      received_.append(buffer, static_cast<size_t>(n));
    }
    close(connection);
  }

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::string received_;
};

TEST(TerminalScreenTest, ShowsTheGameScreenAndSendsTheKeys) {
  TempDir dir;
  dir.Write("kzview.conf", "line.raw = yes\n");
  // The game has been set up before, so start-up does not open the
  // configuration menu.
  dir.Write("TEST.cfg",
            " 1  1 LPT1\r\n 2  0 Class 0 Class 9\r\n 3  2400  1000 \r\n"
            "*             *             *\r\n5.5           4.5           1.2            92\r\n");
  Peer peer;
  const std::string shot = (dir.path() / "terminal.png").string();
  ProgramRun run =
      RunCommand(KzviewPath(),
                 {"--headless", "--seed", "1", "--settings", (dir.path() / "kzview.conf").string(),
                  "--port", "1", "--dial", "127.0.0.1:" + std::to_string(peer.port()), "--keys",
                  "{WAITFOR (?=Help)? :}m{IDLE}", "--screenshot", shot, "test"},
                 dir.path());
  ASSERT_EQ(run.exit_status, 0) << run.err;
  // The carriage return of start-up, then the typed key.
  EXPECT_EQ(peer.received(), "\rm");
  EXPECT_EQ(ComparePngsOutsideLights(Golden("terminal_screen.png", shot), shot), "");
}

}  // namespace
}  // namespace kz::test
