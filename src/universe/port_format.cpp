// The port-file formatter: the MajorBBS game's port reports in the column
// layout of the program's .PRT file.

#include "universe/port_format.h"

#include "base/text.h"
#include "context/program.h"
#include "ui/graphics.h"
#include "universe/data_merge.h"
#include "universe/universe.h"
#include "universe/universe_texts.h"

namespace kz {

namespace {

namespace text = universe_text;

constexpr int kFormattingX = 159;
constexpr size_t kFieldWidth = 12;
constexpr size_t kFieldColumns[] = {6, 18, 30};
constexpr size_t kWideAmountColumns[] = {8, 20, 32};
constexpr size_t kLongLine = 40;

// Columns column .. column + length - 1 of line replaced by text (the line
// is padded with blanks to reach them).
void ReplaceColumns(std::string& line, size_t column, size_t length, std::string_view text) {
  if (line.size() < column - 1 + length) line.resize(column - 1 + length, ' ');
  line.replace(column - 1, length, text);
}

void EraseColumn(std::string& line, size_t column) {
  if (column >= 1 && column <= line.size()) line.erase(column - 1, 1);
}

std::string UpToFirstBlank(std::string_view text) {
  return std::string(text.substr(0, text.find(' ')));
}

std::string LastFour(std::string_view text) {
  return std::string(text.size() > 4 ? text.substr(text.size() - 4) : text);
}

// The "L" layout writes five-digit amounts one column wider.
void CloseUpWideAmounts(std::string& line) {
  const size_t shift = static_cast<size_t>(LineSectorWidth(line) - kNarrowSectorWidth);
  if (line.size() <= kLongLine + shift) return;
  for (size_t u : kWideAmountColumns) {
    u += shift;
    const std::string_view from = Mid(line, u);
    if (from.find(' ') == 5) EraseColumn(line, u - 1);
  }
}

// One product field of the "M" layout rebuilt in 12 columns.
void RebuildField(std::string& line, size_t u) {
  std::string field = Trim(Mid(line, u, kFieldWidth));
  if (!EndsWith(field, "%")) {
    // A wider field: its percentage runs into the 13th column.
    field = Trim(Mid(line, u, kFieldWidth + 1));
    EraseColumn(line, u + 8);
  }
  std::string rebuilt;
  if (StartsWith(field, "-")) {
    const std::string body = TrimLeft(std::string_view(field).substr(1));
    rebuilt = "-" + RightAlign(UpToFirstBlank(body) + " " + LastFour(body) + " ", 11);
  } else {
    rebuilt = RightAlign(" " + UpToFirstBlank(field) + " " + LastFour(field) + " ", 12);
  }
  ReplaceColumns(line, u, kFieldWidth, rebuilt);
}

}  // namespace

std::string FormattedPortText(const std::vector<std::string>& lines, std::string_view version) {
  const bool l_layout = version == "L" || version == "l";
  std::string out = "\r\n";
  for (size_t i = 1; i < lines.size(); ++i) {
    std::string line = lines[i];
    if (l_layout) {
      CloseUpWideAmounts(line);
    } else {
      if (SectorAtLineStart(line) <= 0) continue;
      // A 5-column line has every field one column further right.
      const size_t shift = static_cast<size_t>(LineSectorWidth(line) - kNarrowSectorWidth);
      for (size_t u : kFieldColumns) RebuildField(line, u + shift);
    }
    out += line;
    out += "\r\n";
  }
  return out;
}

void FormatPortFile(Program& program, std::string_view version) {
  const std::string prt = program.GameName + ".PRT";
  if (!program.machine.dos.FileExists(prt)) return;
  Display& display = program.machine.display;
  ClearStatusLine(display);
  GraphicsPrint(display, 0, text::kFormatting, kFormattingX, kStatusTextY, kYellow, kLightBlue, 8);
  const std::string formatted = FormattedPortText(ReadFileLines(program, prt), version);
  program.machine.dos.ReplaceFile(prt, formatted);
  ClearStatusLine(display);
}

}  // namespace kz
