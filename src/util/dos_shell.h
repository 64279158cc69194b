#pragma once
// The DOS shell (F9) and the utility menu of stored commands (F10).

#include <array>
#include <string>
#include <string_view>

namespace kz {

struct Program;

// The player's shell ($SHELL, else /bin/sh): in the terminal the program was
// started from, or, without one, on the 80 x 25 text screen. The database is
// saved before and loaded again after; the console is rebuilt.
void DosShell(Program& program);

// carrier_flag becomes 1 when a command was run and the carrier is present
// afterwards, so that the caller sends a carriage return to the game.
void UtilityMenu(Program& program, int& carrier_flag);

// The letter-and-action choice of the utility menu: a letter A to R selects
// text row 3 to 20 (row), and the key after it is returned in key
// (upper-cased); Enter and Escape are returned at once.
void ChooseUtility(Program& program, int& row, std::string& key);

// The current directory as the system names it ("/" at the root).
std::string CurrentDirectory();

// The utility list: 18 command lines of 76 characters, entry 1 first.
inline constexpr int kUtilityEntries = 18;
inline constexpr size_t kUtilityRecordLength = 76;
using UtilityList = std::array<std::string, kUtilityEntries>;

// The list a "KZutil.FIL" holds: its first 18 lines, each cut or padded to
// 76 characters; entries the file does not fill are blank.
UtilityList ReadUtilityList(std::string_view file_contents);
// The file as it is written: all 18 records whole, each ending in CR LF.
std::string UtilityFileText(const UtilityList& list);

}  // namespace kz
