/*
 * Runs one command without the menus: the game name in the second argument is checked and
 * normalised first, then the first word picks the handler. The handler's result becomes the exit
 * status, while a refused name or an unknown command prints to the error stream and gives 2.
 */
#include "app/batch.h"

#include <iostream>
#include <string>

#include "analysis/analysis.h"
#include "context/options.h"
#include "context/program.h"
#include "logscan/log_operations.h"
#include "universe/twx_exchange.h"
#include "universe/universe.h"

namespace kz {

int RunBatch(Program& program) {
  std::vector<std::string> args = program.options.batch;
  // The game as start-up takes it; a name that would put its files outside
  // the current directory is refused.
  if (args.size() >= 2) {
    int major_bbs_mode = 0;
    const std::string game = GameNameFromArgument(args[1], major_bbs_mode);
    if (!game.empty() && !GameNameFormsFileName(game)) {
      std::cerr << "kzview: the game name " << args[1]
                << " cannot name a file in the current directory\n";
      return 2;
    }
    // The handlers receive the name in one form, with "/M" put back when the mode was set.
    if (!game.empty()) args[1] = game + (major_bbs_mode ? "/M" : "");
  }
  // The list must hold at least the command, as front() on an empty vector is undefined.
  const std::string& command = args.front();
  // Only load takes its arguments without the command word; the other handlers get the whole list
  // and tell their commands apart by it.
  std::vector<std::string> rest(args.begin() + 1, args.end());
  if (command == "load") return RunBatchLoad(program, rest);
  for (const char* analysis :
       {"path", "twpath", "nearby", "paired", "rob", "deadends", "oneway", "unexplored"})
    if (command == analysis) return RunAnalysisBatch(program, args);
  if (command == "scanlog" || command == "traders" || command == "purge")
    return RunLogscanBatch(program, args);
  if (command == "export-twx" || command == "import-twx") return RunTwxBatch(program, args);
  std::cerr << "kzview: unknown batch command " << command << "\n";
  return 2;
}

}  // namespace kz
