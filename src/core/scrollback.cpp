/*
 * Holds the latest terminal lines in a bounded queue, oldest at the front, fed by a terminal
 * client that stores completed and cut lines alike.
 */
#include "core/scrollback.h"

#include <algorithm>

#include "context/program.h"
#include "core/terminal.h"

namespace kz {

void StoreScrollBack(Program& program, const std::string& line) {
  std::deque<std::string>& entries = program.scrollback.entries;
  // Longer lines lose their tail here, on both paths below.
  const size_t kept = std::min(line.size(), kLineLengthLimit);
  if (entries.size() < static_cast<size_t>(kScrollBackSize)) {
    entries.emplace_back(line, 0, kept);
    return;
  }
  // Once full, the oldest line's string is reused for the newest, so storing
  // a line allocates nothing.
  std::string reused = std::move(entries.front());
  // One entry leaves for each one added, so the size stays at kScrollBackSize; the front was
  // emptied by the move and must go.
  entries.pop_front();
  reused.assign(line, 0, kept);
  entries.push_back(std::move(reused));
}

namespace {

class ScrollBackClient : public TerminalClient {
 public:
  void CompletedLine(Program& program, const std::string& line) override { Store(program, line); }
  void CutLine(Program& program, const std::string& line) override { Store(program, line); }

 private:
  static void Store(Program& program, const std::string& line) { StoreScrollBack(program, line); }
};

}  // namespace

std::shared_ptr<TerminalClient> MakeScrollBackClient() {
  return std::make_shared<ScrollBackClient>();
}

}  // namespace kz
