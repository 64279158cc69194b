#include "core/batch.h"

#include <iostream>
#include <string>

#include "core/program.h"

namespace kz {

int RunBatch(Program& program) {
  const std::vector<std::string>& args = program.options.batch;
  std::cerr << "kzview: unknown batch command " << args.front() << "\n";
  return 2;
}

}  // namespace kz
