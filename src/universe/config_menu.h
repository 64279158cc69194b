#pragma once
// The "CONFIGURATION MENU" screen (F8, and by itself at a game's first
// start) and its "Advanced Settings" dialog for the trading percentages.

#include <string>
#include <string_view>

namespace kz {

struct Program;

// The texts of the configuration screens.
inline constexpr std::string_view kConfigTitle = "CONFIGURATION MENU";
inline constexpr std::string_view kConfigGameNameLabel = "Game Name :";
inline constexpr std::string_view kConfigLeftLabels[] = {
    ") ...Printer Port:", ") ......Comm Port:", ") ....Handshaking:", ") ............IRQ:",
    ") ...........Baud:"};
inline constexpr std::string_view kConfigRightLabels[] = {
    ") ..Universe Size:", ") ...Port Alert 1:", ") ...Port Alert 2:", ") ..........Sound:",
    ") .Space Graphics:"};
inline constexpr std::string_view kAdvancedSettingsLabel = "Advanced Settings";
inline constexpr std::string_view kHandshakingNames[] = {"NONE", "XON/XOFF", "CTS/RTS", "ALL"};
inline constexpr std::string_view kSwitchOn = "  ON ";
inline constexpr std::string_view kSwitchOff = "  OFF";
inline constexpr std::string_view kUniverseSizePrompt =
    "Enter the number of sectors in your universe:";
inline constexpr std::string_view kUniverseSizeRefused = "A universe has at most 30,000 sectors.";
inline constexpr std::string_view kAdvancedQuestions[] = {
    "1)  When SELLING to a port, how much higher do you want",
    "    your initial offer to be compared to the ports offer?",
    "                               %",
    "2)  When BUYING from a port, how much lower do you want",
    "    your initial offer to be compared to the ports offer?",
    "                               %",
    "3)  If your first offer isn't accepted, what percent do",
    "    you want to increment your counter offers by?",
    "                               %",
    "4)  When listing Paired-Ports 1-3, a star is added to",
    "    the best ports based upon the % of product on hand.",
    "    What percent do you want flagged?       %"};
inline constexpr std::string_view kSellPercentPrompt =
    "Enter a percentage from 2 to 20. (Fractions OK):";
inline constexpr std::string_view kBuyPercentPrompt =
    "Enter a percentage from 1 to 20. (Fractions OK):";
inline constexpr std::string_view kStepPercentPrompt =
    "Enter a percentage from 0 to 7. (Fractions OK):";

// Shows the menu over the terminal and runs it until Enter; then writes the
// configuration file and, when the universe size was asked for, loads the
// configuration again (which re-creates the busted table for the new size).
void ConfigurationMenu(Program& program);

// The defaults, the busted table for the universe size, the file (or, at a
// game's first start, the configuration menu), the busted table again for
// the size now set, and the busted and Stardock sections of the .DAT file.
void LoadConfiguration(Program& program);

// The value of a decimal number at the start of a text: blanks, a sign,
// digits with an optional point and fraction, an optional exponent; 0 when
// there is no number.
double DecimalValue(std::string_view text);

// A typed percentage for %30 - %32: its decimal value limited to low..high,
// in the shortest decimal form ("12.5", "6", ".5"), cut to 4 characters.
std::string PercentText(std::string_view answer, double low, double high);

// The next star threshold (%33) for key 4 of the dialog: one lower, 100 after
// 21, in the number format without its trailing blank (" 92"; "100").
std::string NextStarThreshold(std::string_view current);

}  // namespace kz
