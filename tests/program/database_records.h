#pragma once
// What `--batch load` shows of a database learned from the practice
// universe, for the download's program tests.

#include <string>
#include <vector>

#include "practice/session.h"
#include "practice/universe.h"

namespace kz::test {

inline std::string RightAligned(int number, size_t width) {
  std::string text = std::to_string(number);
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

inline std::vector<std::string> LinesStartingWith(const std::string& text,
                                                  const std::string& start) {
  std::vector<std::string> lines;
  for (size_t from = 0, end; (end = text.find('\n', from)) != std::string::npos; from = end + 1)
    if (text.compare(from, start.size(), start) == 0)
      lines.push_back(text.substr(from, end - from));
  return lines;
}

// The records of `--batch load` as the game's knowledge gives them: the
// warps of every explored sector in slots of the sector width and one
// blank, then the port code: the class of a trading port the game reports,
// "P0" for sector 1 without one.
inline std::vector<std::string> ExpectedRecords(const practice::Session& game, int width) {
  const practice::Universe& universe = game.universe();
  std::vector<std::string> records;
  for (int s = 1; s <= universe.size; ++s) {
    if (!game.Explored(s)) continue;
    std::string area;
    for (const int warp : universe.At(s).warps)
      area += RightAligned(warp, static_cast<size_t>(width)) + " ";
    area.resize(6 * static_cast<size_t>(width + 1), ' ');
    const int port_class = universe.At(s).port.port_class;
    std::string code = "  ";
    if (port_class >= 1 && port_class <= 8)
      code = "P" + std::to_string(port_class);
    else if (s == 1)
      code = "P0";
    records.push_back("record " + std::to_string(s) + " [" + area + code + "]");
  }
  return records;
}

}  // namespace kz::test
