/*
 * Holds the fixed wording of the sector map and the ship's library as compile-time constants, with
 * no code of its own. Being inline, they can be included by several source files and still be one
 * object each. Much of the layout lives in the strings: runs of blanks line words up in columns,
 * and longer labels are split into constants for separate lines. Changing the length of a text can
 * therefore move what stands beside it.
 */
#pragma once
// The texts of the screens of the user interface.

#include <string_view>

namespace kz::ui_text {

// --- The sector map ---
inline constexpr std::string_view kMapTitle = "MAP";
inline constexpr std::string_view kScreenTitle = "SCREEN";
// Two captions in one string: the seven blanks put "SD:" 15 cells from the start.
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
// The blanks at both ends are part of the text and widen it to 8 cells.
inline constexpr std::string_view kUnexploredLegend = " UNEXPL ";
inline constexpr std::string_view kBoxFilled = "BOX FILLED";
inline constexpr std::string_view kADeadEnd = "A DEAD END";
inline constexpr std::string_view kNotExplored1 = "SECTOR";
inline constexpr std::string_view kNotExplored2 = "NOT";
inline constexpr std::string_view kNotExplored3 = "EXPLORED";
// Notes in music-macro notation, not words for the screen.
inline constexpr std::string_view kNotExploredTune = "l16 b g";
inline constexpr std::string_view kClassLabel = "Class  ";
inline constexpr std::string_view kBuy = "Buy";
inline constexpr std::string_view kSell = "Sell";

// --- The ship's library ---
inline constexpr std::string_view kLibraryTitle = "SHIP'S LIBRARY";
inline constexpr std::string_view kLibraryIntroLine1 =
    "Here is where you can look through the files";
inline constexpr std::string_view kLibraryIntroLine2 = "and info you have collected on the game.";
inline constexpr std::string_view kLibrarian = "The Librarian on duty is waiting to serve you...";
inline constexpr std::string_view kLibraryPressAnyKey = "PRESS ANY KEY TO RETURN TO MENU";
inline constexpr std::string_view kLibraryNoDatFile =
    "DATA NOT FOUND!  Use F4 and run SCAN A LOG FILE first.";
inline constexpr std::string_view kLibrarySectionNotFound = "Data Not Found In .DAT File!";
// The blank at the end of this piece and the one that begins the next keep a name set between them
// apart from the words.
inline constexpr std::string_view kLibraryMissingCatalogue = "You are missing KZVIEW's ";
inline constexpr std::string_view kLibraryMissingCatalogueEnd = " file.";
inline constexpr std::string_view kLibraryFileNotFound = "File Not Found!";
inline constexpr std::string_view kLibraryNoProbeFile = "Use F6 first, to create the .EP file.";
inline constexpr std::string_view kLibraryNoDataFile = "Use F4 first, to create this data!";
inline constexpr std::string_view kLibraryFileListTitle = "List of files in current directory.";
inline constexpr std::string_view kLibraryFileListHint =
    "To access other files, enter path along with file name on the command bar below.";
inline constexpr std::string_view kLibraryFileQuestion = "Enter name of file to view:";
inline constexpr std::string_view kLibraryPlanetCatalogue = "KZPLANET.LIB";
inline constexpr std::string_view kLibraryShipCatalogue = "KZSHIP.LIB";
// The columns start at cells 0, 11 and 22, and the patterns below are padded to match.
inline constexpr std::string_view kPortClassHeading = "Fuel Ore   Organics   Equipment";
// "Buy" takes 8 blanks and "Sell" 7, so each word starts 11 cells after the one before. The last
// two entries are equal, so a pattern's text does not identify its index.
inline constexpr std::string_view kPortClassPatterns[] = {
    "Buy        Buy        Sell", "Buy        Sell       Buy",  "Sell       Buy        Buy",
    "Sell       Sell       Buy",  "Sell       Buy        Sell", "Buy        Sell       Sell",
    "Sell       Sell       Sell", "Buy        Buy        Buy",  "Buy        Buy        Buy"};
// The strings work in pairs, an upper and a lower line: entries 0 and 1 together read "Ship's
// Library", "Ship Control" and so on. The blanks place each word, so both lines of a pair need
// editing together.
inline constexpr std::string_view kIconLabels[6] = {
    "  Ship's           Ship          Capture          Data          Display",
    " Library          Control        A  File          Menu            Map   ",
    " Exploration     Macro Menu    Configuration     Shell To DOS   Run Another",
    "    Menu                            Menu                          Program",
    "Exit       Toggle        Reset       Capture     Printer       Black",
    " KZVIEW   Display Mode   Database     CIM Files     Menu          Box"};

}  // namespace kz::ui_text
