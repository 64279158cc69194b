#pragma once
// The built-in modem: a Hayes-compatible modem that dials internet hosts
// instead of telephone numbers and speaks telnet (or raw TCP) on the
// connection. In command mode the bytes the program sends are command-line
// input, echoed and answered with result codes on the receive side, exactly
// as a modem on a serial port would.

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/hayes.h"
#include "platform/receive_queue.h"
#include "platform/serial.h"
#include "platform/tcp_dial.h"

namespace kz {

class FdLink;
class TelnetSession;

struct ModemOptions {
  // Phonebook: lower-case name -> "host", "host:port" or "host port".
  std::map<std::string, std::string> phonebook;
  bool telnet = true;        // false: raw TCP, bytes as they are
  bool binary = true;        // ask for telnet binary mode
  bool enter_crlf = false;   // Enter outside binary mode: CR LF instead of CR NUL
  int32_t connect_baud = 0;  // reported in CONNECT; 0 = the rate the line was opened with
  // How long a send may wait for a peer that does not take the data before
  // the bytes are dropped.
  int send_timeout_ms = 5000;
  // The name lookup of a call; unset: the system's resolver (tests put
  // one of their own here).
  HostLookup lookup;
  // Dialed when the line is opened. Open returns at once; the call goes on
  // in the background as one typed with ATD does.
  std::string dial_on_open;
};

// Result codes: the word and the number a modem sends for each.
enum class ModemResult { kOk, kConnect, kRing, kNoCarrier, kError, kNoAnswer };

class Modem : public SerialLine {
 public:
  // now_ms: the monotonic clock for the escape guard times.
  explicit Modem(ModemOptions options, std::function<int64_t()> now_ms = {});
  ~Modem() override;
  Modem(const Modem&) = delete;
  Modem& operator=(const Modem&) = delete;

  void Open(const SerialSettings& settings) override;
  bool CarrierLost() override;
  int BytesWaiting() override;
  uint8_t ReadByte() override;
  size_t ReadBurst(uint8_t* buffer, size_t max) override;
  void Send(std::string_view bytes) override;
  void Close() override;
  bool AcceptsCommandsOffline() const override { return true; }
  bool Dialing() const override;
  std::string CallHost() const override;
  std::string TakeDialFailure() override;
  void SetWakeHandler(std::function<void()> wake) override;
  uint64_t ReceivedCount() const override { return queue_.pushed(); }

  // True while a connection is up (on-line or escaped to command mode).
  bool connected() const;
  // True while the modem takes bytes as commands.
  bool command_mode() const;
  // Bytes the program sent that were dropped because the peer stopped
  // taking them.
  uint64_t send_dropped() const { return send_dropped_; }

 private:
  enum class Mode { kCommand, kDialing, kOnline, kOnlineCommand };
  // What a call's thread shares with the modem. The thread owns this and
  // its own copies of the rest; it hands its outcome to the modem under
  // `mutex` while `modem` is set. Close lets every call go (`modem` becomes
  // null) without waiting for its thread, which may sit in a slow name
  // lookup: a call let go drops its connection when it ends.
  struct DialCall {
    std::mutex mutex;
    Modem* modem = nullptr;
    std::atomic<bool> abort{false};
    std::atomic<bool> finished{false};
  };

  int64_t Now() const { return now_ms_(); }
  void ResetLocked();
  void ResultLocked(ModemResult result);
  void TextLineLocked(std::string_view text);
  void EchoLocked(std::string_view text);
  void CommandByteLocked(char c);
  void ExecuteLocked(std::string_view line);
  void OnlineByteLocked(char c, std::string& data);
  void CheckEscapeLocked();
  bool StartDialLocked(std::string_view text);
  void OnDialDone(uint64_t dial_id, int fd, int outcome, const std::string& host, int timeout_s);
  void OnData(uint64_t link_id, std::string_view bytes);
  void OnClosed(uint64_t link_id);
  // Drops the connection; the link is stopped later, outside the lock.
  void DropLocked(bool announce);
  // Stops dropped links and forgets the calls whose threads have ended.
  void Reap();

  ModemOptions options_;
  std::function<int64_t()> now_ms_;
  ReceiveQueue queue_;

  mutable std::mutex mutex_;
  Mode mode_ = Mode::kCommand;
  std::array<int, kHayesRegisterCount> registers_{};
  int selected_register_ = 0;
  bool echo_ = true;
  bool verbose_ = true;
  bool quiet_ = false;
  int carrier_mode_ = 1;  // &C
  int32_t baud_ = 2400;
  std::string line_;
  std::string last_line_;
  std::string last_dial_;
  std::string call_host_;     // "host" or "host:port" of the call made last
  std::string dial_failure_;  // why the last call failed, until taken

  int64_t last_data_ms_ = 0;
  int64_t last_plus_ms_ = 0;
  int plus_count_ = 0;

  std::unique_ptr<FdLink> link_;
  std::unique_ptr<TelnetSession> session_;
  uint64_t link_id_ = 0;
  uint64_t dial_id_ = 0;
  std::shared_ptr<DialCall> dial_call_;  // the call being made, or the last one
  // Every call whose thread may still be running.
  std::vector<std::shared_ptr<DialCall>> dial_calls_;
  std::vector<std::unique_ptr<FdLink>> dropped_links_;

  bool stalled_ = false;  // program thread only
  std::atomic<uint64_t> send_dropped_{0};
};

// The text of a result code, for tests and messages.
std::string_view ModemResultText(ModemResult result);

}  // namespace kz
