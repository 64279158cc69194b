/*
 * Gathers the fixed wording of the log and trader scans as compile-time string views, so that code
 * which prints a line and code which looks for it share one definition. The trader scan compares
 * its game-line texts with the first characters of a log line, case and blanks included, and then
 * cuts fields at fixed columns behind them. Section headers and block headers are both written to
 * files and recognised when those files are read again. Changing such a text therefore also
 * changes which files already on disk can still be read.
 */
#pragma once
// The texts of the log analysis: what the player sees, the game lines the
// scanners recognise, and the fixed lines of the .DAT, .AST and .TRD files.

#include <string_view>

namespace kz::logscan_text {

// --- Messages ---
inline constexpr std::string_view kPleaseWait =
    "Please wait while the .LOG file is being scanned...";
// Goes out through the notice callback, from the log scan's limit hook and again when the asset
// listing overflows, so one scan can show it more than once.
inline constexpr std::string_view kLimitsExceeded =
    "WARNING! KZView limits exceeded. Hold on and hope we don't crash.";
// Drawn at x 20 on the same status line as kViewTraderFile at x 428, so a longer text must still
// fit in the 408 pixels between the two starts.
inline constexpr std::string_view kScanningTraders =
    "Now scanning .LOG file for info on other Traders.";
inline constexpr std::string_view kViewTraderFile = "Use F1 to view .TRD file.";
// Sent when the trader scan met no stardate; the .TRD file is then left as it was.
inline constexpr std::string_view kNoDataFound = "No Data Found";
// Begins with a blank and a dash because it is joined directly to a file name, as in "GAME.TRD -
// Not found in current directory."
inline constexpr std::string_view kNotInDirectory = " - Not found in current directory.";
inline constexpr std::string_view kPurgeQuestion =
    "How many days back do you wish to save (days before will be erased):";
// The exploration menu's words for a missing log.
inline constexpr std::string_view kUnableToFind = "Unable to find  ";
inline constexpr std::string_view kInCurrentDirectory = "  in the current directory";
inline constexpr std::string_view kCannotBeFound = " - cannot be found to scan.";

// --- Game lines the log scanner recognises ---
inline constexpr std::string_view kPlanetScan = "Planet Scan";
// Nine characters, with a blank after them in the game's line, so the sector number starts at
// character 11, where the trader scan cuts it out.
inline constexpr std::string_view kSectorDisplay = "Sector  :";
inline constexpr std::string_view kBustedAtPort = "The port G";
inline constexpr std::string_view kSuddenlyBusted = "Suddenly you're Busted!";
inline constexpr std::string_view kFightersTitle = "  Fighters  ";
inline constexpr std::string_view kCurrentStats = "Current Stats";
inline constexpr std::string_view kArmidScan = "Mine  Scan";
inline constexpr std::string_view kLimpetScan = "Limpet  Scan";
inline constexpr std::string_view kInventory = "<Info>";
inline constexpr std::string_view kTransportToShip = "<Transport to Ship>";
inline constexpr std::string_view kActiveShipScan = "<Active Ship Scan>";
inline constexpr std::string_view kTotal = "Total";
inline constexpr std::string_view kNoPlanets = "No P";
inline constexpr std::string_view kPortLine = "Ports   :";
inline constexpr std::string_view kSpecialPort = "(Special)";
inline constexpr std::string_view kStarDockPort = "(StarDock)";
inline constexpr std::string_view kWarpLine = "Warps t";
inline constexpr std::string_view kSectorIn = " in ";
inline constexpr std::string_view kCorp = "Corp";
inline constexpr std::string_view kPersonal = " Pers";
inline constexpr std::string_view kNoFighters = "No f";
inline constexpr std::string_view kMineCorp = " Corp";
inline constexpr std::string_view kMinePersonal = "Personal";
// Also the beginning of kNoLimpetMines, so a "No mines" line matches both texts, and a test for
// this one alone does not tell which is meant.
inline constexpr std::string_view kNoArmids = "No m";
inline constexpr std::string_view kNoLimpets = "No L";
inline constexpr std::string_view kNoLimpetMines = "No mines";
inline constexpr std::string_view kFleetRule = "----";
inline constexpr std::string_view kStatsOpen = "open";
inline constexpr std::string_view kStatsCash = "h of";
inline constexpr std::string_view kStatsCitadels = "Citadels.";
inline constexpr std::string_view kStatsPlanets = "planets";
inline constexpr std::string_view kStatsFighters = "Fighters";
inline constexpr std::string_view kStatsAnd = "and";
inline constexpr std::string_view kStatsMines = "Mines";
inline constexpr std::string_view kClass0 = "Class 0";
inline constexpr std::string_view kClass9 = "Class 9";
// Also the beginning of kClass0 and kClass9, so a test for this prefix holds for those lines too.
inline constexpr std::string_view kClassPrefix = "Class ";
// This title and the corporate one both contain kPlanetScan, so a search for the shorter text
// finds them as well.
inline constexpr std::string_view kPersonalScanTitle = "Personal Planet Scan";
inline constexpr std::string_view kCorporateScanTitle = "Corporate Planet Scan";

// The eight marks of a planet in a sector display (characters 11-13).
inline constexpr std::string_view kPlanetMarks[] = {"<<<", "(M)", "(K)", "(L)",
                                                    "(O)", "(C)", "(H)", "(U)"};

// --- Found-list entries ---
inline constexpr std::string_view kNoWarpsFound = " No warps found ";
inline constexpr std::string_view kStardockEntry = " Stardock, Class 9           :";

// --- The .DAT file ---
inline constexpr std::string_view kStatsHeaderIndent = "        ";
// This label and the four after it are padded to 26 characters each, so that the figures line up
// from column 27. A reworded label needs its leading blanks adjusted.
inline constexpr std::string_view kPlanetsInGame = "     Planets in the game: ";
inline constexpr std::string_view kWithCitadels = "  How many with Citadels: ";
inline constexpr std::string_view kFightersInGame = "    Fighters in the game: ";
inline constexpr std::string_view kMinesInGame = "       Mines in the game: ";
inline constexpr std::string_view kCreditsToRob = "  Credits on hand to rob: ";
inline constexpr std::string_view kNotFound = "Not Found";
inline constexpr std::string_view kFoundHeader = "** You Found These Planets And Ports:";
inline constexpr std::string_view kPlanetsHeader = "** You Have These Planets:";
inline constexpr std::string_view kFleetHeader = "** Fleet Location:";
inline constexpr std::string_view kInventoryHeader = "** Ship Inventory:";
inline constexpr std::string_view kFightersHeader = "** You Have These Deployed Fighters:";
inline constexpr std::string_view kArmidHeader = "** You Have These Deployed Armid Mines:";
inline constexpr std::string_view kLimpetHeader = "** You Have These Deployed Limpet Mines:";
inline constexpr std::string_view kBustedHeader = "** You Have Been Busted At These Ports:";
inline constexpr std::string_view kNoneFound = "   None Found In .LOG File";
inline constexpr std::string_view kNoPersonalPlanets = "   No Personal Planets Found In .LOG File";
inline constexpr std::string_view kNoCorporatePlanets =
    "   No Corporate Planets Found In .LOG File";
inline constexpr std::string_view kNoShips = "   No Ships Found In .LOG File";
inline constexpr std::string_view kNoInventory = "   Ship Inventory Not Found In .LOG File";
inline constexpr std::string_view kNoFightersFound = "   No Fighters Found In .LOG File";
inline constexpr std::string_view kNoMinesFound = "   No Mines Found In .LOG File";

// Sections are found by the last 8 characters of their headers.
inline constexpr std::string_view kFoundMark = "d Ports:";
// Each mark must stay equal to the tail of its header above: "** You Have These Planets:" ends in
// these 8 characters. Reword a header and its mark has to follow.
inline constexpr std::string_view kPlanetsMark = "Planets:";
inline constexpr std::string_view kFleetMark = "ocation:";
inline constexpr std::string_view kFightersMark = "ighters:";
// The armid header ends in this text, while the limpet header ends in "t Mines:" and does not
// match it.
inline constexpr std::string_view kMinesMark = "d Mines:";
// Differs from kFoundMark only in its first letter: "These Ports:" against "And Ports:". Eight
// characters are just enough to keep the two sections apart.
inline constexpr std::string_view kBustedMark = "e Ports:";

// --- The .AST file ---
inline constexpr std::string_view kAssetHeader = "Sec  Port #Plnts  Ship    Fghtrs  AMine  LMine";

// --- The .TRD file ---
inline constexpr std::string_view kTradersLine = "Traders :";
// The time is taken from character 36 and the date from character 52 of this line, if it has at
// least 59 characters; the sector and the trader's name come from the line after it.
inline constexpr std::string_view kFighterReport = "Received from Deployed";
inline constexpr std::string_view kCommerce = "Commerce";
// Exactly 46 characters. The stardate adds one blank, which puts the date in characters 48-55,
// where the purge reads it. A header of another length, or one not starting with "Trad", would
// break the purge.
inline constexpr std::string_view kTraderHeader = "Trader Log for past 24 hours. Ending Stardate:";
// Stands in when a trader was seen but no dated report yet. It keeps the blank and 8-character
// shape of a real date, and as "*" sorts before the digits, the purge does not take such a header
// as later than a numeric cutoff.
inline constexpr std::string_view kUnknownStardate = " **/**/**";
// The two leading blanks make a month's position, counted from 1, three times its number: "Jan" is
// at 3 and gives 1, "Jun" is at 18 and gives 6. A name that is not found has position 0 and gives
// month 00.
inline constexpr std::string_view kMonths = "  JanFebMarAprMayJunJulAugSepOctNovDec";

}  // namespace kz::logscan_text
