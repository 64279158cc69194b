// The line settings of the settings file.

#include <gtest/gtest.h>

#include "context/settings.h"
#include "core/line_config.h"

namespace kz {
namespace {

TEST(LineConfig, DefaultsAreTheModemOnEveryPort) {
  LineConfig config = LineConfigFromSettings(ParseSettings(""));
  for (const LinePortConfig& port : config.ports) {
    EXPECT_EQ(port.device, kBuiltInModem);
    EXPECT_FALSE(port.raw);
  }
  // Only the practice universe is in the book.
  ASSERT_EQ(config.phonebook.size(), 1u);
  EXPECT_EQ(config.phonebook.at("practice"), "127.0.0.1:2002");
  EXPECT_TRUE(config.telnet_binary);
  EXPECT_FALSE(config.telnet_enter_crlf);
  EXPECT_EQ(config.connect_baud, 0);
  EXPECT_EQ(config.send_timeout_ms, 5000);
  EXPECT_EQ(config.dial, "");
}

TEST(LineConfig, ReadsEveryKey) {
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
  EXPECT_EQ(config.ports[0].device, kBuiltInModem);
  EXPECT_EQ(config.ports[1].device, "/dev/ttyUSB0");
  EXPECT_EQ(config.ports[2].device, "/dev/ttyS2");
  EXPECT_EQ(config.ports[3].device, kBuiltInModem);
  EXPECT_TRUE(config.ports[0].raw);
  EXPECT_FALSE(config.ports[3].raw);
  ASSERT_EQ(config.phonebook.size(), 2u);
  EXPECT_EQ(config.phonebook.at("practice"), "127.0.0.1:2102");
  EXPECT_EQ(config.phonebook.at("board"), "bbs.example 2323");
  EXPECT_FALSE(config.telnet_binary);
  EXPECT_TRUE(config.telnet_enter_crlf);
  EXPECT_EQ(config.connect_baud, 14400);
  EXPECT_EQ(config.send_timeout_ms, 250);
}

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

}  // namespace
}  // namespace kz
