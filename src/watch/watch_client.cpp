#include "watch/watch_client.h"

#include "context/program.h"
#include "core/terminal.h"
#include "watch/line_watcher.h"
#include "watch/prompt_watcher.h"

namespace kz {

namespace {

class WatcherClient : public TerminalClient {
 public:
  // The watcher runs before the line is stored, so that looking back through
  // the scroll-back it finds the lines before this one.
  void CompletedLine(Program& program, const std::string& line) override {
    LineWatcher(program, line);
  }
  void EighthCharacter(Program& program, const std::string& /*line*/) override {
    PromptWatcher(program);
  }
  void FifteenthCharacter(Program& program, const std::string&) override {
    FlavourWatcher(program);
  }
  // The computer prompt prints lines wider than the screen.
  bool CutsLongLines(const Program& program) const override {
    return program.watch.PromptState == kComputerPrompt;
  }
};

}  // namespace

std::shared_ptr<TerminalClient> MakeWatcherClient() { return std::make_shared<WatcherClient>(); }

}  // namespace kz
