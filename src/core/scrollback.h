#pragma once
// The scroll-back: the last completed game lines, kept for the line viewer
// and for the watchers that look back at earlier lines.

#include <deque>
#include <memory>
#include <string>

#include "context/scrollback_state.h"
#include "context/terminal_client.h"

namespace kz {

struct Program;

// Appends one completed line (called by the terminal); the 121st line drops
// the oldest.
void StoreScrollBack(Program& program, const std::string& line);
// The scroll-back as a client of the terminal: completed and cut-off lines
// are stored.
std::shared_ptr<TerminalClient> MakeScrollBackClient();

}  // namespace kz
