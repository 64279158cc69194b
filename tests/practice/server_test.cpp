// The practice game over a real loopback telnet connection.

#include "practice/server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

#include "practice/format.h"
#include "practice/random.h"
#include "session_driver.h"
#include "support/practice_server.h"

namespace kz::practice {
namespace {

using kz::test::PracticeServerProcess;
using kz::test::TelnetTestClient;
using test::EndsWith;
using test::Lines;

// Plays the practice game as a telnet client over a loopback connection, first against a
// PracticeServer inside the test program, later against the executable, and ends with the command
// line options. A step sends keys with Exchange and waits for the prompt that closes the answer;
// Take then hands over the text gathered since the last Take, so tests empty it before an answer
// they want to examine. Expected sectors, warps and ports are read from the server's own universe,
// which its connections share while each plays a game of its own.
const std::string kMainEnding = "(?=Help) : ";
const std::string kComputerEnding = "(?=Help)? ";
// Typed at the computer's prompt, these bytes open the interrogation mode, whose prompt is a colon
// at the start of a line. None of them is 255, so they need no doubling on the telnet connection.
const std::string kModeSwitchText = "\xC8\xC9\xCA\xCB\xCC\xCD";

class ServerTest : public ::testing::Test {
 protected:
  void StartServer(Flavour flavour = Flavour::kStandard, int sectors = 300,
                   std::uint64_t seed = 7) {
    // Port 0 asks the system for a free port; clients must use what port() returns after Start.
    server_ = std::make_unique<PracticeServer>(ServerOptions{0, sectors, seed, flavour});
    std::string error;
    ASSERT_TRUE(server_->Start(error)) << error;
    ASSERT_GT(server_->port(), 0);
  }
  void Connect(TelnetTestClient& client, const std::string& ending = kMainEnding) {
    ASSERT_TRUE(client.Connect(server_->port()));
    ASSERT_TRUE(client.WaitFor(ending)) << client.Take();
  }
  void TearDown() override {
    if (server_) server_->Stop();
  }
  std::unique_ptr<PracticeServer> server_;
};

TEST_F(ServerTest, NegotiatesEchoAndSuppressGoAheadAndRefusesTheRest) {
  StartServer();
  TelnetTestClient client;
  Connect(client);
  const std::string greeting = client.Take();
  EXPECT_NE(greeting.find("Sector  : 1 in The Federation."), std::string::npos);
  EXPECT_NE(client.negotiation().find("\xFF\xFB\x01"), std::string::npos);  // WILL ECHO
  EXPECT_NE(client.negotiation().find("\xFF\xFB\x03"), std::string::npos);  // WILL SGA
  // The client agrees to both and offers a terminal type, which is refused;
  // none of it reaches the game as typed text.
  client.Send("\xFF\xFD\x01\xFF\xFD\x03\xFF\xFB\x18");
  ASSERT_TRUE(client.Exchange("d", kMainEnding));
  // Position 0 shows that the option bytes sent before the d printed nothing; the game echoes the
  // key as a capital.
  EXPECT_EQ(client.Take().find("D\r\n<Re-Display>"), 0u);
  EXPECT_NE(client.negotiation().find("\xFF\xFE\x18"), std::string::npos);  // DONT TTYPE
  // A data byte 255 typed as IAC IAC is an ordinary (unknown) key.
  ASSERT_TRUE(client.Exchange("\xFF\xFF", kMainEnding));
  EXPECT_NE(client.Take().find("Invalid command."), std::string::npos);
}

TEST_F(ServerTest, AShortGame) {
  StartServer(Flavour::kStandard, 1000, 1);
  const Universe& universe = server_->universe();
  TelnetTestClient client;
  Connect(client);
  client.Take();

  // Fly through several sectors by their warps, the first one by "M".
  std::vector<int> visited = {1};
  int sector = 1;
  for (int hop = 0; hop < 5; ++hop) {
    const auto& warps = universe.At(sector).warps;
    // Looks for a warp to a sector not seen yet, so that the later report has several sectors to
    // show; if all were visited, the first warp is taken and the sector simply stands in the list
    // twice.
    auto fresh = std::find_if(warps.begin(), warps.end(), [&visited](int w) {
      return std::find(visited.begin(), visited.end(), w) == visited.end();
    });
    const int next = fresh != warps.end() ? *fresh : warps.front();
    const std::string typed =
        hop == 0 ? "m" + std::to_string(next) + "\r" : std::to_string(next) + "\r";
    ASSERT_TRUE(client.Exchange(typed, "]:[" + std::to_string(next) + "] " + kMainEnding))
        << client.Take();
    const std::string shown = client.Take();
    EXPECT_NE(shown.find("Sector  : " + std::to_string(next) + " in "), std::string::npos);
    EXPECT_NE(shown.find("Warps to Sector(s) :  "), std::string::npos);
    sector = next;
    visited.push_back(next);
  }

  // Dock at a port that sells something and make one deal, haggling once.
  int port_sector = 0;
  // The search starts at 2 because sector 1 has the class 0 port, and asks for a direct warp so
  // that the move raises no question.
  for (int s = 2; s <= universe.size && port_sector == 0; ++s) {
    const Port& port = universe.At(s).port;
    if (port.port_class >= 1 && port.port_class <= 7 && universe.HasWarp(sector, s))
      port_sector = s;
  }
  if (port_sector == 0) {
    for (int s = 2; s <= universe.size && port_sector == 0; ++s) {
      if (universe.At(s).port.port_class >= 1 && universe.At(s).port.port_class <= 7)
        port_sector = s;
    }
    // A sector that is no neighbour brings up a question first, answered here with E; the flight
    // then runs on to the main prompt.
    ASSERT_TRUE(client.Exchange(std::to_string(port_sector) + "\r", "[Y] "));
    ASSERT_TRUE(client.Exchange("E", kMainEnding));
  } else {
    ASSERT_TRUE(client.Exchange(std::to_string(port_sector) + "\r", kMainEnding));
  }
  client.Take();
  ASSERT_TRUE(client.Exchange("p", "Enter your choice [T] ? "));
  ASSERT_TRUE(client.Exchange("t", "]? ")) << client.Take();
  EXPECT_NE(client.Take().find(" Items     Status  Trading % of max OnBoard"), std::string::npos);
  ASSERT_TRUE(client.Exchange("\r", "] ? "));
  const std::string offer_prompt = Lines(client.Take()).back();
  // The port's offer stands after the last opening bracket of the prompt. It serves for both bids:
  // with an offer of 1000 the first bid is 850, and the second accepts the 1000.
  const long long price = ParseNumber(offer_prompt.substr(offer_prompt.rfind('[') + 1));
  ASSERT_GT(price, 0);
  // Too low: the port counters with a new price and asks again.
  ASSERT_TRUE(client.Exchange(std::to_string(price * 85 / 100) + "\r", "] ? "));
  EXPECT_NE(client.Take().find("We'll sell them for "), std::string::npos);
  // The full price is always agreed.
  ASSERT_TRUE(client.Exchange(std::to_string(price) + "\r", " : ")) << client.Take();
  const std::string after = client.Take();
  EXPECT_EQ(after.find("We're not interested."), std::string::npos);
  // The sum before the deal is 99000, so after it only the agreed price is missing; a price of
  // 1000 leaves 98000.
  EXPECT_NE(after.find("You have " + Commas(99000 - price) + " credits."), std::string::npos)
      << after;
  // The wait above ends at the main prompt or at a question about a further item, as both close
  // with a colon, so the text decides whether a 0 is needed.
  if (!EndsWith(after, kMainEnding)) {
    ASSERT_TRUE(client.Exchange("0\r", kMainEnding));  // decline whatever else is offered
  }
  client.Take();

  // The computer, its interrogation mode and the two reports.
  ASSERT_TRUE(client.Exchange("c", "]:[" + std::to_string(port_sector) + "] " + kComputerEnding));
  ASSERT_TRUE(client.Exchange(kModeSwitchText, "\r\n:"));
  client.Take();
  ASSERT_TRUE(client.Exchange("I", "\r\n:"));
  std::map<int, std::vector<int>> report;
  for (const std::string& line : Lines(client.Take())) {
    // Drops the echo and the prompt, which have no number in the first four columns.
    if (line.size() < 4 || ParseNumber(line.substr(0, 4)) <= 0) continue;
    std::vector<int> warps;
    // Warps follow the sector number in fields of five characters: a line with two warps is 14
    // long, is read at 4 and 9, and ends there because a field at 14 would need 19.
    for (std::size_t at = 4; at + 5 <= line.size(); at += 5)
      warps.push_back(static_cast<int>(ParseNumber(line.substr(at, 5))));
    report[static_cast<int>(ParseNumber(line.substr(0, 4)))] = warps;
  }
  visited.push_back(port_sector);
  for (const int s : visited) {
    ASSERT_TRUE(report.count(s)) << "sector " << s << " missing from the report";
  }
  // The report may hold more than visited, such as sectors passed on the way to the port, so every
  // entry is compared with the universe, including the order of its warps.
  for (const auto& [s, warps] : report) EXPECT_EQ(warps, universe.At(s).warps) << "sector " << s;

  ASSERT_TRUE(client.Exchange("R", "\r\n:"));
  bool port_listed = false;
  for (const std::string& line : Lines(client.Take())) {
    if (line.size() >= 40 && ParseNumber(line.substr(0, 4)) == port_sector) port_listed = true;
  }
  EXPECT_TRUE(port_listed);

  // Each level is left by its own q: interrogation mode, computer, then the game, which asks
  // first. No prompt follows the y, so it is sent without waiting for one.
  ASSERT_TRUE(client.Exchange("Q", kComputerEnding));
  ASSERT_TRUE(client.Exchange("q", kMainEnding));
  ASSERT_TRUE(client.Exchange("q", "(Y/N) "));
  client.Send("y");
  EXPECT_TRUE(client.WaitClosed());
  EXPECT_NE(client.Take().find("Goodbye."), std::string::npos);
}

TEST_F(ServerTest, HostedFlavourEndsItsPromptsItsOwnWay) {
  StartServer(Flavour::kMajor);
  TelnetTestClient client;
  // This prompt begins with the ending of the computer's prompt, so the colon has to be part of
  // the text waited for.
  Connect(client, "(?=Help)? : ");
  ASSERT_TRUE(client.Exchange("c", "(?=Help)? "));
  ASSERT_TRUE(client.Exchange("p", "one? "));
  ASSERT_TRUE(client.Exchange("n", "(?=Help)? "));
  ASSERT_TRUE(client.Exchange("q", "(?=Help)? : "));
  ASSERT_TRUE(
      client.Exchange("p", "Enter your choice [T]? "));  // Sol, the class 0 port of sector 1
  ASSERT_TRUE(client.Exchange("q", "(?=Help)? : "));
}

TEST_F(ServerTest, EveryConnectionIsAFreshGameAndGamesRunSideBySide) {
  StartServer();
  const int next = server_->universe().At(1).warps.front();
  TelnetTestClient first, second;
  Connect(first);
  Connect(second);
  ASSERT_TRUE(first.Exchange(std::to_string(next) + "\r",
                             "]:[" + std::to_string(next) + "] " + kMainEnding));
  ASSERT_TRUE(second.Exchange("d", "]:[1] " + kMainEnding));
  // The first player hangs up in the middle of a question.
  first.Send("p");
  first.Close();
  TelnetTestClient third;
  Connect(third);
  // No state file is set, so the third player starts in sector 1 whatever the first one did before
  // hanging up.
  EXPECT_NE(third.Take().find("]:[1] " + kMainEnding), std::string::npos);
  ASSERT_TRUE(second.Exchange("d", "]:[1] " + kMainEnding));
}

TEST_F(ServerTest, ManyPlayersAtOnceEachPlayTheirOwnGame) {
  StartServer(Flavour::kStandard, 500, 3);
  const auto& warps = server_->universe().At(1).warps;
  constexpr int kPlayers = 8;
  std::vector<std::unique_ptr<TelnetTestClient>> clients;
  for (int i = 0; i < kPlayers; ++i) {
    clients.push_back(std::make_unique<TelnetTestClient>());
    Connect(*clients.back());
  }
  // Everyone types at once; each game answers its own player.
  for (int i = 0; i < kPlayers; ++i) {
    // With fewer warps than players some go to the same sector: three warps give the indexes 0, 1,
    // 2, 0, 1, 2, 0, 1. Their games must stay apart even then.
    const int next = warps[static_cast<std::size_t>(i) % warps.size()];
    // The move, the computer, the mode switch and the report go out in one piece, so the server
    // has to keep the keys typed ahead.
    clients[static_cast<std::size_t>(i)]->Send(std::to_string(next) + "\rc" + kModeSwitchText +
                                               "I");
  }
  for (int i = 0; i < kPlayers; ++i) {
    auto& client = *clients[static_cast<std::size_t>(i)];
    const int next = warps[static_cast<std::size_t>(i) % warps.size()];
    ASSERT_TRUE(client.WaitFor("\r\n:")) << client.Take();
    const std::string text = client.Take();
    EXPECT_NE(text.find("]:[" + std::to_string(next) + "] (?=Help)? "), std::string::npos);
    // Only this player's sectors are known in this game: 1 and the one moved to.
    int reported = 0;
    for (const std::string& line : Lines(text)) {
      if (line.size() >= 4 && line.find_first_not_of(" 0123456789") == std::string::npos &&
          ParseNumber(line.substr(0, 4)) > 0) {
        ++reported;
      }
    }
    EXPECT_EQ(reported, 2);
  }
}

TEST_F(ServerTest, SurvivesGarbageAndKeepsServing) {
  StartServer();
  for (std::uint64_t seed = 1; seed <= 3; ++seed) {
    TelnetTestClient client;
    Connect(client);
    Random random(seed);
    std::string garbage;
    for (int i = 0; i < 20000; ++i) {
      char c = static_cast<char>(random.Range(0, 255));
      if (c == 'q' || c == 'Q') c = 'x';  // keep the game going
      garbage += c;
    }
    garbage += std::string(5000, 'A');  // one very long "line"
    client.Send(garbage);
    // Whatever state the bytes left the game in, it still answers, or it
    // ended the connection cleanly (a client that breaks the protocol).
    client.WaitClosed(300);
    client.Take();
    client.Send("\r\r\r");
    const bool closed = client.WaitClosed(300);
    EXPECT_TRUE(closed || !client.raw().empty());
  }
  TelnetTestClient after;
  // Reaching the main prompt on a new connection shows that the garbage of the earlier clients did
  // not stop the server.
  Connect(after);
}

TEST_F(ServerTest, StopClosesConnectionsThatAreStillOpen) {
  StartServer();
  TelnetTestClient client;
  Connect(client);
  // TearDown stops the server once more, so Stop must bear a second call.
  server_->Stop();
  EXPECT_TRUE(client.WaitClosed(2000));
  TelnetTestClient late;
  EXPECT_FALSE(late.Connect(server_->port()));
}

// ---------------------------------------------------------------------------
// The executable, as the program's own tests start it.

TEST(PracticeProcess, StartsOnAFreePortServesAndStopsCleanly) {
  PracticeServerProcess process({"--sectors", "100", "--seed", "3", "--flavour", "major"});
  ASSERT_TRUE(process.running()) << process.error();
  TelnetTestClient client;
  ASSERT_TRUE(client.Connect(process.port()));
  ASSERT_TRUE(client.WaitFor("]:[1] (?=Help)? : ")) << client.Take();
  ASSERT_TRUE(client.Exchange("c", "(?=Help)? "));
  const int port = process.port();
  EXPECT_EQ(process.Stop(), 0);
  EXPECT_FALSE(process.running());
  EXPECT_TRUE(client.WaitClosed(2000));
  TelnetTestClient late;
  EXPECT_FALSE(late.Connect(port));
}

TEST(PracticeProcess, RefusesABadCommandLine) {
  PracticeServerProcess process({"--sectors", "0"});
  EXPECT_FALSE(process.running());
  EXPECT_FALSE(process.error().empty());
}

struct OptionsCase {
  std::vector<std::string> arguments;
  bool ok;
  int port;
  int sectors;
  std::uint64_t seed;
  Flavour flavour;
};

TEST(Options, CommandLines) {
  // Options left out give port 2002, 1000 sectors, seed 1 and the standard flavour. A bare number
  // is the port, also after --exit-on-stdin-eof, which takes no value. Sectors run from 1 to
  // 30000, so both 0 and 30001 are refused.
  const OptionsCase cases[] = {
      {{}, true, 2002, 1000, 1, Flavour::kStandard},
      {{"2100"}, true, 2100, 1000, 1, Flavour::kStandard},
      {{"--port", "0", "--sectors", "5000", "--seed", "99"}, true, 0, 5000, 99, Flavour::kStandard},
      {{"--flavour", "major", "--sectors", "1"}, true, 2002, 1, 1, Flavour::kMajor},
      {{"--flavour", "today"}, true, 2002, 1000, 1, Flavour::kToday},
      {{"--flavour", "standard"}, true, 2002, 1000, 1, Flavour::kStandard},
      {{"--exit-on-stdin-eof", "2003"}, true, 2003, 1000, 1, Flavour::kStandard},
      {{"--sectors", "30000"}, true, 2002, 30000, 1, Flavour::kStandard},
      {{"--sectors", "30001"}, false, 0, 0, 0, Flavour::kStandard},
      {{"--sectors", "0"}, false, 0, 0, 0, Flavour::kStandard},
      {{"--sectors"}, false, 0, 0, 0, Flavour::kStandard},
      {{"--port", "70000"}, false, 0, 0, 0, Flavour::kStandard},
      {{"--seed", "-3"}, false, 0, 0, 0, Flavour::kStandard},
      {{"--flavour", "minor"}, false, 0, 0, 0, Flavour::kStandard},
      {{"--what"}, false, 0, 0, 0, Flavour::kStandard},
      {{"--explored", "101"}, false, 0, 0, 0, Flavour::kStandard},
      {{"--explored", "-1"}, false, 0, 0, 0, Flavour::kStandard},
      {{"--explored"}, false, 0, 0, 0, Flavour::kStandard},
  };
  for (const OptionsCase& c : cases) {
    ServerOptions options;
    std::string error;
    const bool ok = ParseOptions(c.arguments, options, error);
    std::string shown;
    for (const auto& a : c.arguments) shown += a + " ";
    EXPECT_EQ(ok, c.ok) << shown;
    if (!c.ok) {
      EXPECT_FALSE(error.empty()) << shown;
      continue;
    }
    EXPECT_EQ(options.port, c.port) << shown;
    EXPECT_EQ(options.sectors, c.sectors) << shown;
    EXPECT_EQ(options.seed, c.seed) << shown;
    EXPECT_EQ(options.flavour, c.flavour) << shown;
    EXPECT_EQ(options.explored_percent, 0) << shown;
  }
  ServerOptions options;
  std::string error;
  ASSERT_TRUE(ParseOptions({"--explored", "60"}, options, error)) << error;
  EXPECT_EQ(options.explored_percent, 60);
}

}  // namespace
}  // namespace kz::practice
