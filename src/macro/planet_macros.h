#pragma once
// The built-in macros for planets, ship equipment and Stardock, and the pure
// choices they make between their runs.

#include <string>
#include <string_view>

namespace kz {

struct Program;
struct Random;
struct UniverseTables;

// The three scripts of one colonising option (1 to 4): the way out to
// sector 1, the way back home and what is done on the planet afterwards.
// `transwarp`: the ship has a transwarp drive (%21); `target_warps_to_one`:
// the sector the option jumps or beams to (%10) has a warp to sector 1.
struct ColonizeScripts {
  std::string out;
  std::string back;
  std::string tail;
};
ColonizeScripts ColonizeScriptsFor(int option, bool transwarp, bool target_warps_to_one);

// True when the database lists sector 1 among the sector's warps.
bool WarpsToSectorOne(const UniverseTables& tables, int sector);

// A sector number as the colonising macro sends it: without leading blanks,
// with a carriage return below 600 (the game takes larger numbers as
// complete).
std::string SectorToSend(std::string_view number);

// The planet's stock in a planet display's product line (characters 45 to
// 52, the first "," removed); 0 when there is no number there.
double PlanetStock(std::string_view product_line);
// The number between "([" and "]" of a quantity prompt: the free holds the
// game offers; 0 when there is none.
double OfferedHolds(std::string_view prompt);
// Whether the planet display's line two below its "Fighters" line (empty
// when there is none) says the planet's fighters are to be taken aboard.
bool FightersToTake(std::string_view entry);
// The password in a "today" line: from the tenth character after "today"
// to the end, the last character (a full stop) left off. Empty without it.
std::string TodaysPassword(std::string_view line);
// A new underground password: 30 characters of codes 35 to 64, then four
// blanks and an apostrophe.
std::string NewUndergroundPassword(Random& random);

// Runs "{send d}{%0}" and answers whether the sector display lists a second
// planet.
bool SeveralPlanetsHere(Program& program);
// Chooses the landing script of the planet trader and the planet keeper
// from the planet scanner setting (%22), asking for it when it is unset.
void ChooseLandingScript(Program& program);

void ColonizePlanet(Program& program);    // ALT-K
void PlanetTrader(Program& program);      // ALT-O
void MaintainPlanet(Program& program);    // ALT-M
void PlanetTransfers(Program& program);   // ALT-Y
void TransportToShip(Program& program);   // ALT-G
void LaunchDisruptors(Program& program);  // ALT-L
void FirePhoton(Program& program);        // ALT-F
void Underground(Program& program);       // ALT-U
void LowerAlignment(Program& program);    // ALT-A

}  // namespace kz
