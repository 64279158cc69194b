// The line settings of the settings file.

#include <gtest/gtest.h>

#include "context/settings.h"
#include "core/line_config.h"

namespace kz {
namespace {

// Empty text stands for a settings file with no keys, so each value checked here comes from the
// defaults alone.
TEST(LineConfig, DefaultsAreTheModemOnEveryPort) {
  LineConfig config = LineConfigFromSettings(ParseSettings(""));
  for (const LinePortConfig& port : config.ports) {
    EXPECT_EQ(port.device, kBuiltInModem);
    EXPECT_FALSE(port.raw);
  }
  // Only the practice universe is in the book.
  ASSERT_EQ(config.phonebook.size(), 1u);
  // The size check before this is an ASSERT, so a wrong count ends the test before at(), which
  // throws for a missing name.
  EXPECT_EQ(config.phonebook.at("practice"), "127.0.0.1:2002");
  EXPECT_TRUE(config.telnet_binary);
  EXPECT_FALSE(config.telnet_enter_crlf);
  EXPECT_EQ(config.connect_baud, 0);
  EXPECT_EQ(config.send_timeout_ms, 5000);
  EXPECT_EQ(config.dial, "");
}

TEST(LineConfig, ReadsEveryKey) {
  // Keys and values are given in mixed case (COM2 beside com3, Modem, CRLF) to show that case does
  // not matter in them.
  LineConfig config =
      LineConfigFromSettings(ParseSettings("COM2 = /dev/ttyUSB0\n"
                                           "com3 = serial\n"
                                           "com4 = Modem\n"
                                           "line.raw = on\n"
                                           "com4.raw = off\n"
                                           "phone.Practice = 127.0.0.1:2102\n"
                                           "phone.board = bbs.example 2323\n"
                                           "phone.empty =\n"
                                           "telnet.binary = off\n"
                                           "telnet.enter = CRLF\n"
                                           "modem.baud = 14400\n"
                                           "line.send_timeout = 250\n"));
  // The array counts from 0 and the keys from 1, so com2 lands in ports[1]. No com1 key is given,
  // so ports[0] keeps the modem.
  EXPECT_EQ(config.ports[0].device, kBuiltInModem);
  EXPECT_EQ(config.ports[1].device, "/dev/ttyUSB0");
  // The word "serial" becomes the system's device for that port, numbered one lower: com3 gives
  // ttyS2.
  EXPECT_EQ(config.ports[2].device, "/dev/ttyS2");
  EXPECT_EQ(config.ports[3].device, kBuiltInModem);
  // line.raw applies to ports without a setting of their own; com4.raw = off overrides it for port
  // 4.
  EXPECT_TRUE(config.ports[0].raw);
  EXPECT_FALSE(config.ports[3].raw);
  // phone.Practice is stored in lower case and replaces the built-in entry, and phone.empty adds
  // none, which leaves practice and board.
  ASSERT_EQ(config.phonebook.size(), 2u);
  EXPECT_EQ(config.phonebook.at("practice"), "127.0.0.1:2102");
  EXPECT_EQ(config.phonebook.at("board"), "bbs.example 2323");
  EXPECT_FALSE(config.telnet_binary);
  EXPECT_TRUE(config.telnet_enter_crlf);
  EXPECT_EQ(config.connect_baud, 14400);
  EXPECT_EQ(config.send_timeout_ms, 250);
}

// A bad value leaves its own setting at the default and does not stop the reading. The timeout of
// -5 is a number, yet it is refused for being negative and 5000 stays.
TEST(LineConfig, UnreadableValuesKeepTheDefaults) {
  LineConfig config = LineConfigFromSettings(ParseSettings(
      "telnet.binary = perhaps\nline.raw = 2\nmodem.baud = fast\nline.send_timeout = -5\n"
      "telnet.enter = lf\n"));
  EXPECT_TRUE(config.telnet_binary);
  EXPECT_FALSE(config.ports[0].raw);
  EXPECT_EQ(config.connect_baud, 0);
  EXPECT_EQ(config.send_timeout_ms, 5000);
  EXPECT_FALSE(config.telnet_enter_crlf);
}

// A headless run keeps virtual time off-line (replays, scripts against the
// modem's command mode) and real time on a live line, where {WAIT n} must
// wait for the board; --virtual-clock and --real-clock decide outright.
TEST(LineConfig, TheClockOfARun) {
  struct Case {
    const char* name;
    bool headless;
    // Empty means that neither clock option was given; true asks for virtual time and false for
    // real time.
    std::optional<bool> virtual_clock;
    // Empty means no port was named, which differs from 0, the choice of no port at all.
    std::optional<int> port;
    const char* dial;
    const char* serial;
    const char* settings;
    bool is_virtual;
  };
  // With no port named, a device on com2 is enough for real time. Naming port 1 leaves that device
  // out of account, and port 0 outweighs even a number to dial.
  const Case cases[] = {
      {"headless off-line", true, {}, {}, "", "", "", true},
      {"window", false, {}, {}, "", "", "", false},
      {"headless dialed", true, {}, {}, "bbs.example.net", "", "", false},
      {"dialed, virtual asked", true, true, {}, "bbs.example.net", "", "", true},
      {"off-line, real asked", true, false, {}, "", "", "", false},
      {"window, virtual asked", false, true, {}, "", "", "", true},
      {"headless serial", true, {}, {}, "", "/dev/ttyUSB0", "", false},
      {"settings device", true, {}, {}, "", "", "com2 = /dev/ttyUSB0\n", false},
      {"settings device, its port", true, {}, 2, "", "", "com2 = serial\n", false},
      {"settings device, other port", true, {}, 1, "", "", "com2 = serial\n", true},
      {"no port at all", true, {}, 0, "bbs.example.net", "", "com2 = serial\n", true},
      {"modem only", true, {}, 2, "", "", "com2 = modem\n", true},
  };
  for (const Case& c : cases) {
    // Fresh options for each row keep one case's values out of the next.
    Options options;
    options.headless = c.headless;
    options.virtual_clock = c.virtual_clock;
    options.port = c.port;
    options.dial = c.dial;
    options.serial_device = c.serial;
    EXPECT_EQ(UseVirtualClock(options, ParseSettings(c.settings)), c.is_virtual) << c.name;
  }
}

}  // namespace
}  // namespace kz
