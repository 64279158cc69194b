#include "core/scrollback.h"

#include "core/program.h"
#include "core/terminal.h"

namespace kz {

void StoreScrollBack(Program& program, const std::string& line) {
  std::deque<std::string>& entries = program.scrollback.entries;
  entries.push_back(line.size() > kLineLengthLimit ? line.substr(0, kLineLengthLimit) : line);
  if (entries.size() > static_cast<size_t>(kScrollBackSize)) entries.pop_front();
}

}  // namespace kz
