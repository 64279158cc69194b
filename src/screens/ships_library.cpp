// The ship's library: its menu, its key loop, and the pages it shows.

#include "screens/ships_library.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "base/text.h"
#include "context/program.h"
#include "core/line_viewer.h"
#include "platform/colours.h"
#include "platform/keyboard.h"
#include "sound/sound.h"
#include "ui/alerts.h"
#include "ui/console_lights.h"
#include "ui/graphics.h"
#include "ui/menu_frame.h"
#include "ui/sprites.h"
#include "ui/status_prompt.h"
#include "ui/stroke_font.h"
#include "universe/line_reader.h"
#include "universe/universe.h"

namespace kz {

namespace {

using namespace ui_text;

// The area the library covers and the panel it draws there.
constexpr int kCoveredBottom = 200;
constexpr int kWorkLeft = 9;
constexpr int kWorkTop = 8;
constexpr int kWorkBottom = 193;
constexpr int kActionRight = 622;  // cleared before each action
constexpr int kMenuRight = 631;    // cleared when the menu is drawn
constexpr int kFileRight = 630;    // cleared before a file is shown

constexpr int kFirstLabelY = 70;
constexpr int kLabelStep = 13;
constexpr int kLabelX[] = {38, 205, 418};
constexpr int kKeyX[] = {18, 185, 398};

constexpr int kPressAnyKeyX = 162;
constexpr int kPressAnyKeyAdvance = 10;

// The memory rule's reckoning.
constexpr int64_t kBytesPerLine = 152;
constexpr int64_t kReserveBytes = 2000;

// The data files: a key's place in kDataFileKeys picks the 4-character
// extension at the same place in kDataFileExtensions.
constexpr std::string_view kDataFileKeys = " T   O   B   D   G   A   E   N";
constexpr std::string_view kDataFileExtensions = ".Trd.One.Bst.End.Dat.Ast.EP .Not";
constexpr std::string_view kDatExtension = ".DAT";
// A section of the game-statistics file ends at its rule line.
constexpr std::string_view kSectionRule = "--------";

constexpr int kFileNameLength = 34;

// One visit of the library: whether the database has handed its memory back
// for a long file (it is loaded again on leaving), and how free memory is
// measured.
struct LibraryVisit {
  Program& program;
  int64_t (*free_memory_bytes)();
  bool saved_database = false;
};

void PrintOnPanel(Program& program, std::string_view text, int x, int y, int fg, int advance) {
  GraphicsPrint(program.machine.display, 0, text, x, y, fg, kLightGrey, advance);
}

void PressAnyKeyToReturn(Program& program) {
  Display& display = program.machine.display;
  ClearStatusLine(display);
  GraphicsPrint(display, 0, kLibraryPressAnyKey, kPressAnyKeyX, kStatusTextY, kWhite, kLightBlue,
                kPressAnyKeyAdvance);
  WaitKeyWithLights(program);
}

// The memory rule for n lines; once the database has been handed back it
// is not applied again during the visit.
int ApplyMemoryRule(LibraryVisit& visit, int n) {
  if (visit.saved_database) return n;
  if (!LinesAfterMemoryHandBack(n, visit.free_memory_bytes())) return n;
  SaveDatabase(visit.program, 1);
  visit.saved_database = true;
  // What is free once the table has shrunk decides how much fits.
  const std::optional<int> fits = LinesAfterMemoryHandBack(n, visit.free_memory_bytes());
  return fits ? std::min(n, *fits) : n;
}

void ShowFromTop(Program& program, const ViewBuffer& buffer, int count) {
  ShowViewRecords(program, buffer, 1, std::min(kViewPageLines, count), count);
}

// X I P L F M: a section of the game-statistics file, from its header line
// to its rule line.
void ShowDatSection(LibraryVisit& visit, const LibraryEntry& entry) {
  Program& program = visit.program;
  const Dos& dos = program.machine.dos;
  const std::string dat_name = program.GameName + std::string(kDatExtension);
  LineReader reader;
  if (!reader.Open(dos, dat_name)) {
    StatusAlert(program, kLibraryNoDatFile, 1);
    return;
  }
  std::optional<std::string_view> line;
  while ((line = reader.Next()) && !EndsWith(*line, entry.section)) {
  }
  if (!line) {
    StatusAlert(program, kLibrarySectionNotFound, 1);
    return;
  }
  const std::string header(*line);
  const int limit = ApplyMemoryRule(visit, entry.section_limit);
  ViewBuffer buffer;
  bool ended_by_file = false;
  if (limit >= 1) buffer.Add(header);
  while (buffer.Count() < limit) {
    line = reader.Next();
    if (!line) {
      ended_by_file = true;
      break;
    }
    buffer.Add(std::string(*line));
    if (EndsWith(*line, kSectionRule)) break;
  }
  reader.Close();
  // The last record read is the rule line, or the one past the limit; a
  // section that runs to the end of the file (the busted ports, which the
  // program appends last) is shown to its last line.
  const int count = ended_by_file ? buffer.Count() : std::max(0, buffer.Count() - 1);
  ShowFromTop(program, buffer, count);
}

// The name a file key shows, and where it is.
struct LibraryFile {
  std::string name;
  std::optional<std::filesystem::path> path;
};

// Asks for the name of any file, over the directory list.
std::string AskForFileName(Program& program) {
  std::vector<std::string> names;
  ShowFileList(program, names);
  PrintOnPanel(program, kLibraryFileListTitle, 176, 177, kBlack, 8);
  PrintOnPanel(program, kLibraryFileListHint, 38, 185, kRed, 7);
  std::string answer;
  StatusPrompt(program, kLibraryFileQuestion, answer, kFileNameLength, kQuestionStyle,
               program.config.SoundOn == 1 ? 1 : 0);
  return answer;
}

LibraryFile FindLibraryFile(Program& program, char key) {
  const Dos& dos = program.machine.dos;
  LibraryFile file;
  auto in_directory = [&](const std::string& name) -> std::optional<std::filesystem::path> {
    if (Trim(name).empty()) return std::nullopt;
    std::filesystem::path path = dos.Resolve(name);
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    return path;
  };
  switch (key) {
    case 'W':
    case 'V':
      // Our catalogues: a copy in the game's directory comes first.
      file.name = std::string(key == 'W' ? kLibraryPlanetCatalogue : kLibraryShipCatalogue);
      file.path = program.machine.FindResource(file.name);
      break;
    case 'Z':
      file.name = AskForFileName(program);
      file.path = in_directory(file.name);
      break;
    default:
      file.name = LibraryDataFileName(key, program.GameName).value_or("");
      file.path = in_directory(file.name);
      break;
  }
  return file;
}

std::string MissingFileMessage(char key, const std::string& name) {
  switch (key) {
    case 'W':
    case 'V':
      return std::string(kLibraryMissingCatalogue) + name +
             std::string(kLibraryMissingCatalogueEnd);
    case 'Z':
      return std::string(kLibraryFileNotFound);
    case 'E':
      return std::string(kLibraryNoProbeFile);
    default:
      return std::string(kLibraryNoDataFile);
  }
}

// The lines of a file as the viewer pages through them: where every
// kStep-th line starts, and the kStep lines around the record last shown,
// so a file of any size costs little memory.
class FilePages {
 public:
  static constexpr int kStep = 256;

