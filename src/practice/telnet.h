#pragma once
// The telnet side of one connection: libtelnet strips the client's option
// negotiation from what it types and escapes what the game sends. The game
// echoes and suppresses go-ahead (WILL ECHO, WILL SGA); every other option
// the client offers or asks for is refused.

#include <string>
#include <string_view>

struct telnet_t;
union telnet_event_t;

namespace kz::practice {

class TelnetLink {
 public:
  explicit TelnetLink(int fd);
  ~TelnetLink();
  TelnetLink(const TelnetLink&) = delete;
  TelnetLink& operator=(const TelnetLink&) = delete;

  // Offers the game's options to the client.
  void Negotiate();
  // Feeds received bytes; returns the plain data the client typed.
  std::string Receive(std::string_view bytes);
  void Send(std::string_view data);
  // The socket failed or the client broke the protocol.
  bool failed() const { return failed_; }

 private:
  static void OnEvent(::telnet_t* telnet, ::telnet_event_t* event, void* user_data);
  void WriteAll(const char* data, std::size_t size);

  int fd_;
  ::telnet_t* telnet_ = nullptr;
  std::string received_;
  bool failed_ = false;
};

}  // namespace kz::practice
