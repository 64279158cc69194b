// `--batch path|twpath|nearby|paired|rob|deadends|oneway|unexplored GAME ...`:
// the analyses without a window. Each loads the game as start-up does,
// writes the files its menu item writes and prints what its window shows.

#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/analysis_texts.h"
#include "base/text.h"
#include "context/program.h"
#include "core/config_file.h"
#include "macro/macro_presets.h"
#include "platform/run_error.h"
#include "ui/graphics.h"
#include "universe/config_menu.h"
#include "universe/universe.h"

namespace kz {

namespace {

namespace text = analysis_text;

// Also the status of runs that found nothing: no route, no pair, no tunnel or an unexplored start
// all end with it, so a script has to read the output to tell them apart.
constexpr int kDone = 0;
constexpr int kFileError = 1;
constexpr int kBadArguments = 2;

// One row of the command table, used both to check the argument count and to print the usage text.
struct Command {
  std::string_view name;
  std::string_view usage;  // the arguments after the game name
  // The command word itself is not counted. For "nearby" the 3 stands for GAME, SECTOR and DIST,
  // so args holds 4 entries and the last one is args[3].
  size_t argument_count;   // including the game name
};

// Each name has to match a comparison in RunCommand. "unexplored" has none there because it is
// what remains after the other branches, so a new row without a branch of its own would run as
// "unexplored".
constexpr Command kCommands[] = {
    {"path", "GAME FROM TO", 3},
    {"twpath", "GAME FROM TO", 3},
    {"nearby", "GAME SECTOR DIST", 3},
    {"paired", "GAME TYPE", 2},
    {"rob", "GAME", 1},
    {"deadends", "GAME", 1},
    {"oneway", "GAME", 1},
    {"unexplored", "GAME SECTOR", 2},
};

// Columns are 19 apart: an entry with its mark, such as "  12 : SBB (2) PP", takes 17 characters
// and leaves two blanks before the next.
const std::vector<int> kNearbyColumns = {5, 24, 43, 62};
// Used for one-way warps and for unexplored sectors; a warp entry such as "  12  ->   34" takes 13
// of the 20 columns.
const std::vector<int> kWarpColumns = {3, 23, 43, 63};

void PrintLine(std::string_view line) { std::cout << TrimRight(line) << "\n"; }

void PrintLines(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) PrintLine(line);
}

// Does not look at the file itself, so it must be called only after the writing function has
// returned, and for "paired" and "deadends" only when that returned true.
void PrintWritten(const Program& program, std::string_view extension) {
  std::cout << "wrote " << program.GameName << extension << "\n";
}

// A whole decimal number within [low, high].
std::optional<int> NumberArgument(std::string_view arg, int low, int high) {
  // The limit of five characters keeps the value at 99999 or less, so the multiplication below
  // cannot overflow. It counts leading zeros too: "00012" is 12, but "000012" is refused.
  if (arg.empty() || arg.size() > 5) return std::nullopt;
  int value = 0;
  for (char c : arg) {
    // Signs, blanks and decimal points are refused as well, so "-1" gives no number instead of a
    // negative one.
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < low || value > high) return std::nullopt;
  return value;
}

// One of the four files is enough, since a game may have been only partly recorded. A mistyped
// name is stopped here, before anything is loaded.
bool KnownGame(const Program& program) {
  for (std::string_view extension : {".cfg", ".SCT", ".PRT", ".DAT"})
    if (FileExists(program.machine.dos, program.GameName + std::string(extension))) return true;
  return false;
}

// With a command it prints that command's usage line, with null the whole table. It returns the
// exit status so that callers can end with "return Usage(...)".
int Usage(const Command* command) {
  if (command) {
    std::cerr << "usage: kzview --batch " << command->name << " " << command->usage << "\n";
  } else {
    std::cerr << "usage: kzview --batch COMMAND GAME ...; the analysis commands are:\n";
    for (const Command& c : kCommands) std::cerr << "  " << c.name << " " << c.usage << "\n";
  }
  return kBadArguments;
}

// Parses a sector argument of the universe; prints the complaint itself.
std::optional<int> SectorArgument(std::string_view what, std::string_view arg, int size) {
  std::optional<int> sector = NumberArgument(arg, 1, size);
  if (!sector)
    std::cerr << "kzview: " << what << " " << arg << " is not a sector from 1 to " << size << "\n";
  return sector;
}

// Runs one command on the loaded game and returns the exit status. It indexes args without
// checking its size, relying on RunAnalysisBatch having compared the count with the table.
int RunCommand(Program& program, const Command& command, const std::vector<std::string>& args) {
  const int size = EffectiveUniverseSize(program.config.UniverseSize);
  const UniverseTables& tables = program.universe;
  const std::string_view name = command.name;

  if (name == "path" || name == "twpath") {
    auto from = SectorArgument("FROM", args[2], size);
    auto to = SectorArgument("TO", args[3], size);
    // Tested only after both sectors have been parsed, so one run complains about both when both
    // are wrong.
    if (!from || !to) return kBadArguments;
    if (name == "path") {
      PrintLines(PathWindowLines(StandardPathWindow(tables, *from, *to)));
      return kDone;
    }
    std::vector<std::string> fighters;
    const std::string dat = program.GameName + ".DAT";
    // Without a .DAT file the list stays empty, and the window then reports no_fighters instead of
    // failing.
    if (FileExists(program.machine.dos, dat))
      fighters = ReadFighterList(program.machine.dos, dat, FifthOfUniverse(size));
    PathWindow window = TranswarpPathWindow(tables, *from, *to, fighters);
    if (!window.standard_count.empty())
      PrintLine(std::string(text::kStandardWarps) + Trim(window.standard_count));
    PrintLines(PathWindowLines(window));
    if (window.no_fighters) PrintLine(text::kNoFighters);
    return kDone;
  }

  if (name == "nearby") {
    auto sector = SectorArgument("SECTOR", args[2], size);
    if (!sector) return kBadArguments;
    auto distance = NumberArgument(args[3], 1, kMaxNearbyDistance);
    if (!distance) {
      std::cerr << "kzview: DIST " << args[3] << " is not a distance from 1 to "
                << kMaxNearbyDistance << "\n";
      return kBadArguments;
    }
    // "paired" and "rob" both write GameName.BST. The PP marks therefore appear only while the
    // file is the one from "paired"; after "rob" the same listing has none.
    std::vector<uint8_t> paired =
        ReadPairedMarks(program.machine.dos, program.GameName + ".BST", size);
    PrintLines(GridRows(NearbyPorts(tables, *sector, *distance, paired), kNearbyColumns));
    PrintLine(text::kAllDone);
    return kDone;
  }

  if (name == "paired") {
    auto type = NumberArgument(args[2], 1, 5);
    if (!type) {
      std::cerr << "kzview: TYPE " << args[2] << " is not a paired-port type from 1 to 5\n";
      return kBadArguments;
    }
    // Nothing is printed when no file was written, and the status is still kDone.
    if (WritePairedPorts(program, *type, false)) PrintWritten(program, ".BST");
    return kDone;
  }

  if (name == "rob") {
    WriteRobbingPorts(program);
    PrintWritten(program, ".BST");
    return kDone;
  }

  if (name == "deadends") {
    if (WriteDeadEnds(program))
      PrintWritten(program, ".END");
    else
      PrintLine(text::kNoDataFound);
    return kDone;
  }

  if (name == "oneway") {
    // The file is written while the argument is evaluated, so it exists before the first row is
    // printed.
    PrintLines(GridRows(WriteOneWayWarps(program), kWarpColumns));
    PrintWritten(program, ".one");
    PrintLine(text::kAllDone);
    return kDone;
  }

  // unexplored
  auto sector = SectorArgument("SECTOR", args[2], size);
  if (!sector) return kBadArguments;
  // An unexplored start is answered here because UnexploredNearby expects an explored one.
  if (!HasData(tables, *sector)) {
    PrintLine(text::kUnexploredSector);
    return kDone;
  }
  std::vector<std::string> results = UnexploredNearby(tables, *sector);
  if (results.empty())
    PrintLine(text::kNoUnexplored);
  else
    PrintLines(GridRows(results, kWarpColumns));
  PrintLine(text::kAllDone);
  return kDone;
}

}  // namespace

