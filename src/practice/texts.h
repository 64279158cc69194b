#pragma once
// Every text the practice game prints, in one place.
//
// Which screen produces which text (prompts end without a line feed; the
// hosted flavour differs only where two endings are given; today's flavour
// prints the time left as "02:30:00", ends the main prompt as the hosted one
// does, takes "^" for the interrogation mode, prints ": " as its prompt and
// "ENDINTERROG" when "Q" leaves it, lists "<A> Attack this Port" instead of
// robbing in the port menu, ends the offer prompt at the "?", busts with
// "Suddenly you're Busted!", ends a deal with "You are a shrewd trader,
// they're all yours." or "Very well, we'll buy them.", and indents the
// Computer's course plot after its first line):
//
// Screen                  Key / command        Texts
// ----------------------  -------------------  ---------------------------------------------
// main prompt             -                    "Command [TL=150]:[274] (?=Help) : "
//                                              ("... (?=Help)? : " hosted)
// sector display          move, D, probe,      "Sector  : 274 in uncharted space."
//                         holo scan            "Beacon  : ", "Ports   : Nebula Ridge, Class 3
//                         (SBB)",
//                                              "... Class 0 (Special)", "... Class 9 (StarDock)",
//                                              "Planets : (M) Terra", further planets after ten
//                                              blanks, "Traders : ", "Ships   : ", "Fighters: ",
//                                              "NavHaz  : ", "Mines   : ... (NOT yours!)", "Warps
//                                              to Sector(s) :  155 - (263) - 496", blank line
// re-display              D                    "<Re-Display>", blank line, the display
// move                    digits, M            "Warping to Sector 274"; multi-hop: "The shortest
// path",
//                                              route, "Engage the Autopilot? (Y/N/Single
//                                              step/Express) [Y] ", "Auto Warping to Sector ",
//                                              "Stop in this sector ... [N] "
// long range scan         S                    "Select (H)olo Scan or (D)ensity Scan or (Q)uit? [D]
// ",
//                                              "Long Range Scan" then the displays; "Relative
//                                              Density Scan"
// ether probe             E                    "Please enter a destination for this probe : ",
//                                              "Probe entering sector : 195", blank, the display,
//                                              "Probe Self Destructs" / "Probe Destroyed!"
// ship info               I                    "<Info>", blank, the inventory lines, blank
// current stats           V                    "         Current Stats ...", "open", "h of",
// "Citadels.",
//                                              "Fighters and ... Mines"
// fighter / mine scans    G, K                 "Deployed   Fighters  Report", "Deployed  Armid Mine
// Scan",
//                                              "       Deployed Limpet  Scan", lines with
//                                              "Personal"/"Corp", "Total" in columns 20-24
// transporter             X                    "<Transport to Ship>", fleet list after a "----"
// line,
//                                              "... (Q to Exit)", "Enter the password for this
//                                              ship: ", "Security code accepted, engaging
//                                              transporter control."
// deployed fighters       after some moves     "Received from Deployed Fighters at 02:40:44 PM on:
// 07/25/54" computer                C                    "<Computer activated>",
//                                              "Computer command [TL=150]:[274] (?=Help)? "
// interrogation mode      200..205 at computer ":"; I: "   1    2    3"; R: "   2 - 2310 100% 1640
// 100% ...";
//                                              F: "FM > ", "  TO > ", "1 > 3 > (195) > 274"
// computer reports        R, Y, Z, W, P        "Commerce report for Raven: 02:40:44 PM Sat Jul 25,
// 2054"
//                                              (hosted: "...: 07/25/54 02:40:44 PM"), docking log,
//                                              "Personal Planet Scan", "<Active Ship Scan>",
//                                              "... launch one ? " / "... fire one ? " ("one? "
//                                              hosted), "Disruptor launched", "Photon Missile
//                                              launched"
// port                    P                    "<Port>", "Docking...", "Enter your choice [T] ? "
// ("[T]? "),
//                                              commerce table " Items     Status  Trading % of max
//                                              OnBoard", "You have 99,000 credits and 40 empty
//                                              cargo holds.", "We are buying up to 2030.  You have
//                                              40 in your holds.", "How many holds of Fuel Ore do
//                                              you want to sell [40]? ", "Agreed, 40 units.",
//                                              "We'll buy them for 1,523 credits.", "Your offer
//                                              [1,523] ? ", "Our final offer is 1,490 credits.",
//                                              "We're not interested."
// rob / steal             P R                  "[Pause]", "(?=Help) ", "Trade Journals ... creds",
//                                              "... (0 to Quit) ? " / "... 0-Quit) ? " ("uit)? "
//                                              hosted), "For robbing ...", "For stealing ...", "The
//                                              port Guards ..."
// planet                  L                    "Land on which planet <Q to abort> ? ", "Planet #3
// in sector 274: ",
//                                              "Planet command (?=help) [D] ", "Do you wish to
//                                              display the planet? ",
//                                              "(T)ake or (L)eave Product ? [T] ", "... do you want
//                                              ? " ("want? "),
//                                              "([40] empty holds) ? ", "([40] on board) ? ",
//                                              "... for production? " ("...product? "), "... (Q to
//                                              Exit) "
// citadel                 C on a planet        "<Enter Citadel>", "Citadel command (?=help) "
// Terra                   L 1 in sector 1      "... (Q to leave) "
// corporation             T                    "Corporate command [TL=150]:[274] (?=Help)? ",
//                                              "Corporate Planet Scan"
// Stardock                P at Stardock        "<StarDock> Where to? (?=Help) ? ", "<Hardware
// Emporium>",
//                                              "<Tavern>", "<Underground>", "... Reply : ", "...
//                                              password? ",
//                                              "?\" > ", "Underground command (?) "
// transwarp               move, with the drive "Do you want to engage the TransWarp drive? ",
//                                              "All Systems Ready, shall we engage? ",
//                                              "-=-=-=- TransWarp Drive Engaging -=-=-=-"
// tavern                  T at Stardock        "Tavern command (?) ? ", grimy trader "... >",
// "it?\"", "in?\"",
//                                              "ay?\"", "... today is: ..."