  // Counts the lines and notes where the steps start; false when the file
  // cannot be read.
  bool Index(const std::filesystem::path& path) {
    path_ = path;
    LineReader reader;
    if (!reader.Open(path)) return false;
    for (;;) {
      const LineReader::Position at = reader.Tell();
      if (!reader.Next()) break;
      if (count_ % kStep == 0) starts_.push_back(at);
      ++count_;
    }
    return true;
  }
  int count() const { return count_; }

  // Line i (from 1), as much of it as a record shows; empty past the end
  // (a file that shrank since it was counted).
  std::string Line(int i) {
    const int step = (i - 1) / kStep;
    if (step != cached_step_) Load(step);
    const size_t at = static_cast<size_t>((i - 1) % kStep);
    return at < cached_.size() ? cached_[at] : std::string();
  }

 private:
  void Load(int step) {
    cached_step_ = step;
    cached_.clear();
    LineReader reader;
    if (step < 0 || step >= static_cast<int>(starts_.size()) || !reader.Open(path_) ||
        !reader.Seek(starts_[static_cast<size_t>(step)]))
      return;
    while (static_cast<int>(cached_.size()) < kStep) {
      const std::optional<std::string_view> line = reader.Next();
      if (!line) break;
      cached_.emplace_back(line->substr(0, kViewLineWidth));
    }
  }

