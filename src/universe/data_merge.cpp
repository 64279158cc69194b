// The merge of another game file's warps or port lines into the game's files.

#include "universe/data_merge.h"

#include <string>

#include "base/text.h"
#include "context/program.h"
#include "platform/keyboard.h"
#include "sound/sound.h"
#include "ui/alerts.h"
#include "ui/graphics.h"
#include "universe/line_reader.h"
#include "universe/universe.h"
#include "universe/universe_texts.h"

namespace kz {

namespace {

namespace text = universe_text;

constexpr int kMergingX = 171;
constexpr std::string_view kLineEnd = "\r\n";

// The warp fields of a record's slots (of `width` columns), as numbers.
bool HoldsWarp(std::string_view record, int warp, size_t width) {
  for (size_t at = 0; at + width <= record.size(); at += width + 1)
    if (SectorFieldNumber(record.substr(at, width)) == warp) return true;
  return false;
}

// rest: warp slots in the table's width.
std::string MergedRecord(std::string_view record, std::string_view rest, int sector_width) {
  const size_t width = static_cast<size_t>(sector_width);
  std::string merged = TrimRight(record.substr(0, WarpAreaLength(sector_width)));
  while (!rest.empty()) {
    const std::string_view field = rest.substr(0, width);
    rest.remove_prefix(std::min(rest.size(), width + 1));
    const int warp = SectorFieldNumber(field);
    // Blank padding behind the last warp is not a warp.
    if (warp <= 0 || HoldsWarp(merged, warp, width)) continue;
    merged += ' ';
    merged += field;
  }
  return merged;
}

std::string ExtensionOf(std::string_view name) {
  const size_t dot = name.find('.');
  return UpperCase(std::string(name.substr(dot + 1, 3)));
}

}  // namespace

void MergeWarpLines(UniverseTables& tables, const std::vector<std::string>& lines,
                    int universe_size) {
  for (const std::string& line : lines) {
    const int sector = SectorAtLineStart(line);
    // Headers, empty lines and a raw capture's prompts name no sector of
    // this universe.
    if (sector < 1 || sector > universe_size) continue;
    // A line of the other sector width has its warps laid out again in the
    // table's.
    const int width = tables.sector_width;
    const std::string relaid = LineSectorWidth(line) == width ? "" : RecordFromLine(line, width);
    const std::string_view rest =
        LineSectorWidth(line) == width ? Mid(line, static_cast<size_t>(width) + 2) : relaid;
    if (HasData(tables, sector))
      SetRecord(tables, sector, MergedRecord(RecordText(tables, sector), rest, width));
    else
      SetRecord(tables, sector, rest);
  }
}

std::optional<std::string> MergePortLines(const std::vector<std::string>& game_lines,
                                          const std::vector<std::string>& merge_lines) {
  auto first_port_line = [](const std::vector<std::string>& lines) {
    size_t at = 0;
    while (at < lines.size() && SectorAtLineStart(lines[at]) <= 0) ++at;
    return at;
  };
  size_t g = first_port_line(game_lines);
  size_t m = first_port_line(merge_lines);
  if (g == game_lines.size() || m == merge_lines.size()) return std::nullopt;

  std::string out;
  auto write = [&](const std::string& line) {
    out += line;
    out += kLineEnd;
  };
  while (g < game_lines.size() && m < merge_lines.size()) {
    const int p_number = SectorAtLineStart(game_lines[g]);
    const int m_number = SectorAtLineStart(merge_lines[m]);
    if (m_number < p_number) {
      write(merge_lines[m++]);
    } else {
      write(game_lines[g++]);
      if (m_number == p_number) ++m;  // the game's own line wins
    }
  }
  for (; g < game_lines.size(); ++g) write(game_lines[g]);
  for (; m < merge_lines.size(); ++m) write(merge_lines[m]);
  return out;
}

std::vector<std::string> ReadFileLines(Program& program, std::string_view name) {
  std::vector<std::string> lines;
  LineReader reader;
  if (reader.Open(program.machine.dos, name))
    while (auto line = reader.Next()) lines.emplace_back(*line);
  return lines;
}

void MergeDataFile(Program& program, std::string_view file_name) {
  Display& display = program.machine.display;
  if (file_name.find('.') == std::string_view::npos) {
    StatusAlert(program, text::kNeedExtension, 1);
    return;
  }
  const std::string kind = ExtensionOf(file_name);
  if (kind == "SCT" || kind == "WRP") {
    ClearStatusLine(display);
    GraphicsPrint(display, 0, text::kMerging, kMergingX, kStatusTextY, kYellow, kLightBlue, 8);
    MergeWarpLines(program.universe, ReadFileLines(program, file_name),
                   EffectiveUniverseSize(program.config.UniverseSize));
    SaveDatabase(program, 0);
    ClearStatusLine(display);
  } else if (kind == "PRT") {
    const Dos& dos = program.machine.dos;
    const std::string prt = program.GameName + ".PRT";
    const std::vector<std::string> merge_lines = ReadFileLines(program, file_name);
    if (!dos.FileExists(prt)) {
      std::string copy;
      for (const std::string& line : merge_lines) copy += line + std::string(kLineEnd);
      dos.ReplaceFile(prt, copy);
      return;
    }
    std::optional<std::string> merged = MergePortLines(ReadFileLines(program, prt), merge_lines);
    if (!merged) {
      StatusAlert(program, text::kCorruptedFiles, 1);
      return;
    }
    dos.ReplaceFile(prt, *merged);
  }
}

}  // namespace kz
