// The built-in modem's two parsers of outside bytes: what the board sends,
// through the telnet layer, and what is typed to the modem in command mode,
// through the Hayes command parser and the modem itself.
//
// The first byte splits the rest: its low bits give the size of the chunks
// the wire bytes arrive in. The input then goes through the telnet decoder
// in those chunks (every reply it makes must be well-formed telnet, and the
// data it hands on may not grow beyond what came in), through the Hayes line
// and dial-string parsers, and is typed to a modem in command mode. Dial
// commands are turned into another letter before the modem sees them, so
// no input makes the target reach the network; the dial strings themselves
// still go through the parser.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "platform/hayes.h"
#include "platform/modem.h"
#include "platform/serial.h"
#include "platform/telnet_session.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

constexpr unsigned char kIac = 255;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t chunk = 1 + (data[0] & 0x3f);
  const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);

  // The board's bytes through the telnet layer.
  {
    kz::TelnetOptions options;
    options.binary = (data[0] & 0x40) != 0;
    options.enter_crlf = (data[0] & 0x80) != 0;
    kz::TelnetSession session(options);
    std::string replies = session.Start();
    std::string text;
    for (size_t at = 0; at < input.size() && !session.failed(); at += chunk) {
      session.Decode(input.substr(at, chunk), text, replies);
    }
    Check(text.size() <= input.size());
    // Every reply is a whole command: it begins with IAC.
    Check(replies.empty() || static_cast<unsigned char>(replies[0]) == kIac);
    // Our own data goes out with every IAC doubled.
    const std::string encoded = session.Encode(input);
    size_t iacs = 0;
    for (char c : input) iacs += static_cast<unsigned char>(c) == kIac ? 1 : 0;
    Check(encoded.size() >= input.size() + iacs);
  }

  // The same bytes as a command line and as a dial string.
  {
    const std::map<std::string, std::string> phonebook = {{"practice", "127.0.0.1:2002"},
                                                          {"loop", "loop"}};
    const auto commands = kz::ParseHayesLine(input);
    (void)commands;
    if (const auto target = kz::ParseDialString(input, phonebook)) {
      Check(!target->host.empty());
      Check(target->port >= 1 && target->port <= 65535);
    }
  }

  // Typed to the modem in command mode; its answers are read back as the
  // program reads the line.
  {
    kz::ModemOptions options;
    int64_t now = 0;
    kz::Modem modem(options, [&now] { return now; });
    modem.Open(kz::SerialSettings{});
    std::string typed(input);
    for (char& c : typed) {
      if (c == 'D' || c == 'd') c = 'X';
    }
    for (size_t at = 0; at < typed.size(); at += chunk) {
      modem.Send(std::string_view(typed).substr(at, chunk));
      now += 20;
      while (modem.BytesWaiting() > 0) modem.ReadByte();
    }
    Check(!modem.connected());
    modem.Close();
  }
  return 0;
}