#include <string_view>

namespace kz::practice::texts {

// ANSI colours.
inline constexpr std::string_view kReset = "\x1b[0m";
inline constexpr std::string_view kGreen = "\x1b[0;32m";
inline constexpr std::string_view kBrightGreen = "\x1b[1;32m";
inline constexpr std::string_view kYellow = "\x1b[1;33m";
inline constexpr std::string_view kCyan = "\x1b[0;36m";
inline constexpr std::string_view kBrightCyan = "\x1b[1;36m";
inline constexpr std::string_view kMagenta = "\x1b[0;35m";
inline constexpr std::string_view kBrightMagenta = "\x1b[1;35m";
inline constexpr std::string_view kRed = "\x1b[1;31m";

inline constexpr std::string_view kProductNames[] = {"Fuel Ore", "Organics", "Equipment"};

// Greeting.
inline constexpr std::string_view kTitle = "Welcome to the Practice Universe.";
inline constexpr std::string_view kGoodbye = "Thanks for playing.  Goodbye.";
inline constexpr std::string_view kQuitQuestion = "Are you sure you want to quit? (Y/N) ";

// Sector display.
inline constexpr std::string_view kSectorLabel = "Sector  : ";
inline constexpr std::string_view kBeaconLabel = "Beacon  : ";
inline constexpr std::string_view kPortsLabel = "Ports   : ";
inline constexpr std::string_view kPlanetsLabel = "Planets : ";
inline constexpr std::string_view kTradersLabel = "Traders : ";
inline constexpr std::string_view kShipsLabel = "Ships   : ";
inline constexpr std::string_view kFightersLabel = "Fighters: ";
inline constexpr std::string_view kNavHazLabel = "NavHaz  : ";
inline constexpr std::string_view kMinesLabel = "Mines   : ";
inline constexpr std::string_view kWarpsName = "Warps to Sector(s) ";
inline constexpr std::string_view kContinuation = "          ";
inline constexpr std::string_view kFederation = " in The Federation.";
inline constexpr std::string_view kUncharted = " in uncharted space.";
inline constexpr std::string_view kNotYours = " (NOT yours!)";
inline constexpr std::string_view kReDisplay = "<Re-Display>";

// Moving.
inline constexpr std::string_view kWarpingTo = "Warping to Sector ";
inline constexpr std::string_view kAutoWarpingTo = "Auto Warping to Sector ";
inline constexpr std::string_view kMoveQuestion = "Warp to which Sector? ";
inline constexpr std::string_view kEngage = "Engage the Autopilot? (Y/N/Single step/Express) [Y] ";
inline constexpr std::string_view kStopIn = "Stop in this sector (Y,N,E,I,R,S,D,P,?) (?=Help) [N] ";
inline constexpr std::string_view kArriving = "Arriving sector :";
inline constexpr std::string_view kAutopilotOff = "  Autopilot disengaged.";
inline constexpr std::string_view kNoRoute = "*** Error - No route within range from sector ";
inline constexpr std::string_view kBadSector = "*** Error - That is not a valid sector number.";
inline constexpr std::string_view kAlreadyHere = "You are already in that sector!";
inline constexpr std::string_view kNoTurns = "You don't have enough turns left.";

// Scans and probes.
inline constexpr std::string_view kScanQuestion =
    "Select (H)olo Scan or (D)ensity Scan or (Q)uit? [D] ";
inline constexpr std::string_view kLongRange = "Long Range Scan";
inline constexpr std::string_view kDensity = "Relative Density Scan";
inline constexpr std::string_view kProbeQuestion = "Please enter a destination for this probe : ";
inline constexpr std::string_view kProbeEntering = "Probe entering sector : ";
inline constexpr std::string_view kProbeEnd = "Probe Self Destructs";
inline constexpr std::string_view kProbeDestroyed = "Probe Destroyed!";
inline constexpr std::string_view kNoProbes = "You do not have any Ether Probes.";

// Main prompt errors and small screens.
inline constexpr std::string_view kInvalid = "Invalid command.  ? for help.";
inline constexpr std::string_view kNotHere = "That option is not available here.";
inline constexpr std::string_view kNoPlanet = "There isn't a planet in this sector.";
inline constexpr std::string_view kNoPort = "There is no port in this sector!";

// Computer.
inline constexpr std::string_view kComputerOn = "<Computer activated>";
inline constexpr std::string_view kComputerOff = "<Computer deactivated>";
inline constexpr std::string_view kPlotStart = "What is the starting sector ? ";
inline constexpr std::string_view kPlotEnd = "What is the destination sector ? ";
inline constexpr std::string_view kReportSector = "What sector is the port in? ";
inline constexpr std::string_view kUnknownPort = "You have never visited a port in that sector.";
inline constexpr std::string_view kFromPrompt = "FM > ";
inline constexpr std::string_view kEndInterrogation = "ENDINTERROG";
inline constexpr std::string_view kToPrompt = "  TO > ";

// Port.
inline constexpr std::string_view kPortTitle = "<Port>";
inline constexpr std::string_view kDocking = "Docking...";
inline constexpr std::string_view kTableHeader = " Items     Status  Trading % of max OnBoard";
inline constexpr std::string_view kTableRule = " -----     ------  ------- -------- -------";
inline constexpr std::string_view kDockingLog = "-=-=-        Docking Log        -=-=-";
inline constexpr std::string_view kNoDockingLog = "No current ship docking log on file.";
inline constexpr std::string_view kNotInterested = "We're not interested.";
inline constexpr std::string_view kPause = "[Pause]";
inline constexpr std::string_view kGuards =
    "The port Guards catch you in the act!  You are thrown in the brig.";
inline constexpr std::string_view kSuddenlyBusted = "Suddenly you're Busted!";
inline constexpr std::string_view kShrewdTrader = "You are a shrewd trader, they're all yours.";
inline constexpr std::string_view kWellBuy = "Very well, we'll buy them.";
inline constexpr std::string_view kAttackPort = "> Attack this Port";
inline constexpr std::string_view kGuardsRemember =
    "The port Guards remember you and throw you out!";

// Planets.
inline constexpr std::string_view kLandQuestion = "Land on which planet <Q to abort> ? ";
inline constexpr std::string_view kPlanetPrompt = "Planet command (?=help) [D] ";
inline constexpr std::string_view kDisplayQuestion = "Do you wish to display the planet? ";
inline constexpr std::string_view kTakeOrLeave = "(T)ake or (L)eave Product ? [T] ";
inline constexpr std::string_view kColonistsTakeOrLeave = "(L)eave or (T)ake Colonists ? [L] ";
inline constexpr std::string_view kCitadelEnter = "<Enter Citadel>";
inline constexpr std::string_view kCitadelPrompt = "Citadel command (?=help) ";
inline constexpr std::string_view kNoCitadel = "This planet has no Citadel.";

// Stardock.
inline constexpr std::string_view kStardockPrompt = "<StarDock> Where to? (?=Help) ? ";
inline constexpr std::string_view kHardware = "<Hardware Emporium>";
inline constexpr std::string_view kHardwarePrompt = "So what are you looking for (?) ? ";
inline constexpr std::string_view kTavern = "<Tavern>";
inline constexpr std::string_view kTavernPrompt = "Tavern command (?) ? ";
inline constexpr std::string_view kUnderground = "<Underground>";
inline constexpr std::string_view kUndergroundPrompt = "Underground command (?) ";

// Reports, trading, robbing, planets and Stardock (as the program's scripts and scanners read
// them).
inline constexpr std::string_view kCommerceReport = "Commerce report for ";
inline constexpr std::string_view kFighterReport = "Received from Deployed Fighters at ";
inline constexpr std::string_view kFighterReportSector = "Fighters sector ";
inline constexpr std::string_view kTradeJournals =
    "The Trade Journals estimate the port's cash reserves at";
inline constexpr std::string_view kCurrentStats = "         Current Stats for ";
inline constexpr std::string_view kFighterScanTitle = "Deployed   Fighters  Report";
inline constexpr std::string_view kArmidScanTitle = "Deployed  Armid  Mine  Scan";
inline constexpr std::string_view kLimpetScanTitle = "       Deployed Limpet  Scan";
inline constexpr std::string_view kNoFighters = "No fighters deployed.";
inline constexpr std::string_view kNoMines = "No mines deployed.";
inline constexpr std::string_view kTransportTitle = "<Transport to Ship>";
inline constexpr std::string_view kShipScanTitle = "<Active Ship Scan>";
inline constexpr std::string_view kTransportQuestion =
    "Transport to which ship number (Q to Exit) ";
inline constexpr std::string_view kShipPassword = "Enter the password for this ship: ";
inline constexpr std::string_view kSecurityAccepted =
    "Security code accepted, engaging transporter control.";
inline constexpr std::string_view kSecurityRejected = "Security code rejected!";
inline constexpr std::string_view kInfoTitle = "<Info>";
inline constexpr std::string_view kBlastingOff = "Blasting off from ";
inline constexpr std::string_view kNoPlanets = "No Planets Found.";
inline constexpr std::string_view kWeBuy = "We'll buy them for ";
inline constexpr std::string_view kWeSell = "We'll sell them for ";
inline constexpr std::string_view kFinalOffer = "Our final offer is ";
inline constexpr std::string_view kYourOffer = "Your offer [";
inline constexpr std::string_view kWeAreBuying = "We are buying up to ";
inline constexpr std::string_view kWeAreSelling = "We are selling up to ";
inline constexpr std::string_view kRobQuestion = "How many credits do you want to rob? (0 to Quit)";
inline constexpr std::string_view kStealQuestion =
    "Which product do you want to steal? (1-Fuel Ore 2-Organics 3-Equipment 0-Quit)";
inline constexpr std::string_view kRobOrSteal =
    "Do you want to (R)ob credits or (S)teal product? (?=Help) ";
inline constexpr std::string_view kForRobbing =
    "For robbing this port your alignment went down by 10 point(s).";
inline constexpr std::string_view kForStealing =
    "For stealing from this port your alignment went down by 5 point(s).";
inline constexpr std::string_view kTerraQuestion =
    "Do you wish to (L)eave or (T)ake Colonists? [T] (Q to leave) ";
inline constexpr std::string_view kMilitaryQuestion =
    "Military reaction: (T)ake or (L)eave Fighters (Q to Exit) ";
inline constexpr std::string_view kPhotonTarget =
    "Into which sector do you want to fire it? (0 to abort) ";
inline constexpr std::string_view kDisruptorTarget =
    "Into which sector do you want to launch it (0 to Quit) ";
inline constexpr std::string_view kPhotonLaunched = "Photon Missile launched into sector ";
inline constexpr std::string_view kDisruptorLaunched = "Disruptor launched into sector ";
inline constexpr std::string_view kBeamQuestion = "Beam to which sector? (0 to quit) ";
inline constexpr std::string_view kEngageQuestion = "Do you want to engage? ";
inline constexpr std::string_view kGrimyTrader =
    "The grimy trader looks up from his drink.  \"What do you want to know about?\" > ";
inline constexpr std::string_view kBuyPassword =
    "The trader whispers, \"I know the password, but it'll cost you.  Want to buy it?\" ";
inline constexpr std::string_view kThinkAgain = "\"Sure you won't think again?\" ";
inline constexpr std::string_view kPasswordToday = "He whispers that the password for today is: ";
inline constexpr std::string_view kGuardAsks =
    "A guard blocks the door and asks for the password.  Reply : ";
inline constexpr std::string_view kNewPasswordQuestion =
    "\"Come on in.\"  Would you like to set a new password? ";
inline constexpr std::string_view kNewPassword =
    "The guard asks, \"And what is the new password?\" > ";
inline constexpr std::string_view kBarePrompt = "> ";

// The TransWarp drive.
inline constexpr std::string_view kTransWarpQuestion =
    "Do you want to engage the TransWarp drive? ";
inline constexpr std::string_view kAllSystemsReady = "All Systems Ready, shall we engage? ";
inline constexpr std::string_view kTransWarpEngaging = "-=-=-=- TransWarp Drive Engaging -=-=-=-";
inline constexpr std::string_view kTransWarpOffer =
    "A TransWarp Drive costs 50,000 credits.  Install it? ";
inline constexpr std::string_view kTransWarpInstalled = "Your ship now has a TransWarp drive.";
inline constexpr std::string_view kTransWarpAlready = "Your ship already has a TransWarp drive.";

}  // namespace kz::practice::texts
