// `--batch export-twx GAME FILE` and `--batch import-twx GAME FILE
// [--overwrite]`: the .twx exchange without a window. The game is loaded as
// at start-up; the import then saves and reloads it as the menu's merge does.

#include <iostream>
#include <string>

#include "context/options.h"
#include "context/program.h"
#include "platform/run_error.h"
#include "universe/config_menu.h"
#include "universe/twx_exchange.h"
#include "universe/universe.h"

namespace kz {

namespace {

// Runs one export or import from the command line and turns its outcome into an exit code, with
// results on standard output and errors on standard error. RunTwxBatch checks the arguments, sets
// the game name and loads the game, in that order, before Export or Import touches any data. A
// RunError thrown by either of them ends as kFileError.
constexpr int kDone = 0;
constexpr int kFileError = 1;
constexpr int kBadArguments = 2;

constexpr std::string_view kUsage =
    "usage: kzview --batch export-twx GAME FILE\n"
    "       kzview --batch import-twx GAME FILE [--overwrite]\n";
constexpr std::string_view kOverwrite = "--overwrite";

// One of the four data files is enough. Export asks this so that a mistyped game name gets a
// message instead of a map; Import does not ask.
bool KnownGame(const Program& program) {
  for (std::string_view extension : {".cfg", ".SCT", ".PRT", ".DAT"})
    if (program.machine.dos.FileExists(program.GameName + std::string(extension))) return true;
  return false;
}

int Export(Program& program, const std::string& file) {
  if (!KnownGame(program)) {
    std::cerr << "kzview: no data files of game " << program.GameName
              << " in the current directory\n";
    return kBadArguments;
  }
  const TwxExportResult result = ExportTwxFile(program, file);
  // ExportTwxFile reports failure this way for an unusable file name, hence the argument code and
  // not the file code.
  if (!result.written) {
    std::cerr << "kzview: " << result.message << "\n";
    return kBadArguments;
  }
  std::cout << result.message << "\n";
  return kDone;
}

int Import(Program& program, const std::string& file, bool overwrite) {
  if (!program.machine.dos.FileExists(file)) {
    std::cerr << "kzview: " << file << " does not exist\n";
    return kBadArguments;
  }
  const TwxImportResult result = ImportTwxFile(program, file, overwrite);
  // The file exists at this point, so a failure means it could not be read or was refused.
  if (!result.imported) {
    std::cerr << "kzview: " << result.message << "\n";
    return kFileError;
  }
  // The busted list is written before the reload, the same order as in the reset menu's D command.
  WriteBustedList(program);
  LoadDatabase(program, false);
  const TwxImportSummary& s = result.summary;
  std::cout << result.message << "\n"
            << "new-sectors " << s.new_sectors << "\n"
            << "warps-added " << s.warps_added << "\n"
            << "warps-skipped " << s.warps_skipped << "\n"
            << "ports-added " << s.ports_added << "\n"
            << "ports-updated " << s.ports_updated << "\n"
            << "ports-removed " << s.ports_removed << "\n"
            << "stardock " << s.stardock << "\n"
            << "class-zero-added " << s.class_zero_added << "\n";
  return kDone;
}

}  // namespace

int RunTwxBatch(Program& program, const std::vector<std::string>& args) {
  const bool import = !args.empty() && args[0] == "import-twx";
  // A fourth argument other than --overwrite leaves this false, so the count test below expects
  // three arguments and prints the usage.
  const bool overwrite = import && args.size() == 4 && args[3] == kOverwrite;
  // The count is tested first, which keeps args[1] and args[2] from being read when they don't
  // exist.
  if (args.size() != (overwrite ? 4u : 3u) || args[1].empty() || args[2].empty()) {
    std::cerr << kUsage;
    return kBadArguments;
  }
  program.GameName = GameNameFromArgument(args[1], program.MajorBbsMode);
  if (program.GameName.empty()) {
    std::cerr << kUsage;
    return kBadArguments;
  }
  if (!LoadGameForBatch(program)) return kFileError;
  try {
    return import ? Import(program, args[2], overwrite) : Export(program, args[2]);
  } catch (const RunError& error) {
    std::cerr << "kzview: " << error.what() << "\n";
    return kFileError;
  }
}

}  // namespace kz
