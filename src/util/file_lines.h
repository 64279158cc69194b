#pragma once
// The lines of a text file: split at line feeds, a carriage return before
// the line feed dropped; a last line without a line end counts, the end of
// the file after a line end starts no line.

#include <string_view>
#include <vector>

namespace kz {

inline std::vector<std::string_view> FileLines(std::string_view contents) {
  std::vector<std::string_view> lines;
  while (!contents.empty()) {
    const size_t end = contents.find('\n');
    std::string_view line = contents.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    contents.remove_prefix(end + 1);
  }
  return lines;
}

}  // namespace kz
