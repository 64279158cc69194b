// The termios serial device, with a pseudo-terminal standing in for the
// serial port: the test holds the master side, the device opens the slave.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/serial_device.h"
#include "support/line_waiter.h"

namespace kz {
namespace {

using namespace std::string_literals;

// The far end of the cable.
class FarEnd {
 public:
  // Each failure returns early and leaves slave_path_ empty, so ok() is the one check a test
  // needs. The master may be open by then; the destructor closes it either way. O_NOCTTY keeps the
  // terminal from becoming the controlling terminal of the test process.
  FarEnd() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
    const char* name = ::ptsname(master_);
    if (name) slave_path_ = name;
    // A non-blocking master gives an error when the terminal buffer is full instead of stopping
    // the test thread, which lets Write keep its deadline.
    int flags = ::fcntl(master_, F_GETFL);
    ::fcntl(master_, F_SETFL, flags | O_NONBLOCK);
  }
  ~FarEnd() {
    if (master_ >= 0) ::close(master_);
  }
  bool ok() const { return !slave_path_.empty(); }
  const std::string& path() const { return slave_path_; }

  // The deadline is looked at only after a write that took nothing, so steady progress may run
  // past timeout_ms. On false, part of the bytes may already have gone out.
  bool Write(std::string_view bytes, int timeout_ms = 10000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
      if (n > 0) {
        done += static_cast<size_t>(n);
        continue;
      }
      if (std::chrono::steady_clock::now() >= deadline) return false;
      pollfd pfd{master_, POLLOUT, 0};
      ::poll(&pfd, 1, 20);
    }
    return true;
  }
  // Reads until `size` bytes came or timeout_ms of waiting passed.
  std::string Read(size_t size, int timeout_ms) {
    std::string out;
    // The result can be longer than `size`, because a block is appended whole. A test that
    // compares the exact text therefore also notices extra bytes that came along with the expected
    // ones.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    char block[4096];
    while (out.size() < size && std::chrono::steady_clock::now() < deadline) {
      pollfd pfd{master_, POLLIN, 0};
      if (::poll(&pfd, 1, 20) <= 0) continue;
      ssize_t n = ::read(master_, block, sizeof block);
      if (n > 0) out.append(block, static_cast<size_t>(n));
    }
    return out;
  }

 private:
  int master_ = -1;
  std::string slave_path_;
};

// The tests show what handshaking selects: 0 passes XON and XOFF through as data, 1 acts on them,
// and 2 turns on CRTSCTS.
SerialSettings Settings(int handshaking, int32_t baud = 9600) {
  SerialSettings settings;
  settings.port = 1;
  settings.baud_rate = baud;
  settings.handshaking = handshaking;
  return settings;
}

TEST(SerialDevice, OpensEightNoneOneAtTheBaudRate) {
  FarEnd far;
  ASSERT_TRUE(far.ok());
  SerialDevice device(far.path());
  device.Open(Settings(2, 19200));
  ASSERT_TRUE(device.is_open()) << device.error();
  // Line settings belong to the terminal and not to a descriptor, so a second open of the slave
  // sees what the device set. This has to happen before device.Close().
  int fd = ::open(far.path().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(fd, 0);
  termios tio{};
  ASSERT_EQ(::tcgetattr(fd, &tio), 0);
  ::close(fd);
  // CSIZE masks a field of several bits, so the masked value is compared with CS8 as a whole.
  EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB), 0u);
  EXPECT_NE(tio.c_cflag & CRTSCTS, 0u);
  EXPECT_EQ(tio.c_iflag & (IXON | IXOFF), 0u);  // done by the device itself
  EXPECT_EQ(tio.c_lflag & (ICANON | ECHO), 0u);
  EXPECT_EQ(::cfgetospeed(&tio), static_cast<speed_t>(B19200));
  // Without modem lines a pseudo-terminal counts as connected.
  EXPECT_FALSE(device.CarrierLost());
  device.Close();
}

TEST(SerialDevice, ADeviceThatCannotBeOpenedSaysWhyAndHasNoCarrier) {
  SerialDevice device("/no-such-dir/ttyKZ");
  device.Open(Settings(0));
  EXPECT_FALSE(device.is_open());
  EXPECT_EQ(device.OpenError(), "/no-such-dir/ttyKZ: No such file or directory");
  EXPECT_TRUE(device.CarrierLost());
  EXPECT_EQ(device.BytesWaiting(), 0);
  // After a failed Open, Send and Close must still be harmless calls, as a caller may go on using
  // the line without asking is_open().
  device.Send("dropped");
  device.Close();
  EXPECT_TRUE(device.CarrierLost());
}

