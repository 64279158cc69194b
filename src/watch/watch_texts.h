/*
 * Holds the strings by which game output is recognised, those shown to the player, the speaker
 * tunes and the tables of the location panel. The strings are matched in different ways: the line
 * watcher's openings against completed lines, the prompts against exactly eight characters, and
 * the parts of the sector display against entries of the scroll-back. Blanks inside a string count
 * in each case. The panel tables are read by position, places 0 to 10 going down the left column
 * and 11 to 21 down the right.
 */
#pragma once
// Every text the watchers recognise in what the game sends, and every text
// they show.

#include <array>
#include <string_view>

namespace kz::watch_texts {

// A line is looked at only when its first two characters occur somewhere in
// this text (at any position).
inline constexpr std::string_view kTriggerFilter =
    "LoPoPlYoTrMiBlDiAlShFeQuLiPhWhThSe<AExEnGrAsFo-=Su";

// Openings (and one ending) of the game lines the line watcher acts on.
inline constexpr std::string_view kPortLine = "Ports   :";
// An opening can only take effect if its first two characters also occur in kTriggerFilter, as
// "Lo" does; a new one may need its pair added there, or its lines are dropped before the rules
// are tried.
inline constexpr std::string_view kLongRange = "Long Range";
inline constexpr std::string_view kTraders = "Traders";
inline constexpr std::string_view kFerrengi = "Ferreng";
inline constexpr std::string_view kAliens = "Aliens ";
inline constexpr std::string_view kMines = "Mines";
// "(N" is not in kTriggerFilter, so this can serve only as the ending of a line let through by its
// opening.
inline constexpr std::string_view kNotYours = "(NOT yours!)";
inline constexpr std::string_view kPlanets = "Planets";
inline constexpr std::string_view kBlastingOff = "Blasting off";
// Every line that starts with "-=" passes the filter, so the opening runs on into the word that
// tells this line from other rulers.
inline constexpr std::string_view kTranswarp = "-=-=-=- Trans";
inline constexpr std::string_view kYouBring = "You brin";
inline constexpr std::string_view kSecurityCode = "Security code";
inline constexpr std::string_view kYouLost = "You lost";
inline constexpr std::string_view kYouLaunch = "You laun";
inline constexpr std::string_view kAttack = "<Attack>";
inline constexpr std::string_view kTheBattle = "The battl";
// Both trailing blanks belong to the match: "Ships of" would not fit.
inline constexpr std::string_view kShips = "Ships  ";
inline constexpr std::string_view kTheGrizzled = "The griz";
inline constexpr std::string_view kExpansion = "Expansion";
inline constexpr std::string_view kQuasarBlast = "Quasar B";
inline constexpr std::string_view kPhotonLaunched = "Photon Missile l";
inline constexpr std::string_view kAsYouGo = "As you g";
inline constexpr std::string_view kAlfred = "Alfred N";
inline constexpr std::string_view kPornamou = "Pornamou";
inline constexpr std::string_view kTheNimo = "The Nimo";
inline constexpr std::string_view kFor = "For ";
// Neither "ro", "st" nor "bl" in small letters occurs in kTriggerFilter, so a line beginning with
// one of these three words is not looked at; they can only be of use further inside a line.
inline constexpr std::string_view kRobbing = "robb";
inline constexpr std::string_view kStealing = "stea";
inline constexpr std::string_view kBlowing = "blow";
inline constexpr std::string_view kLifeSupport = "Life Sup";
inline constexpr std::string_view kEnterMessage = "Enter mess";
inline constexpr std::string_view kSendRadio = "Send radio";
inline constexpr std::string_view kDisruptor = "Disruptor launched";
inline constexpr std::string_view kGreetingsHuman = "Greetings H";
inline constexpr std::string_view kBusted = "The port G";
inline constexpr std::string_view kSuddenlyBusted = "Suddenly you're Busted!";

// Parts of the sector display.
inline constexpr std::string_view kClass = "Class";
// Nine characters; with the blank that follows them the number starts at the 11th, which is where
// SectorHeaderField begins to read. The two must be changed together.
inline constexpr std::string_view kSectorHeader = "Sector  :";
// "Wa" is not in kTriggerFilter, so the line watcher leaves warps lines alone. This nine-character
// form is for finding the completed line in the scroll-back; kWarpsTo catches the same line while
// it is still arriving.
inline constexpr std::string_view kWarpsLine = "Warps to ";
// Looked for exactly two entries above a sector header; found there, the display does not move the
// player.
inline constexpr std::string_view kProbeReport = "Probe";
inline constexpr std::string_view kReDisplay = "<Re-D";

// The openings (first eight characters) of the game's prompts.
inline constexpr std::string_view kCommandPrompt = "Command ";
inline constexpr std::string_view kComputer = "Computer";
inline constexpr std::string_view kPlanetCommand = "Planet c";
// Leads from the main prompt to the planet state, while kPlanetCommand is accepted only from the
// citadel or before any prompt was seen. A flavour can add its own planet prompt.
inline constexpr std::string_view kPlanetNumber = "Planet #";
// Begins with "<" like the shops, so NextPromptState excludes it by name from its rule for other
// shops; otherwise a repeated Stardock prompt would count as entering one.
inline constexpr std::string_view kStardockPrompt = "<StarDoc";
inline constexpr std::string_view kCorporation = "Corporat";
// Has a row for the main prompt state only. A display that comes before the first main prompt is
// picked up by FirstMainPromptWork instead.
inline constexpr std::string_view kWarpsTo = "Warps to";
inline constexpr std::string_view kCitadelPrompt = "Citadel ";
inline constexpr std::string_view kEnterCitadel = "<Enter C";
// Its own table row comes before the general "<" rule and gives this shop a list in place of the
// tiled panel.
inline constexpr std::string_view kHardware = "<Hardwar";
// From Stardock this opens the tavern list; from a shop or the tavern itself it only plays the
// sound, and state and panel stay.
inline constexpr std::string_view kTavernPrompt = "<Tavern>";
inline constexpr std::string_view kUnderground = "<Undergr";

// What the player is shown.
inline constexpr std::string_view kBustedMark = "<<BUSTED>>";
inline constexpr std::string_view kUniverseTooSmall =
    "ERROR! Need to reconfigure universe size (F8). Info Bypassed.";
// Joins the old and new sector in the last-move text. With four-digit sectors "1234 > 2345" fills
// the 11-character field exactly; for longer moves LastMoveText searches for this same text and
// shortens it to ">".
inline constexpr std::string_view kMoveArrow = " > ";
// The flavour of the game's server, shown once.
inline constexpr std::string_view kFlavourShown = "Game server flavour: ";
// FlavourWatcher shows this title and the MajorBBS one only when the flavour is forced; today's is
// also shown when it was detected.
inline constexpr std::string_view kFlavourStandard = "standard";
inline constexpr std::string_view kFlavourMajorBbs = "MajorBBS";
inline constexpr std::string_view kFlavourToday = "today's servers";

// Speaker tunes.
inline constexpr std::string_view kTraderTune1 = ">>";
inline constexpr std::string_view kTraderTune2 = "O0MST180G8P8.MNA16P32MSB-8.P32G";
inline constexpr std::string_view kPortAlertTune1 = "L4<<T180MN";
inline constexpr std::string_view kPortAlertTune2 = "MNG8MSB8>D8G8MN<";

// The location panel's lists: each command's name and key. Every list has 22
// places (left column, then right column); an empty name is a blank place.
struct PanelItem {
  std::string_view name;
  // Printed in red over the blank between the parentheses, so it has to stay a single character.
  char key = ' ';
};
using PanelPlaces = std::array<PanelItem, 22>;
// Keeps a row free. Places left out at the end of a table get the same empty name, so short lists
// need no padding, though the drawing loop still runs over all 22.
inline constexpr PanelItem kBlank{};

// The order runs down the columns, not across the pairs as written: "Quit" stands below "Main Menu
// Help", and "Tow Spacecraft", the 12th, heads the right column. Inserting an item shifts all that
// follow.
inline constexpr PanelPlaces kMainList = {{{"Main Menu Help", '!'},    {"Quit", 'Q'},
                                           {"Game Stats", 'V'},        {"Starkade Docs", 'Z'},
                                           {"Corporate Menu", 'T'},    {"Engage Computer", 'C'},
                                           {"Jettison Cargo", 'J'},    {"Release Beacon", 'R'},
                                           {"Use EtherProbe", 'E'},    {"Use Genesis", 'U'},
                                           {"Re-Display Sector", 'D'}, {"Tow Spacecraft", 'W'},
                                           {"Attack Enemy", 'A'},      {"Land On Planet", 'L'},
                                           {"Ship Info", 'I'},         {"Handle Fighters", 'F'},
                                           {"Show Fighters", 'G'},     {"Handle Mines", 'H'},
                                           {"Show Mines", 'K'},        {"Build Starport", 'O'},
                                           {"Interdict Cntrl", 'B'},   {"Transporter Pad", 'X'}}};
// Drawn beside rows 2 to 4 of the left column, whose names must stay short: "( ) Starkade Docs"
// ends at x 409, before this column at 432. "Re-Display Sector" would reach 437, but stands in the
// last row.
inline constexpr std::array<PanelItem, 3> kMainMiddle = {
    {{"Port", 'P'}, {"Move", 'M'}, {"Scan", 'S'}}};

inline constexpr PanelPlaces kComputerList = {
    {{"Evil Ranks", 'E'},      {"Good Ranks", 'G'},        {"Read Mail", 'M'},
     {"Send Mail", 'S'},       {"Ship Scan", 'Z'},         {"Ship Time", 'T'},
     {"Ship Catalog", 'C'},    {"Ship Settings", 'O'},     {"Daily Log", 'D'},
     {"Toggle Ansi", 'N'},     {"T-Warp Preference", 'U'}, {"Plot Course", 'F'},
     {"Inter Warps", 'I'},     {"Known Universe", 'K'},    {"Port Report", 'R'},
     {"Avoid Sectors", 'V'},   {"List Avoids", 'X'},       {"Use Disruptor", 'W'},
     {"Fire Photon", 'P'},     {"Self Destruct", 'B'},     {"Announcement", 'A'},
     {"Personal Planets", 'Y'}}};
inline constexpr std::array<PanelItem, 4> kComputerMiddle = {
    {{"Help", '!'}, {"Exit", 'Q'}, {"Aliens", 'H'}, {"Traders", 'L'}}};

// Eleven places fill the left column only. The right one must stay empty, because "( ) Military
// Reaction Levels" runs from x 338 to 534, past the right column's start at 496.
inline constexpr PanelPlaces kPlanetList = {{{"Take All Products", 'A'},
                                             {"Take Or Leave A Product", 'T'},
                                             {"Display Planet", 'D'},
                                             {"Military Reaction Levels", 'M'},
                                             {"Claim Planet", 'O'},
                                             {"Change Population Levels", 'P'},
                                             {"Load/Unload Colonists", 'S'},
                                             {"Try to Destroy Planet", 'Z'},
                                             {"Enter Citadel", 'C'},
                                             kBlank,
                                             {"Leave Planet", 'Q'}}};

// Here too the right column has to stay blank: the longest item is 34 characters with its key, 238
// pixels, and ends at x 576.
inline constexpr PanelPlaces kStardockList = {{{"The Starbase Alpha Library", '+'},
                                               {"Kal Durak's Underground", 'U'},
                                               {"The Singles Bar", 'B'},
                                               kBlank,
                                               {"The Cineplex Videon Theatres", 'C'},
                                               {"The 2nd National Galactic Bank", 'G'},
                                               {"The Stellar Hardware Emporium", 'H'},
                                               {"The Federal Space Police HQ", 'P'},
                                               {"The Federation Shipyards", 'S'},
                                               {"The Lost Traders Tavern", 'T'},
                                               {"Return To Your Ship", 'Q'}}};

// The leading blanks are counted so that both columns begin in their third row: places 2 and 13
// are both drawn at y 222.
inline constexpr PanelPlaces kHardwareList = {{kBlank,
                                               kBlank,
                                               {"Atomic Detonaters", 'A'},
                                               {"Marker Beacons", 'B'},
                                               {"Carbomite Devices", 'C'},
                                               {"Cloaking Devices", 'D'},
                                               {"Ether Probes", 'E'},
                                               {"Planet Scanners", 'F'},
                                               {"Space Mines", 'M'},
                                               {"Limpet Mines", 'L'},
                                               kBlank,
                                               kBlank,
                                               kBlank,
                                               {"Photon Missles", 'P'},
                                               {"LR Scanners", 'R'},
                                               {"Mine Disruptors", 'S'},
                                               {"Genesis Torp.", 'T'},
                                               {"Transwarp Drives", 'W'},
                                               {"Psychic Probes", 'Y'},
                                               {"Leave", 'Q'},
                                               kBlank,
                                               kBlank}};

// The 11th and 12th places are both blank, one closing the left column and one opening the right;
// removing either would move "Leave Your Corp" up a row.
inline constexpr PanelPlaces kCorporationList = {{kBlank,
                                                  {"Display Corps", 'D'},
                                                  {"Join A Corp", 'J'},
                                                  {"Make A Corp", 'M'},
                                                  {"Quit Menu", 'Q'},
                                                  kBlank,
                                                  {"Credit Transfer", 'C'},
                                                  {"Fighter Transfer", 'F'},
                                                  {"Mine Transfer", 'H'},
                                                  {"Shields Transfer", 'S'},
                                                  kBlank,
                                                  kBlank,
                                                  {"Leave Your Corp", 'X'},
                                                  {"Corp Planets", 'L'},
                                                  {"Show Corp Assets", 'A'},
                                                  {"Member Locations", 'A'},
                                                  kBlank,
                                                  kBlank,
                                                  {"Send Corp Memo", 'T'},
                                                  {"Corp Security", 'P'},
                                                  {"Drop Corp Member", 'R'},
                                                  kBlank}};

// Needs the wide list position: "( ) Quasar Cannon Reaction" takes 182 pixels and ends at x 472
// from 290, but from 338 it would run into the right column.
inline constexpr PanelPlaces kCitadelList = {{kBlank,
                                              {"Help", '!'},
                                              {"Remain Here", 'R'},
                                              {"Leave Citadel", 'Q'},
                                              kBlank,
                                              {"Interdictor Control", 'N'},
                                              {"Shield Control", 'G'},
                                              {"Transporter Control", 'B'},
                                              {"Militiary Reaction", 'M'},
                                              {"Quasar Cannon Reaction", 'L'},
                                              {"Planetary TransWarp", 'P'},
                                              {"Corp Menu", 'X'},
                                              {"Engage Computer", 'C'},
                                              {"Personal Info", 'I'},
                                              kBlank,
                                              {"Who's Here", 'D'},
                                              {"Exchange Ships", 'E'},
                                              {"Evict Others", 'V'},
                                              kBlank,
                                              {"Scan Sector", 'S'},
                                              {"Treasury Access", 'T'},
                                              {"Upgrade Citadel", 'U'}}};

// Ten places are given and the other twelve are blank, which leaves the right column free for
// names that reach x 548.
inline constexpr PanelPlaces kTavernList = {{{"Tavern Help", '!'},
                                             {"Leave Tavern", 'Q'},
                                             kBlank,
                                             {"Make An Announcement", 'A'},
                                             {"Buy Something From The Bar", 'B'},
                                             {"Eavesdrop on Conversations", 'C'},
                                             {"Order Some Food", 'E'},
                                             {"Play Tri-Con", 'G'},
                                             {"Talk to Grimy Trader", 'T'},
                                             {"Use Restroom", 'U'}}};

}  // namespace kz::watch_texts
