#pragma once
// The watchers as a client of the terminal: every completed line goes to
// LineWatcher, a line reaching eight characters to PromptWatcher.

#include <memory>

#include "context/terminal_client.h"

namespace kz {

std::shared_ptr<TerminalClient> MakeWatcherClient();

}  // namespace kz
