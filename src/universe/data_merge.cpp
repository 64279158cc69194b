// The merge of another game file's warps or port lines into the game's files.

#include "universe/data_merge.h"

#include <algorithm>
#include <optional>
#include <string>

#include "base/text.h"
#include "context/program.h"
#include "platform/dos.h"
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

// Takes up to three characters after the first dot, so "old.sct" gives "SCT". Without a dot, npos
// + 1 wraps to 0 and the name's own start would be returned; MergeDataFile rules that out
// beforehand.
std::string ExtensionOf(std::string_view name) {
  const size_t dot = name.find('.');
  return UpperCase(std::string(name.substr(dot + 1, 3)));
}

}  // namespace

namespace {

// The lines of a vector as a NextLine.
NextLine VectorLines(const std::vector<std::string>& lines) {
  return [&lines, at = size_t{0}]() mutable -> std::optional<std::string_view> {
    if (at == lines.size()) return std::nullopt;
    return std::string_view(lines[at++]);
  };
}

// The lines of a file through the line reader.
NextLine ReaderLines(LineReader& reader) {
  return [&reader]() { return reader.Next(); };
}

}  // namespace

void MergeWarpLines(UniverseTables& tables, const std::vector<std::string>& lines,
                    int universe_size) {
  MergeWarpLines(tables, VectorLines(lines), universe_size);
}

void MergeWarpLines(UniverseTables& tables, const NextLine& next, int universe_size) {
  while (std::optional<std::string_view> line = next()) {
    const int sector = SectorAtLineStart(*line);
    // Headers, empty lines and a raw capture's prompts name no sector of
    // this universe.
    if (sector < 1 || sector > universe_size) continue;
    // A line of the other sector width has its warps laid out again in the
    // table's.
    const int width = tables.sector_width;
    const std::string relaid = LineSectorWidth(*line) == width ? "" : RecordFromLine(*line, width);
    const std::string_view rest =
        LineSectorWidth(*line) == width ? Mid(*line, static_cast<size_t>(width) + 2) : relaid;
    if (HasData(tables, sector))
      SetRecord(tables, sector, MergedRecord(RecordText(tables, sector), rest, width));
    else
      SetRecord(tables, sector, rest);
  }
}

std::optional<std::string> MergePortLines(const std::vector<std::string>& game_lines,
                                          const std::vector<std::string>& merge_lines) {
  std::string out;
  const bool merged = MergePortLines(VectorLines(game_lines), VectorLines(merge_lines),
                                     [&out](std::string_view line) {
                                       out += line;
                                       out += kLineEnd;
                                     });
  if (!merged) return std::nullopt;
  return out;
}

bool MergePortLines(const NextLine& game, const NextLine& merge, const WriteLine& write) {
  // One line of each file is held: the next to be written from it.
  struct Side {
    const NextLine& next;
    std::string line;
    bool done = false;
    void Advance() {
      const std::optional<std::string_view> got = next();
      done = !got;
      line = got ? std::string(*got) : std::string();
    }
    // Passes over the lines before the first port line.
    void FirstPortLine() {
      do Advance();
      while (!done && SectorAtLineStart(line) <= 0);
    }
  };
  Side g{game, {}};
  Side m{merge, {}};
  g.FirstPortLine();
  m.FirstPortLine();
  if (g.done || m.done) return false;

  int last_sector = 0;
  const auto put = [&](Side& side) {
    const int sector = SectorAtLineStart(side.line);
    // The reports run up by sector: a line for a sector already written
    // (the report over again) adds nothing.
    if (sector <= 0 || sector > last_sector) write(side.line);
    last_sector = std::max(last_sector, sector);
    side.Advance();
  };
  while (!g.done && !m.done) {
    const int p_number = SectorAtLineStart(g.line);
    const int m_number = SectorAtLineStart(m.line);
    if (m_number < p_number) {
      put(m);
    } else {
      put(g);
      if (m_number == p_number) m.Advance();  // the game's own line wins
    }
  }
  while (!g.done) put(g);
  while (!m.done) put(m);
  return true;
}

std::vector<std::string> ReadFileLines(Program& program, std::string_view name) {
  std::vector<std::string> lines;
  LineReader reader;
  if (reader.Open(program.machine.dos, name))
    while (auto line = reader.Next()) lines.emplace_back(*line);
  // The lines are copies, so they outlast the reader. A missing file and an empty one look the
  // same to the caller.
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
    LineReader reader;
    if (reader.Open(program.machine.dos, file_name))
      MergeWarpLines(program.universe, ReaderLines(reader),
                     EffectiveUniverseSize(program.config.UniverseSize));
    SaveDatabase(program, 0);
    ClearStatusLine(display);
  } else if (kind == "PRT") {
    const Dos& dos = program.machine.dos;
    const std::string prt = program.GameName + ".PRT";
    LineReader merge_reader;
    const bool merge_there = merge_reader.Open(dos, file_name);
    const NextLine merge_lines = [&]() -> std::optional<std::string_view> {
      if (!merge_there) return std::nullopt;
      return merge_reader.Next();
    };
    FileReplacement out = dos.BeginReplace(prt);
    const WriteLine write = [&out](std::string_view line) {
      out.Write(line);
      out.Write(kLineEnd);
    };
    if (!dos.FileExists(prt)) {
      while (std::optional<std::string_view> line = merge_lines()) write(*line);
      out.Commit();
      return;
    }
    LineReader game_reader;
    if (!game_reader.Open(dos, prt) ||
        !MergePortLines(ReaderLines(game_reader), merge_lines, write)) {
      StatusAlert(program, text::kCorruptedFiles, 1);
      return;
    }
    out.Commit();
  }
}

}  // namespace kz
