// The player's game kept between connections (--state FILE): the file's
// lines, a session picked up from them, and the server keeping the game
// across connections and restarts.

#include "practice/player_state.h"

#include <gtest/gtest.h>

#include <memory>

#include "practice/server.h"
#include "practice/session.h"
#include "support/practice_server.h"
#include "support/temp_dir.h"

namespace kz::practice {
namespace {

using kz::test::TelnetTestClient;
using kz::test::TempDir;

// Follows a saved game from a PlayerState through its text lines and its file to a session or
// server that goes on with it. The first tests write and parse the lines and go through the disk;
// the next hands the State of one Session to another, restored before it starts. The server tests
// play over a telnet connection, and their fixture keeps one state path for a whole test, so a
// server started later finds what the earlier one saved. A state fits only the universe it was
// made in, told by seed and size.
const std::string kMainEnding = "(?=Help) : ";

TEST(PlayerStateFile, LinesReadBackAsWritten) {
  PlayerState state;
  state.seed = 7;
  state.sectors = 300;
  state.sector = 42;
  state.turns = 4990;
  state.credits = 12345;
  state.holds = 60;
  state.cargo = {1, 2, 3};
  state.alignment = -150;
  state.transwarp = true;
  state.clock_seconds = 98765;
  state.explored = {1, 2, 3, 4, 9, 42, 43};
  state.ports = {{5, {100, 200, 300}, false}, {9, {0, 1, 2}, true}};
  state.planets = {{1, 1, Owner::kPlayer, 2, 50, {1, 2, 3}, {4, 5, 6}}};
  const std::string text = FormatPlayerState(state);
  // Runs of consecutive sectors keep the explored line short.
  EXPECT_NE(text.find("\nexplored 1-4 9 42-43\n"), std::string::npos) << text;
  PlayerState read;
  std::string error;
  ASSERT_TRUE(ParsePlayerState(text, read, error)) << error;
  EXPECT_EQ(FormatPlayerState(read), text);
  // Equal texts cannot show a value that the formatter leaves out, so some fields are also
  // compared directly.
  EXPECT_EQ(read.sector, 42);
  EXPECT_EQ(read.alignment, -150);
  EXPECT_TRUE(read.ports[1].busted);
  EXPECT_EQ(read.planets[0].owner, Owner::kPlayer);
  EXPECT_EQ(read.explored, state.explored);
}

TEST(PlayerStateFile, RefusesWhatItDoesNotUnderstand) {
  const std::string header = "kzpractice player state 1\n";
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"", "not a kzpractice state file"},
      {"sector 5\n", "not a kzpractice state file"},
      {"kzpractice player state 1\nsector five\n", "line 2"},
      {"kzpractice player state 1\nsector 0\n", "line 2"},
      {"kzpractice player state 1\ncredits -5\n", "line 2"},
      {"kzpractice player state 1\n\nexplored 1-3 9-4\n", "line 3"},
      {"kzpractice player state 1\nexplored 1 99999\n", "line 2"},
      {"kzpractice player state 1\nport 5 1 2\n", "line 2"},
      {"kzpractice player state 1\nplanet 1 1 9 0 0 0 0 0 0 0 0\n", "line 2"},
      {"kzpractice player state 1\nwarp 1 2\n", "line 2"},
  };
  for (const auto& c : cases) {
    PlayerState state;
    std::string error;
    EXPECT_FALSE(ParsePlayerState(c.text, state, error)) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << ": " << error;
  }
  PlayerState state;
  std::string error;
  // The same header with a good line is accepted, so the refusals above come from the lines after
  // it; a file need not hold every key.
  EXPECT_TRUE(ParsePlayerState(header + "sector 5\n", state, error)) << error;
  EXPECT_EQ(state.sector, 5);
}

TEST(PlayerStateFile, SavedThroughATemporaryFileAndLoadedBack) {
  TempDir dir;
  const std::string path = (dir.path() / "player.state").string();
  PlayerState state;
  bool missing = false;
  std::string error;
  // A file that is not there also returns false, and missing tells this case from a file that
  // cannot be read as a state.
  EXPECT_FALSE(LoadPlayerState(path, state, missing, error));
  EXPECT_TRUE(missing);
  state.seed = 3;
  state.sectors = 100;
  state.sector = 17;
  ASSERT_TRUE(SavePlayerState(path, state, error)) << error;
  // Only the file itself is left: the temporary was renamed over it.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 1);
  PlayerState read;
  ASSERT_TRUE(LoadPlayerState(path, read, missing, error)) << error;
  EXPECT_EQ(read.sector, 17);
  // A directory that cannot take the file: the error names it.
  EXPECT_FALSE(SavePlayerState((dir.path() / "none" / "x").string(), state, error));
  EXPECT_NE(error.find("none"), std::string::npos) << error;
}

