#pragma once
// A short game as the board sends it, used by the tests that follow a whole
// game through the program.

#include <string_view>

namespace kz::test {

// Moves through sectors 2, 3 (Stardock) and back to 2, a Stardock visit, the
// computer, an ether probe's report of sector 4 (which teaches its warps but
// does not move the player), a long-range scan of sector 5, and a bust at
// sector 2's port.
constexpr std::string_view kTranscript =
    "\x1b[2J\x1b[1;33mCommand [TL=00:00:00]:[1] (?=Help)? \x1b[0mM\r\n"
    "<Move>\r\n"
    "To which sector [1] ? 2\r\n"
    "\r\n"
    "<Auto Pilot Engaged>\r\n"
    "\r\n"
    "\x1b[1;32mSector  \x1b[33m: \x1b[36m2 \x1b[32min \x1b[34mThe Federation.\r\n"
    "\x1b[35mPorts   \x1b[33m: \x1b[36mStargazer, \x1b[32mClass 5 \x1b[33m(SBS)\r\n"
    "\x1b[32mWarps to Sector(s) \x1b[33m:  \x1b[36m1 \x1b[32m- \x1b[36m3 \x1b[32m- \x1b[35m(4)\r\n"
    "\r\n"
    "Command [TL=00:00:00]:[2] (?=Help)? M\r\n"
    "<Move>\r\n"
    "To which sector [2] ? 3\r\n"
    "\r\n"
    "Sector  : 3 in The Federation.\r\n"
    "Ports   : Stardock, Class 9 (Special)\r\n"
    "Warps to Sector(s) :  2 - (5)\r\n"
    "\r\n"
    "Command [TL=00:00:00]:[3] (?=Help)? P\r\n"
    "<StarDock> Where to? (?=Help) T\r\n"
    "<Tavern> Where to? (?=Help) Q\r\n"
    "<StarDock> Where to? (?=Help) Q\r\n"
    "\r\n"
    "Command [TL=00:00:00]:[3] (?=Help)? C\r\n"
    "\r\n"
    "Computer command [TL=00:00:00]:[3] (?=?) Q\r\n"
    "\r\n"
    "Command [TL=00:00:00]:[3] (?=Help)? E\r\n"
    "Please enter a destination for this probe : 4\r\n"
    "Probe entering sector : 4\r\n"
    "\r\n"
    "Sector  : 4 in uncharted space.\r\n"
    "Ports   : Outpost, Class 2 (BSB)\r\n"
    "Warps to Sector(s) :  3 - 5\r\n"
    "\r\n"
    "Probe Self Destructs\r\n"
    "\r\n"
    "Command [TL=00:00:00]:[3] (?=Help)? S\r\n"
    "\r\n"
    "Long Range Scan\r\n"
    "\r\n"
    "Sector  : 5 in uncharted space.\r\n"
    "Ports   : Depot, Class 7 (SSS)\r\n"
    "Warps to Sector(s) :  3 - 6\r\n"
    "\r\n"
    "Command [TL=00:00:00]:[3] (?=Help)? M\r\n"
    "<Move>\r\n"
    "To which sector [3] ? 2\r\n"
    "\r\n"
    "Sector  : 2 in The Federation.\r\n"
    "Ports   : Stargazer, Class 5 (SBS)\r\n"
    "Warps to Sector(s) :  1 - 3 - 7\r\n"
    "\r\n"
    "Command [TL=00:00:00]:[2] (?=Help)? P\r\n"
    "The port Guards catch you robbing the port!\r\n"
    "\r\n"
    "Command [TL=00:00:00]:[2] (?=Help)? ";

// What the program knows after the game above, as the table dump shows it.
inline constexpr std::string_view kTranscriptDump =
    "game TEST\n"
    "universe-size 1000\n"
    "explored-percent 0\n"
    "stardock \n"
    "class-zero-ports 0 0 0\n"
    "record 2 [   1    3    4                P5]\n"
    "record 3 [   2    5                     P9]\n"
    "record 4 [   3    5                     P2]\n"
    "port 1 P0\n"
    "port 2 P5\n"
    "port 3 P9\n"
    "port 4 P2\n"
    "port 5 P7\n"
    "busted 2\n";

}  // namespace kz::test
