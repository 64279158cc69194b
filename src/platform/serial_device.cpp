#include "platform/serial_device.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/fd_link.h"

namespace kz {

namespace {

struct SpeedEntry {
  int32_t baud;
  speed_t speed;
};

constexpr SpeedEntry kSpeeds[] = {
    {300, B300},     {600, B600},       {1200, B1200},     {2400, B2400},
    {4800, B4800},   {9600, B9600},     {19200, B19200},   {38400, B38400},
    {57600, B57600}, {115200, B115200}, {230400, B230400},
};

}  // namespace

unsigned BaudToSpeed(int32_t baud) {
  speed_t speed = B300;
  for (const SpeedEntry& entry : kSpeeds)
    if (baud >= entry.baud) speed = entry.speed;
  return speed;
}

SerialDevice::SerialDevice(std::string path, int send_timeout_ms, size_t receive_limit)
    : path_(std::move(path)), send_timeout_ms_(send_timeout_ms), receive_limit_(receive_limit) {}

SerialDevice::~SerialDevice() { Close(); }

void SerialDevice::SetWakeHandler(std::function<void()> wake) {
  queue_.SetWakeHandler(std::move(wake));
}

void SerialDevice::Open(const SerialSettings& settings) {
  Close();
  error_.clear();
  int fd = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error_ = path_ + ": " + std::strerror(errno);
    return;
  }
  termios tio{};
  if (::tcgetattr(fd, &tio) != 0) {
    error_ = path_ + ": " + std::strerror(errno);
    ::close(fd);
    return;
  }
  ::cfmakeraw(&tio);
  tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
  // CLOCAL: the carrier is read with TIOCMGET instead, so that a dropped
  // carrier does not hang the device up under us.
  tio.c_cflag |= CS8 | CREAD | CLOCAL;
  // XON/XOFF is handled here rather than by the driver, so the driver must
  // pass both bytes through.
  tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
  if (settings.handshaking == 2 || settings.handshaking == 3) tio.c_cflag |= CRTSCTS;
  tio.c_cc[VMIN] = 1;
  tio.c_cc[VTIME] = 0;
  tio.c_cc[VSTOP] = kXoff;
  tio.c_cc[VSTART] = kXon;
  const speed_t speed = BaudToSpeed(settings.baud_rate);
  ::cfsetispeed(&tio, speed);
  ::cfsetospeed(&tio, speed);
  if (::tcsetattr(fd, TCSANOW, &tio) != 0) {
    error_ = path_ + ": " + std::strerror(errno);
    ::close(fd);
    return;
  }
  xon_xoff_ = settings.handshaking == 1 || settings.handshaking == 3;
  FdLink::Callbacks callbacks;
  callbacks.on_data = [this](std::string_view bytes) { OnData(bytes); };
  // A device that goes away (a USB adapter pulled out) simply stops; the
  // carrier test below then reports it.
  if (xon_xoff_) {
    // Our buffer is full: XOFF to the device until the program catches up.
    callbacks.on_throttle = [fd](bool pause) { ::tcflow(fd, pause ? TCIOFF : TCION); };
  }
  link_ = std::make_unique<FdLink>(fd, std::move(callbacks), &queue_, receive_limit_);
  link_->Start();
}

void SerialDevice::OnData(std::string_view bytes) {
  if (!xon_xoff_) {
    queue_.Push(bytes);
    return;
  }
  std::string data;
  data.reserve(bytes.size());
  for (char c : bytes) {
    if (c == kXoff) {
      queue_.Push(data);
      data.clear();
      link_->SetHeld(true);
    } else if (c == kXon) {
      queue_.Push(data);
      data.clear();
      link_->SetHeld(false);
    } else {
      data.push_back(c);
    }
  }
  queue_.Push(data);
}

bool SerialDevice::transmit_held() const { return link_ && link_->held(); }

bool SerialDevice::CarrierLost() {
  // A device that could not be opened is a modem that is not there.
  if (!link_) return !error_.empty();
  if (link_->ended()) return true;
  int status = 0;
  // Devices without modem lines (a pseudo-terminal, some adapters) cannot
  // tell; they count as connected.
  if (::ioctl(link_->fd(), TIOCMGET, &status) != 0) return false;
  return (status & TIOCM_CAR) == 0;
}

int SerialDevice::BytesWaiting() {
  size_t size = queue_.size();
  return size > 0x7fffffff ? 0x7fffffff : static_cast<int>(size);
}

uint8_t SerialDevice::ReadByte() {
  uint8_t byte = 0;
  queue_.Pop(byte);
  return byte;
}

size_t SerialDevice::ReadBurst(uint8_t* buffer, size_t max) { return queue_.PopSome(buffer, max); }

void SerialDevice::Send(std::string_view bytes) {
  if (!link_) return;
  link_->Write(bytes, send_timeout_ms_);
}

void SerialDevice::Close() {
  if (!link_) return;
  link_->Flush(1000);
  link_->Stop();
  link_.reset();
}

}  // namespace kz
