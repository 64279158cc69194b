#include "platform/modem.h"

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <utility>

#include "platform/fd_link.h"
#include "platform/keyboard.h"
#include "platform/tcp_dial.h"
#include "platform/telnet_session.h"

namespace kz {

namespace {

constexpr size_t kMaxCommandLine = 255;
constexpr int kCloseFlushMs = 1000;
constexpr char kInfoText[] = "KZVIEW built-in modem (telnet)";
// Why a call failed, told beside the result code.
constexpr char kHostNotFound[] = "NO CARRIER: the host name %s was not found";
constexpr char kCallRefused[] = "NO ANSWER: %s refused the connection";
constexpr char kNoAnswerInTime[] = "NO ANSWER: %s did not answer within %d seconds";

std::string Format(const char* pattern, const std::string& host, int seconds = 0) {
  const int size = std::snprintf(nullptr, 0, pattern, host.c_str(), seconds);
  std::string text(static_cast<size_t>(size) + 1, '\0');
  std::snprintf(text.data(), text.size(), pattern, host.c_str(), seconds);
  text.pop_back();
  return text;
}

// Registers a reset restores: S2 escape character, S3 carriage return, S4
// line feed, S5 backspace, S7 seconds to wait for the connection, S12 escape
// guard time in fiftieths of a second.
constexpr std::array<int, kHayesRegisterCount> kDefaultRegisters = [] {
  std::array<int, kHayesRegisterCount> r{};
  r[kEscapeCharRegister] = 43;
  r[kCarriageReturnRegister] = 13;
  r[kLineFeedRegister] = 10;
  r[kBackspaceRegister] = 8;
  r[6] = 2;
  r[kConnectWaitRegister] = 30;
  r[8] = 2;
  r[9] = 6;
  r[10] = 14;
  r[11] = 95;
  r[kGuardTimeRegister] = 50;
  return r;
}();

int64_t SteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

int ConnectCode(int32_t baud) {
  switch (baud) {
    case 1200:
      return 5;
    case 2400:
      return 10;
    case 4800:
      return 11;
    case 9600:
      return 12;
    case 19200:
      return 14;
    default:
      return 1;
  }
}

}  // namespace

std::string_view ModemResultText(ModemResult result) {
  switch (result) {
    case ModemResult::kOk:
      return "OK";
    case ModemResult::kConnect:
      return "CONNECT";
    case ModemResult::kRing:
      return "RING";
    case ModemResult::kNoCarrier:
      return "NO CARRIER";
    case ModemResult::kError:
      return "ERROR";
    case ModemResult::kNoAnswer:
      return "NO ANSWER";
  }
  return "ERROR";
}

Modem::Modem(ModemOptions options, std::function<int64_t()> now_ms)
    : options_(std::move(options)), now_ms_(now_ms ? std::move(now_ms) : SteadyMs) {
  ResetLocked();
}

Modem::~Modem() { Close(); }

void Modem::SetWakeHandler(std::function<void()> wake) { queue_.SetWakeHandler(std::move(wake)); }

void Modem::ResetLocked() {
  registers_ = kDefaultRegisters;
  selected_register_ = 0;
  echo_ = true;
  verbose_ = true;
  quiet_ = false;
  carrier_mode_ = 1;
}

void Modem::Open(const SerialSettings& settings) {
  Close();
  std::unique_lock lock(mutex_);
  ResetLocked();
  baud_ = options_.connect_baud > 0 ? options_.connect_baud : settings.baud_rate;
  line_.clear();
  queue_.Clear();
  if (options_.dial_on_open.empty()) return;
  if (!StartDialLocked(options_.dial_on_open)) ResultLocked(ModemResult::kError);
}

bool Modem::Dialing() const {
  std::lock_guard lock(mutex_);
  return mode_ == Mode::kDialing;
}

std::string Modem::CallHost() const {
  std::lock_guard lock(mutex_);
  return mode_ == Mode::kCommand ? std::string() : call_host_;
}

std::string Modem::TakeDialFailure() {
  std::lock_guard lock(mutex_);
  return std::exchange(dial_failure_, {});
}

bool Modem::connected() const {
  std::lock_guard lock(mutex_);
  return mode_ == Mode::kOnline || mode_ == Mode::kOnlineCommand;
}

bool Modem::command_mode() const {
  std::lock_guard lock(mutex_);
  return mode_ == Mode::kCommand || mode_ == Mode::kOnlineCommand;
}

bool Modem::CarrierLost() {
  Reap();
  std::lock_guard lock(mutex_);
  CheckEscapeLocked();
  if (carrier_mode_ == 0) return false;
  // As on a real modem the carrier drops with the call; what the board sent
  // before it is still read afterwards.
  return mode_ != Mode::kOnline && mode_ != Mode::kOnlineCommand;
}

int Modem::BytesWaiting() {
  Reap();
  {
    std::lock_guard lock(mutex_);
    CheckEscapeLocked();
  }
  size_t size = queue_.size();
  return size > 0x7fffffff ? 0x7fffffff : static_cast<int>(size);
}

uint8_t Modem::ReadByte() {
  uint8_t byte = 0;
  queue_.Pop(byte);
  return byte;
}

size_t Modem::ReadBurst(uint8_t* buffer, size_t max) {
  // What BytesWaiting does before a look at the queue, once for the burst.
  Reap();
  {
    std::lock_guard lock(mutex_);
    CheckEscapeLocked();
  }
  return queue_.PopSome(buffer, max);
}

void Modem::Send(std::string_view bytes) {
  Reap();
  std::string wire;
  FdLink* link = nullptr;
  {
    std::lock_guard lock(mutex_);
    CheckEscapeLocked();
    std::string data;
    for (char c : bytes) {
      switch (mode_) {
        case Mode::kOnline:
          OnlineByteLocked(c, data);
          break;
        case Mode::kDialing:
          // Any key abandons the call, as on a real modem.
          dial_call_->abort = true;
          ++dial_id_;
          mode_ = Mode::kCommand;
          ResultLocked(ModemResult::kNoCarrier);
          break;
        case Mode::kCommand:
        case Mode::kOnlineCommand:
          CommandByteLocked(c);
          break;
      }
    }
    if (!data.empty() && link_) {
      wire = session_ ? session_->Encode(data) : data;
      link = link_.get();
    }
  }
  // The link stays valid: only this thread stops dropped links (in Reap).
  if (link && !wire.empty()) {
    if (link->Write(wire, stalled_ ? 0 : options_.send_timeout_ms)) {
      stalled_ = false;
    } else {
      // The peer is not taking data. Drop this send, and later ones at once
      // until it takes data again, so the player can still use the program.
      stalled_ = true;
      send_dropped_ += wire.size();
    }
  }
  Reap();
}

void Modem::Close() {
  std::unique_ptr<FdLink> link;
  std::vector<std::shared_ptr<DialCall>> calls;
  {
    std::lock_guard lock(mutex_);
    ++dial_id_;
    ++link_id_;
    link = std::move(link_);
    session_.reset();
    mode_ = Mode::kCommand;
    calls.swap(dial_calls_);
    dial_call_.reset();
  }
  // Each call is let go without waiting for its thread: at most for one
  // that is handing over its outcome right now, which takes no time. From
  // here on no call's thread touches the modem. (A thread takes its call's
  // lock before the modem's, so the modem's lock is not held here.)
  for (const auto& call : calls) {
    call->abort = true;
    std::lock_guard lock(call->mutex);
    call->modem = nullptr;
  }
  if (link) {
    link->Flush(kCloseFlushMs);
    link->Stop();
  }
  Reap();
}

void Modem::Reap() {
  std::vector<std::unique_ptr<FdLink>> links;
  {
    std::lock_guard lock(mutex_);
    links.swap(dropped_links_);
    std::erase_if(dial_calls_, [](const auto& call) { return call->finished.load(); });
  }
  for (auto& link : links) link->Stop();
}

void Modem::EchoLocked(std::string_view text) {
  if (echo_) queue_.Push(text);
}

void Modem::TextLineLocked(std::string_view text) {
  std::string out;
  out.push_back(static_cast<char>(registers_[kCarriageReturnRegister]));
  out.push_back(static_cast<char>(registers_[kLineFeedRegister]));
  out.append(text);
  out.push_back(static_cast<char>(registers_[kCarriageReturnRegister]));
  out.push_back(static_cast<char>(registers_[kLineFeedRegister]));
  queue_.Push(out);
}

void Modem::ResultLocked(ModemResult result) {
  if (quiet_) return;
  if (verbose_) {
    std::string text(ModemResultText(result));
    if (result == ModemResult::kConnect) text += " " + std::to_string(baud_);
    TextLineLocked(text);
    return;
  }
  int code = 0;
  switch (result) {
    case ModemResult::kOk:
      code = 0;
      break;
    case ModemResult::kConnect:
      code = ConnectCode(baud_);
      break;
    case ModemResult::kRing:
      code = 2;
      break;
    case ModemResult::kNoCarrier:
      code = 3;
      break;
    case ModemResult::kError:
      code = 4;
      break;
    case ModemResult::kNoAnswer:
      code = 8;
      break;
  }
  std::string out = std::to_string(code);
  out.push_back(static_cast<char>(registers_[kCarriageReturnRegister]));
  queue_.Push(out);
}

void Modem::CommandByteLocked(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte == registers_[kCarriageReturnRegister]) {
    EchoLocked(std::string_view(&c, 1));
    std::string line;
    line.swap(line_);
    ExecuteLocked(line);
    return;
  }
  if (byte == registers_[kBackspaceRegister] || byte == 127) {
    if (!line_.empty()) {
      line_.pop_back();
      const char erase[] = {static_cast<char>(registers_[kBackspaceRegister]), ' ',
                            static_cast<char>(registers_[kBackspaceRegister])};
      EchoLocked(std::string_view(erase, 3));
    }
    return;
  }
  if ((line_ == "A" || line_ == "a") && c == '/') {
    // "A/" repeats the last command line at once, without a carriage return.
    EchoLocked("/");
    line_.clear();
    std::string again = last_line_;
    ExecuteLocked(again);
    return;
  }
  if (byte < 32) return;  // line feeds and other control characters
  if (line_.size() >= kMaxCommandLine) return;
  line_.push_back(c);
  EchoLocked(std::string_view(&c, 1));
}

