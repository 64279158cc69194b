// The line as the program sees it: no port, the test line, and the choice of
// device per port.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/line_factory.h"
#include "platform/machine.h"
#include "platform/modem.h"
#include "platform/serial_device.h"
#include "platform/test_line.h"
#include "support/line_waiter.h"
#include "support/telnet_peer.h"
#include "support/temp_dir.h"
#include "support/test_machine.h"

namespace kz {
namespace {

// Port 0 gives a line that reports a carrier although nothing is attached, so a program watching
// for a hang-up does not see one. Even a dial command gets no reply: BytesWaiting stays 0 after
// it.
TEST(NoPortLine, NothingArrivesSendsVanishCarrierPresent) {
  auto line = MakeSerialLine(0, LineConfig{});
  line->Open(SerialSettings{});
  line->Send("ATDT somewhere\r");
  EXPECT_FALSE(line->CarrierLost());
  EXPECT_EQ(line->BytesWaiting(), 0);
  EXPECT_FALSE(line->AcceptsCommandsOffline());
  line->Close();
}

TEST(TestLine, MegabyteReceivedWhileBusyIsReadInOrder) {
  TestLine line;
  line.Open(SerialSettings{});
  std::string expected;
  for (int i = 0; i < (1 << 20); ++i)
    expected.push_back(static_cast<char>((i * 7 + i / 256) & 255));
  // The other end sends from its own thread in uneven blocks while the
  // program is busy elsewhere and reads nothing.
  std::thread other_end([&] {
    // The block size runs 1, 4, 13, 40, 121, 364, 1093, 3280, 1655 and so on. The added 1 keeps it
    // between 1 and 4093, so the loop always moves forward.
    size_t at = 0, size = 1;
    while (at < expected.size()) {
      size_t take = std::min(size, expected.size() - at);
      line.Receive(std::string_view(expected).substr(at, take));
      at += take;
      size = size * 3 % 4093 + 1;
    }
  });
  // Joining before the first read makes the line hold the whole megabyte at once. It also means
  // that BytesWaiting returning 0 below is the true end and not a pause in sending.
  other_end.join();
  std::string read;
  while (line.BytesWaiting()) read.push_back(static_cast<char>(line.ReadByte()));
  EXPECT_EQ(read.size(), expected.size());
  EXPECT_TRUE(read == expected);
  // The count covers everything that ever arrived; reading the bytes out does not lower it.
  EXPECT_EQ(line.ReceivedCount(), expected.size());
}

// A burst read takes at most what is asked, the oldest bytes first, and
// nothing when nothing waits; a line without a burst read of its own
// (SerialLine's byte-by-byte default) gives the same bytes.
TEST(TestLine, BurstReadsTakeTheOldestBytesUpToTheirSize) {
  // ReadBurst is left out on purpose, so calls reach the default in SerialLine. ReadByte does not
  // check its index and relies on BytesWaiting having been asked first.
  class ByteByByteLine : public SerialLine {
   public:
    void Open(const SerialSettings&) override {}
    bool CarrierLost() override { return false; }
    int BytesWaiting() override { return static_cast<int>(bytes.size() - next); }
    uint8_t ReadByte() override { return static_cast<uint8_t>(bytes[next++]); }
    void Send(std::string_view) override {}
    void Close() override {}
    std::string bytes;
    size_t next = 0;
  };
  std::string expected;
  for (int i = 0; i < 100000; ++i) expected.push_back(static_cast<char>((i * 13 + i / 97) & 255));
  TestLine test_line;
  test_line.Receive(expected);
  ByteByByteLine byte_line;
  byte_line.bytes = expected;
  for (SerialLine* line :
       {static_cast<SerialLine*>(&test_line), static_cast<SerialLine*>(&byte_line)}) {
    std::string read;
    uint8_t buffer[5000];
    // The request size goes 1, 8, 57, 400, 2801, 4611 and so on, staying within 1 to 4999. It thus
    // fits the 5000-byte buffer and is never 0, which would give an empty read and end the loop
    // before the line is drained.
    for (size_t max = 1;; max = max * 7 % 4999 + 1) {
      const size_t got = line->ReadBurst(buffer, max);
      if (got == 0) break;
      EXPECT_LE(got, max);
      read.append(reinterpret_cast<const char*>(buffer), got);
    }
    EXPECT_TRUE(read == expected);
    EXPECT_EQ(line->BytesWaiting(), 0);
    EXPECT_EQ(line->ReadBurst(buffer, sizeof buffer), 0u);
  }
  NoPortLine none;
  uint8_t byte = 0;
  EXPECT_EQ(none.ReadBurst(&byte, 1), 0u);
}

TEST(TestLine, RecordsSendsAndCarrier) {
  TestLine line;
  SerialSettings settings;
  settings.port = 2;
  settings.baud_rate = 9600;
  line.Open(settings);
  EXPECT_EQ(line.settings().baud_rate, 9600);
  line.Send("abc");
  line.Send("\r");
  EXPECT_EQ(line.TakeSent(), "abc\r");
  // TakeSent hands over the text of both sends joined and empties the record, so Sent finds
  // nothing afterwards.
  EXPECT_EQ(line.Sent(), "");
  EXPECT_FALSE(line.CarrierLost());
  line.SetCarrier(false);
  EXPECT_TRUE(line.CarrierLost());
  line.Close();
  EXPECT_TRUE(line.closed());
}

TEST(TestLine, ArrivalWakesTheWaiter) {
  TestLine line;
  test::LineWaiter waiter(line);
  line.Open(SerialSettings{});
  std::thread other_end([&] { line.Receive("hello"); });
  EXPECT_TRUE(waiter.WaitFor("hello"));
  // The thread uses `line` by reference, so it has to end before the line is destroyed.
  other_end.join();
}

TEST(TestLine, ArrivalEndsTheMachinesIdleWait) {
  test::TempDir directory;
  auto machine = MakeTestMachine(directory.path());
  auto owned = std::make_unique<TestLine>();
  // The reference is taken before ownership moves to the machine. Moving the pointer leaves the
  // object where it is, so the reference stays good as long as the machine keeps the line.
  TestLine& line = *owned;
  machine->SetSerial(std::move(owned));
  std::thread other_end([&] { line.Receive("x"); });
  // The byte has arrived before the wait begins, so the wake-up must be remembered and not only
  // reach someone already waiting.
  other_end.join();
  const auto start = std::chrono::steady_clock::now();
  machine->host().WaitEvent(60000);
  // A lost wake-up would cost the full 60 seconds. The limit of half that tells the two cases
  // apart even on a slow computer.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

TEST(LineFactory, PortsAreTheModemUnlessMappedToADevice) {
  LineConfig config;
  // The array counts from 0 and ports from 1, so ports[1] is port 2, the only one expected to
  // become a SerialDevice.
  config.ports[1].device = "/dev/null-serial-device-that-does-not-exist";
  for (int port = 1; port <= 4; ++port) {
    SCOPED_TRACE(port);
    auto line = MakeSerialLine(port, config);
    if (port == 2) {
      EXPECT_NE(dynamic_cast<SerialDevice*>(line.get()), nullptr);
      EXPECT_FALSE(line->AcceptsCommandsOffline());
    } else {
      EXPECT_NE(dynamic_cast<Modem*>(line.get()), nullptr);
      EXPECT_TRUE(line->AcceptsCommandsOffline());
    }
  }
  // Numbers outside 1 to 4 fall back to the line without a port; 0 and 5 are the values just past
  // each end.
  EXPECT_EQ(dynamic_cast<NoPortLine*>(MakeSerialLine(0, config).get()) != nullptr, true);
  EXPECT_EQ(dynamic_cast<NoPortLine*>(MakeSerialLine(5, config).get()) != nullptr, true);
}

TEST(LineFactory, MissingDeviceIsAQuietLine) {
  LineConfig config;
  config.ports[0].device = "/dev/null-serial-device-that-does-not-exist";
  auto line = MakeSerialLine(1, config);
  line->Open(SerialSettings{});
  auto* device = dynamic_cast<SerialDevice*>(line.get());
  ASSERT_NE(device, nullptr);
  EXPECT_FALSE(device->is_open());
  // The error names the device path, so a user can tell which mapping failed.
  EXPECT_NE(device->error().find("null-serial-device"), std::string::npos);
  line->Send("x");
  EXPECT_EQ(line->BytesWaiting(), 0);
  line->Close();
}

TEST(LineFactory, ModemGetsTheSettings) {
  test::TelnetPeer peer;
  LineConfig config;
  config.connect_baud = 14400;
  config.ports[2].raw = true;
  config.phonebook["board"] = peer.address();
  // The phonebook entry is in lower case and the dial text in capitals, so the call only succeeds
  // if the lookup ignores case.
  config.dial = "BOARD";
  auto line = MakeSerialLine(3, config);
  test::LineWaiter waiter(*line);
  SerialSettings settings;
  settings.baud_rate = 2400;
  line->Open(settings);
  // The call goes on in the background.
  ASSERT_TRUE(waiter.WaitFor("CONNECT 14400\r\n"));
  EXPECT_FALSE(line->CarrierLost());
  waiter.Drain();
  // Comparing the whole text shows that nothing else, such as an echo or another result line,
  // reached the program.
  EXPECT_EQ(waiter.text(), "\r\nCONNECT 14400\r\n");
  // Raw TCP: no negotiation, Enter as it is.
  line->Send("\r");
  ASSERT_TRUE(peer.WaitForReceived("\r"));
  // Telnet would follow a bare carriage return with a NUL or line feed and might send option bytes
  // first. The exact match shows neither was sent.
  EXPECT_EQ(peer.Received(), "\r");
  line->Close();
}

}  // namespace
}  // namespace kz
