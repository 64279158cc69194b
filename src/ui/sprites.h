#pragma once
// The console's icon images, cut once at start-up out of the picture file
// and out of a few figures drawn in place on the console.

#include "context/ui_state.h"
#include "platform/display.h"

namespace kz {

struct Program;

// Screen rectangles (inclusive) the sprites are cut from, with the picture
// placed at (8, 10). The picture-file generator draws its art into the same
// rectangles.
struct SpriteRect {
  int x1, y1, x2, y2;
};
namespace sprite_rect {
inline constexpr SpriteRect kLibrary{128, 39, 150, 61};
inline constexpr SpriteRect kShipControl{281, 41, 311, 60};
inline constexpr SpriteRect kCaptureFile{178, 14, 201, 36};
inline constexpr SpriteRect kDataMenu{235, 13, 261, 35};
inline constexpr SpriteRect kMap{210, 40, 235, 61};
inline constexpr SpriteRect kExplore{204, 13, 230, 35};
inline constexpr SpriteRect kMacro{95, 42, 122, 64};
inline constexpr SpriteRect kConfig{106, 13, 128, 35};
inline constexpr SpriteRect kDos{462, 304, 494, 325};
inline constexpr SpriteRect kRunProgram{148, 12, 170, 32};
inline constexpr SpriteRect kReset{152, 40, 178, 61};
inline constexpr SpriteRect kCim{63, 243, 93, 264};
inline constexpr SpriteRect kCimPicture{70, 47, 92, 68};  // the part of the picture in IconCim
inline constexpr SpriteRect kPrinter{71, 13, 99, 35};
inline constexpr SpriteRect kBlackBox{184, 43, 206, 63};
inline constexpr SpriteRect kExit{21, 224, 52, 236};
inline constexpr SpriteRect kToggle{65, 216, 87, 238};
inline constexpr SpriteRect kStatus1{13, 34, 33, 53};
inline constexpr SpriteRect kStatus2{40, 22, 60, 41};
inline constexpr SpriteRect kStatus3{40, 43, 60, 62};
inline constexpr SpriteRect kStatus4{273, 16, 291, 34};
}  // namespace sprite_rect

// Seeds of the flood fills LoadGraphics applies to the picture; the art
// leaves each one inside the region it is meant to colour.
namespace sprite_fill {
inline constexpr int kPrinterX = 95, kPrinterY = 25;           // dark grey, up to black
inline constexpr int kCaptureFileX = 198, kCaptureFileY = 18;  // white, up to brown
inline constexpr int kMacroX = 100, kMacroY = 47;              // yellow, up to red
inline constexpr int kConfigX = 107, kConfigY = 14;            // light blue, up to blue
}  // namespace sprite_fill

// Loads the picture file into the screen buffer, shows it at (8, 10) by
// exclusive-or (the area is black), and cuts and places the sprites. Runs
// once, while the main screen is built.
void LoadGraphics(Program& program);

}  // namespace kz