TEST(SerialDevice, BaudRatesMapToTheNearestStandardRateBelow) {
  EXPECT_EQ(BaudToSpeed(2400), static_cast<unsigned>(B2400));
  EXPECT_EQ(BaudToSpeed(14400), static_cast<unsigned>(B9600));
  EXPECT_EQ(BaudToSpeed(115200), static_cast<unsigned>(B115200));
  // Here the result lies above the request: 110 is raised to 300, the lowest rate this test
  // expects.
  EXPECT_EQ(BaudToSpeed(110), static_cast<unsigned>(B300));
}

TEST(SerialDevice, TextBothWays) {
  FarEnd far;
  ASSERT_TRUE(far.ok());
  SerialDevice device(far.path());
  test::LineWaiter line(device);
  device.Open(Settings(0));
  ASSERT_TRUE(device.is_open()) << device.error();
  // Without XON/XOFF handshaking the two bytes are ordinary data.
  ASSERT_TRUE(far.Write("Command [TL=00:00:00]:\x11\x13\r\n"));
  ASSERT_TRUE(line.WaitFor("\r\n"));
  EXPECT_EQ(line.Take(), "Command [TL=00:00:00]:\x11\x13\r\n");
  device.Send("D\r\x13");
  EXPECT_EQ(far.Read(3, 5000), "D\r\x13");
  device.Close();
}

TEST(SerialDevice, XoffHoldsSendingAndNeitherByteIsData) {
  FarEnd far;
  ASSERT_TRUE(far.ok());
  SerialDevice device(far.path());
  test::LineWaiter line(device);
  device.Open(Settings(1));
  ASSERT_TRUE(device.is_open()) << device.error();

  // The literal is split because a hex escape takes in every hex digit that follows, and c and d
  // are hex digits.
  ASSERT_TRUE(
      far.Write("ab\x13"
                "cd"));
  // Five bytes were sent but four are awaited, since the XOFF is taken out of the data. Waiting
  // for the "cd" behind it also means the XOFF has been handled before transmit_held() is asked.
  ASSERT_TRUE(line.WaitForSize(4));
  EXPECT_EQ(line.Take(), "abcd");
  EXPECT_TRUE(device.transmit_held());
  // Send must return while sending is held, because this same thread later writes the XON that
  // releases the text.
  device.Send("held");
  // Nothing reaches the far end while it said XOFF.
  EXPECT_EQ(far.Read(1, 200), "");
  ASSERT_TRUE(
      far.Write("e\x11"
                "f"));
  EXPECT_EQ(far.Read(4, 5000), "held");
  ASSERT_TRUE(line.WaitForSize(2));
  EXPECT_EQ(line.Take(), "ef");
  EXPECT_FALSE(device.transmit_held());
  device.Close();
}

TEST(SerialDevice, MegabyteWaitsInOrderWhileTheProgramIsBusy) {
  FarEnd far;
  ASSERT_TRUE(far.ok());
  SerialDevice device(far.path());
  device.Open(Settings(0, 115200));
  ASSERT_TRUE(device.is_open()) << device.error();
  std::string expected;
  // The period of 253 does not divide a power of two, so a lost or swapped block shows up. For
  // example, losing 4096 bytes shifts the pattern by 4096 % 253 = 48.
  for (int i = 0; i < (1 << 20); ++i) expected.push_back(static_cast<char>(i % 253));
  // The far end's writes only go through because the device's own thread
  // keeps emptying the small terminal buffer while nobody reads the line.
  ASSERT_TRUE(far.Write(expected, 30000));
  // A finished Write only means the terminal took the bytes; the device may still be collecting
  // the last of them. Without this wait the loop below could meet an empty buffer and stop too
  // early.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (device.ReceivedCount() < expected.size() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  std::string read;
  while (device.BytesWaiting()) read.push_back(static_cast<char>(device.ReadByte()));
  EXPECT_EQ(read.size(), expected.size());
  // Comparing inside EXPECT_TRUE keeps a failure from printing both megabyte strings.
  EXPECT_TRUE(read == expected);
  device.Close();
}

TEST(SerialDevice, FullBufferSendsXoffAndDrainingSendsXon) {
  FarEnd far;
  ASSERT_TRUE(far.ok());
  // With these two limits, 3000 unread bytes are enough to bring an XOFF, yet all of them must
  // still be kept.
  SerialDevice device(far.path(), 5000, 1000);
  device.Open(Settings(1, 115200));
  ASSERT_TRUE(device.is_open()) << device.error();
  ASSERT_TRUE(far.Write(std::string(3000, 'x')));
  EXPECT_EQ(far.Read(1, 5000), "\x13");
  std::string read;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Some of the bytes may still be on their way when the XOFF is seen, so an empty buffer means
  // wait here, not finished.
  while (read.size() < 3000 && std::chrono::steady_clock::now() < deadline) {
    if (device.BytesWaiting())
      read.push_back(static_cast<char>(device.ReadByte()));
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(read, std::string(3000, 'x'));
  // An exact match also rules out a second XOFF queued ahead of the XON.
  EXPECT_EQ(far.Read(1, 5000), "\x11");
  device.Close();
}

}  // namespace
}  // namespace kz
