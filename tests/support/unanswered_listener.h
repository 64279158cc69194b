#pragma once
// A listener on 127.0.0.1 that never accepts and whose queue is full, so a
// connection attempt to it waits until its timeout: a board that does not
// answer the call.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace kz::test {

class UnansweredListener {
 public:
  UnansweredListener() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    fds_.push_back(fd);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ok_ = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
          ::listen(fd, 0) == 0;
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    for (int i = 0; i < 4; ++i) {
      const int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
      ::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
      fds_.push_back(filler);
    }
  }
  ~UnansweredListener() {
    for (int fd : fds_) ::close(fd);
  }
  bool ok() const { return ok_; }
  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

 private:
  std::vector<int> fds_;
  bool ok_ = false;
  int port_ = 0;
};

}  // namespace kz::test
