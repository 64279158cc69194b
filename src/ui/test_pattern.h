#pragma once
// A screen that shows every drawing primitive at work: the colours, the
// whole character set, lines, boxes, fills, ellipses, image capture and
// placement, cell text at several advances, and the panels and buttons.

#include "platform/display.h"

namespace kz {

// Draws the pattern over the whole of page 0 and shows page 0. Leaves the
// cursor text setting and the palette as they were.
void DrawTestPattern(Display& display);

}  // namespace kz
