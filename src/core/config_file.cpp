#include "core/config_file.h"

#include <fstream>
#include <optional>
#include <system_error>
#include <vector>

#include "base/text.h"
#include "context/config.h"
#include "context/macro_variables.h"
#include "context/program.h"

namespace kz {

namespace {

constexpr char kLineEnd[] = "\r\n";
constexpr char kEmptyMark[] = "*";
constexpr char kEndOfFileMark = 26;
constexpr size_t kPortAlertLength = 7;  // "Class 3"
constexpr size_t kZoneWidth = 14;

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

// Lines cut at LF with a CR before it dropped; an empty piece after the last
// line end, or a DOS end-of-file mark there, is not a line.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (text.empty() && line.size() == 1 && line[0] == kEndOfFileMark) break;
    lines.push_back(line);
  }
  return lines;
}

// Characters first .. first + count - 1 of a line, counted from 1; what lies
// beyond the end is missing.
std::string_view Columns(std::string_view line, size_t first,
                         size_t count = std::string_view::npos) {
  if (first > line.size()) return {};
  return line.substr(first - 1, count);
}

// Blank-separated items of lines 1 to 3: numbers, then a final text.
class ItemReader {
 public:
  explicit ItemReader(std::string_view line) : line_(line) {}

  // The next item as a number: its sign and leading digits (0 when it has
  // none). Nothing when the line has no more items.
  std::optional<int64_t> Number() {
    SkipBlanks();
    if (at_ == line_.size()) return std::nullopt;
    const size_t start = at_;
    while (at_ < line_.size() && !IsBlank(line_[at_])) ++at_;
    std::string_view item = line_.substr(start, at_ - start);
    bool negative = false;
    if (!item.empty() && item[0] == '-') {
      negative = true;
      item.remove_prefix(1);
    }
    int64_t value = 0;
    // Nine digits are more than any setting needs and cannot overflow.
    for (size_t i = 0; i < item.size() && i < 9 && item[i] >= '0' && item[i] <= '9'; ++i)
      value = value * 10 + (item[i] - '0');
    return negative ? -value : value;
  }

  // The rest of the line without its leading and trailing blanks; nothing
  // when that is empty.
  std::optional<std::string> Text() {
    SkipBlanks();
    std::string rest = TrimRight(line_.substr(at_));
    at_ = line_.size();
    if (rest.empty()) return std::nullopt;
    return rest;
  }

 private:
  void SkipBlanks() {
    while (at_ < line_.size() && IsBlank(line_[at_])) ++at_;
  }

  std::string_view line_;
  size_t at_ = 0;
};

template <typename Field>
void ReadNumber(ItemReader& items, Field& field) {
  if (std::optional<int64_t> value = items.Number()) field = static_cast<Field>(*value);
}

std::string MarkIfEmpty(const std::string& value) { return value.empty() ? kEmptyMark : value; }

}  // namespace

std::string ConfigFileName(const Program& program) { return program.GameName + ".cfg"; }

std::string ConfigFileText(const Configuration& config, const MacroVariables& vars) {
  std::string text;
  text += FormatNumber(config.SoundOn) + FormatNumber(config.SpaceGraphics) + config.PrinterPort;
  text += kLineEnd;
  text += ZoneLine()
              .Add(FormatNumber(config.CommPort))
              .Add(FormatNumber(config.Handshaking))
              .Add(config.PortAlert1)
              .NextZone(config.PortAlert2)
              .text();
  text += kLineEnd;
  text += FormatNumber(config.IrqLine) + FormatNumber(config.BaudRate) +
          FormatNumber(config.UniverseSize);
  text += kLineEnd;
  text += ZoneLine()
              .Add(MarkIfEmpty(vars[kPlanetScannerVar]))
              .NextZone(MarkIfEmpty(vars[kTranswarpVar]))
              .NextZone(MarkIfEmpty(vars[kShipPasswordVar]))
              .text();
  text += kLineEnd;
  text += ZoneLine()
              .Add(vars[kSellPercentVar])
              .NextZone(vars[kBuyPercentVar])
              .NextZone(vars[kStepPercentVar])
              .NextZone(vars[kPairedThresholdVar])
              .text();
  text += kLineEnd;
  return text;
}

void ParseConfigFile(std::string_view text, Configuration& config, MacroVariables& vars) {
  const std::vector<std::string_view> lines = SplitLines(text);
  if (lines.size() >= 1) {
    ItemReader items(lines[0]);
    ReadNumber(items, config.SoundOn);
    ReadNumber(items, config.SpaceGraphics);
    if (std::optional<std::string> port = items.Text()) config.PrinterPort = *port;
  }
  if (lines.size() >= 2) {
    ItemReader items(lines[1]);
    ReadNumber(items, config.CommPort);
    ReadNumber(items, config.Handshaking);
    // The two alerts are read as one text: the first and the last 7
    // characters.
    if (std::optional<std::string> alerts = items.Text()) {
      config.PortAlert1 = alerts->substr(0, kPortAlertLength);
      config.PortAlert2 = alerts->size() > kPortAlertLength
                              ? alerts->substr(alerts->size() - kPortAlertLength)
                              : *alerts;
    }
  }
  if (lines.size() >= 3) {
    ItemReader items(lines[2]);
    ReadNumber(items, config.IrqLine);
    ReadNumber(items, config.BaudRate);
    ReadNumber(items, config.UniverseSize);
  }
  if (lines.size() >= 4) {
    const std::string_view line = lines[3];
    vars[kPlanetScannerVar] = std::string(Columns(line, 1, 3));
    vars[kTranswarpVar] = std::string(Columns(line, 1 + kZoneWidth, 3));
    vars[kShipPasswordVar] = std::string(Columns(line, 1 + 2 * kZoneWidth));
    for (int var : {kShipPasswordVar, kTranswarpVar, kPlanetScannerVar})
      if (TrimRight(vars[var]) == kEmptyMark) vars[var].clear();
  }
  // Files written before the percentages were kept have four lines; a blank
  // line after them (an editor's) counts as none, so the presets stay.
  if (lines.size() >= 5 && !Trim(lines[4]).empty()) {
    const std::string_view line = lines[4];
    vars[kSellPercentVar] = TrimRight(Columns(line, 1, kZoneWidth));
    vars[kBuyPercentVar] = TrimRight(Columns(line, 1 + kZoneWidth, kZoneWidth));
    vars[kStepPercentVar] = TrimRight(Columns(line, 1 + 2 * kZoneWidth, kZoneWidth));
    vars[kPairedThresholdVar] = TrimRight(Columns(line, 1 + 3 * kZoneWidth));
  }
}

void ReadConfigFile(Program& program) {
  std::optional<std::string> text = program.machine.dos.ReadFile(ConfigFileName(program));
  if (text) ParseConfigFile(*text, program.config, program.vars);
}

void WriteConfigFile(Program& program) {
  // The file holds the ship password: only its owner may read it.
  program.machine.dos.ReplaceFile(ConfigFileName(program),
                                  ConfigFileText(program.config, program.vars), true);
}

}  // namespace kz