void Modem::ExecuteLocked(std::string_view line) {
  size_t start = 0;
  while (start < line.size() && line[start] == ' ') ++start;
  line.remove_prefix(start);
  if (line.size() < 2 || (line[0] != 'A' && line[0] != 'a') || (line[1] != 'T' && line[1] != 't'))
    return;  // a modem ignores what does not start with AT
  last_line_ = std::string(line);
  auto commands = ParseHayesLine(line.substr(2));
  if (!commands) {
    ResultLocked(ModemResult::kError);
    return;
  }
  const bool on_line = mode_ == Mode::kOnlineCommand;
  for (const HayesCommand& command : *commands) {
    switch (command.op) {
      case HayesOp::kEcho:
        echo_ = command.value != 0;
        break;
      case HayesOp::kVerbose:
        verbose_ = command.value != 0;
        break;
      case HayesOp::kQuiet:
        quiet_ = command.value != 0;
        break;
      case HayesOp::kHangUp:
        if (mode_ == Mode::kOnlineCommand) DropLocked(false);
        break;
      case HayesOp::kReset:
        if (mode_ == Mode::kOnlineCommand) DropLocked(false);
        ResetLocked();
        break;
      case HayesOp::kFactory:
        ResetLocked();
        break;
      case HayesOp::kOnline:
        if (mode_ != Mode::kOnlineCommand) {
          ResultLocked(ModemResult::kNoCarrier);
          return;
        }
        mode_ = Mode::kOnline;
        last_data_ms_ = Now();
        plus_count_ = 0;
        ResultLocked(ModemResult::kConnect);
        return;
      case HayesOp::kDial:
      case HayesOp::kRedial: {
        if (on_line) {
          ResultLocked(ModemResult::kError);
          return;
        }
        std::string target;
        if (command.op == HayesOp::kRedial) {
          target = last_dial_;
        } else if (options_.phonebook.count(LowerCase(command.dial_as_typed))) {
          target = command.dial_as_typed;
        } else {
          target = command.dial;
        }
        if (!StartDialLocked(target)) ResultLocked(ModemResult::kError);
        return;
      }
      case HayesOp::kCarrierMode:
        carrier_mode_ = command.value;
        break;
      case HayesOp::kRegisterSelect:
        selected_register_ = command.reg;
        break;
      case HayesOp::kRegisterRead: {
        int reg = command.reg < 0 ? selected_register_ : command.reg;
        char text[8];
        std::snprintf(text, sizeof text, "%03d", registers_[reg]);
        if (verbose_) {
          TextLineLocked(text);
        } else {
          std::string out = text;
          out.push_back(static_cast<char>(registers_[kCarriageReturnRegister]));
          queue_.Push(out);
        }
        break;
      }
      case HayesOp::kRegisterWrite: {
        int reg = command.reg < 0 ? selected_register_ : command.reg;
        registers_[reg] = command.value;
        selected_register_ = reg;
        break;
      }
      case HayesOp::kInfo:
        TextLineLocked(kInfoText);
        break;
      case HayesOp::kIgnored:
        break;
    }
  }
  ResultLocked(ModemResult::kOk);
}

