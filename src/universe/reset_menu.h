#pragma once
// The reset menu (Ctrl-Y): P resets the trading percentages, D writes the
// busted list and reloads the database, F formats the .PRT file.

#include <string_view>

namespace kz {

struct Program;

inline constexpr std::string_view kResetMenuText =
    "Reset Default Trading Percentages      Reload Database        Format .PRT";
inline constexpr std::string_view kPortFormatQuestion =
    "Format for version L or version M of KZ 2.00? l/M";
inline constexpr std::string_view kNoFormatNeeded = "Doesn't need it!";

void ResetMenu(Program& program);

}  // namespace kz
