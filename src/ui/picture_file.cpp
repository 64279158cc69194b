// Reading and writing the picture file.

#include "ui/picture_file.h"

#include <algorithm>
#include <stdexcept>

namespace kz {

namespace {
// The save address written into new files; readers ignore it.
constexpr uint16_t kSaveSegment = 0;
// Both address words are written as zero; DecodePictureFile skips over them.
constexpr uint16_t kSaveOffset = 0;

// The low byte goes first, so 0x1234 is written as 34 12.
void PutWord(std::string& out, uint16_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>(value >> 8));
}
}  // namespace

std::string EncodePictureFile(const ImageBlock& image) {
  // The header keeps the length in 16 bits: 65536 would be stored as 0, so a larger block throws
  // before anything is built.
  if (image.size() > 0xFFFF) throw std::length_error("image block too large for a picture file");
  std::string out;
  out.reserve(kPictureFileHeaderBytes + image.size());
  out.push_back(static_cast<char>(kPictureFileMarker));
  PutWord(out, kSaveSegment);
  PutWord(out, kSaveOffset);
  PutWord(out, static_cast<uint16_t>(image.size()));
  out.append(image.begin(), image.end());
  return out;
}

std::optional<ImageBlock> DecodePictureFile(std::string_view bytes, size_t max_bytes) {
  if (bytes.size() < kPictureFileHeaderBytes) return std::nullopt;
  if (static_cast<uint8_t>(bytes[0]) != kPictureFileMarker) return std::nullopt;
  // Each byte is made unsigned before widening, since a plain char of 0x80 or more can be negative
  // and would spoil the length.
  const size_t length =
      static_cast<uint8_t>(bytes[5]) | (static_cast<size_t>(static_cast<uint8_t>(bytes[6])) << 8);
  const size_t available = bytes.size() - kPictureFileHeaderBytes;
  // With 1000 bytes announced, 600 present and a limit of 800, 600 are taken. The size check above
  // keeps available from wrapping below zero.
  const size_t count = std::min({length, available, max_bytes});
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data()) + kPictureFileHeaderBytes;
  return ImageBlock(data, data + count);
}

}  // namespace kz