bool Modem::StartDialLocked(std::string_view text) {
  auto target = ParseDialString(text, options_.phonebook);
  if (!target) return false;
  last_dial_ = std::string(text);
  call_host_ = target->host + ":" + std::to_string(target->port);
  dial_failure_.clear();
  mode_ = Mode::kDialing;
  const uint64_t id = ++dial_id_;
  auto call = std::make_shared<DialCall>();
  call->modem = this;
  dial_call_ = call;
  dial_calls_.push_back(call);
  const int timeout_ms = registers_[kConnectWaitRegister] * 1000;
  // The thread is never joined: closing must not wait for a name lookup.
  std::thread([call, id, host = target->host, port = target->port, timeout_ms,
               lookup = options_.lookup] {
    const DialResult result = DialTcp(host, port, timeout_ms, call->abort, lookup);
    {
      std::lock_guard lock(call->mutex);
      if (call->modem)
        call->modem->OnDialDone(id, result.fd, static_cast<int>(result.outcome), host,
                                timeout_ms / 1000);
      else if (result.fd >= 0)
        ::close(result.fd);
    }
    call->finished = true;
  }).detach();
  return true;
}

void Modem::OnDialDone(uint64_t dial_id, int fd, int outcome_value, const std::string& host,
                       int timeout_s) {
  const auto outcome = static_cast<DialOutcome>(outcome_value);
  std::lock_guard lock(mutex_);
  if (dial_id != dial_id_ || mode_ != Mode::kDialing) {
    if (fd >= 0) ::close(fd);
    return;
  }
  if (outcome != DialOutcome::kConnected) {
    mode_ = Mode::kCommand;
    // A call the player abandoned needs no explanation.
    if (outcome == DialOutcome::kUnknownHost)
      dial_failure_ = Format(kHostNotFound, host);
    else if (outcome == DialOutcome::kRefused)
      dial_failure_ = Format(kCallRefused, call_host_);
    else if (outcome == DialOutcome::kNoAnswer) {
      dial_failure_ = Format(kNoAnswerInTime, call_host_, timeout_s);
      if (timeout_s == 1) dial_failure_.pop_back();  // "1 second"
    }
    ResultLocked(outcome == DialOutcome::kUnknownHost ? ModemResult::kNoCarrier
                                                      : ModemResult::kNoAnswer);
    return;
  }
  const uint64_t id = ++link_id_;
  FdLink::Callbacks callbacks;
  callbacks.on_data = [this, id](std::string_view bytes) { OnData(id, bytes); };
  callbacks.on_closed = [this, id] { OnClosed(id); };
  link_ = std::make_unique<FdLink>(fd, std::move(callbacks), &queue_);
  if (options_.telnet) {
    TelnetOptions telnet;
    telnet.binary = options_.binary;
    telnet.enter_crlf = options_.enter_crlf;
    session_ = std::make_unique<TelnetSession>(telnet);
  } else {
    session_.reset();
  }
  mode_ = Mode::kOnline;
  last_data_ms_ = Now();
  plus_count_ = 0;
  ResultLocked(ModemResult::kConnect);
  if (session_) link_->Write(session_->Start(), 0);
  link_->Start();
}

