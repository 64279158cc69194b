#pragma once
// PNG screenshots of what the display shows: 640 x 350, one PNG pixel per
// screen pixel, in the palette's colours.

#include <cstdint>
#include <string>
#include <vector>

namespace kz {

class Display;

// Where process `writer` writes the picture before it is renamed to path:
// a hidden temporary beside it that the next start removes if the writer
// was killed meanwhile.
std::string ScreenshotTemporaryPath(const std::string& path, long writer);

// Returns false (and leaves no partial file) when the file cannot be written.
bool WriteScreenshot(const Display& display, const std::string& path);

// Reads a PNG written by WriteScreenshot back as 0xRRGGBB pixels; empty on
// failure. For tests that compare screens.
bool ReadPng(const std::string& path, int& width, int& height, std::vector<uint32_t>& pixels);

}  // namespace kz
