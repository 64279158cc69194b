#include "platform/machine.h"

#include <cstdio>

#include <algorithm>
#include <chrono>

#include "platform/exit_signals.h"
#include "platform/screenshot.h"

namespace kz {

namespace {

// {IDLE} waits until the line has been quiet this long.
constexpr int64_t kLineQuietMs = 300;
// A {WAITFOR} gives up after this long: a guard against a board that never
// sends the text, not a pace for the script.
constexpr int64_t kWaitForLimitMs = 30000;
// The program's work with a silent board holds an {IDLE} at most this long
// after the last byte: the same guard as a {WAITFOR}.
constexpr int64_t kBoardHoldMs = 30000;

// A script pause of n ticks lasts as long as n ticks of the timer.
int64_t TicksToMs(int ticks) {
  return (static_cast<int64_t>(ticks) * 65536000 + 1193181) / 1193182;
}

// The line's peer runs in real time, so its quiet spells are measured on the
// real clock even when the program's clock is virtual.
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
      serial_(std::make_unique<NoPortLine>()),
      line_quiet_ms_(kLineQuietMs),
      wait_for_limit_ms_(kWaitForLimitMs),
      board_hold_ms_(kBoardHoldMs) {}

Machine::~Machine() = default;

void Machine::SetKeyScript(std::vector<ScriptStep> steps) {
  script_ = Script{};
  script_->steps = std::move(steps);
  script_->idle_since_ms = -1;
}

bool Machine::script_exhausted() const {
  return script_ && script_->next >= script_->steps.size() && keyboard.empty();
}

void Machine::Pump() {
  host().Pump(display, keyboard);
  if (host().TakeScreenshotRequest()) SaveNumberedScreenshot();
  // Whoever reads the line, arrivals count as activity for {IDLE}.
  if (uint64_t received = serial().ReceivedCount(); received != last_received_count_) {
    last_received_count_ = received;
    NoteLineActivity();
  }
  // A call being made is not a quiet line: the board has yet to speak.
  if (serial().Dialing()) NoteLineActivity();
  FeedScript();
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

// Script keys go into the keyboard one at a time, each when the one before
// has been read; a pause starts once the key before it has been read.
void Machine::FeedScript() {
  if (!script_) return;
  Script& script = *script_;
  while (script.next < script.steps.size() && keyboard.empty()) {
    const ScriptStep& step = script.steps[script.next];
    switch (step.kind) {
      case ScriptStep::Kind::kKey:
        keyboard.Push(step.key);
        ++script.next;
        return;
      case ScriptStep::Kind::kWait: {
        int64_t now = clock().MonotonicMs();
        if (script.wait_until_ms < 0) script.wait_until_ms = now + TicksToMs(step.ticks);
        if (now < script.wait_until_ms) return;
        script.wait_until_ms = -1;
        ++script.next;
        break;
      }
      case ScriptStep::Kind::kIdle: {
        int64_t now = RealMs();
        if (script.idle_since_ms < 0) script.idle_since_ms = now;
        if (now - std::max(script.idle_since_ms, last_line_activity_ms_) < line_quiet_ms_) return;
        // Bytes still waiting have arrived but are not shown yet: the line
        // is quiet only once the program has taken them all.
        if (serial().BytesWaiting() != 0) return;
        // The program is still in an exchange with the board.
        if (board_work_ > 0 && !in_key_wait_ &&
            now - std::max(board_work_since_ms_, last_line_activity_ms_) < board_hold_ms_)
          return;
        script.idle_since_ms = -1;
        ++script.next;
        break;
      }
      case ScriptStep::Kind::kWaitFor: {
        int64_t now = RealMs();
        if (script.wait_for_since_ms < 0) script.wait_for_since_ms = now;
        if (!script.wait_for_seen && (!script_text_probe_ || !script_text_probe_(step.text))) {
          if (now - script.wait_for_since_ms < wait_for_limit_ms_) return;
          throw ScriptFailed("key script: {WAITFOR " + step.text +
                             "}: the text did not come within " +
                             std::to_string(wait_for_limit_ms_ / 1000) + " seconds");
        }
        script.wait_for_since_ms = -1;
        script.wait_for_seen = false;
        ++script.next;
        break;
      }
      case ScriptStep::Kind::kScreenshot:
        // The screenshot key is the window's own: the program never sees it.
        SaveNumberedScreenshot();
        ++script.next;
        break;
    }
  }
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
    if (!WaitingForQuietLine()) clock().Advance(max_ms);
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

bool Machine::WaitingForQuietLine() const {
  return script_ && script_->next < script_->steps.size() &&
         script_->steps[script_->next].kind == ScriptStep::Kind::kIdle && keyboard.empty();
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

void Machine::NoteLineActivity() { last_line_activity_ms_ = RealMs(); }

void Machine::NoteLineShown(std::string_view line) {
  // Lines shown before the keys ahead of the {WAITFOR} were read answer
  // those keys' predecessors, not the wait.
  if (!script_ || script_->next >= script_->steps.size() || !keyboard.empty()) return;
  const ScriptStep& step = script_->steps[script_->next];
  if (step.kind == ScriptStep::Kind::kWaitFor && line.find(step.text) != std::string_view::npos)
    script_->wait_for_seen = true;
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
