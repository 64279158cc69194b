/*
 * Keeps one rectangle of the display in memory and draws it back on request.
 */
#include "context/screen_buffer.h"

#include "platform/run_error.h"

namespace kz {

void ScreenBuffer::Save(const Display& display, int x1, int y1, int x2, int y2) {
  ImageBlock captured = display.Capture(x1, y1, x2, y2);
  if (captured.size() > kCapacityBytes)
    throw RunError(error_code::kArrayLimits, "screen area too large for the screen buffer");
  // Reached only after the size check, so a throw leaves the earlier image intact.
  image = std::move(captured);
}

void ScreenBuffer::Restore(Display& display, int x, int y) const {
  display.Place(x, y, image, PlaceMode::kReplace);
}

}  // namespace kz
