#pragma once
// The art of the picture file: the console's icons, drawn into the screen
// rectangles the program cuts its sprites from.

#include "platform/display.h"

namespace kz {

// The picture's area on the screen: its top-left corner is where the program
// places it; it reaches just past the last sprite rectangle.
inline constexpr int kPictureArtRight = 319;
inline constexpr int kPictureArtBottom = 71;

// Draws the art on the display's page 0 (which should be black).
void DrawPictureArt(Display& display);

// The art as the picture file's image block.
ImageBlock PictureArtImage();

}  // namespace kz
