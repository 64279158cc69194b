#pragma once
// The front end: a window (SDL2) or nothing (--headless). The program calls
// Pump often enough to keep a window alive; every wait for a key or for the
// line sleeps in WaitEvent, which another thread (the line's reader) can cut
// short with Wake.

#include <condition_variable>
#include <mutex>
#include <string_view>

namespace kz {

class Display;
class Keyboard;

class Host {
 public:
  virtual ~Host() = default;
  // Handles pending window events (keys go into the keyboard) and repaints
  // the window when the display changed.
  virtual void Pump(Display& display, Keyboard& keyboard) = 0;
  // Sleeps until an event arrives, Wake is called, or timeout_ms pass.
  virtual void WaitEvent(int timeout_ms) = 0;
  // Thread-safe: ends a WaitEvent early.
  virtual void Wake() = 0;
  virtual bool headless() const = 0;
  // The window title, given in code page 437.
  virtual void SetTitle(std::string_view title) = 0;
  // True once the player closed the window.
  virtual bool close_requested() const { return false; }
  // True once the player asked for a screenshot (PrintScreen or F12); reading
  // it clears the request.
  virtual bool TakeScreenshotRequest() { return false; }
};

class HeadlessHost : public Host {
 public:
  void Pump(Display&, Keyboard&) override {}
  void WaitEvent(int timeout_ms) override;
  void Wake() override;
  bool headless() const override { return true; }
  void SetTitle(std::string_view) override {}

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  bool woken_ = false;
};

}  // namespace kz
