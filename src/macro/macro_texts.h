#pragma once
// Every text the macro system shows, and the game texts it reacts to.

#include <string_view>

namespace kz::macro_texts {

// Language errors, shown on the status line.
inline constexpr std::string_view kCodedIncorrectly = "Macro Coded Incorrectly";
inline constexpr std::string_view kIncorrectCommand = "Incorrect Command: ";
inline constexpr std::string_view kOperandSeparator = " ? ";
inline constexpr std::string_view kLabelSyntax = "Wrong syntax for a label.";
inline constexpr std::string_view kLabelNotFound = "Label Not Found!";
// A HAGGLE on a line that shows no price in brackets.
inline constexpr std::string_view kNoPriceToHaggle = "No Port Price To Haggle Over!";
// A macro file listed in the table that cannot be read any more.
inline constexpr std::string_view kMacroFileMissing = "Macro File Not Found: ";

// The notices of a player's macro: "Macro ALT-B started", "... finished",
// "... stopped: " and why.
inline constexpr std::string_view kMacroNotice = "Macro ";
inline constexpr std::string_view kMacroStarted = " started";
inline constexpr std::string_view kMacroFinished = " finished";
inline constexpr std::string_view kMacroStopped = " stopped: ";
inline constexpr std::string_view kStoppedByEscape = "Escape";
inline constexpr std::string_view kStoppedByBust = "busted sector";
inline constexpr std::string_view kStoppedByError = "error";

// The game's lines the run loop reacts to.
inline constexpr std::string_view kNotInterested = "We're not in";
inline constexpr std::string_view kStopIn = "Stop in";
inline constexpr std::string_view kEnterPassword = "Ente";
inline constexpr std::string_view kCounterOfferEnd = " ? ";
inline constexpr std::string_view kCounterOfferBareEnd = " ?";
inline constexpr std::string_view kNoQuestionEnd = "N] ";

// The built-in macros: what they need, what they ask and why they refuse.
inline constexpr std::string_view kNeedPort = "Need to be orbiting the port you want to access.";
inline constexpr std::string_view kNeedPlanet = "Need to be orbiting the planet you want to use.";
inline constexpr std::string_view kNeedMainPrompt = "Need to be at KZ's Main command line.";
inline constexpr std::string_view kNeedStardock = "Need to be at Stardock's Main prompt.";
inline constexpr std::string_view kAdjacentQuestion =
    "What adjacent sector do you wish to trade with?";
inline constexpr std::string_view kTradeTypeQuestion = "Please specify type of trade: ";
inline constexpr std::string_view kTradeTypeChoices = "( ) Equip/Org  ( ) Equip/Fuel  ( ) Org/Fuel";
inline constexpr std::string_view kAlreadyBusted = "YOU HAVE ALREDY BEEN BUSTED HERE!";
inline constexpr std::string_view kNoPortSeen = "No port seen here to work with.";
inline constexpr std::string_view kNoScriptFor = "This macro does not work at a port of ";

// The planet, equipment and Stardock macros.
inline constexpr std::string_view kScannerQuestion = "Does your ship have a Planet Scanner?  Y/N";
inline constexpr std::string_view kNeedScanner =
    "Need Planet Scanner. Then set Planet Scanner (F2) to YES. ";
inline constexpr std::string_view kNoTranswarp =
    "KZVIEW detects no Transwarp available. Go to F2 and set to YES.";
inline constexpr std::string_view kTranswarpQuestion = "Transwarp to which sector?";
inline constexpr std::string_view kTransportQuestion = "Transport to which sector?";
inline constexpr std::string_view kTradeActionQuestion = "Sell, Buy, or Trade product";
inline constexpr std::string_view kBuyProductQuestion =
    "Which product to buy?   Fuel Ore    Organics    Equipment";
inline constexpr std::string_view kSellProductQuestion =
    "Which product to sell?   Fuel Ore    Organics    Equipment";
inline constexpr std::string_view kRunLow = "Sorry, this commodity has run low. Aborting macro.";
inline constexpr std::string_view kTransferQuestion = "Move: Colonists or Production?";
inline constexpr std::string_view kSameSectorQuestion =
    "Planets in the Same sector or Different sectors?";
inline constexpr std::string_view kSameSectorOnly =
    "Only planets in same sector supported for now. Use script to write your own.";
inline constexpr std::string_view kDisruptorQuestion =
    "Mine Disruptors ready, Captain. How many to launch?";
inline constexpr std::string_view kAlignmentQuestion = "Lower alignment how many points?";
inline constexpr std::string_view kAllDone = "All done";

// The game's texts the planet macros decide by.
inline constexpr std::string_view kPlanetLine = "Planet";
inline constexpr std::string_view kSecondPlanetLine = "      ";
inline constexpr std::string_view kFightersLine = "Fighters";
inline constexpr std::string_view kPasswordToday = "today";

// The game's texts the built-in macros decide by.
inline constexpr std::string_view kSellOffer = "sell";
inline constexpr std::string_view kBuyOffer = "buy";
inline constexpr std::string_view kTradeJournals = "Trade Journals";
inline constexpr std::string_view kCreds = "creds";

// The player's macro files.
inline constexpr std::string_view kMacroFilePattern = "*.mac";
inline constexpr std::string_view kMacroLinesFile = "kzmacros.fil";
// "kzmacros.fil" could not be written after an edit in the macro menu.
inline constexpr std::string_view kMacroLinesNotSaved =
    "Unable to write kzmacros.fil: the change holds until you leave KZVIEW.";

// The macro menu.
inline constexpr std::string_view kMacroMenuTitle = "MACRO MENU";
inline constexpr std::string_view kMacroTitleFirst = "MACRO";
inline constexpr std::string_view kMacroTitleSecond = "MENU";
inline constexpr std::string_view kEditHint = "Edit Above Macros: hit red letter on this menu.";
inline constexpr std::string_view kRunHint =
    "Run Any Macro: exit menu, use <ALT> with letter/number of that macro.";
inline constexpr std::string_view kNoMacroFiles = "No .MAC files found in the current directory.";

// Docking at a port, shared by the trading and the planet macros: up to the
// first offer, or that offer accepted as well.
inline constexpr std::string_view kDock = "{send p}{%24}{send t}{]?}";
inline constexpr std::string_view kDockAndAccept = "{send p}{%24}{send t}{]?}{send ;}{] ?}";

}  // namespace kz::macro_texts
