#include "core/scrollback.h"

#include "context/program.h"
#include "core/terminal.h"

namespace kz {

void StoreScrollBack(Program& program, const std::string& line) {
  std::deque<std::string>& entries = program.scrollback.entries;
  entries.push_back(line.size() > kLineLengthLimit ? line.substr(0, kLineLengthLimit) : line);
  if (entries.size() > static_cast<size_t>(kScrollBackSize)) entries.pop_front();
}

namespace {

class ScrollBackClient : public TerminalClient {
 public:
  void CompletedLine(Program& program, const std::string& line) override { Store(program, line); }
  void CutLine(Program& program, const std::string& line) override { Store(program, line); }

 private:
  static void Store(Program& program, const std::string& line) {
    NotifyTerminalProbe(program, "scrollback", line);
    StoreScrollBack(program, line);
  }
};

}  // namespace

std::shared_ptr<TerminalClient> MakeScrollBackClient() {
  return std::make_shared<ScrollBackClient>();
}

}  // namespace kz
