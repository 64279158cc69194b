// Keys typed at the terminal: which reach the game.

#include "core/keys.h"

#include <gtest/gtest.h>

#include "core/program.h"
#include "platform/test_line.h"
#include "support/temp_dir.h"

namespace kz {
namespace {

TEST(HandleKeyTest, OrdinaryKeysGoToTheGameOnlyWithACarrierOrACommandModeLine) {
  struct Case {
    bool carrier;
    bool accepts_commands_offline;
    std::string key;
    std::string sent;
  };
  const Case cases[] = {
      {true, false, "a", "a"},
      {true, false, std::string(1, '\x18'), std::string(1, '\x18')},  // Ctrl-X as a key
      {true, false, "\r", "\r"},
      {false, false, "a", ""},                    // off-line: dropped
      {false, true, "a", "a"},                    // the modem takes commands without a carrier
      {true, false, std::string(1, '\x1a'), ""},  // Ctrl-Z is a command, not for the game
      {true, false, std::string(1, '\x19'), ""},  // Ctrl-Y
      {true, false, std::string(1, '\x03'), ""},  // Ctrl-C
      {true, false, std::string(1, '\x10'), ""},  // Ctrl-P
      {true, false, std::string(1, '\x02'), ""},  // Ctrl-B
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.key));
    auto machine = MakeTestMachine(dir.path());
    auto line = std::make_unique<TestLine>();
    TestLine& peer = *line;
    peer.SetCarrier(c.carrier);
    peer.set_accepts_commands_offline(c.accepts_commands_offline);
    machine->SetSerial(std::move(line));
    Program program(*machine, Options{});
    HandleKey(program, c.key);
    EXPECT_EQ(peer.Sent(), c.sent);
  }
}

}  // namespace
}  // namespace kz
