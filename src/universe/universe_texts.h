#pragma once
// The texts of the universe database: messages for the player, the lines it
// recognises in the data files and the lines it writes into them.

#include <string_view>

namespace kz::universe_text {

inline constexpr std::string_view kLoading = "Data Now Being Loaded - Please wait...";
inline constexpr std::string_view kSaving = "Now saving all data in memory to disk.";

// After "GAME.SCT: " and the count of lines a load skipped.
inline constexpr std::string_view kSkippedSectors =
    " sectors above the universe size skipped; set the size with F8";
inline constexpr std::string_view kSkippedSector =
    " sector above the universe size skipped; set the size with F8";

inline constexpr std::string_view kAbortLine1 =
    "Program aborted! You have specified an incorrect number";
inline constexpr std::string_view kAbortLine2 =
    "of sectors for this universe. Use Configuration Menu to";
inline constexpr std::string_view kAbortLine3 = "specify the correct amount.";

// .DAT sections: the special-ports header ("** You Found These Planets And
// Ports:") has "e Pla" in characters 18-22 and the section ends at a line
// ending in "---"; the busted header ends in "e Ports:" and its section runs
// to the end of the file.
inline constexpr std::string_view kSpecialPortsMark = "e Pla";
inline constexpr size_t kSpecialPortsMarkColumn = 18;
inline constexpr std::string_view kSectionEnd = "---";
inline constexpr std::string_view kStardockMark = "Stardock, Class 9";
inline constexpr size_t kStardockMarkColumn = 8;
inline constexpr std::string_view kClassZeroMark = "Class 0";
inline constexpr std::string_view kBustedMark = "e Ports:";
inline constexpr std::string_view kBustedHeader = "** You Have Been Busted At These Ports:";

// The merge and the port-file formatter.
inline constexpr std::string_view kMerging = "Data Now Being Merged - Please wait...";
inline constexpr std::string_view kNeedExtension =
    "Need to specify a .SCT, .PRT, or .WRP file extension";
inline constexpr std::string_view kCorruptedFiles = "Corrupted Data Files";
inline constexpr std::string_view kFormatting = ".PRT Now Being Formatted - Please wait...";

// The download from the game's interrogation mode.
inline constexpr std::string_view kNeedOnLine = "You need to be on-line to run this feature.";
inline constexpr std::string_view kNeedComputerOrMain =
    "Need to be at KZ's Computer or Main prompt first.";
inline constexpr std::string_view kDownloadChoice = "Download   .SCT  .PRT  BOTH";
inline constexpr std::string_view kPleaseWaitScanning =
    "Please wait while your universe is being scanned.";
inline constexpr std::string_view kFormatQuestion = "Would you like to format the .PRT file? Y/n";
// A report refused by its check: the old file stays.
inline constexpr std::string_view kReportAboveSizeStart = "the game reports sector ";
inline constexpr std::string_view kReportAboveSizeEnd =
    ", above the universe size; set the size with F8";
inline constexpr std::string_view kReportTooLarge =
    " kept: the report outgrew the universe and was stopped";
inline constexpr std::string_view kReportForeignLines =
    " kept: the game sent lines that are no report lines";
inline constexpr std::string_view kReportEmpty = " kept: the game sent no report lines";

// The game's answers the download gives for the player: a question ending
// "ds? " gets a carriage return, a line beginning "Mined S" an "N".
inline constexpr std::string_view kAnswerEnterEnd = "ds? ";
inline constexpr std::string_view kAnswerNoStart = "Mined S";

// The .twx exchange file: why a file is refused, and what an import or an
// export did.
inline constexpr std::string_view kTwxRefused = ".TWX file refused: ";
inline constexpr std::string_view kTwxShort = "shorter than its header";
inline constexpr std::string_view kTwxVersionIs = "version ";
inline constexpr std::string_view kTwxOnlyVersion1 = ", only version 1 is read";
inline constexpr std::string_view kTwxBadSize = "its length does not fit its sector count";
inline constexpr std::string_view kTwxBadChecksum = "the checksum does not match";
inline constexpr std::string_view kTwxSectorsNotGames = " sectors, this game has ";
inline constexpr std::string_view kTwxSector = "sector ";
inline constexpr std::string_view kTwxClaims = " lists ";
inline constexpr std::string_view kTwxWarpsSuffix = " warps";
inline constexpr std::string_view kTwxNegative = " has a negative ";
inline constexpr std::string_view kTwxNegativeHeader = "the header has a negative ";
inline constexpr std::string_view kTwxFieldCreated = "creation time";
inline constexpr std::string_view kTwxFieldInfo = "port type";
inline constexpr std::string_view kTwxFieldHazard = "hazard";
inline constexpr std::string_view kTwxFieldUpdateTime = "update time";
inline constexpr std::string_view kTwxFieldFighters = "fighter count";
inline constexpr std::string_view kTwxFieldArmid = "armid mine count";
inline constexpr std::string_view kTwxFieldLimpet = "limpet mine count";
inline constexpr std::string_view kTwxFieldOre = "Fuel Ore amount";
inline constexpr std::string_view kTwxFieldOrganics = "Organics amount";
inline constexpr std::string_view kTwxFieldEquipment = "Equipment amount";
inline constexpr std::string_view kTwxFieldPercent = "percentage";
inline constexpr std::string_view kTwxFieldWarpCount = "warp count";
inline constexpr std::string_view kTwxFieldWarp = "warp";
inline constexpr std::string_view kTwxFieldPortTime = "port report time";
inline constexpr std::string_view kTwxFieldDensity = "density";

inline constexpr std::string_view kTwxExportName = "The export file's name must end in .TWX";
inline constexpr std::string_view kTwxWrote = "Wrote ";
inline constexpr std::string_view kTwxSectorsComma = " sectors, ";
inline constexpr std::string_view kTwxExploredComma = " explored, ";
inline constexpr std::string_view kTwxPorts = " ports";
inline constexpr std::string_view kTwxCannotRead = " - cannot be read.";
inline constexpr std::string_view kTwxMerged = "Merged: ";
inline constexpr std::string_view kTwxNewSectors = " new sectors, ";
inline constexpr std::string_view kTwxWarpsComma = " warps, ";
inline constexpr std::string_view kTwxPortsAdded = " ports, ";
inline constexpr std::string_view kTwxUpdated = " updated";
inline constexpr std::string_view kTwxStardock = ", Stardock ";

// The .DAT sections a .twx file is made from and written into: the deployed
// fighters and mines (headers ending "ighters:", "d Mines:", "t Mines:"; the
// fighters' mode after column 17) and the special ports' entries: sector, " :",
// the 30-column name place, the warps.
inline constexpr std::string_view kDatFightersMark = "ighters:";
inline constexpr std::string_view kDatArmidMark = "d Mines:";
inline constexpr std::string_view kDatLimpetMark = "t Mines:";
inline constexpr std::string_view kDatTollMode = "Toll";
inline constexpr std::string_view kDatOffensiveMode = "Offensive";
inline constexpr std::string_view kDatDefensiveMode = "Defensive";
inline constexpr std::string_view kDatSpecialPortsHeader = "** You Found These Planets And Ports:";
inline constexpr std::string_view kDatStardockName = " Stardock, Class 9           :";
inline constexpr std::string_view kDatClassZeroName = " Class 0 (Special)";
inline constexpr std::string_view kDatNoWarps = " No warps found ";

}  // namespace kz::universe_text
