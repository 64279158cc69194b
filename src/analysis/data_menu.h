#pragma once
// The data menu (F4): its screen covers the terminal, each key runs one of
// the menu's items until Enter or Escape.

#include <string_view>

namespace kz {

struct Program;

inline constexpr std::string_view kChooseAnOption = "Choose An Option...";
// The data menu's keys: the item a key selects is its position here.
inline constexpr std::string_view kDataMenuKeys = "CMSNPRDUEHWFOA";

// The data menu item (1 to 14) a key selects, either case; 0 for none.
int DataMenuChoice(std::string_view key);

void DataMenu(Program& program);

}  // namespace kz
