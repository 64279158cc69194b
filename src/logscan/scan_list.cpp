/*
 * Stores lines in a fixed set of reusable strings, with `used` bounding what Empty() must clear.
 */
#include "logscan/scan_list.h"

namespace kz {

const std::string& ScanList::Entry(size_t n) const {
  static const std::string kEmpty;
  if (n == 0 || n > entries.size()) return kEmpty;
  return entries[n - 1];
}

void ScanList::Empty() {
  for (size_t i = 0; i < used; ++i) entries[i].clear();
  count = 0;
  used = 0;
}

bool ScanList::Store(std::string_view text, size_t limit) {
  if (limit > entries.size()) limit = entries.size();
  if (limit == 0) return false;
  bool room = count < limit;
  if (room) ++count;
  // With a limit of 3, a fourth text overwrites entry 3, count stays 3 and the result is false.
  const size_t n = room ? count : limit;
  entries[n - 1].assign(text);
  if (n > used) used = n;
  return room;
}

}  // namespace kz
