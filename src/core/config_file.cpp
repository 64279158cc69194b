#include "core/config_file.h"

#include "core/program.h"

namespace kz {

// Only the defaults so far: the configuration file is neither read nor
// written yet, so every run starts from the default settings and nothing is
// saved at exit.
void LoadConfiguration(Program& program) { program.config = Configuration{}; }

void WriteConfigFile(Program& /*program*/) {}

}  // namespace kz
