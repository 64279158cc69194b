#include "ui/sprites.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "context/program.h"
#include "picture_art.h"
#include "platform/machine.h"
#include "support/temp_dir.h"
#include "support/test_machine.h"
#include "ui/picture_file.h"

namespace kz {
namespace {

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::filesystem::path kInstalledPicture = KZ_BINARY_DIR "/data/KZVIEW.GFX";

int Width(const ImageBlock& image) { return image[0] | image[1] << 8; }
int Height(const ImageBlock& image) { return image[2] | image[3] << 8; }

// The colour of pixel (x, y) of an image block.
int PixelOf(const ImageBlock& image, int x, int y) {
  const int plane_bytes = (Width(image) + 7) / 8;
  const uint8_t* row = image.data() + 4 + y * 4 * plane_bytes;
  int colour = 0;
  for (int p = 0; p < 4; ++p) colour |= ((row[p * plane_bytes + x / 8] >> (7 - x % 8)) & 1) << p;
  return colour;
}

ImageBlock SampleImage(int width, int height) {
  Display display;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) display.SetPixel(x, y, (x * 7 + y * 3 + x * y) % 16);
  return display.Capture(0, 0, width - 1, height - 1);
}

TEST(PictureFileTest, HeaderAndRoundTrip) {
  const ImageBlock image = SampleImage(37, 11);
  const std::string bytes = EncodePictureFile(image);
  ASSERT_EQ(bytes.size(), 7 + image.size());
  EXPECT_EQ(static_cast<uint8_t>(bytes[0]), 0xFD);
  EXPECT_EQ(static_cast<uint8_t>(bytes[5]) | static_cast<uint8_t>(bytes[6]) << 8,
            static_cast<int>(image.size()));
  EXPECT_EQ(DecodePictureFile(bytes, ScreenBuffer::kCapacityBytes), image);
}

TEST(PictureFileTest, ReadsWhatIsThereAndIgnoresTheSaveAddress) {
  const ImageBlock image = SampleImage(16, 4);
  std::string bytes = EncodePictureFile(image);
  bytes[1] = '\x12';
  bytes[2] = '\x34';
  bytes[3] = '\x56';
  bytes[4] = '\x78';
  EXPECT_EQ(DecodePictureFile(bytes, ScreenBuffer::kCapacityBytes), image);

  // A short file gives the bytes it has; the buffer limit cuts a long one.
  const std::string shorter = bytes.substr(0, bytes.size() - 10);
  EXPECT_EQ(DecodePictureFile(shorter, ScreenBuffer::kCapacityBytes),
            ImageBlock(image.begin(), image.end() - 10));
  EXPECT_EQ(DecodePictureFile(bytes, 20), ImageBlock(image.begin(), image.begin() + 20));
  // Trailing bytes past the announced length are not part of the image.
  EXPECT_EQ(DecodePictureFile(bytes + "extra", ScreenBuffer::kCapacityBytes), image);

  std::string unmarked = bytes;
  unmarked[0] = '\xFE';
  EXPECT_EQ(DecodePictureFile(unmarked, ScreenBuffer::kCapacityBytes), std::nullopt);
  EXPECT_EQ(DecodePictureFile(bytes.substr(0, 6), ScreenBuffer::kCapacityBytes), std::nullopt);
}

TEST(PictureFileTest, InstalledFileHoldsTheGeneratorsArt) {
  const std::string bytes = ReadBytes(kInstalledPicture);
  ASSERT_FALSE(bytes.empty()) << kInstalledPicture;
  const auto image = DecodePictureFile(bytes, ScreenBuffer::kCapacityBytes);
  ASSERT_TRUE(image);
  EXPECT_EQ(*image, PictureArtImage());
  EXPECT_EQ(bytes.size(), 7 + image->size());
  // It fits the screen buffer and covers every sprite rectangle of the
  // picture.
  EXPECT_LE(image->size(), ScreenBuffer::kCapacityBytes);
  EXPECT_EQ(kPictureLeft + Width(*image) - 1, kPictureArtRight);
  EXPECT_EQ(kPictureTop + Height(*image) - 1, kPictureArtBottom);
}

struct Loaded {
  test::TempDir dir;
  std::unique_ptr<Machine> machine = MakeTestMachine(dir.path());
  Program program{*machine, Options{}};
  explicit Loaded(bool with_picture = true) {
    machine->data_dir = with_picture ? std::filesystem::path(KZ_BINARY_DIR "/data") : dir.path();
    LoadGraphics(program);
  }
  const SpriteTable& sprites() const { return program.ui.sprites; }
  const Display& display() const { return machine->display; }
};

TEST(LoadGraphicsTest, SpriteSizesAndPlaces) {
  Loaded l;
  const SpriteTable& s = l.sprites();
  struct Case {
    const char* name;
    const ImageBlock& image;
    int width, height;
    int x, y;  // where it is placed at load, or -1
  };
  const std::vector<Case> cases = {
      {"IconLibrary", s.IconLibrary, 23, 23, 27, 304},
      {"IconShipControl", s.IconShipControl, 31, 20, 76, 305},
      {"IconCaptureFile", s.IconCaptureFile, 24, 23, 136, 303},
      {"IconDataMenu", s.IconDataMenu, 27, 23, 188, 304},
      {"IconMap", s.IconMap, 26, 22, 245, 305},
      {"IconExplore", s.IconExplore, 27, 23, 298, 303},
      {"IconMacro", s.IconMacro, 28, 23, 355, 303},
      {"IconConfig", s.IconConfig, 23, 23, 414, 304},
      {"IconDos", s.IconDos, 33, 22, 462, 304},
      {"IconRunProgram", s.IconRunProgram, 23, 21, 525, 303},
      {"IconReset", s.IconReset, 27, 22, 23, 243},
      {"IconCim", s.IconCim, 31, 22, 63, 243},
      {"IconPrinter", s.IconPrinter, 29, 23, 20, 269},
      {"IconBlackBox", s.IconBlackBox, 23, 21, 67, 272},
      {"IconExit", s.IconExit, 32, 13, 21, 224},
      {"IconToggle", s.IconToggle, 23, 23, 65, 216},
      {"IconStatus1", s.IconStatus1, 21, 20, -1, -1},
      {"IconStatus2", s.IconStatus2, 21, 20, -1, -1},
      {"IconStatus3", s.IconStatus3, 21, 20, -1, -1},
      {"IconStatus4", s.IconStatus4, 19, 19, -1, -1},
  };
  for (const Case& c : cases) {
    ASSERT_GE(c.image.size(), 4u) << c.name;
    EXPECT_EQ(Width(c.image), c.width) << c.name;
    EXPECT_EQ(Height(c.image), c.height) << c.name;
    if (c.x >= 0) {
      EXPECT_EQ(l.display().Capture(c.x, c.y, c.x + c.width - 1, c.y + c.height - 1), c.image)
          << c.name << " is not on the screen at " << c.x << "," << c.y;
    }
  }
  // The picture stays in the screen buffer.
  EXPECT_EQ(l.program.screen_buffer.image, PictureArtImage());
}

TEST(LoadGraphicsTest, RecipesFinishTheArt) {
  Loaded l;
  const SpriteTable& s = l.sprites();
  // The fills reach their seeds (positions within the sprites).
  EXPECT_EQ(PixelOf(s.IconPrinter, 95 - 71, 25 - 13), 8);
  EXPECT_EQ(PixelOf(s.IconCaptureFile, 198 - 178, 18 - 14), 15);
  EXPECT_EQ(PixelOf(s.IconMacro, 100 - 95, 47 - 42), 14);
  EXPECT_EQ(PixelOf(s.IconConfig, 107 - 106, 14 - 13), 9);
  // The page's lines of text, the map's frame and stars.
  EXPECT_EQ(PixelOf(s.IconCaptureFile, 191 - 178, 24 - 14), 0);
  EXPECT_EQ(PixelOf(s.IconMap, 0, 0), 8);
  EXPECT_EQ(PixelOf(s.IconMap, 25, 20), 8);
  EXPECT_EQ(PixelOf(s.IconMap, 221 - 210, 45 - 40), 14);
  EXPECT_EQ(PixelOf(s.IconMap, 220 - 210, 56 - 40), 14);
  // Drawn in place: Exit's frame and face, Capture CIM's blue strip, DOS's
  // rules and letters.
  EXPECT_EQ(PixelOf(s.IconExit, 0, 0), 0);
  EXPECT_EQ(PixelOf(s.IconExit, 1, 1), 9);
  EXPECT_EQ(PixelOf(s.IconCim, 30, 0), 9);
  EXPECT_EQ(PixelOf(s.IconDos, 467 - 462, 306 - 304), 8);
  EXPECT_EQ(PixelOf(s.IconToggle, 0, 0), 0);
  EXPECT_EQ(PixelOf(s.IconToggle, 0, 2), 7);
  // Every fill stayed inside its own icon: the art is otherwise unchanged.
  Display art;
  DrawPictureArt(art);
  for (const SpriteRect& r :
       {sprite_rect::kLibrary, sprite_rect::kShipControl, sprite_rect::kDataMenu,
        sprite_rect::kExplore, sprite_rect::kRunProgram, sprite_rect::kReset,
        sprite_rect::kBlackBox, sprite_rect::kStatus1, sprite_rect::kStatus2, sprite_rect::kStatus3,
        sprite_rect::kStatus4})
    EXPECT_EQ(l.display().Capture(r.x1, r.y1, r.x2, r.y2), art.Capture(r.x1, r.y1, r.x2, r.y2))
        << r.x1 << "," << r.y1;
}

// The part of the picture in Capture CIM Files is laid onto yellow by
// exclusive-or: black art stays yellow.
TEST(LoadGraphicsTest, CimCombinesThePictureWithYellow) {
  Loaded l;
  Display art;
  DrawPictureArt(art);
  const SpriteRect& r = sprite_rect::kCimPicture;
  for (int y = 0; y <= r.y2 - r.y1; ++y)
    for (int x = 0; x < 85 - 63; ++x) {
      if (x >= 76 - 63 && y >= 250 - 243 && y <= 256 - 243) continue;  // under "IM"
      ASSERT_EQ(PixelOf(l.sprites().IconCim, x, y), art.Pixel(0, r.x1 + x, r.y1 + y) ^ 14)
          << x << "," << y;
    }
}

TEST(LoadGraphicsTest, WithoutThePictureTheIconsAreCutAnyway) {
  Loaded l(/*with_picture=*/false);
  EXPECT_TRUE(l.program.screen_buffer.image.empty());
  EXPECT_EQ(Width(l.sprites().IconLibrary), 23);
  EXPECT_EQ(PixelOf(l.sprites().IconLibrary, 5, 5), 0);
  EXPECT_EQ(PixelOf(l.sprites().IconExit, 1, 1), 9);
}

// With a picture file cut short, a home-made one without the borders the
// fills stop at, or none at all, every fill stays inside its sprite: the
// rest of the screen keeps the colours it had.
TEST(LoadGraphicsTest, FillsStayInsideTheirSpritesWhateverThePictureHolds) {
  const std::string installed = ReadBytes(kInstalledPicture);
  ASSERT_FALSE(installed.empty());
  ImageBlock blank = *DecodePictureFile(installed, ScreenBuffer::kCapacityBytes);
  std::fill(blank.begin() + 4, blank.end(), 0);  // same size, nothing drawn
  const std::string cases[] = {installed.substr(0, installed.size() / 3), EncodePictureFile(blank),
                               ""};
  // Places that none of the icons, their copies or the drawn figures cover.
  const std::pair<int, int> untouched[] = {{2, 2},     {400, 100}, {620, 180}, {320, 195}, {5, 300},
                                           {630, 340}, {250, 240}, {600, 270}, {110, 100}, {60, 5}};
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    test::TempDir dir;
    if (!cases[i].empty()) dir.Write(kPictureFileName, cases[i]);
    auto machine = MakeTestMachine(dir.path());
    Program program{*machine, Options{}};
    LoadGraphics(program);
    for (const auto& [x, y] : untouched)
      EXPECT_EQ(machine->display.Pixel(0, x, y), 0) << x << "," << y;
  }
}

}  // namespace
}  // namespace kz