TEST(PlayerStateSession, ARestoredSessionIsTheGameThatWasSaved) {
  const Universe universe = GenerateUniverse(300, 7);
  Session first(universe, Flavour::kStandard);
  first.Start();
  const int next = universe.At(1).warps.front();
  first.Feed(std::to_string(next) + "\r");
  // If the move had failed, the checks below would compare two new games in sector 1 and prove
  // nothing.
  ASSERT_EQ(first.current_sector(), next);
  const PlayerState saved = first.State();

  Session again(universe, Flavour::kStandard);
  again.Restore(saved);
  again.Start();
  EXPECT_EQ(again.current_sector(), next);
  EXPECT_TRUE(again.Explored(next));
  EXPECT_EQ(again.credits(), first.credits());
  EXPECT_NE(
      kz::test::StripAnsi(again.TakeOutput()).find("Sector  : " + std::to_string(next) + " in "),
      std::string::npos);
  EXPECT_EQ(FormatPlayerState(again.State()), FormatPlayerState(saved));

  // A state of another universe leaves the new game as it starts.
  Session other(GenerateUniverse(300, 8), Flavour::kStandard);
  other.Restore(saved);
  EXPECT_EQ(other.current_sector(), 1);
}

class StateServerTest : public ::testing::Test {
 protected:
  // Can be called again in a test: the new server gets the same path_, and the port 0 lets the
  // system pick a free one.
  void StartServer(std::uint64_t seed = 7) {
    ServerOptions options{0, 300, seed};
    options.state_file = path_;
    server_ = std::make_unique<PracticeServer>(options);
    std::string error;
    ASSERT_TRUE(server_->Start(error)) << error;
  }
  // Connects and returns the greeting (up to the main prompt).
  std::string Connect(TelnetTestClient& client) {
    // EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
    // function that returns a string.
    EXPECT_TRUE(client.Connect(server_->port()));
    EXPECT_TRUE(client.WaitFor(kMainEnding));
    return client.Take();
  }
  void TearDown() override {
    if (server_) server_->Stop();
  }
  // Members are set up in this order and destroyed in reverse: path_ is built from dir_, and the
  // server goes before the directory its file lies in.
  TempDir dir_;
  std::string path_ = (dir_.path() /
                       "games"
                       "_TRADE.state")
                          .string();
  std::unique_ptr<PracticeServer> server_;
};

TEST_F(StateServerTest, APlayerWhoDialsAgainFindsTheGameAsItWas) {
  StartServer();
  const Universe& universe = server_->universe();
  // Copied as a number because the universe belongs to server_, which is replaced at the restart
  // below.
  const int next = universe.At(1).warps.front();
  {
    TelnetTestClient client;
    EXPECT_NE(Connect(client).find("Sector  : 1 in "), std::string::npos);
    ASSERT_TRUE(client.Exchange(std::to_string(next) + "\r", kMainEnding));
    client.Close();
  }
  {
    // Straight away, and after the server has been restarted from the file.
    TelnetTestClient client;
    EXPECT_NE(Connect(client).find("Sector  : " + std::to_string(next) + " in "),
              std::string::npos);
    // The interrogation mode's sector report lists what was explored.
    ASSERT_TRUE(client.Exchange("c", "(?=Help)? "));
    ASSERT_TRUE(client.Exchange("\xC8\xC9\xCA\xCB\xCC\xCD", "\r\n:"));
    client.Take();
    ASSERT_TRUE(client.Exchange("I", "\r\n:"));
    std::string number = std::to_string(next);
    // The report sets the sector right-aligned in four columns, so 42 is looked for as two blanks
    // and 42. With 300 sectors the number has at most three digits, so the count of blanks stays
    // positive.
    number.insert(0, 4 - number.size(), ' ');
    const std::string report = client.Take();
    EXPECT_NE(report.find("\n" + number + " "), std::string::npos) << report;
  }
  server_->Stop();
  const std::string text = dir_.Read("games_TRADE.state");
  EXPECT_NE(text.find("\nsector " + std::to_string(next) + "\n"), std::string::npos) << text;
  // The seed is again the default 7; with another one the server would refuse the file.
  StartServer();
  TelnetTestClient client;
  EXPECT_NE(Connect(client).find("Sector  : " + std::to_string(next) + " in "), std::string::npos);
}

TEST_F(StateServerTest, AStateOfAnotherUniverseIsRefusedAndKept) {
  StartServer(7);
  {
    TelnetTestClient client;
    Connect(client);
    ASSERT_TRUE(client.Exchange(std::to_string(server_->universe().At(1).warps.front()) + "\r",
                                kMainEnding));
  }
  server_->Stop();
  const std::string kept = dir_.Read("games_TRADE.state");
  ServerOptions options{0, 300, 8};
  options.state_file = path_;
  PracticeServer other(options);
  std::string error;
  EXPECT_FALSE(other.Start(error));
  EXPECT_NE(error.find("another universe (seed 7, 300 sectors)"), std::string::npos) << error;
  // A refused start must leave the player's file as it was, byte for byte.
  EXPECT_EQ(dir_.Read("games_TRADE.state"), kept);
}

TEST(StateOptions, StateFileOnTheCommandLine) {
  ServerOptions options;
  std::string error;
  ASSERT_TRUE(ParseOptions({"--state", "games/TRADE.state"}, options, error)) << error;
  EXPECT_EQ(options.state_file, "games/TRADE.state");
  EXPECT_FALSE(ParseOptions({"--state"}, options, error));
  EXPECT_EQ(error, "--state needs a value");
}

}  // namespace
}  // namespace kz::practice
