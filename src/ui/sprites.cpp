// Building the sprite table: the picture file is shown once in the upper
// screen area, a few fills and lines finish its art, and each icon is cut out
// and put on its console button. Some icons are drawn straight onto their
// buttons and cut from there.

#include "ui/sprites.h"

#include <fstream>
#include <iterator>
#include <string>

#include "context/program.h"
#include "ui/graphics.h"
#include "ui/picture_file.h"
#include "ui/stroke_font.h"

namespace kz {

namespace {

ImageBlock Cut(const Display& display, const SpriteRect& r) {
  return display.Capture(r.x1, r.y1, r.x2, r.y2);
}

// The picture file's image block, or an empty block when the file cannot be
// read (start-up has already made sure it exists).
ImageBlock ReadPicture(const Machine& machine) {
  const auto path = machine.FindResource(kPictureFileName);
  if (!path) return {};
  std::ifstream in(*path, std::ios::binary);
  if (!in) return {};
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return DecodePictureFile(bytes, ScreenBuffer::kCapacityBytes).value_or(ImageBlock{});
}

// A fill of the picture's art stays inside the sprite it colours, whatever
// the picture file holds (a short or home-made file may lack its border).
void FillInside(Display& display, int x, int y, int fill, int border, const SpriteRect& rect) {
  display.FloodFillWithin(x, y, fill, border, rect.x1, rect.y1, rect.x2, rect.y2);
}

}  // namespace

void LoadGraphics(Program& program) {
  Display& display = program.machine.display;
  SpriteTable& s = program.ui.sprites;
  namespace r = sprite_rect;
  namespace f = sprite_fill;

  // 1. The picture, over a black area.
  program.screen_buffer.image = ReadPicture(program.machine);
  display.Place(kPictureLeft, kPictureTop, program.screen_buffer.image, PlaceMode::kXor);

  // 2. The status icons.
  s.IconStatus1 = Cut(display, r::kStatus1);
  s.IconStatus2 = Cut(display, r::kStatus2);
  s.IconStatus3 = Cut(display, r::kStatus3);
  s.IconStatus4 = Cut(display, r::kStatus4);

  // 3. Capture CIM Files: a piece of the picture over yellow, a light blue
  // strip, and "IM".
  s.IconCim = Cut(display, r::kCimPicture);
  display.FilledBox(63, 243, 85, 264, kYellow);
  display.Place(63, 243, s.IconCim, PlaceMode::kXor);
  display.FilledBox(85, 243, 93, 264, kLightBlue);
  DrawNarrowText(program, 76, 256, "IM", kWhite);
  s.IconCim = Cut(display, r::kCim);

  // 4.
  s.IconBlackBox = Cut(display, r::kBlackBox);
  display.Place(67, 272, s.IconBlackBox, PlaceMode::kReplace);
  s.IconReset = Cut(display, r::kReset);
  display.Place(23, 243, s.IconReset, PlaceMode::kReplace);

  // 5. Toggle Display Mode: a frame broken by light grey gaps, a double
  // diagonal and the digits of the two modes.
  display.Box(65, 216, 87, 237, kBlack);
  display.Line(65, 218, 65, 228, kLightGrey);
  display.Line(71, 216, 79, 216, kLightGrey);
  display.Line(87, 222, 87, 233, kLightGrey);
  display.Line(76, 237, 83, 237, kLightGrey);
  display.Line(68, 233, 82, 220, kMagenta);
  display.Line(69, 233, 83, 220, kMagenta);
  DrawNarrowText(program, 64, 226, "2", kMagenta);
  DrawNarrowText(program, 65, 226, "2", kMagenta);
  DrawNarrowText(program, 72, 222, "4", kMagenta);
  DrawNarrowText(program, 73, 222, "4", kMagenta);
  DrawNarrowText(program, 76, 236, "4", kMagenta);
  DrawNarrowText(program, 77, 236, "4", kMagenta);
  DrawNarrowText(program, 83, 230, "1", kMagenta);
  DrawNarrowText(program, 84, 230, "1", kMagenta);
  s.IconToggle = Cut(display, r::kToggle);

  // 6. Exit.
  display.FilledBox(r::kExit.x1, r::kExit.y1, r::kExit.x2, r::kExit.y2, kLightBlue);
  display.Box(r::kExit.x1, r::kExit.y1, r::kExit.x2, r::kExit.y2, kBlack);
  DrawNarrowText(program, 24, 233, "EXIT", kWhite);
  s.IconExit = Cut(display, r::kExit);

  // 7.
  FillInside(display, f::kPrinterX, f::kPrinterY, kDarkGrey, kBlack, r::kPrinter);
  s.IconPrinter = Cut(display, r::kPrinter);
  display.Place(20, 269, s.IconPrinter, PlaceMode::kReplace);

  // 8.
  s.IconShipControl = Cut(display, r::kShipControl);
  display.Place(76, 305, s.IconShipControl, PlaceMode::kReplace);
  s.IconLibrary = Cut(display, r::kLibrary);
  display.Place(27, 304, s.IconLibrary, PlaceMode::kReplace);

  // 9. Capture A File: the page turns white and gets its lines of text.
  FillInside(display, f::kCaptureFileX, f::kCaptureFileY, kWhite, kBrown, r::kCaptureFile);
  display.Line(192, 21, 197, 20, kBlack);
  display.Line(191, 24, 195, 24, kBlack);
  display.Line(191, 27, 193, 28, kBlack);
  s.IconCaptureFile = Cut(display, r::kCaptureFile);
  display.Place(136, 303, s.IconCaptureFile, PlaceMode::kReplace);

  // 10.
  s.IconDataMenu = Cut(display, r::kDataMenu);
  display.Place(188, 304, s.IconDataMenu, PlaceMode::kReplace);

  // 11. Display Map: a frame and three stars over the picture's warp lines.
  display.Box(210, 40, 235, 60, kDarkGrey);
  PlotPixel(display, 0, kYellow, 221, 45);
  PlotPixel(display, 0, kYellow, 229, 50);
  PlotPixel(display, 0, kYellow, 220, 56);
  s.IconMap = Cut(display, r::kMap);
  display.Place(245, 305, s.IconMap, PlaceMode::kReplace);

  // 12.
  s.IconExplore = Cut(display, r::kExplore);
  display.Place(298, 303, s.IconExplore, PlaceMode::kReplace);

  // 13.
  FillInside(display, f::kMacroX, f::kMacroY, kYellow, kRed, r::kMacro);
  s.IconMacro = Cut(display, r::kMacro);
  display.Place(355, 303, s.IconMacro, PlaceMode::kReplace);

  // 14. Configuration Menu: a light blue panel in a blue frame.
  display.Box(106, 13, 124, 34, kBlue);
  FillInside(display, f::kConfigX, f::kConfigY, kLightBlue, kBlue, r::kConfig);
  s.IconConfig = Cut(display, r::kConfig);
  display.Place(414, 304, s.IconConfig, PlaceMode::kReplace);

  // 15. Shell To DOS, written on its button.
  DrawWideText(program, 465, 318, "DOS", kDarkGrey);
  DrawWideText(program, 466, 317, "DOS", kLightGreen);
  display.Line(467, 323, 489, 323, kDarkGrey);
  display.Line(467, 306, 489, 306, kDarkGrey);
  s.IconDos = Cut(display, r::kDos);

  // 16.
  s.IconRunProgram = Cut(display, r::kRunProgram);
  display.Place(525, 303, s.IconRunProgram, PlaceMode::kReplace);
}

}  // namespace kz
