#pragma once
// The scroll-back table: the last completed game lines.

#include <deque>
#include <string>

namespace kz {

inline constexpr int kScrollBackSize = 120;

// The last 120 completed lines as they were received (no colours), each at
// most kLineLengthLimit characters. Entry 1 is the oldest kept line, entry
// ScrollBackCount() the newest.
struct ScrollBack {
  std::deque<std::string> entries;

  int ScrollBackCount() const { return static_cast<int>(entries.size()); }
  // Entry i, 1 <= i <= ScrollBackCount().
  const std::string& Entry(int i) const { return entries[static_cast<size_t>(i - 1)]; }
};

}  // namespace kz