  std::filesystem::path path_;
  std::vector<LineReader::Position> starts_;
  int count_ = 0;
  int cached_step_ = -1;
  std::vector<std::string> cached_;
};

// T O B D G N E A W V Z: a whole file, as far as memory allows.
void ShowFile(LibraryVisit& visit, char key) {
  Program& program = visit.program;
  const LibraryFile file = FindLibraryFile(program, key);
  auto pages = std::make_shared<FilePages>();
  if (!file.path || !pages->Index(*file.path)) {
    StatusAlert(program, MissingFileMessage(key, file.name), 1);
    return;
  }
  int n = pages->count();
  if (n >= kViewPageLines) n = ApplyMemoryRule(visit, n);
  ViewBuffer buffer;
  buffer.paged = [pages](int i) { return pages->Line(i); };
  buffer.paged_count = n;
  program.machine.display.FilledBox(kWorkLeft, kWorkTop + 1, kFileRight, kWorkBottom, kLightGrey);
  ShowFromTop(program, buffer, n);
}

void ShowScrollBackEntry(Program& program) {
  const ViewBuffer buffer = ScrollBackView(program);
  const int count = buffer.Count();
  ShowViewRecords(program, buffer, count - (kViewPageLines - 1), count, count);
}

const LibraryEntry* FindEntry(char key) {
  for (const LibraryEntry& entry : kLibraryEntries)
    if (entry.key == key) return &entry;
  return nullptr;
}

void Act(LibraryVisit& visit, const LibraryEntry& entry) {
  Program& program = visit.program;
  switch (entry.key) {
    case 'H':
      ShowIconHelp(program);
      return;
    case 'C':
      ShowPortClasses(program);
      return;
    case 'S':
      ShowScrollBackEntry(program);
      return;
    default:
      break;
  }
  if (!entry.section.empty())
    ShowDatSection(visit, entry);
  else
    ShowFile(visit, entry.key);
}

void RunLibrary(LibraryVisit& visit) {
  Program& program = visit.program;
  Display& display = program.machine.display;
  for (;;) {
    DrawLibraryMenu(program);
    const std::string key = WaitKeyWithLights(program);
    if (key.size() != 1) continue;
    if (key[0] == keys::kEnter || key[0] == keys::kEscape) return;
    const LibraryEntry* entry = FindEntry(UpperChar(key[0]));
    display.FilledBox(kWorkLeft, kWorkTop, kActionRight, kWorkBottom, kLightGrey);
    if (entry) Act(visit, *entry);
  }
}

}  // namespace

std::optional<std::string> LibraryDataFileName(char key, std::string_view game_name) {
  if (key == ' ') return std::nullopt;
  const size_t at = kDataFileKeys.find(key);
  if (at == std::string_view::npos) return std::nullopt;
  const size_t slot = (at - 1) / 4 * 4;
  return TrimRight(std::string(game_name) + std::string(kDataFileExtensions.substr(slot, 4)));
}

std::optional<int> LinesAfterMemoryHandBack(int64_t n, int64_t free_bytes) {
  if (n * kBytesPerLine <= free_bytes) return std::nullopt;
  const double fits = static_cast<double>(free_bytes - kReserveBytes) / kBytesPerLine;
  return static_cast<int>(std::max<int64_t>(0, RoundEven(fits)));
}

void DrawLibraryMenu(Program& program) {
  Display& display = program.machine.display;
  display.FilledBox(kWorkLeft, kWorkTop, kMenuRight, kWorkBottom, kLightGrey);
  ClearStatusLine(display);
  DrawFramedBox(display, 30, 20, 153, 18, kDarkGrey, kWhite, kLightGrey, 0);
  PrintOnPanel(program, kLibraryIntroLine1, 238, 22, kDarkGrey, 8);
  PrintOnPanel(program, kLibraryIntroLine2, 256, 32, kDarkGrey, 8);
  GraphicsPrint(display, 0, kLibrarian, 120, kStatusTextY, kYellow, kLightBlue, 8);

  int row_in_column[3] = {0, 0, 0};
  for (const LibraryEntry& entry : kLibraryEntries) {
    const int column = entry.column - 1;
    const int y = kFirstLabelY + kLabelStep * row_in_column[column]++;
    PrintOnPanel(program, entry.label, kLabelX[column], y, kBlack, 7);
    const char key_text[] = {entry.key, '>'};
    PrintOnPanel(program, std::string_view(key_text, 2), kKeyX[column], y, kRed, 7);
  }

  DrawWideText(program, 50, 33, kLibraryTitle, kBlack);
  DrawWideText(program, 49, 32, kLibraryTitle, kYellow);
}

void ShowPortClasses(Program& program) {
  PrintOnPanel(program, kPortClassHeading, 206, 28, kRed, 7);
  PrintOnPanel(program, std::string(40, '\xCD'), 170, 38, kDarkGrey, 7);
  for (int c = 1; c <= 9; ++c) {
    const int y = 50 + 13 * (c - 1);
    PrintOnPanel(program, "Class " + std::to_string(c), 120, y, kDarkGrey, 7);
    PrintOnPanel(program, kPortClassPatterns[c - 1], 220, y, kBlack, 7);
  }
  PressAnyKeyToReturn(program);
}

void ShowIconHelp(Program& program) {
  Display& display = program.machine.display;
  const SpriteTable& icons = program.ui.sprites;
  auto place = [&](const ImageBlock& icon, int x, int y) {
    display.Place(x, y, icon, PlaceMode::kReplace);
  };
  place(icons.IconLibrary, 65, 16);
  place(icons.IconShipControl, 189, 16);
  place(icons.IconCaptureFile, 313, 16);
  place(icons.IconDataMenu, 437, 16);
  place(icons.IconMap, 562, 16);
  PrintOnPanel(program, kIconLabels[0], 36, 48, kDarkGrey, 8);
  PrintOnPanel(program, kIconLabels[1], 36, 56, kDarkGrey, 8);

  place(icons.IconExplore, 59, 79);
  place(icons.IconMacro, 185, 79);
  place(icons.IconConfig, 311, 79);
  place(icons.IconDos, 437, 79);
  place(icons.IconRunProgram, 563, 79);
  PrintOnPanel(program, kIconLabels[2], 18, 109, kDarkGrey, 8);
  PrintOnPanel(program, kIconLabels[3], 18, 117, kDarkGrey, 8);

  place(icons.IconExit, 55, 142);
  place(icons.IconToggle, 157, 138);
  place(icons.IconReset, 259, 138);
  display.FilledBox(361, 138, 383, 159, kYellow);
  place(icons.IconCim, 361, 138);
  place(icons.IconPrinter, 459, 138);
  place(icons.IconBlackBox, 565, 140);
  PrintOnPanel(program, kIconLabels[4], 56, 170, kDarkGrey, 8);
  PrintOnPanel(program, kIconLabels[5], 40, 178, kDarkGrey, 8);
  PressAnyKeyToReturn(program);
}

void ShipsLibrary(Program& program) { ShipsLibrary(program, &Dos::FreeMemoryBytes); }

void ShipsLibrary(Program& program, int64_t (*free_memory_bytes)()) {
  Display& display = program.machine.display;
  MenuFrame frame(program,
                  {.button = kLibraryButton,
                   .saved = {0, 0, kScreenWidth - 1, kCoveredBottom},
                   .cleared = {0, 0, kScreenWidth - 1, 201},
                   .clear_status_line = true},
                  &program.screen_buffer);
  DrawBevelPanel(display, 0, 0, 640, 201, kWhite, kDarkGrey, kLightGrey);
  DrawFramedBox(display, 7, 6, 627, 189, kDarkGrey, kWhite, kLightGrey, 0);

  LibraryVisit visit{program, free_memory_bytes};
  try {
    RunLibrary(visit);
  } catch (...) {
    // Whatever ends the run here, the rest of the program (the exit's save
    // above all) must never see the shrunk sector table.
    if (visit.saved_database) {
      WriteBustedList(program);
      LoadDatabase(program);
    }
    throw;
  }
  if (visit.saved_database) {
    WriteBustedList(program);
    LoadDatabase(program);
  }
}

}  // namespace kz