// Checks the command and the argument count before it touches the program, then settles the game,
// loads it and hands over to RunCommand.
int RunAnalysisBatch(Program& program, const std::vector<std::string>& args) {
  if (args.empty()) return Usage(nullptr);
  const Command* command = nullptr;
  for (const Command& c : kCommands)
    if (c.name == args[0]) command = &c;
  if (!command) {
    std::cerr << "kzview: unknown analysis command " << args[0] << "\n";
    return Usage(nullptr);
  }
  if (args.size() != command->argument_count + 1 || args[1].empty()) return Usage(command);

  program.GameName = GameNameFromArgument(args[1], program.MajorBbsMode);
  // Looks for the files under the name derived from the argument, while the message quotes the
  // argument as it was typed.
  if (program.GameName.empty() || !KnownGame(program)) {
    std::cerr << "kzview: no data files of game " << args[1] << " in the current directory\n";
    return kBadArguments;
  }
  StoreGamePresets(program.vars, program.MajorBbsMode);
  UseGameFlavour(program);
  // A failed load is reported through the return value and ends here; the handler below covers
  // only the command itself.
  if (!LoadGameForBatch(program)) return kFileError;
  try {
    return RunCommand(program, *command, args);
  } catch (const RunError& error) {
    std::cerr << "kzview: " << error.what() << "\n";
    return kFileError;
  }
}

}  // namespace kz
