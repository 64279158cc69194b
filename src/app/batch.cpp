#include "app/batch.h"

#include <iostream>
#include <string>

#include "analysis/analysis.h"
#include "context/program.h"
#include "logscan/logscan.h"
#include "universe/universe.h"

namespace kz {

int RunBatch(Program& program) {
  const std::vector<std::string>& args = program.options.batch;
  const std::string& command = args.front();
  std::vector<std::string> rest(args.begin() + 1, args.end());
  if (command == "load") return RunBatchLoad(program, rest);
  for (const char* analysis :
       {"path", "twpath", "nearby", "paired", "rob", "deadends", "oneway", "unexplored"})
    if (command == analysis) return RunAnalysisBatch(program, args);
  if (command == "scanlog" || command == "traders" || command == "purge")
    return RunLogscanBatch(program, args);
  std::cerr << "kzview: unknown batch command " << command << "\n";
  return 2;
}

}  // namespace kz
