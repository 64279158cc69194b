// `--batch load GAME`: the database as the program loads it, printed as a
// plain dump for scripts and tests.

#include <cctype>
#include <iostream>
#include <string>

#include "base/text.h"
#include "context/program.h"
#include "core/config_file.h"
#include "platform/run_error.h"
#include "universe/config_menu.h"
#include "universe/universe.h"

namespace kz {

// Builds the dump in a fixed order, one item per line, so two runs can be compared as text.
// Records are set in brackets, which makes blanks at their ends visible; sectors without data get
// no record line.
std::string DumpTables(const Program &program) {
  const UniverseTables &tables = program.universe;
  int size = SectorTableSize(tables);
  std::string out;
  out += "game " + program.GameName + "\n";
  out += "universe-size " + std::to_string(size) + "\n";
  out += "explored-percent " + std::to_string(tables.ExploredPercent) + "\n";
  out += "stardock " + Trim(program.vars[kStardockSectorVar]) + "\n";
  out += "class-zero-ports";
  for (int sector : tables.ClassZeroPorts) out += " " + std::to_string(sector);
  out += "\n";
  for (int sector = 1; sector <= size; ++sector) {
    if (!HasData(tables, sector)) continue;
    out +=
        "record " + std::to_string(sector) + " [" + std::string(RecordText(tables, sector)) + "]\n";
  }
  for (int sector = 1; sector <= size; ++sector) {
    std::string_view record = RecordText(tables, sector);
    // The character right after the warp area is 'P' for a sector with a port.
    if (record[WarpAreaLength(tables.sector_width)] != 'P') continue;
    out +=
        "port " + std::to_string(sector) + " P" + std::string(1, ClassDigit(tables, sector)) + "\n";
  }
  // Bounded by the busted table's own length rather than the sector count; index 0 is skipped
  // because sectors count from 1.
  for (int sector = 1; sector < static_cast<int>(tables.BustedTable.size()); ++sector) {
    if (Busted(tables, sector)) out += "busted " + std::to_string(sector) + "\n";
  }
  return out;
}

// A flavour forced in the settings is tested first, so it is reported as such even when it is
// kMajorBbs.
std::string FlavourLine(const FlavourState &flavour) {
  std::string line = "flavour " + std::string(FlavourName(flavour.flavour));
  if (flavour.forced) return line + " (set in the settings)";
  if (flavour.flavour == GameFlavour::kMajorBbs) return line + " (the game name ends in /M)";
  return line + " (today's when the game's main prompt shows [TL=00:00:00])";
}

// The configuration is loaded only when its file exists, because LoadConfiguration would otherwise
// open the menu and wait for keys. Errors go to standard error and become false, which keeps
// standard output free for the dump.
bool LoadGameForBatch(Program &program) {
  try {
    if (program.machine.dos.FileExists(program.GameName + ".cfg")) LoadConfiguration(program);
    LoadDatabase(program, false);
    if (const std::string skipped = SkippedSectorsText(program); !skipped.empty())
      std::cerr << "kzview: " << skipped << "\n";
  } catch (const DatabaseAbort &abort) {
    for (std::string_view line : abort.lines) std::cerr << line << "\n";
    return false;
  } catch (const RunError &error) {
    std::cerr << "kzview: " << error.what() << "\n";
    return false;
  }
  return true;
}

// Returns 2 for wrong arguments, 1 when loading fails and 0 on success.
int RunBatchLoad(Program &program, const std::vector<std::string> &args) {
  if (args.size() != 1 || args[0].empty()) {
    std::cerr << "usage: kzview --batch load GAME\n";
    return 2;
  }
  std::string game = args[0];
  if (game.size() >= 2 && game[game.size() - 2] == '/' &&
      std::toupper(static_cast<unsigned char>(game.back())) == 'M') {
    // The suffix is taken off before the name is cut to 8 characters: "longgames/m" sets the mode
    // and becomes "LONGGAME". Cut first, the suffix would be lost.
    program.MajorBbsMode = 1;
    game.resize(game.size() - 2);
  }
  for (char &c : game) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  program.GameName = game.substr(0, 8);
  // Runs once the name and the mode are set, and before the database is loaded.
  UseGameFlavour(program);
  if (!LoadGameForBatch(program)) return 1;
  std::cout << DumpTables(program);
  // The flavour goes to standard error, so the dump stays the tables alone.
  std::cerr << FlavourLine(program.flavour) << "\n";
  return 0;
}

}  // namespace kz
