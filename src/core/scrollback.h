#pragma once
// The scroll-back: the last completed game lines, kept for the line viewer
// and for the watchers that look back at earlier lines.

#include <deque>
#include <memory>
#include <string>

#include "core/terminal_client.h"

namespace kz {

struct Program;

inline constexpr int kScrollBackSize = 120;

// The last 120 completed lines as they were received (no colours), each at
// most kLineLengthLimit characters. Entry 1 is the oldest kept line, entry ScrollBackCount() the
// newest.
struct ScrollBack {
  std::deque<std::string> entries;

  int ScrollBackCount() const { return static_cast<int>(entries.size()); }
  // Entry i, 1 <= i <= ScrollBackCount().
  const std::string& Entry(int i) const { return entries[static_cast<size_t>(i - 1)]; }
};

// Appends one completed line (called by the terminal); the 121st line drops
// the oldest.
void StoreScrollBack(Program& program, const std::string& line);
// The scroll-back as a client of the terminal: completed and cut-off lines
// are stored.
std::shared_ptr<TerminalClient> MakeScrollBackClient();

}  // namespace kz
