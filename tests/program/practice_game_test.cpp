// A short game against the practice universe, played by the real program
// headless over a real telnet connection on the loopback interface: a few
// moves, one deal at a port, the computer and its interrogation mode. What
// the program learned must be in the .SCT after it leaves, the batch dump
// must read it back, and the last screen must show the main prompt's
// location panel.
//
// The program dials a relay in this test, which passes every byte on to
// kzpractice and keeps a copy of both directions: the game's side of the
// conversation shows that the script played the game it was meant to play,
// and its interrogation reports are checked against the universe the seed
// generates.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "practice/universe.h"
#include "support/practice_server.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace kz::test {
namespace {

constexpr int kSectors = 1000;
constexpr int kSeed = 7;
// The ship starts with empty holds; the deal fills all of them.
constexpr int kHolds = 40;
// Every ninth move brings a message from the deployed fighters; the game
// stays below that.
constexpr int kMostMoves = 8;
// Sectors visited after the port.
constexpr int kMovesAfterPort = 2;
constexpr char kModeSwitch[] = "\xC8\xC9\xCA\xCB\xCC\xCD";

int ListenOnLoopback(int& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(fd, 1) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::close(fd);
    return -1;
  }
  port = ntohs(address.sin_port);
  return fd;
}

int ConnectToLoopback(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Passes one connection through to the game on `target_port`, both ways,
// keeping what each side sent. The relay ends when either side hangs up or
// when it is destroyed.
class Relay {
 public:
  explicit Relay(int target_port) : target_port_(target_port) {
    listener_ = ListenOnLoopback(port_);
    if (listener_ >= 0) thread_ = std::thread([this] { Run(); });
  }
  ~Relay() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) ::close(listener_);
  }
  Relay(const Relay&) = delete;
  Relay& operator=(const Relay&) = delete;

  int port() const { return port_; }
  // What the game sent, and what the program sent, telnet commands included.
  std::string from_game() {
    std::lock_guard<std::mutex> lock(mutex_);
    return from_game_;
  }
  std::string from_program() {
    std::lock_guard<std::mutex> lock(mutex_);
    return from_program_;
  }

 private:
  void Run() {
    pollfd waiting{listener_, POLLIN, 0};
    while (!stop_ && ::poll(&waiting, 1, 100) <= 0) {
    }
    if (stop_) return;
    const int program = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (program < 0) return;
    const int game = ConnectToLoopback(target_port_);
    if (game >= 0) {
      pollfd ends[2] = {{program, POLLIN, 0}, {game, POLLIN, 0}};
      char buffer[4096];
      bool open = true;
      while (open && !stop_) {
        if (::poll(ends, 2, 100) <= 0) continue;
        for (int i = 0; i < 2 && open; ++i) {
          if ((ends[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
          const ssize_t n = ::recv(ends[i].fd, buffer, sizeof buffer, 0);
          if (n <= 0) {
            open = false;
            break;
          }
          {
            std::lock_guard<std::mutex> lock(mutex_);
            (i == 0 ? from_program_ : from_game_).append(buffer, static_cast<size_t>(n));
          }
          if (::send(ends[1 - i].fd, buffer, static_cast<size_t>(n), MSG_NOSIGNAL) != n)
            open = false;
        }
      }
      ::close(game);
    }
    ::close(program);
  }

  int target_port_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::mutex mutex_;
  std::string from_game_;
  std::string from_program_;
};

// The bytes with the telnet commands taken out (a doubled IAC is one data
// byte 255).
std::string WithoutTelnet(const std::string& bytes) {
  constexpr unsigned char kIac = 255, kSb = 250, kSe = 240, kWill = 251, kDont = 254;
  std::string text;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c != kIac || i + 1 >= bytes.size()) {
      text += bytes[i];
      continue;
    }
    const auto command = static_cast<unsigned char>(bytes[++i]);
    if (command == kIac) {
      text += bytes[i];
    } else if (command >= kWill && command <= kDont) {
      ++i;  // the option
    } else if (command == kSb) {
      while (i + 1 < bytes.size() && !(static_cast<unsigned char>(bytes[i]) == kIac &&
                                       static_cast<unsigned char>(bytes[i + 1]) == kSe))
        ++i;
      ++i;
    }
  }
  return text;
}

