#include "platform/machine.h"

#include <cstdio>

#include <algorithm>
#include <chrono>

#include "platform/exit_signals.h"
#include "platform/screenshot.h"

namespace kz {

namespace {

// The board's time runs in real time, also when the program's clock is
// virtual.
int64_t RealMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

Machine::Machine(std::unique_ptr<Clock> clock, std::unique_ptr<Host> host, Dos dos)
    : dos(std::move(dos)),
      clock_(std::move(clock)),
      host_(std::move(host)),
      speaker_(std::make_unique<SilentSpeaker>()),
      sound_(std::make_unique<NoSoundDriver>()),
      serial_(std::make_unique<NoPortLine>()) {}

Machine::~Machine() = default;

KeyScript& Machine::SetKeyScript(std::vector<ScriptStep> steps) {
  auto script = std::make_unique<KeyScript>(std::move(steps));
  KeyScript& given = *script;
  keys_ = std::move(script);
  return given;
}

void Machine::Animate(Animation step) {
  const int64_t now = clock().MonotonicMs();
  if (step(0)) animations_.push_back({now, std::move(step)});
}

void Machine::Pump() {
  if (!animations_.empty()) {
    const int64_t now = clock().MonotonicMs();
    std::erase_if(animations_,
                  [now](Running& running) { return !running.step(now - running.start_ms); });
  }
  host().Pump(display, keyboard);
  if (host().TakeScreenshotRequest()) ScreenshotKey();
  // Whoever reads the line, arrivals count as activity for {IDLE}.
  if (uint64_t received = serial().ReceivedCount(); received != last_received_count_) {
    last_received_count_ = received;
    NoteLineActivity();
  }
  // A call being made is not a quiet line: the board has yet to speak.
  if (serial().Dialing()) NoteLineActivity();
  if (keys_) keys_->Feed(*this);
}

std::string Machine::SaveNumberedScreenshot() {
  for (int n = 0; n <= 999; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "kzview-%03d.png", n);
    std::filesystem::path path = dos.directory() / name;
    if (std::filesystem::exists(path)) continue;
    return WriteScreenshot(display, path.string()) ? path.string() : std::string();
  }
  return {};
}

void Machine::ScreenshotKey() {
  const std::string path = SaveNumberedScreenshot();
  key_screenshots_.push_back(path.empty() ? path : std::filesystem::path(path).filename().string());
}

void Machine::Idle(int max_ms) {
  // An audio output that has played nothing for a while closes its device.
  speaker().Settle(clock().MonotonicMs());
  sound().Settle(clock().MonotonicMs());
  Pump();
  if (clock().is_virtual()) {
    // Time moves on at once; the short real sleep lets the line's peer and
    // the window keep up. While the script waits for the line to fall quiet
    // the clock stands still: how many idle turns that takes depends on the
    // peer's real speed, and the program's time must not.
    host().WaitEvent(std::min(max_ms, 2));
    if (!keys_ || !keys_->HoldsClock(*this)) clock().Advance(max_ms);
    Pump();
    return;
  }
  // The window's wait also ends for its own reasons (a deferred repaint, an
  // exposed window, the mouse): the sleep goes on until max_ms have passed
  // unless a key, a byte on the line or the window's closing ends it. Else
  // the main loop would run at the repaint rate, and the console lights it
  // draws on every pass would keep the window repainting.
  const int64_t until = clock().MonotonicMs() + max_ms;
  for (;;) {
    const int64_t left = until - clock().MonotonicMs();
    if (left <= 0) return;
    host().WaitEvent(static_cast<int>(left));
    Pump();
    if (!keyboard.empty() || serial().BytesWaiting() != 0 || exit_requested()) return;
  }
}

std::string Machine::PollKey() {
  Pump();
  return keyboard.Pop().value_or(std::string());
}

std::string Machine::WaitKey(const std::function<void()>& each_turn, int idle_ms) {
  struct KeyWait {
    bool& flag;
    bool was;
    ~KeyWait() { flag = was; }
  } key_wait{in_key_wait_, in_key_wait_};
  in_key_wait_ = true;
  for (;;) {
    if (each_turn) each_turn();
    Pump();
    if (auto key = keyboard.Pop()) return *key;
    // A signal to end, in the middle of a menu or a question, ends the run
    // as a confirmed exit too, so the data is saved.
    if (InputEnded() || exit_requested()) throw ScriptEnded{};
    Idle(idle_ms);
  }
}

bool Machine::InputEnded() {
  // Without a window nothing but the script can type, so once the script is
  // used up (or when there is none) no key will ever come. Closing the
  // window in the middle of a menu or a question ends the run the same way,
  // so the data is saved.
  if (host().headless() && (!has_script() || script_exhausted())) return true;
  return host().close_requested();
}

bool Machine::exit_requested() { return host().close_requested() || ExitSignalReceived(); }

void Machine::BeginBoardWork() {
  if (board_work_++ == 0) board_work_since_ms_ = RealMs();
}

std::optional<std::filesystem::path> Machine::FindResource(std::string_view name) const {
  std::error_code ec;
  std::filesystem::path here = dos.Resolve(name);
  if (std::filesystem::is_regular_file(here, ec)) return here;
  if (data_dir.empty()) return std::nullopt;
  std::filesystem::path installed = Dos(data_dir).Resolve(name);
  if (std::filesystem::is_regular_file(installed, ec)) return installed;
  return std::nullopt;
}

}  // namespace kz
