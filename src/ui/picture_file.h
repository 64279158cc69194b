#pragma once
// The picture file KZVIEW.GFX: one image block behind a 7-byte header.
//
//   offset 0  1 byte   0xFD, the file marker
//          1  2 bytes  segment of the save address (ignored when loading)
//          3  2 bytes  offset of the save address (ignored when loading)
//          5  2 bytes  length of the data that follows
//          7  length   the image block
//
// Numbers are little-endian.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/display.h"

namespace kz {

inline constexpr char kPictureFileName[] = "KZVIEW.GFX";
inline constexpr uint8_t kPictureFileMarker = 0xFD;
inline constexpr int kPictureFileHeaderBytes = 7;
// Where the picture's top-left corner goes on the screen.
inline constexpr int kPictureLeft = 8;
inline constexpr int kPictureTop = 10;

// The file's bytes for an image block (at most 65535 bytes of it). The save
// address recorded is that of a buffer at the start of a data segment.
std::string EncodePictureFile(const ImageBlock& image);

// The image block of a picture file: as many of the announced bytes as the
// file holds, at most max_bytes. Nothing when the file is too short for its
// header or does not start with the marker.
std::optional<ImageBlock> DecodePictureFile(std::string_view bytes, size_t max_bytes);

}  // namespace kz