void Modem::OnData(uint64_t link_id, std::string_view bytes) {
  std::string replies;
  std::string data;
  FdLink* link = nullptr;
  {
    std::lock_guard lock(mutex_);
    if (link_id != link_id_ || !link_) return;
    if (!session_) {
      queue_.Push(bytes);
      return;
    }
    session_->Decode(bytes, data, replies);
    if (session_->failed()) {
      queue_.Push(data);
      DropLocked(true);
      return;
    }
    link = link_.get();
  }
  // The answers to the board's negotiation go out before the text that came
  // with them is handed on, so that the board has them before anything the
  // player types in reply to that text. Answers wait for room like
  // everything else; the reader stops reading meanwhile, which is all a peer
  // that does not read deserves. The link outlives this call: stopping it
  // joins this thread.
  if (!replies.empty()) link->Write(replies, 1 << 30);
  std::lock_guard lock(mutex_);
  // A call the player hung up meanwhile takes its last text with it.
  if (link_id == link_id_) queue_.Push(data);
}

void Modem::OnClosed(uint64_t link_id) {
  std::lock_guard lock(mutex_);
  if (link_id != link_id_ || !link_) return;
  DropLocked(true);
}

void Modem::DropLocked(bool announce) {
  if (link_) {
    // Hang up at once; the threads are stopped outside the lock.
    ::shutdown(link_->fd(), SHUT_RDWR);
    dropped_links_.push_back(std::move(link_));
  }
  ++link_id_;
  session_.reset();
  mode_ = Mode::kCommand;
  plus_count_ = 0;
  if (announce) ResultLocked(ModemResult::kNoCarrier);
}

