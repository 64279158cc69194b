#include "core/download_hooks.h"

#include "core/program.h"

namespace kz {

// The download is not built yet; the terminal already hands it each line
// received in its quiet mode.
void WriteDownloadLine(Program& /*program*/, const std::string& /*line*/) {}

void DownloadAnimation(Program& /*program*/) {}

}  // namespace kz
