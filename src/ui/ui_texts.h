#pragma once
// The texts of the screens of the user interface.

#include <string_view>

namespace kz::ui_text {

// --- The sector map ---
inline constexpr std::string_view kMapTitle = "MAP";
inline constexpr std::string_view kScreenTitle = "SCREEN";
inline constexpr std::string_view kCurrentAndStardock = "Current:       SD:";
inline constexpr std::string_view kClassZero = "Class 0:";
inline constexpr std::string_view kOtherKeys = "OTHER KEYS";
inline constexpr std::string_view kPortInfo1 = "PORT";
inline constexpr std::string_view kPortInfo2 = "INFO";
inline constexpr std::string_view kLeaveMap1 = "LEAVE";
inline constexpr std::string_view kLeaveMap2 = "MAP";
inline constexpr std::string_view kSectorHeading = "SECTOR";
inline constexpr std::string_view kToMapHeading = "TO MAP";
inline constexpr std::string_view kOfPortHeading = "OF PORT";
inline constexpr std::string_view kUnexploredLegend = " UNEXPL ";
inline constexpr std::string_view kBoxFilled = "BOX FILLED";
inline constexpr std::string_view kADeadEnd = "A DEAD END";
inline constexpr std::string_view kNotExplored1 = "SECTOR";
inline constexpr std::string_view kNotExplored2 = "NOT";
inline constexpr std::string_view kNotExplored3 = "EXPLORED";
inline constexpr std::string_view kNotExploredTune = "l16 b g";
inline constexpr std::string_view kClassLabel = "Class  ";
inline constexpr std::string_view kBuy = "Buy";
inline constexpr std::string_view kSell = "Sell";

}  // namespace kz::ui_text
