// The file list of the exploration menu: the names of the current directory
// in up to four columns.

#include <algorithm>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "context/program.h"
#include "platform/dos.h"

namespace kz {

namespace {

constexpr int kNamesPerColumn = 19;
constexpr int kFirstRow = 3;
constexpr int kColumnStep = 18;
constexpr int kLastColumnStart = 61;  // columns start before column 62
constexpr size_t kShownLength = 12;
constexpr int kListColourValue = 128 + 15;  // white by exclusive-or

bool IsSoundFile(std::string_view name) {
  std::string upper(name);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper.find(".SND") != std::string::npos;
}

// The first column moves left as the list grows, so that the columns stay
// centred.
int FirstColumn(int count) {
  if (count <= kNamesPerColumn) return 34;
  if (count <= 2 * kNamesPerColumn) return 24;
  if (count <= 3 * kNamesPerColumn) return 16;
  return 6;
}

}  // namespace

int CollectFileList(const Dos& dos, std::vector<std::string>& view_buffer) {
  view_buffer.assign(kFileListEntries + 1, std::string());
  int count = 0;
  for (const std::string& name : dos.FindFiles("*.*")) {
    if (IsSoundFile(name)) continue;
    view_buffer[static_cast<size_t>(++count)] = name;
    if (count == kFileListEntries) break;
  }
  SortLines(view_buffer, 1, count);
  return count;
}

int ShowFileList(Program& program, std::vector<std::string>& view_buffer) {
  const int count = CollectFileList(program.machine.dos, view_buffer);
  Display& display = program.machine.display;
  const int first_column = FirstColumn(count);
  for (int k = 0; k < count; ++k) {
    int column = first_column + kColumnStep * (k / kNamesPerColumn);
    if (column > kLastColumnStart) break;
    display.SetCursor(kFirstRow + k % kNamesPerColumn, column);
    display.PrintText(view_buffer[static_cast<size_t>(k + 1)].substr(0, kShownLength),
                      kListColourValue);
  }
  return count;
}

}  // namespace kz
