// PNG screenshots through libpng's simplified interface, which reports
// failures by return value rather than by long jumps.

#include "platform/screenshot.h"

#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/display.h"
#include "platform/dos.h"

namespace kz {

std::string ScreenshotTemporaryPath(const std::string& path, long writer) {
  const std::filesystem::path target(path);
  return (target.parent_path() / TemporaryFileName(writer, target.filename().string())).string();
}

bool WriteScreenshot(const Display& display, const std::string& path) {
  std::vector<uint32_t> rgb;
  display.RenderRgb(rgb);
  std::vector<uint8_t> bytes(rgb.size() * 3);
  for (size_t i = 0; i < rgb.size(); ++i) {
    bytes[3 * i] = static_cast<uint8_t>(rgb[i] >> 16);
    bytes[3 * i + 1] = static_cast<uint8_t>(rgb[i] >> 8);
    bytes[3 * i + 2] = static_cast<uint8_t>(rgb[i]);
  }

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = kScreenWidth;
  image.height = kScreenHeight;
  image.format = PNG_FORMAT_RGB;

  // The picture is written beside its final name and renamed into place, so
  // a reader never sees half a file; one left by a killed program is hidden
  // and removed at the next start with the data files' temporaries.
  const std::string temp = ScreenshotTemporaryPath(path, getpid());
  const bool written = png_image_write_to_file(&image, temp.c_str(), 0, bytes.data(),
                                               kScreenWidth * 3, nullptr) != 0;
  png_image_free(&image);
  std::error_code error;
  if (written) {
    std::filesystem::rename(temp, path, error);
    if (!error) return true;
  }
  std::filesystem::remove(temp, error);
  return false;
}

bool ReadPng(const std::string& path, int& width, int& height, std::vector<uint32_t>& pixels) {
  pixels.clear();
  width = height = 0;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  pixels.resize(static_cast<size_t>(width) * height);
  for (size_t i = 0; i < pixels.size(); ++i)
    pixels[i] =
        (uint32_t{bytes[3 * i]} << 16) | (uint32_t{bytes[3 * i + 1]} << 8) | bytes[3 * i + 2];
  return true;
}

}  // namespace kz
