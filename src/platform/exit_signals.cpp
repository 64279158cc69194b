#include "platform/exit_signals.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace kz {

namespace {

constexpr std::array<int, 3> kExitSignals = {SIGINT, SIGTERM, SIGHUP};
constexpr std::array<int, 4> kCrashSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGABRT};
constexpr size_t kMessageCapacity = 1024;
// The process status after a crash signal: the shell's "killed by" numbers.
constexpr int kCrashStatusBase = 128;

volatile std::sig_atomic_t exit_signal = 0;

struct CrashMessage {
  char text[kMessageCapacity];
  size_t length;
};
// Written before the handlers are installed, only read by them.
CrashMessage crash_messages[kCrashSignals.size()] = {};

struct sigaction previous_exit[kExitSignals.size()];
struct sigaction previous_crash[kCrashSignals.size()];
bool installed = false;

int CrashIndex(int signal_number) {
  for (size_t i = 0; i < kCrashSignals.size(); ++i)
    if (kCrashSignals[i] == signal_number) return static_cast<int>(i);
  return -1;
}

extern "C" void OnExitSignal(int signal_number) { exit_signal = signal_number; }

extern "C" void OnCrashSignal(int signal_number, siginfo_t* info, void* context) {
  const int index = CrashIndex(signal_number);
  if (index >= 0) {
    const CrashMessage& message = crash_messages[index];
    size_t written = 0;
    while (written < message.length) {
      const ssize_t n = ::write(STDERR_FILENO, message.text + written, message.length - written);
      if (n <= 0) break;
      written += static_cast<size_t>(n);
    }
    // A handler that was there before (a sanitizer's) still gets to report.
    const struct sigaction& before = previous_crash[index];
    if (before.sa_flags & SA_SIGINFO) {
      if (before.sa_sigaction != nullptr) before.sa_sigaction(signal_number, info, context);
    } else if (before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN &&
               before.sa_handler != nullptr) {
      before.sa_handler(signal_number);
    }
  }
  ::_exit(kCrashStatusBase + signal_number);
}

}  // namespace

ExitSignals::ExitSignals() {
  if (installed) return;
  installed = true;
  struct sigaction request {};
  request.sa_handler = OnExitSignal;
  sigemptyset(&request.sa_mask);
  // A wait on the line or the keyboard must not fail because of the signal;
  // the waits come round to the flag within one idle step.
  request.sa_flags = SA_RESTART;
  for (size_t i = 0; i < kExitSignals.size(); ++i)
    sigaction(kExitSignals[i], &request, &previous_exit[i]);

  struct sigaction crash {};
  crash.sa_sigaction = OnCrashSignal;
  sigemptyset(&crash.sa_mask);
  crash.sa_flags = SA_SIGINFO | SA_RESETHAND;
  for (size_t i = 0; i < kCrashSignals.size(); ++i)
    sigaction(kCrashSignals[i], &crash, &previous_crash[i]);
}

ExitSignals::~ExitSignals() {
  if (!installed) return;
  for (size_t i = 0; i < kExitSignals.size(); ++i)
    sigaction(kExitSignals[i], &previous_exit[i], nullptr);
  for (size_t i = 0; i < kCrashSignals.size(); ++i)
    sigaction(kCrashSignals[i], &previous_crash[i], nullptr);
  installed = false;
}

void ExitSignals::SetCrashMessage(int signal_number, std::string_view text) {
  const int index = CrashIndex(signal_number);
  if (index < 0) return;
  CrashMessage& message = crash_messages[index];
  message.length = std::min(text.size(), kMessageCapacity);
  std::memcpy(message.text, text.data(), message.length);
}

bool ExitSignalReceived() { return exit_signal != 0; }

int ExitSignalNumber() { return static_cast<int>(exit_signal); }

void ClearExitSignal() { exit_signal = 0; }

}  // namespace kz
