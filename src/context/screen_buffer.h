#pragma once
// A saved screen area, put back when a screen closes.

#include <cstddef>

#include "platform/display.h"

namespace kz {

// The save area of the screens: room for 32767 16-bit words of image data.
struct ScreenBuffer {
  static constexpr size_t kCapacityBytes = 65534;
  ImageBlock image;

  // Captures the rectangle; throws RunError (array limits) when it does not fit.
  void Save(const Display& display, int x1, int y1, int x2, int y2);
  // Puts the saved image back with its top-left corner at (x, y).
  void Restore(Display& display, int x, int y) const;
};

}  // namespace kz
