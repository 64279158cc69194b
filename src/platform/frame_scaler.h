#pragma once
// The picture a window shows: the display's frame scaled (with linear
// smoothing) to a 4:3 rectangle centred in the window's w x h pixels
// (0xRRGGBB), black around it. Each Update compares the rows the display
// wrote since the last Update with the frame shown before and rescales only
// the rectangle that changed, so a screen at rest, or one where only a
// console light changed, costs next to nothing.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/display.h"

namespace kz {

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
};

// The largest 4:3 rectangle centred in a w x h window.
PixelRect FourByThreeIn(int w, int h);

class FrameScaler {
 public:
  // Brings the window picture up to date with what the display shows; with
  // `everything` (or a new window size) the whole window is drawn again.
  // Returns the window rectangle that changed (empty when nothing did).
  PixelRect Update(const Display& display, bool blink_phase, int window_w, int window_h,
                   bool everything);

  // The window's pixels, window_w x window_h, rows top first.
  const std::vector<uint32_t>& pixels() const { return window_; }
  int width() const { return window_w_; }
  int height() const { return window_h_; }

 private:
  void Resize(int w, int h);
  // Scales the source rows y0..y1 and columns x0..x1 (inclusive) and
  // returns the window rectangle they cover.
  PixelRect Scale(int x0, int y0, int x1, int y1);

  int window_w_ = 0;
  int window_h_ = 0;
  PixelRect picture_;
  std::vector<uint32_t> window_;
  // The frame as last shown: its colour attributes (graphics) and colours.
  std::vector<uint8_t> shown_;
  std::vector<uint32_t> rgb_;
  std::vector<uint32_t> next_rgb_;
  std::array<uint32_t, 16> palette_{};
  bool text_mode_ = false;
  bool valid_ = false;
  // The graphics frame last compared: which display and page, and the
  // display's pixel count then.
  const Display* compared_display_ = nullptr;
  int compared_page_ = -1;
  uint64_t compared_version_ = 0;
  // For each window column / row of the picture: the two source pixels it
  // lies between and the weight (0..256) of the second.
  struct Tap {
    int first;
    int second;
    uint32_t weight;
  };
  std::vector<Tap> columns_;
  std::vector<Tap> rows_;
};

}  // namespace kz