std::string RightAligned(int number, size_t width) {
  std::string text = std::to_string(number);
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// A sector and its warps as the game's sector report and the .SCT file both
// write them: the sector in 4 columns, each warp in 5.
std::string SectorLine(const practice::Universe& universe, int sector) {
  std::string line = RightAligned(sector, 4);
  for (const int warp : universe.At(sector).warps) line += RightAligned(warp, 5);
  return line;
}

// The lines of a CR LF text; a last piece without a line end is left out.
std::vector<std::string> CrLfLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

// The text between `from` and the next `to` after it; empty when either is
// missing.
std::string Between(const std::string& text, const std::string& from, const std::string& to) {
  const size_t start = text.find(from);
  if (start == std::string::npos) return {};
  const size_t end = text.find(to, start + from.size());
  if (end == std::string::npos) return {};
  return text.substr(start + from.size(), end - start - from.size());
}

// The first product a port sells (the player buys), or -1.
int FirstProductSold(const practice::Port& port) {
  for (int p = 0; p < practice::kProducts; ++p)
    if (!port.buys[static_cast<size_t>(p)] && port.amount[static_cast<size_t>(p)] > 0) return p;
  return -1;
}

// A port where the ship can fill its holds with the first product it sells.
bool GoodTradingPort(const practice::Port& port) {
  if (port.port_class < 1 || port.port_class > 8) return false;
  const int product = FirstProductSold(port);
  return product >= 0 && port.amount[static_cast<size_t>(product)] >= kHolds;
}

// The game the script plays: from sector 1 to the nearest port that sells
// enough of something, then on through neighbours not seen yet.
struct Plan {
  std::vector<int> route;  // the sectors moved into, in order
  int port = 0;            // the sector of the port on the route
};

Plan PlanGame(const practice::Universe& universe) {
  Plan plan;
  std::vector<int> best;
  for (int sector = 2; sector <= universe.size; ++sector) {
    if (!GoodTradingPort(universe.At(sector).port)) continue;
    std::vector<int> path = practice::ShortestPath(universe, 1, sector);
    // Two moves at least before the port, so the game crosses more than a
    // neighbour of the start.
    if (path.size() < 3) continue;
    if (best.empty() || path.size() < best.size()) best = path;
  }
  if (best.empty()) return plan;
  plan.port = best.back();
  plan.route.assign(best.begin() + 1, best.end());
  std::set<int> seen(best.begin(), best.end());
  for (int i = 0; i < kMovesAfterPort; ++i) {
    const std::vector<int>& warps = universe.At(plan.route.back()).warps;
    auto next = std::find_if(warps.begin(), warps.end(), [&](int w) { return !seen.count(w); });
    if (next == warps.end()) break;
    plan.route.push_back(*next);
    seen.insert(*next);
  }
  return plan;
}

// The keys a player types for the plan. Every step waits until the game has
// finished answering: for the text that ends the answer where it is known
// and cannot be an older line still on the terminal, else until the line is
// quiet. The game reads keys typed ahead in order, so a quiet spell that
// ends too soon delays nothing but the program's view; the last step waits
// for the main prompt itself, so the run ends only after everything came.
std::string KeyScript(const Plan& plan, const std::string& mode_switch) {
  // The main prompt for a sector ("Command [TL=150]:[274] (?=Help) : ").
  auto prompt_at = [](int sector) {
    return "{WAITFOR ]:[" + std::to_string(sector) + "] (?=Help)}";
  };
  // The first display comes before any prompt, so the start sector is shown
  // again to be learned.
  std::string keys = "{WAITFOR (?=Help)}D{WAITFOR Warps to Sector(s)}{WAITFOR (?=Help)}";
  for (const int sector : plan.route) {
    keys += std::to_string(sector) + "{ENTER}" + prompt_at(sector);
    if (sector == plan.port) {
      // Dock, trade, buy a full load, accept the port's price.
      keys += "P{WAITFOR Enter your choice [T]}T{WAITFOR do you want to buy [}" +
              std::to_string(kHolds) + "{ENTER}{WAITFOR Your offer [}{ENTER}" + prompt_at(sector);
    }
  }
  // The computer, its interrogation mode, the sector and port reports, and
  // back to the main prompt.
  keys += "C{WAITFOR Computer command [}";
  for (const char c : mode_switch)
    keys += "{CHR " + std::to_string(static_cast<unsigned char>(c)) + "}";
  // The main prompt may come in pieces: its start, then its help hint.
  keys +=
      "{IDLE}I{IDLE}R{IDLE}Q{WAITFOR Computer command [}Q{WAITFOR Command [TL=}"
      "{WAITFOR (?=Help)}{IDLE}";
  return keys;
}

// The two variants of the game: the standard one, and the one hosted on a
// bulletin-board network, which ends its prompts differently and which the
// program is told of with "/M" after the game name.
struct GameVariant {
  std::string name;
  std::vector<std::string> server_arguments;
  std::string game_argument;
  std::string golden;
  // What the computer's interrogation mode takes and prints: the mode
  // switch, the prompt, and what follows the prompt when "Q" leaves.
  std::string mode_switch = kModeSwitch;
  std::string interrogation_prompt = ":";
  std::string leaving = "Q";
};

void PrintTo(const GameVariant& variant, std::ostream* out) { *out << variant.name; }

class PracticeGameTest : public ::testing::TestWithParam<GameVariant> {};

TEST_P(PracticeGameTest, AShortGameEndsInTheDatabaseAndOnTheScreen) {
  const GameVariant& variant = GetParam();
  const practice::Universe universe = practice::GenerateUniverse(kSectors, kSeed);
  const Plan plan = PlanGame(universe);
  ASSERT_NE(plan.port, 0) << "no trading port in reach of sector 1";
  ASSERT_LE(static_cast<int>(plan.route.size()), kMostMoves);
  const auto at_port = std::find(plan.route.begin(), plan.route.end(), plan.port);
  ASSERT_EQ(plan.route.end() - at_port - 1, kMovesAfterPort) << "the port leads nowhere new";

  std::vector<std::string> server_arguments = {"--sectors", std::to_string(kSectors), "--seed",
                                               std::to_string(kSeed)};
  server_arguments.insert(server_arguments.end(), variant.server_arguments.begin(),
                          variant.server_arguments.end());
  PracticeServerProcess server(server_arguments);
  ASSERT_TRUE(server.running()) << server.error();
  Relay relay(server.port());
  ASSERT_NE(relay.port(), 0);

  TempDir dir;
  // The settings of a fresh installation (telnet through the built-in modem).
  dir.Write("kzview.conf", "");
  // The game has been set up before, so start-up does not open the
  // configuration menu: no sound, COM 1, a universe of the practice game's
  // size, and no space graphics. The stars that space graphics sprinkle into
  // every freed terminal row are drawn with the random numbers the console
  // lights use too, and how many the lights have taken by then depends on how
  // fast the game answers; the screen of the run would not repeat.
  dir.Write("GAME.cfg", " 0  0 LPT1\r\n 1  0 Class 0 Class 9\r\n 4  2400  " +
                            std::to_string(kSectors) +
                            " \r\n*             *             *\r\n"
                            "5.5           4.5           1.2            92\r\n");
  const std::string shot = (dir.path() / "game.png").string();
  const ProgramRun run = RunCommand(
      KzviewPath(),
      {"--headless", "--seed", "1", "--settings", (dir.path() / "kzview.conf").string(), "--port",
       "1", "--dial", "127.0.0.1:" + std::to_string(relay.port()), "--keys",
       KeyScript(plan, variant.mode_switch), "--screenshot", shot, variant.game_argument},
      dir.path(), 120);
  ASSERT_EQ(run.exit_status, 0) << run.err;

  // The game went as planned: every move arrived, the deal was closed, and
  // the mode switch reached the game as the bytes it takes.
  const std::string game = StripAnsi(WithoutTelnet(relay.from_game()));
  for (const int sector : plan.route)
    EXPECT_NE(game.find("Warping to Sector " + std::to_string(sector) + "\r\n"), std::string::npos)
        << "no move to " << sector;
  const std::string deal =
      Between(game, "Agreed, " + std::to_string(kHolds) + " units.", "Command [");
  EXPECT_NE(deal.find("Your offer ["), std::string::npos) << deal;
  EXPECT_NE(deal.find("\r\nYou have "), std::string::npos) << deal;
  EXPECT_EQ(deal.find("We're not interested."), std::string::npos) << deal;
  EXPECT_NE(WithoutTelnet(relay.from_program()).find(variant.mode_switch), std::string::npos);
  const std::string& prompt = variant.interrogation_prompt;

  // The sectors visited: the start and every sector moved into.
  std::set<int> visited(plan.route.begin(), plan.route.end());
  visited.insert(1);
  std::vector<std::string> expected_lines;
  for (const int sector : visited) expected_lines.push_back(SectorLine(universe, sector));

  // The game's sector report lists the sectors it knows the player has seen,
  // with the warps of its own universe.
  EXPECT_EQ(CrLfLines(Between(game, prompt + "I\r\n", prompt + "R\r\n")), expected_lines);
  // Its port report has the port traded at, short of the load bought.
  const practice::Port& port = universe.At(plan.port).port;
  const int product = FirstProductSold(port);
  const std::vector<std::string> port_lines =
      CrLfLines(Between(game, prompt + "R\r\n", prompt + variant.leaving + "\r\n"));
  const auto port_line =
      std::find_if(port_lines.begin(), port_lines.end(), [&](const std::string& line) {
        return line.compare(0, 5, RightAligned(plan.port, 4) + " ") == 0;
      });
  ASSERT_NE(port_line, port_lines.end());
  EXPECT_NE(
      port_line->find(RightAligned(port.amount[static_cast<size_t>(product)] - kHolds, 5) + " "),
      std::string::npos)
      << *port_line;

  // What the program learned is in the .SCT: every visited sector with its
  // warps in the game's order, and nothing else.
  EXPECT_EQ(CrLfLines(dir.Read("GAME.SCT")), expected_lines);

  // Loaded again, the database has exactly these sectors.
  const ProgramRun dump = RunCommand(KzviewPath(), {"--batch", "load", "GAME"}, dir.path(), 60);
  ASSERT_EQ(dump.exit_status, 0) << dump.err;
  std::vector<std::string> records;
  for (size_t start = 0, end; (end = dump.out.find('\n', start)) != std::string::npos;
       start = end + 1)
    if (dump.out.compare(start, 7, "record ") == 0)
      records.push_back(dump.out.substr(start, end - start));
  std::vector<std::string> expected_records;
  for (const int sector : visited) {
    // The record's warp area is the line after the sector and its blank,
    // filled to 30 characters; then the port code, which only sector 1 has
    // without a port file.
    std::string area = SectorLine(universe, sector).substr(5);
    area.resize(30, ' ');
    expected_records.push_back("record " + std::to_string(sector) + " [" + area +
                               (sector == 1 ? "P0" : "  ") + "]");
  }
  EXPECT_EQ(records, expected_records) << dump.out;
  EXPECT_NE(dump.out.find("universe-size " + std::to_string(kSectors) + "\n"), std::string::npos)
      << dump.out;

  // The last screen: the main prompt after the computer, with its location
  // panel on the console. The console lights are left out: without space
  // graphics they keep the colours of start-up, but they say nothing about
  // the game.
  EXPECT_EQ(ComparePngsOutsideLights(Golden(variant.golden, shot), shot), "");
}

INSTANTIATE_TEST_SUITE_P(
    BothVariants, PracticeGameTest,
    ::testing::Values(GameVariant{"Standard", {}, "GAME", "practice_game.png"},
                      GameVariant{
                          "Hosted", {"--flavour", "major"}, "GAME/M", "practice_game_hosted.png"},
                      // Today's servers: found from the main prompt; "^" enters
                      // the interrogation mode, ": " its prompt, "Q" leaves it.
                      GameVariant{"Today",
                                  {"--flavour", "today"},
                                  "GAME",
                                  "practice_game_today.png",
                                  "^",
                                  ": ",
                                  "ENDINTERROG"}),
    [](const ::testing::TestParamInfo<GameVariant>& info) { return info.param.name; });

}  // namespace
}  // namespace kz::test
