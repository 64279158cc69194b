// Writes the picture file KZVIEW.GFX from the project's own icon art, and
// reads it back to make sure the program will find the same image in it.
//
//   gfxgen OUTPUT

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "picture_art.h"
#include "ui/graphics.h"
#include "ui/picture_file.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: gfxgen OUTPUT\n");
    return 2;
  }
  const std::string path = argv[1];
  const kz::ImageBlock image = kz::PictureArtImage();
  const std::string bytes = kz::EncodePictureFile(image);
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::fprintf(stderr, "gfxgen: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  std::ifstream in(path, std::ios::binary);
  const std::string written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const auto read_back = kz::DecodePictureFile(written, kz::ScreenBuffer::kCapacityBytes);
  if (!read_back || *read_back != image) {
    std::fprintf(stderr, "gfxgen: %s does not read back as the image written\n", path.c_str());
    std::remove(path.c_str());
    return 1;
  }
  return 0;
}
