/*
 * Puts a wrapper around each of a Program's first four terminal clients, so that a test's hook
 * hears the calls on their way through. The terminal calls the wrapper, which reports the line
 * under the name its table row gives and then forwards the call with the same arguments. The
 * wrappers share one hook and keep the clients they replace alive.
 */
#include "support/client_calls.h"

#include <memory>
#include <utility>

#include "context/program.h"

namespace kz::test {

namespace {

// What each installed client's calls are named; nullptr: a call the client
// does not take.
struct CallNames {
  const char* completed;
  const char* cut;
  const char* eighth;
  const char* quiet;
};
// Rows are matched to clients by position alone, so their order must follow the order of
// installation.
constexpr CallNames kInstalled[] = {
    {"line", nullptr, "prompt", nullptr},            // the watchers
    {"capture", "capture", nullptr, nullptr},        // the capture file
    {"scrollback", "scrollback", nullptr, nullptr},  // the scroll-back
    {nullptr, nullptr, nullptr, "download"},         // the download capture
};

class ObservedClient : public TerminalClient {
 public:
  ObservedClient(std::shared_ptr<TerminalClient> client, CallNames names,
                 std::shared_ptr<ClientCallHook> hook)
      : client_(std::move(client)), names_(names), hook_(std::move(hook)) {}

  void CompletedLine(Program& program, const std::string& line) override {
    Heard(names_.completed, line);
    client_->CompletedLine(program, line);
  }
  void CutLine(Program& program, const std::string& line) override {
    Heard(names_.cut, line);
    client_->CutLine(program, line);
  }
  void EighthCharacter(Program& program, const std::string& line) override {
    Heard(names_.eighth, line);
    client_->EighthCharacter(program, line);
  }
  void QuietLine(Program& program, int quiet_mode, const std::string& line) override {
    Heard(names_.quiet, line);
    client_->QuietLine(program, quiet_mode, line);
  }
  // Passed on unheard: the observers' lists name the calls above only.
  void FifteenthCharacter(Program& program, const std::string& line) override {
    client_->FifteenthCharacter(program, line);
  }
  bool CutsLongLines(const Program& program) const override {
    return client_->CutsLongLines(program);
  }

 private:
  // A call without a name, or an empty hook, is skipped here, but the caller still forwards it to
  // the client.
  void Heard(const char* call, const std::string& line) {
    if (call && *hook_) (*hook_)(call, line);
  }

  std::shared_ptr<TerminalClient> client_;
  CallNames names_;
  std::shared_ptr<ClientCallHook> hook_;
};

}  // namespace

void ObserveClientCalls(Program& program, ClientCallHook hook) {
  // One shared copy, so state kept inside the hook is common to all wrappers.
  auto shared = std::make_shared<ClientCallHook>(std::move(hook));
  std::vector<std::shared_ptr<TerminalClient>>& clients = program.terminal.clients;
  // Clients past the end of the table stay unwrapped. A second call wraps the wrappers, and the
  // newer hook then hears each call first.
  for (size_t i = 0; i < clients.size() && i < std::size(kInstalled); ++i)
    clients[i] = std::make_shared<ObservedClient>(clients[i], kInstalled[i], shared);
}

}  // namespace kz::test
