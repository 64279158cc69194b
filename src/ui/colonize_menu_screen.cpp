/*
 * Paints the colonising choice: two nested frames first, then the headings, option numbers, route
 * pictures and reminder, all placed by constant tables. Text cells are opaque with a cyan
 * background, so the frames have to be filled before anything is printed. It only draws; no key is
 * read here.
 */
#include "ui/colonize_menu_screen.h"

#include <string>
#include <string_view>

#include "context/program.h"
#include "ui/graphics.h"

namespace kz {

namespace {

struct Route {
  int y;
  std::string_view picture;  // '>' '<' '-' stand for the arrow heads and the line
};

// Each option's way out to sector 1 (upper line) and back home (lower line).
constexpr Route kRoutes[] = {
    {35, "HOME  >------------- Twarp ------------>  1"},
    {45, "HOME  <------------- Twarp ------------<  1"},
    {64, "HOME  >----------- Std Warp ----------->  1"},
    {74, "HOME  <----------- Std Warp -----------<  1"},
    {93, "HOME  >-- Twarp ---> fig >-- Std Warp ->  1"},
    {103, "HOME  <------------- Twarp ------------<  1"},
    {121, "HOME  >-- PTrans --> fig >-- Std Warp ->  1"},
    {131, "HOME  <----------- Std Warp -----------<  1"},
};

// The option numbers sit beside the upper line of each pair in kRoutes. Nothing else ties the two
// tables, so move them together.
constexpr int kOptionY[] = {35, 64, 93, 122};

// Printing is not clipped: the longest line has 53 characters, which from x 108 end at 532, just
// inside the inner frame's edge at 538.
constexpr std::string_view kReminder[] = {
    "Start in the sector with the planet. If Transwarping,",
    "make sure your ship has enough Ore on it to get you",
    "there and back. Push <ENTER> if you want to abort now",
};

// The picture in code page 437: double arrow heads and the box-drawing line.
std::string RoutePicture(std::string_view picture) {
  std::string text(picture);
  // One byte replaces one byte, so a picture keeps its width and its columns stay aligned.
  for (char& c : text) {
    if (c == '>')
      c = '\xAF';
    else if (c == '<')
      c = '\xAE';
    else if (c == '-')
      c = '\xC4';
  }
  return text;
}

}  // namespace

void DrawColonizeMenu(Program& program) {
  Display& display = program.machine.display;
  DrawFramedBox(display, 100, 1, 440, 182, kWhite, kDarkGrey, kCyan, 0);
  DrawFramedBox(display, 102, 3, 436, 178, kDarkGrey, kWhite, kCyan, 0);
  GraphicsPrint(display, 0, "COLONIZE MACRO", 250, 9, kRed, kCyan, 10);
  GraphicsPrint(display, 0, "choose one", 283, 19, kBlack, kCyan, 8);
  for (int option = 1; option <= 4; ++option) {
    // Printed without RoutePicture, so the '>' after the number stays a plain one.
    GraphicsPrint(display, 0, std::to_string(option) + ">", 120, kOptionY[option - 1], kRed, kCyan,
                  8);
  }
  for (const Route& route : kRoutes)
    GraphicsPrint(display, 0, RoutePicture(route.picture), 158, route.y, kBlue, kCyan, 8);
  for (int i = 0; i < 3; ++i)
    GraphicsPrint(display, 0, kReminder[i], 108, 148 + 10 * i, kBlack, kCyan, 8);
}

}  // namespace kz
