#pragma once
// The "DATA MENU" screen of the data menu (F4), over the console area.

#include <string_view>

namespace kz {

struct Program;

// The menu's sixteen places, two columns of eight: the key letter of each
// (a blank for the empty place).
inline constexpr std::string_view kDataMenuLetters = "CMSXNPRDUHEW FOA";

void DrawDataMenu(Program& program);

}  // namespace kz
