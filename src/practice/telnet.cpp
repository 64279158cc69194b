/*
 * Runs one socket's traffic through libtelnet, whose callback OnEvent collects plain data for
 * Receive and passes encoded bytes to WriteAll. Receiving can therefore also write, since replies
 * to negotiation leave the same way. A failure sticks in failed_ and stops further sending; the
 * descriptor is not closed here.
 */
#include "practice/telnet.h"

#include <libtelnet.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>

namespace kz::practice {
namespace {

const telnet_telopt_t kOptions[] = {
    {TELNET_TELOPT_ECHO, TELNET_WILL, TELNET_DONT},
    {TELNET_TELOPT_SGA, TELNET_WILL, TELNET_DO},
    {-1, 0, 0},
};

// A client that stops reading for this long is given up.
constexpr int kSendTimeoutMs = 10000;

}  // namespace

TelnetLink::TelnetLink(int fd) : fd_(fd) {
  telnet_ = telnet_init(kOptions, &TelnetLink::OnEvent, 0, this);
  if (telnet_ == nullptr) failed_ = true;
}

TelnetLink::~TelnetLink() {
  if (telnet_ != nullptr) telnet_free(telnet_);
}

void TelnetLink::Negotiate() {
  if (telnet_ == nullptr) return;
  telnet_negotiate(telnet_, TELNET_WILL, TELNET_TELOPT_ECHO);
  telnet_negotiate(telnet_, TELNET_WILL, TELNET_TELOPT_SGA);
}

std::string TelnetLink::Receive(std::string_view bytes) {
  // The callback fills received_ during telnet_recv, so it must be empty first. The result is
  // empty when the bytes held just negotiation.
  received_.clear();
  if (telnet_ != nullptr && !bytes.empty()) telnet_recv(telnet_, bytes.data(), bytes.size());
  return std::move(received_);
}

void TelnetLink::Send(std::string_view data) {
  if (telnet_ != nullptr && !data.empty() && !failed_)
    telnet_send(telnet_, data.data(), data.size());
}

void TelnetLink::OnEvent(::telnet_t*, ::telnet_event_t* event, void* user_data) {
  auto* link = static_cast<TelnetLink*>(user_data);
  switch (event->type) {
    case TELNET_EV_DATA:
      link->received_.append(event->data.buffer, event->data.size);
      break;
    case TELNET_EV_SEND:
      link->WriteAll(event->data.buffer, event->data.size);
      break;
    case TELNET_EV_ERROR:
      link->failed_ = true;
      break;
    default:
      break;
  }
}

void TelnetLink::WriteAll(const char* data, std::size_t size) {
  while (size > 0 && !failed_) {
    // MSG_NOSIGNAL turns a closed peer into an error instead of SIGPIPE, and MSG_DONTWAIT keeps a
    // full buffer from blocking past the timeout below.
    const ssize_t sent = ::send(fd_, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent > 0) {
      data += sent;
      size -= static_cast<std::size_t>(sent);
      continue;
    }
    if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
      pollfd writable{fd_, POLLOUT, 0};
      // The timeout applies to each wait, so a slow client that keeps reading is kept.
      if (::poll(&writable, 1, kSendTimeoutMs) <= 0) failed_ = true;
      continue;
    }
    failed_ = true;
  }
}

}  // namespace kz::practice
