#pragma once
// The telnet protocol on one connection of the built-in modem, through
// libtelnet: option negotiation with per-option state, negotiation stripped
// from what is received, byte 255 doubled on the way out, and the end-of-line
// rules of the network virtual terminal outside binary mode. No sockets here:
// bytes in, bytes out.

#include <cstddef>
#include <string>
#include <string_view>

struct telnet_t;
union telnet_event_t;

namespace kz {

struct TelnetOptions {
  // Ask for (and accept) binary transmission in both directions.
  bool binary = true;
  // Outside binary mode Enter goes out as CR NUL, or as CR LF with this set.
  bool enter_crlf = false;
  int columns = 80;
  int rows = 24;
};

inline constexpr char kTelnetTerminalType[] = "ANSI";

class TelnetSession {
 public:
  explicit TelnetSession(const TelnetOptions& options);
  ~TelnetSession();
  TelnetSession(const TelnetSession&) = delete;
  TelnetSession& operator=(const TelnetSession&) = delete;

  // Our own requests, sent once when the connection is made.
  std::string Start();
  // Program data to wire bytes.
  std::string Encode(std::string_view data);
  // Wire bytes in: text for the terminal is appended to `data`, protocol
  // answers to send back are appended to `replies`.
  void Decode(std::string_view wire, std::string& data, std::string& replies);

  bool transmit_binary() const { return transmit_binary_; }
  bool receive_binary() const { return receive_binary_; }
  bool remote_echo() const { return remote_echo_; }
  // Set when the stream can no longer be trusted (libtelnet gave up, or the
  // other side switched on compression that was never agreed). The
  // connection is then dropped.
  bool failed() const { return failed_; }

 private:
  static void OnEvent(telnet_t* telnet, telnet_event_t* event, void* self);
  void Handle(telnet_event_t& event);
  void SendWindowSize();

  TelnetOptions options_;
  telnet_t* telnet_ = nullptr;
  std::string* data_sink_ = nullptr;
  std::string* wire_sink_ = nullptr;
  bool transmit_binary_ = false;
  bool receive_binary_ = false;
  bool remote_echo_ = false;
  bool terminal_type_on_ = false;
  bool after_cr_ = false;  // the last received data byte was CR

  // Where the received stream stands with respect to subnegotiations, so
  // that one that runs on is cut short before libtelnet collects it.
  enum class Stream { kText, kTextIac, kSubnegotiation, kSubnegotiationIac };
  // Keeps what of the wire bytes libtelnet may see.
  void BoundSubnegotiations(std::string_view wire, std::string& kept);
  Stream stream_ = Stream::kText;
  size_t subnegotiation_length_ = 0;
  bool failed_ = false;
};

}  // namespace kz
