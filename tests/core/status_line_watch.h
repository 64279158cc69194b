#pragma once
// Helpers for the tests of the capture file, the recorder and the viewer:
// a headless front end that notices texts shown on the status line while
// the program waits (a status alert is cleared again before it returns),
// and the console-button look.

#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/host.h"
#include "platform/machine.h"
#include "ui/graphics.h"

namespace kz::test {

// True when the status line shows exactly `text` in yellow on light blue,
// starting at x.
inline bool StatusLineShows(const Display& display, const std::string& text, int x) {
  Display expected;
  ClearStatusLine(expected);
  GraphicsPrint(expected, 0, text, x, kStatusTextY, 14, 9, 8);
  for (int y = kStatusLineTop; y <= kStatusLineBottom; ++y)
    for (int px = kStatusLineLeft; px <= kStatusLineRight; ++px)
      if (display.Pixel(0, px, y) != expected.Pixel(0, px, y)) return false;
  return true;
}

// Takes a look at the status line each time the program waits.
class WatchingHost : public HeadlessHost {
 public:
  WatchingHost(std::vector<std::string> texts, std::vector<int> xs)
      : texts_(std::move(texts)), xs_(std::move(xs)) {}
  void Pump(Display& display, Keyboard&) override {
    int shown = -1;
    for (size_t i = 0; i < texts_.size(); ++i) {
      if (!StatusLineShows(display, texts_[i], xs_[i])) continue;
      // A text that replaced another between two looks appears too.
      if (showing_ != static_cast<int>(i)) seen.push_back(texts_[i]);
      shown = static_cast<int>(i);
      const uint8_t* page = display.PageData(0);
      screen.assign(page, page + kScreenWidth * kScreenHeight);
    }
    showing_ = shown;
  }
  // The texts seen, once each time one appears, and page 0 as it was the last time.
  std::vector<std::string> seen;
  std::vector<uint8_t> screen;

 private:
  std::vector<std::string> texts_;
  std::vector<int> xs_;
  int showing_ = -1;  // the text shown at the last look
};

// The x at which a status alert centres its text.
inline int AlertX(const std::string& text) {
  return (kScreenWidth - 8 * static_cast<int>(text.size())) / 2;
}

// A test machine whose front end watches for the given status-line texts.
inline std::unique_ptr<Machine> MakeWatchingMachine(const std::filesystem::path& directory,
                                                    WatchingHost*& host,
                                                    std::vector<std::string> texts,
                                                    std::vector<int> xs,
                                                    const LocalTime& start = LocalTime{}) {
  auto watching = std::make_unique<WatchingHost>(std::move(texts), std::move(xs));
  host = watching.get();
  auto machine = std::make_unique<Machine>(std::make_unique<VirtualClock>(start),
                                           std::move(watching), Dos(directory));
  machine->data_dir = directory;
  return machine;
}

// The colour of a console button's top-left frame pixel: 8 (dark grey) when
// it is shown pressed, 15 (white) when released, 0 when never drawn.
inline int ButtonFrame(const Display& display, int button) {
  static constexpr int kControlX[4] = {4, 59, 4, 59};
  static constexpr int kControlY[4] = {241, 241, 268, 268};
  if (button <= 10) return display.Pixel(0, 55 * button - 51, 302);
  return display.Pixel(0, kControlX[button - 11], kControlY[button - 11]);
}

}  // namespace kz::test
