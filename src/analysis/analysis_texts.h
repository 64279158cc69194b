/*
 * Supplies compile-time text views and holds no logic or state. The batch commands print several
 * of them as their output, so a rewording reaches scripts as well as the screen. Some are whole
 * lines, while others are pieces whose leading or trailing space separates them from a number the
 * caller adds. The marks of the fighter section are there to recognise lines of a data file, so
 * changing them changes what is found, not what is shown.
 */
#pragma once
// The texts of the analyses: questions and messages for the player, the
// lines of the result windows and the headers of the listing files.

#include <string_view>

namespace kz::analysis_text {

// --- Path finder ---
inline constexpr std::string_view kNotExplored = "    You have not explored ";
inline constexpr std::string_view kPathKindQuestion =
    "Hit `T' for Transwarp path.   Any other key for Standard path...";
inline constexpr std::string_view kStartingSector = "Enter the starting sector: ";
inline constexpr std::string_view kEndingSector = "Enter the ending sector: ";
inline constexpr std::string_view kPathWait = "Please wait while path is calculated...";
// The trailing space is part of the text, because a sector number follows directly.
inline constexpr std::string_view kNoPathTo = "No path found to sector ";
inline constexpr std::string_view kSearchAborted = "Search Aborted. No path found to destination.";
inline constexpr std::string_view kUnknownCount = "???";
// Stands between the two sectors of the jump in place of the usual "> ". It contains "> " at both
// ends, so a long route can be broken before or after the word, as SplitLongRoute breaks behind a
// "> ".
inline constexpr std::string_view kTranswarpHop = "> (Transwarp) > ";
// The transwarp batch command prints this in front of the trimmed standard count, so the space at
// its end is the only gap before the number.
inline constexpr std::string_view kStandardWarps = "Number of standard warps: ";
inline constexpr std::string_view kCalculatingTranswarp =
    "Calculating Transwarp Route, please wait..";
inline constexpr std::string_view kNumberOfWarps = "Number of warps:";
inline constexpr std::string_view kNoFighters = "No Deployed Fighters Found";
// The "Deployed Fighters" section of the .DAT file: its header ends in
// "ers:", an empty line follows, and the list ends at the closing line of
// the game's fighter display.
inline constexpr std::string_view kFightersHeaderEnd = "ers:";
// Eight characters, exactly the width of columns 13 to 20. A different length would no longer fit
// these columns.
inline constexpr std::string_view kFightersNoneMark = "rs Found";  // columns 13-20
// Five characters for columns 18 to 22; text and columns have to change together.
inline constexpr std::string_view kFightersTotalMark = "Total";    // columns 18-22

// --- Shared by the analyses ---
inline constexpr std::string_view kAllDone = "All Done!";
inline constexpr std::string_view kMore = "<MORE>";

// --- Nearby ports ---
inline constexpr std::string_view kStartingSectorShort = "Enter a starting sector:";
// The 5 is written out here and is not derived from kMaxNearbyDistance, so both have to be changed
// together.
inline constexpr std::string_view kDistanceQuestion = "Enter distance (max 5) :";
// Follows the shape of a NearbyPorts entry: in "  12 : SBB (2)" the sector is 12, the class
// pattern SBB and the distance 2.
inline constexpr std::string_view kNearbyTitle = "Sector : Class  (How far away)";
inline constexpr std::string_view kPairedNote = "PP = Paired-Port";
// Starts with a space because it is put directly behind the closing bracket of the distance.
inline constexpr std::string_view kPairedMark = " PP";

// --- Paired ports ---
inline constexpr std::string_view kChooseType = "Choose type:";
inline constexpr std::string_view kLargeUniverseWait =
    "Due to size of universe, this could take some time. Please be patient!";
inline constexpr std::string_view kDataWait = "Please wait while data is processed!";
inline constexpr std::string_view kHalfWay = "You have reached over 50% completion.";
inline constexpr std::string_view kViewBst = "Use F1 when done to view .BST file.";
// The three subtitles differ only in what the "*" means. The wording has to agree with the
// threshold that MarkPairs applies for the type, since nothing ties the two together.
inline constexpr std::string_view kPairedSubtitleNearMax =
    "Paired-Ports Listing  (* = those at or near max quantity)";
inline constexpr std::string_view kPairedSubtitleOver98 =
    "Paired-Ports Listing  (* = those with more than 98% on hand)";
inline constexpr std::string_view kPairedSubtitleUnder20 =
    "Paired-Ports Listing  (* = those with 20% or less on hand)";

// --- Robbing ports ---
inline constexpr std::string_view kCreatingBst =
    "Now creating .BST file.   Use F1 when done to view .BST file.";
// The "*" explained here is the one RobbingPorts puts on a port with less than 50% of its
// Equipment on hand.
inline constexpr std::string_view kRobbingTitle =
    "      Best Ports For Robbing Credits  (* denotes a first choice)";
inline constexpr std::string_view kNoPortsQualified = "   No ports qualified.";

// --- Dead ends ---
inline constexpr std::string_view kCreatingEnd =
    "Now creating .END file.   Use F1 when done to view .END file.";
inline constexpr std::string_view kTotal = "   Total:";
// Names the parts in the order of a DeadEnds entry: "3-(4)   12" is a tunnel of 3 sectors, port
// class 4, ending at sector 12.
inline constexpr std::string_view kDeadEndColumns =
    "      # of Sectors in Tunnel - (Port Class)  Sector #";
// The batch command prints this when WriteDeadEnds returns false, which means that no .END file
// was written.
inline constexpr std::string_view kNoDataFound = "No Data Found!";

// --- One-way warps ---
inline constexpr std::string_view kGatheringWarps = "Please wait while the warps are gathered...";
inline constexpr std::string_view kOneWayArrow = " -> ";

// --- Unexplored nearby ---
inline constexpr std::string_view kEnterSector = "Enter a sector:";
inline constexpr std::string_view kUnexploredSector = "Unexplored Sector!";
inline constexpr std::string_view kUnexploredTitle = "Sector (How far away)";
inline constexpr std::string_view kNoUnexplored =
    "Scanners report no unexplored sectors found within range.";

// --- Reminder ---
inline constexpr std::string_view kEnterReminder = "Enter Reminder: ";

// --- Level scanners and the warp file ---
inline constexpr std::string_view kVersionWarning =
    "WARNING!  This feature only works with version M or later. Proceed? Y/n";
// The level number goes between this and the suffix, which begins with the full stop: "You have
// already done Level 2. Do you wish to erase it and start over? Y/n".
inline constexpr std::string_view kAlreadyDonePrefix = "You have already done Level ";
inline constexpr std::string_view kAlreadyDoneSuffix =
    ". Do you wish to erase it and start over? Y/n";
inline constexpr std::string_view kLevel1Engaged = "Level 1 Scanner, now engaged!";
inline constexpr std::string_view kLevel2Engaged = "Level 2 Scanner, now engaged!";
inline constexpr std::string_view kLevel3Engaged = "Level 3 Scanner, now engaged!";
inline constexpr std::string_view kMappingAborted = "LD Mapping Aborted!";
// A course plot that sent more than any route can be: the scan stops.
inline constexpr std::string_view kPlotTooLarge =
    "The plotter sent more than a route of this universe can be";
// Joined with a number and kLevelAllDone this reads "Level 1 - All Done!". It equals
// kLevelHeaderPrefix today but is kept apart from it, so the message can be reworded without
// altering the first line of the level files.
inline constexpr std::string_view kLevelPrefix = "Level ";
inline constexpr std::string_view kLevelAllDone = " - All Done!";
// The first line of a level file: "Level 1", "Level 2" or "Level 3".
inline constexpr std::string_view kLevelHeaderPrefix = "Level ";
// Carries y/N where the neighbouring questions carry Y/n; by convention the capital letter is the
// default answer.
inline constexpr std::string_view kNoStardockQuestion =
    "Stardock was not located.  Care to continue?  y/N";
inline constexpr std::string_view kLaunchQuestion = "What sector will you be launching from?";
inline constexpr std::string_view kSearchStartQuestion = "What sector to start our search at?";
inline constexpr std::string_view kRunLevelsFirst = "You need to run #1, #2, or #3 first.";
inline constexpr std::string_view kRunLevel1Or2First = "You need to run #1 and/or #2 first.";

// --- Ether probes ---
inline constexpr std::string_view kFurthestFromSector1 =
    "These sectors are the furthest from Sector 1";
inline constexpr std::string_view kFurthestFromStardock =
    "These sectors are the furthest from StarDock";
inline constexpr std::string_view kMostUnexploredFromSector1 =
    "Routes to these sectors have the most unexplored sectors from Sector 1";
inline constexpr std::string_view kMostUnexploredFromStardock =
    "Routes to these sectors have the most unexplored sectors from Stardock";
inline constexpr std::string_view kSaveRoute = "Save this route?  Yes  No  Quit";
// The limit of 25 is spelled out in the text and has to be kept equal to the limit that is
// enforced.
inline constexpr std::string_view kTooManyRoutes = "Sorry, you've already selected 25 routes.";
inline constexpr std::string_view kLaunchProbes = "Shall we launch Ether Probes?   Y/n";

}  // namespace kz::analysis_text
