#include "platform/telnet_session.h"

#include <libtelnet.h>

namespace kz {

namespace {

// What we agree to. Options that are not listed are refused by libtelnet,
// and its per-option state (RFC 1143) makes sure no request is answered
// twice, so two parties can never talk each other into a loop.
const telnet_telopt_t kOptionsWithBinary[] = {
    {TELNET_TELOPT_BINARY, TELNET_WILL, TELNET_DO}, {TELNET_TELOPT_ECHO, TELNET_WONT, TELNET_DO},
    {TELNET_TELOPT_SGA, TELNET_WILL, TELNET_DO},    {TELNET_TELOPT_TTYPE, TELNET_WILL, TELNET_DONT},
    {TELNET_TELOPT_NAWS, TELNET_WILL, TELNET_DONT}, {-1, 0, 0},
};

const telnet_telopt_t kOptionsWithoutBinary[] = {
    {TELNET_TELOPT_BINARY, TELNET_WONT, TELNET_DONT},
    {TELNET_TELOPT_ECHO, TELNET_WONT, TELNET_DO},
    {TELNET_TELOPT_SGA, TELNET_WILL, TELNET_DO},
    {TELNET_TELOPT_TTYPE, TELNET_WILL, TELNET_DONT},
    {TELNET_TELOPT_NAWS, TELNET_WILL, TELNET_DONT},
    {-1, 0, 0},
};

constexpr unsigned char kIac = 255;
constexpr unsigned char kSb = 250;

// The most of one subnegotiation that is kept; the options we take part in
// use a few bytes. Beyond it the bytes are dropped up to the end of the
// subnegotiation, so a board cannot fill memory with one that never ends.
constexpr size_t kMaxSubnegotiation = 8192;

}  // namespace

TelnetSession::TelnetSession(const TelnetOptions& options) : options_(options) {
  telnet_ = telnet_init(options.binary ? kOptionsWithBinary : kOptionsWithoutBinary,
                        &TelnetSession::OnEvent, 0, this);
  if (!telnet_) failed_ = true;
}

TelnetSession::~TelnetSession() {
  if (telnet_) telnet_free(telnet_);
}

void TelnetSession::OnEvent(telnet_t*, telnet_event_t* event, void* self) {
  static_cast<TelnetSession*>(self)->Handle(*event);
}

std::string TelnetSession::Start() {
  std::string wire;
  if (!telnet_) return wire;
  wire_sink_ = &wire;
  if (options_.binary) {
    telnet_negotiate(telnet_, TELNET_WILL, TELNET_TELOPT_BINARY);
    telnet_negotiate(telnet_, TELNET_DO, TELNET_TELOPT_BINARY);
  }
  telnet_negotiate(telnet_, TELNET_DO, TELNET_TELOPT_SGA);
  wire_sink_ = nullptr;
  return wire;
}

std::string TelnetSession::Encode(std::string_view data) {
  std::string wire;
  if (!telnet_ || data.empty()) return wire;
  std::string text;
  if (transmit_binary_) {
    text.assign(data);
  } else {
    // The network virtual terminal's end of line: a CR on its own goes out as
    // CR NUL (or CR LF); a CR LF the program sent stays as it is.
    text.reserve(data.size() + 8);
    for (size_t i = 0; i < data.size(); ++i) {
      char c = data[i];
      text.push_back(c);
      if (c != '\r') continue;
      if (i + 1 < data.size() && data[i + 1] == '\n') {
        text.push_back('\n');
        ++i;
      } else {
        text.push_back(options_.enter_crlf ? '\n' : '\0');
      }
    }
  }
  wire_sink_ = &wire;
  telnet_send(telnet_, text.data(), text.size());
  wire_sink_ = nullptr;
  return wire;
}

void TelnetSession::Decode(std::string_view wire, std::string& data, std::string& replies) {
  if (!telnet_ || failed_ || wire.empty()) return;
  std::string kept;
  BoundSubnegotiations(wire, kept);
  if (kept.empty()) return;
  data_sink_ = &data;
  wire_sink_ = &replies;
  telnet_recv(telnet_, kept.data(), kept.size());
  data_sink_ = nullptr;
  wire_sink_ = nullptr;
}

void TelnetSession::BoundSubnegotiations(std::string_view wire, std::string& kept) {
  kept.reserve(wire.size());
  for (char c : wire) {
    const auto b = static_cast<unsigned char>(c);
    switch (stream_) {
      case Stream::kText:
        if (b == kIac) stream_ = Stream::kTextIac;
        kept.push_back(c);
        break;
      case Stream::kTextIac:
        stream_ = b == kSb ? Stream::kSubnegotiation : Stream::kText;
        subnegotiation_length_ = 0;
        kept.push_back(c);
        break;
      case Stream::kSubnegotiation:
        // An IAC waits for the byte after it: a doubled one is data, so the
        // two are kept or dropped together.
        if (b == kIac) {
          stream_ = Stream::kSubnegotiationIac;
        } else if (subnegotiation_length_++ < kMaxSubnegotiation) {
          kept.push_back(c);
        }
        break;
      case Stream::kSubnegotiationIac:
        if (b == kIac) {
          stream_ = Stream::kSubnegotiation;
          if (subnegotiation_length_++ < kMaxSubnegotiation) kept.append(2, c);
          break;
        }
        // IAC SE ends it; any other command ends it too, as libtelnet
        // reads it, and may start the next one.
        kept.push_back(static_cast<char>(kIac));
        kept.push_back(c);
        stream_ = b == kSb ? Stream::kSubnegotiation : Stream::kText;
        subnegotiation_length_ = 0;
        break;
    }
  }
}

void TelnetSession::SendWindowSize() {
  const char size[4] = {
      static_cast<char>(options_.columns >> 8), static_cast<char>(options_.columns & 255),
      static_cast<char>(options_.rows >> 8), static_cast<char>(options_.rows & 255)};
  telnet_subnegotiation(telnet_, TELNET_TELOPT_NAWS, size, sizeof size);
}

void TelnetSession::Handle(telnet_event_t& event) {
  switch (event.type) {
    case TELNET_EV_DATA: {
      if (failed_ || !data_sink_) break;
      for (size_t i = 0; i < event.data.size; ++i) {
        char c = event.data.buffer[i];
        // Outside binary mode a CR arrives as CR NUL; the NUL is not text.
        if (c == '\0' && after_cr_ && !receive_binary_) {
          after_cr_ = false;
          continue;
        }
        after_cr_ = (c == '\r');
        data_sink_->push_back(c);
      }
      break;
    }
    case TELNET_EV_SEND:
      if (wire_sink_) wire_sink_->append(event.data.buffer, event.data.size);
      break;
    case TELNET_EV_WILL:
      if (event.neg.telopt == TELNET_TELOPT_BINARY) receive_binary_ = true;
      if (event.neg.telopt == TELNET_TELOPT_ECHO) remote_echo_ = true;
      break;
    case TELNET_EV_WONT:
      if (event.neg.telopt == TELNET_TELOPT_BINARY) receive_binary_ = false;
      if (event.neg.telopt == TELNET_TELOPT_ECHO) remote_echo_ = false;
      break;
    case TELNET_EV_DO:
      if (event.neg.telopt == TELNET_TELOPT_BINARY) transmit_binary_ = true;
      if (event.neg.telopt == TELNET_TELOPT_TTYPE) terminal_type_on_ = true;
      if (event.neg.telopt == TELNET_TELOPT_NAWS) SendWindowSize();
      break;
    case TELNET_EV_DONT:
      if (event.neg.telopt == TELNET_TELOPT_BINARY) transmit_binary_ = false;
      if (event.neg.telopt == TELNET_TELOPT_TTYPE) terminal_type_on_ = false;
      break;
    case TELNET_EV_TTYPE:
      if (event.ttype.cmd == TELNET_TTYPE_SEND && terminal_type_on_)
        telnet_ttype_is(telnet_, kTelnetTerminalType);
      break;
    case TELNET_EV_COMPRESS:
      // Compression is refused in negotiation; a peer that starts it anyway
      // is not speaking our protocol.
      if (event.compress.state) failed_ = true;
      break;
    case TELNET_EV_ERROR:
      failed_ = true;
      break;
    default:
      // Go-ahead and other commands, warnings, sub-negotiations of options
      // we refused: nothing to do.
      break;
  }
}

}  // namespace kz