void Modem::OnlineByteLocked(char c, std::string& data) {
  const int64_t now = Now();
  const int64_t guard_ms = static_cast<int64_t>(registers_[kGuardTimeRegister]) * 20;
  const int escape = registers_[kEscapeCharRegister];
  const int64_t silence = now - last_data_ms_;
  if (escape <= 127 && static_cast<unsigned char>(c) == escape) {
    if (plus_count_ >= 1 && plus_count_ < 3 && now - last_plus_ms_ <= guard_ms)
      ++plus_count_;
    else if (plus_count_ < 3 && silence >= guard_ms)
      plus_count_ = 1;
    else
      plus_count_ = 0;
    last_plus_ms_ = now;
  } else {
    plus_count_ = 0;
  }
  last_data_ms_ = now;
  // The escape characters are data too until the guard time after them has
  // passed in silence.
  data.push_back(c);
}

void Modem::CheckEscapeLocked() {
  if (mode_ != Mode::kOnline || plus_count_ != 3) return;
  const int64_t guard_ms = static_cast<int64_t>(registers_[kGuardTimeRegister]) * 20;
  if (Now() - last_plus_ms_ < guard_ms) return;
  plus_count_ = 0;
  mode_ = Mode::kOnlineCommand;
  line_.clear();
  ResultLocked(ModemResult::kOk);
}

}  // namespace kz
