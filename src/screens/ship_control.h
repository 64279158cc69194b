#pragma once
// The "SHIP CONTROL CENTER" screen (F2): the fleet list and the ship
// settings %20 - %22, written to the game's .cfg when the screen is left.

#include <array>
#include <string>
#include <string_view>

namespace kz {

struct Program;

// The list has room for this many ships.
inline constexpr int kShipListLength = 15;
inline constexpr std::string_view kNoInformation = "NO INFORMATION AVAILABLE!";
inline constexpr std::array<std::string_view, 3> kNoDatFile = {
    "You need to create a .DAT file. Go to F4, then run",
    "`SCAN A LOG' on a capture file that has your fleet",
    "data. You will then have a database to use here.",
};
inline constexpr std::array<std::string_view, 3> kNoFleetData = {
    "When you ran `SCAN A LOG' there was no data found on",
    "your ships locations. Thus this info was not found",
    "in the DAT file.",
};

// "YES" for anything but "YES", which becomes "NO ".
std::string ToggledShipSetting(const std::string& value);

void ShipControl(Program& program);

}  // namespace kz
