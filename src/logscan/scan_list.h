#pragma once
// A list of one scan: a fixed number of entries (entry 1 first), the count
// of those stored, and the full-list rule: an entry beyond the list's limit
// replaces the last allowed entry instead.

#include <string>
#include <string_view>
#include <vector>

namespace kz {

struct ScanList {
  explicit ScanList(size_t size) : entries(size) {}

  // Entry n, counted from 1; empty for n outside the list.
  const std::string& Entry(size_t n) const;
  size_t size() const { return entries.size(); }

  // Empties every entry; the count becomes 0. Keeps the strings' memory, so
  // a list that is refilled again and again does not allocate.
  void Empty();
  // Stores text as the entry after the count, or, when that would be beyond
  // `limit`, as entry `limit`. Returns false when the list was full.
  bool Store(std::string_view text, size_t limit);

  std::vector<std::string> entries;
  size_t count = 0;
  // Entries from here on are known to be empty, so that emptying a long list
  // touches only what was stored.
  size_t used = 0;
};

}  // namespace kz
