#pragma once
// The data menu (F4): its key loop over the "DATA MENU" screen and the items
// it performs. Choice k is the k-th letter of "CMSNPRDUEHWFOAX"; the small
// items live here (change game, merge, scan the .LOG, delete busts, trader
// scan, export to a .twx file), the others are the analyses' menu actions. The ship control
// screen's "Nearby Ships" search is here too.

#include <string>
#include <string_view>
#include <vector>

namespace kz {

struct Program;
struct UniverseTables;

// The data menu's texts.
namespace data_menu_text {
inline constexpr std::string_view kChooseAnOption = "Choose An Option...";
inline constexpr std::string_view kOffLineOnly = "This feature can only be used off-line!";
inline constexpr std::string_view kEnterGameName = "Enter GAMENAME (add /M for KZ on MajorBBS):";
inline constexpr std::string_view kMergeFileQuestion =
    "Enter the name of the SCT/WRP/PRT file to merge: ";
inline constexpr std::string_view kNotInDirectory = " - does not exist in current directory.";
inline constexpr std::string_view kUnableToFind = "Unable to find  ";
inline constexpr std::string_view kInCurrentDirectory = "  in the current directory";
inline constexpr std::string_view kExportFileQuestion =
    "Enter the name of the .TWX file to write: ";
inline constexpr std::string_view kBustQuestion =
    "Enter a sector to remove from Bust-List or hit <ENTER> to remove all.";
inline constexpr std::string_view kAllDone = "All Done!";
inline constexpr std::string_view kDatNotFound = " - Was not found. Only those in memory erased.";
inline constexpr std::string_view kNotASector = " is not a sector of this universe!";
inline constexpr std::string_view kCannotBeFound = " - cannot be found to scan.";
inline constexpr std::string_view kSectorQuestion = "Please enter a sector number:";
inline constexpr std::string_view kTracking = "Please wait while tracking device locks on ships...";
inline constexpr std::string_view kStartUnexplored =
    "Records indicate the starting sector is unexplored.";
}  // namespace data_menu_text

// The data menu's keys: the item a key selects is its position here.
inline constexpr std::string_view kDataMenuKeys = "CMSNPRDUEHWFOAX";
// The data menu item (1 to 15) a key selects, either case; 0 for none.
int DataMenuChoice(std::string_view key);

// The data menu: draws its screen over the console and runs the items their
// letters select until Enter or Escape, then puts the picture back.
void DataMenu(Program& program);

// Performs one choice. file_list_shown is the data menu visit's flag of the
// directory list being on screen. Returns true when the terminal area is to
// be cleared after the menu.
bool PerformDataFunction(Program& program, int choice, bool& file_list_shown);

// The game name a change-of-game answer gives: " /M", or else "/m", and what
// follows it are cut off and set major_bbs_mode to 1 (0 otherwise); a
// leading "/" or "\" goes; at most 8 characters, upper case.
std::string GameNameFromAnswer(std::string_view answer, int& major_bbs_mode);

// The distances of the ships' sectors from `start` as the DIST column shows
// them: " 0" for a ship in the start sector, " ?" when the start is
// unexplored, otherwise the number of warps. A ship in the sector of the
// ship searched for last reuses that search; `searches` counts the path
// searches made.
std::vector<std::string> ShipDistances(const UniverseTables& tables, int start,
                                       const std::vector<int>& ship_sectors, int& searches);

// "Nearby Ships" of the ship control screen over its list: each record holds
// the ship's sector in columns 6-9 (6-10 when it has five digits).
void NearbyShips(Program& program, const std::vector<std::string>& ship_records);

}  // namespace kz
