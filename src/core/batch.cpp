/*
 * Hands the words after the batch command to that command's handler and returns its result.
 */
#include "core/batch.h"

#include <iostream>
#include <string>

#include "core/program.h"
#include "universe/universe.h"

namespace kz {

int RunBatch(Program& program) {
  const std::vector<std::string>& args = program.options.batch;
  // The list must not be empty here: front() and begin() + 1 both need a first word.
  const std::string& command = args.front();
  std::vector<std::string> rest(args.begin() + 1, args.end());
  if (command == "load") return RunBatchLoad(program, rest);
  std::cerr << "kzview: unknown batch command " << command << "\n";
  return 2;
}

}  // namespace kz
