// The line sort of the exploration menu's file list.

#include <string>
#include <utility>
#include <vector>

#include "analysis/analysis.h"

namespace kz {

namespace {

// DOS upper case: only the letters a to z change.
std::string UpperCased(std::string_view text) {
  std::string upper(text);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

}  // namespace

void SortLines(std::vector<std::string>& lines, int first, int last) {
  if (first < 0 || last >= static_cast<int>(lines.size()) || first >= last) return;
  // The sort keys travel with their lines.
  std::vector<std::string> keys(lines.size());
  for (int i = first; i <= last; ++i)
    keys[static_cast<size_t>(i)] = UpperCased(lines[static_cast<size_t>(i)]);
  auto swap_at = [&](int i, int j) {
    std::swap(lines[static_cast<size_t>(i)], lines[static_cast<size_t>(j)]);
    std::swap(keys[static_cast<size_t>(i)], keys[static_cast<size_t>(j)]);
  };

  // Iterative quicksort: the larger part waits on the stack and the smaller
  // one is sorted next, so the stack stays shallow.
  std::vector<std::pair<int, int>> pending;
  int low = first;
  int high = last;
  for (;;) {
    while (low < high) {
      const std::string pivot = keys[static_cast<size_t>((low + high) / 2)];
      int i = low;
      int j = high;
      while (i <= j) {
        while (keys[static_cast<size_t>(i)] < pivot) ++i;
        while (keys[static_cast<size_t>(j)] > pivot) --j;
        if (i <= j) {
          swap_at(i, j);
          ++i;
          --j;
        }
      }
      if (j - low < high - i) {
        if (i < high) pending.emplace_back(i, high);
        high = j;
      } else {
        if (low < j) pending.emplace_back(low, j);
        low = i;
      }
    }
    if (pending.empty()) break;
    low = pending.back().first;
    high = pending.back().second;
    pending.pop_back();
  }
}

}  // namespace kz
