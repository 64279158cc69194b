// The level scanners and the warp-file assembly. The scans drive the game's
// course plotter through the interrogation mode; every line received while a
// course is plotted passes the capture hook, which writes the level file and
// notes the sectors the route passed, so that they need no course of their
// own.

#include "analysis/level_scan.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "analysis/analysis_texts.h"
#include "analysis/ether_probe.h"
#include "base/text.h"
#include "context/program.h"
#include "core/receive_pump.h"
#include "core/script_runner.h"
#include "core/terminal_control.h"
#include "macro/run_macro.h"
#include "platform/keyboard.h"
#include "sound/sound.h"
#include "ui/alerts.h"
#include "ui/console_lights.h"
#include "ui/graphics.h"
#include "ui/level_panel_screen.h"
#include "ui/menu_frame.h"
#include "ui/status_prompt.h"
#include "universe/download.h"
#include "universe/line_reader.h"
#include "universe/universe.h"
#include "universe/universe_texts.h"

namespace kz {

namespace {

namespace text = analysis_text;

// Maps the universe by having the game plot courses and turning the printed routes into warp
// records. LevelDiagramAction takes one key from the panel and RunChoice starts the levels, the
// warp assembly or the route file. A level collects its text in the LevelCapture of the shared
// LevelRun and writes it only when it finishes without Escape. AssembleWarps then reads the level
// files into a scratch table that stands in program.universe in place of the database, so its
// callers must load the database again. Level 3 uses that table to find the sectors that still
// need a course.
constexpr int kLevelButton = 6;
constexpr int kPanelBottom = 200;
// The sector being plotted, in the control-panel box.
constexpr int kSectorBoxLeft = 304;
constexpr int kSectorBoxTop = 104;
constexpr int kSectorBoxRight = 357;
constexpr int kSectorBoxBottom = 112;
constexpr int kSectorX = 316;
constexpr int kSectorY = 105;
// The assembly's progress box: filled up to one x per level file.
constexpr int kProgressLeft = 290;
constexpr int kProgressTop = 104;
constexpr int kProgressRight = 370;
constexpr int kProgressBottom = 112;
// The last entry equals kProgressRight, so the third level fills the whole box.
constexpr std::array<int, 3> kProgressLevelRight = {317, 344, 370};
constexpr int kEngagedX = 194;
constexpr int kLevel3EngagedX = 202;

constexpr std::string_view kLevelTune = "l16 b g";

constexpr std::array<const char*, 3> kLevelExtensions = {".LV1", ".LV2", ".LV3"};
// The level file's lines kept in memory before they go on to the file.
constexpr size_t kLevelPendingBytes = 64 * 1024;
// A plotted route element is at most "(12345) > "; the slack covers the
// plotter's title and questions.
constexpr int64_t kPlotBytesPerSector = 12;
constexpr int64_t kPlotSlackBytes = 16 * 1024;

int UniverseSizeOf(const Program& program) {
  return EffectiveUniverseSize(program.config.UniverseSize);
}

// The level must be 1 to 3, as it is used unchecked as an index: level 2 takes entry 1, ".LV2".
std::string LevelFileName(const Program& program, int level) {
  return program.GameName + kLevelExtensions[static_cast<size_t>(level - 1)];
}

// The test for empty text is needed because all_of is true for an empty range. RouteSector relies
// on it before it calls std::stoi.
bool IsDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void ShowStatus(Program& program, std::string_view message, int x) {
  Display& display = program.machine.display;
  ClearStatusLine(display);
  GraphicsPrint(display, 0, message, x, kStatusTextY, kYellow, kLightBlue, 8);
}

// The sector being plotted, in the control-panel box.
void ShowPlotSector(Program& program, int sector) {
  Display& display = program.machine.display;
  display.FilledBox(kSectorBoxLeft, kSectorBoxTop, kSectorBoxRight, kSectorBoxBottom, kCyan);
  GraphicsPrint(display, 0, std::to_string(sector), kSectorX, kSectorY, kBlue, kCyan, 10);
}

std::string Ask(Program& program, std::string_view question, int length) {
  std::string answer;
  StatusPrompt(program, question, answer, length, kQuestionStyle, program.config.SoundOn);
  return answer;
}

// Only a lone "N" or "n" refuses; an empty answer counts as going ahead.
bool AnsweredNo(const std::string& answer) { return UpperCase(answer) == "N"; }

// The lines of a file through the line reader; empty when it is missing.
std::vector<std::string> FileLines(Program& program, const std::string& name) {
  std::vector<std::string> lines;
  LineReader reader;
  if (!reader.Open(program.machine.dos, name)) return lines;
  while (auto line = reader.Next()) lines.emplace_back(*line);
  return lines;
}

// A record counts as empty when it has no text or starts with a NUL, the mark of an unused slot.
// Level 3 picks its starting sectors by this test.
bool RecordEmpty(const UniverseTables& scratch, int sector) {
  const std::string_view record = RecordText(scratch, sector);
  return record.empty() || record[0] == '\0';
}

bool ScratchHasWarp(const UniverseTables& scratch, int sector, int warp) {
  const std::string_view record = RecordText(scratch, sector);
  const size_t width = static_cast<size_t>(scratch.sector_width);
  for (size_t at = 0; at + width + 1 <= record.size(); at += width + 1) {
    if (record[at] == '\0') break;
    if (ParseInt(record.substr(at, width)) == warp) return true;
  }
  return false;
}

// Everything one level-diagram action holds: the interrogation session,
// whether the game was taken into the interrogation mode, the level file.
struct LevelRun {
  explicit LevelRun(Program& program) : program(program), session(StepScriptCommand) {
    session.capture_hook = [this](Program& p) {
      const std::string& line = p.terminal.CurrentLine;
      capture.plot_bytes += static_cast<int64_t>(line.size()) + 2;
      if (capture.plot_bytes > PlotByteLimit(universe_size)) {
        // No route is this long: the board floods, and the scan stops.
        capture.overflowed = true;
        session.stop_run = true;
        return;
      }
      CaptureLevelLine(capture, line, universe_size);
      if (capture.file_text.size() >= kLevelPendingBytes) {
        capture.file.Write(capture.file_text);
        capture.file_text.clear();
      }
    };
  }
  LevelRun(const LevelRun&) = delete;
  LevelRun& operator=(const LevelRun&) = delete;

  Program& program;
  InterrogationSession session;
  bool entered = false;
  LevelCapture capture;
  int universe_size = 0;
};

// Begins a level file: its lines go to a temporary that replaces the file
// at the level's end.
void BeginLevelFile(LevelRun& run, int level) {
  run.capture.file = run.program.machine.dos.BeginReplace(LevelFileName(run.program, level));
  run.capture.overflowed = false;
}

// Whatever ends the action (its end, Escape, a headless run ending in a
// scan): the terminal displays and watches again.
class QuietModeGuard {
 public:
  explicit QuietModeGuard(Program& program) : program_(program) {}
  ~QuietModeGuard() { EndQuietMode(program_.terminal); }
  QuietModeGuard(const QuietModeGuard&) = delete;
  QuietModeGuard& operator=(const QuietModeGuard&) = delete;

 private:
  Program& program_;
};

bool EnterOnce(LevelRun& run) {
  if (run.entered) return true;
  StartQuietMode(run.program.terminal, kQuietScan);
  if (!EnterInterrogation(run.program, run.session)) {
    EndQuietMode(run.program.terminal);
    return false;
  }
  run.entered = true;
  return true;
}

// Runs one course plot with its level-file mark.
void Plot(LevelRun& run) {
  run.capture.plot_bytes = 0;
  run.session.stop_run = false;
  run.capture.file_text += "]";
  // A course from %10 to %11; the plotter asks "FM >" and "TO >".
  RunInterrogationScript(run.program, run.session, PlotScript(run.program.flavour.texts));
}

// Levels 1 and 2: a course from the origin (%10) to every sector not reached
// yet, from the highest sector down.
void LevelScan(LevelRun& run, int origin) {
  Program& program = run.program;
  ForgetCurrentLine(program.terminal);
  run.capture.MarkReached(origin);
  for (int s = run.universe_size; s >= 1; --s) {
    if (run.capture.Reached(s)) continue;
    run.capture.MarkReached(s);
    program.vars[kCourseToVar] = std::to_string(s);
    ShowPlotSector(program, s);
    Plot(run);
    if (run.session.escaped()) return;
  }
}

// Ends a level: the level file is written, or deleted after Escape. False
// when the chain of levels stops here.
bool FinishLevel(LevelRun& run, int level, LevelStatusTable& status) {
  Program& program = run.program;
  const std::string name = LevelFileName(program, level);
  if (run.session.escaped()) {
    run.capture.file.Abandon();
    program.machine.dos.DeleteFile(name);
    if (run.capture.overflowed) StatusAlert(program, text::kPlotTooLarge, 1);
    StatusAlert(program, text::kMappingAborted, program.config.SoundOn);
    return false;
  }
  status[static_cast<size_t>(level - 1)] = std::string(kLevelDone);
  StatusAlert(
      program,
      std::string(text::kLevelPrefix) + std::to_string(level) + std::string(text::kLevelAllDone),
      program.config.SoundOn);
  return true;
}

void WriteLevelFile(LevelRun& run, int) {
  if (run.session.escaped()) return;
  run.capture.file.Write(run.capture.file_text);
  run.capture.file_text.clear();
  run.capture.file.Commit();
}

void EndOfLevelSound(Program& program) {
  if (program.config.SoundOn == 1) PlayTune(program, kLevelTune);
  ClearStatusLine(program.machine.display);
}

// The question comes up only for a level already marked as done. "N" keeps its file; any other
// answer runs the level again.
bool KeepOldLevel(LevelRun& run, int level, const LevelStatusTable& status) {
  if (status[static_cast<size_t>(level - 1)] != kLevelDone) return false;
  return AnsweredNo(Ask(run.program,
                        std::string(text::kAlreadyDonePrefix) + std::to_string(level) +
                            std::string(text::kAlreadyDoneSuffix),
                        1));
}

// Level 1: courses from sector 1. False when the chain stops.
bool RunLevel1(LevelRun& run, LevelStatusTable& status) {
  Program& program = run.program;
  if (!KeepOldLevel(run, 1, status)) {
    ShowStatus(program, text::kLevel1Engaged, kEngagedX);
    if (!EnterOnce(run)) return false;
    run.capture.file_text.clear();
    BeginLevelFile(run, 1);
    run.capture.Reset(run.universe_size);
    program.vars[kCourseFromVar] = "1";
    run.capture.file_text += std::string(text::kLevelHeaderPrefix) + "1\r\n";
    LevelScan(run, 1);
    WriteLevelFile(run, 1);
    EndOfLevelSound(program);
  }
  return FinishLevel(run, 1, status);
}

// Level 2: courses from Stardock, or from a sector the player names.
bool RunLevel2(LevelRun& run, LevelStatusTable& status) {
  Program& program = run.program;
  if (!KeepOldLevel(run, 2, status)) {
    std::string origin = TrimLeft(program.vars[kStardockSectorVar]);
    if (origin.empty()) {
      if (UpperCase(Ask(program, text::kNoStardockQuestion, 1)) != "Y") return false;
      int launch = 0;
      do {
        launch = ParseInt32(Ask(program, text::kLaunchQuestion, GameSectorWidth(program)));
      } while (launch > run.universe_size);
      if (launch < 1) return false;
      int search = 0;
      do {
        search = ParseInt32(Ask(program, text::kSearchStartQuestion, GameSectorWidth(program)));
      } while (search < 1 || search > run.universe_size);
      origin = std::to_string(launch);
    }
    program.vars[kCourseFromVar] = origin;
    const int origin_sector = RouteSector(origin, run.universe_size);
    ShowStatus(program, text::kLevel2Engaged, kEngagedX);
    if (!EnterOnce(run)) return false;
    run.capture.file_text.clear();
    BeginLevelFile(run, 2);
    run.capture.Reset(run.universe_size);
    run.capture.file_text += std::string(text::kLevelHeaderPrefix) + "2\r\n";
    LevelScan(run, origin_sector);
    WriteLevelFile(run, 2);
    EndOfLevelSound(program);
  }
  return FinishLevel(run, 2, status);
}

// Level 3: from every sector that no route of levels 1 and 2 left, a course
// to sector 1.
bool RunLevel3(LevelRun& run, LevelStatusTable& status) {
  Program& program = run.program;
  Display& display = program.machine.display;
  if (!KeepOldLevel(run, 3, status)) {
    ShowStatus(program, text::kLevel3Engaged, kLevel3EngagedX);
    program.machine.dos.DeleteFile(LevelFileName(program, 3));
    display.FilledBox(kSectorBoxLeft, kSectorBoxTop, kSectorBoxRight, kSectorBoxBottom, kCyan);
    AssembleWarps(program, 1);
    if (!EnterOnce(run)) {
      // The scratch table gives way to the database again.
      WriteBustedList(program);
      LoadDatabase(program);
      return false;
    }
    run.capture.file_text = std::string(text::kLevelHeaderPrefix) + "3\r\n";
    BeginLevelFile(run, 3);
    ForgetCurrentLine(program.terminal);
    program.vars[kCourseToVar] = "1";
    for (int s = 1; s <= run.universe_size; ++s) {
      if (!RecordEmpty(program.universe, s)) continue;
      ShowPlotSector(program, s);
      program.vars[kCourseFromVar] = std::to_string(s);
      Plot(run);
      if (run.session.escaped()) break;
    }
    run.capture.file_text += "\r\n";
    WriteLevelFile(run, 3);
    WriteBustedList(program);
    LoadDatabase(program);
    EndOfLevelSound(program);
  }
  return FinishLevel(run, 3, status);
}

void RunChoice(LevelRun& run, int choice, LevelStatusTable& status) {
  Program& program = run.program;
  // Choices 1 to 5 talk to the game and need a carrier; 6 and 7 work from the level files alone.
  if (choice <= 5) {
    if (!CarrierPresent(program)) {
      StatusAlert(program, universe_text::kNeedOnLine, program.config.SoundOn);
      return;
    }
    if (AnsweredNo(Ask(program, text::kVersionWarning, 1))) return;
    // Choice 4 runs levels 1 and 2, choice 5 all three. A level that returns false ends the
    // choice, so after an Escape in level 1 the others do not start.
    if ((choice == 1 || choice == 4 || choice == 5) && !RunLevel1(run, status)) return;
    if ((choice == 2 || choice == 4 || choice == 5) && !RunLevel2(run, status)) return;
    if ((choice == 3 || choice == 5) && !RunLevel3(run, status)) return;
    return;
  }
  if (choice == 6) {
    // One finished level is enough, because a missing level file simply adds no routes.
    if (status[0] == kLevelDone || status[1] == kLevelDone || status[2] == kLevelDone) {
      AssembleWarps(program, 2);
      WriteBustedList(program);
      LoadDatabase(program);
    } else {
      StatusAlert(program, text::kRunLevelsFirst, program.config.SoundOn);
    }
    return;
  }
  // Level 3 does not count here, since BuildRouteFile reads only the files of levels 1 and 2.
  if (status[0] == kLevelDone || status[1] == kLevelDone)
    BuildRouteFile(program);
  else
    StatusAlert(program, text::kRunLevel1Or2First, program.config.SoundOn);
}

}  // namespace

// Numbers outside the table are ignored, so callers can pass on the 0 that RouteSector gives for
// text that is no sector.
void LevelCapture::MarkReached(int sector) {
  if (sector >= 1 && sector < static_cast<int>(reached.size()))
    reached[static_cast<size_t>(sector)] = 1;
}

bool LevelCapture::Reached(int sector) const {
  return sector >= 1 && sector < static_cast<int>(reached.size()) &&
         reached[static_cast<size_t>(sector)] != 0;
}

int64_t PlotByteLimit(int universe_size) {
  return static_cast<int64_t>(std::max(universe_size, 0)) * kPlotBytesPerSector + kPlotSlackBytes;
}

int RouteSector(std::string_view element, int universe_size) {
  std::string text = Trim(element);
  if (text.size() >= 2 && text.front() == '(' && text.back() == ')')
    text = Trim(std::string_view(text).substr(1, text.size() - 2));
  if (!IsDigits(text) || text.size() > 5) return 0;
  const int sector = std::stoi(text);
  return sector >= 1 && sector <= universe_size ? sector : 0;
}

void CaptureLevelLine(LevelCapture& capture, std::string_view line, int universe_size) {
  // The plotter's own questions contain an arrow, as in "FM >", so they have to be dropped before
  // the search for one; otherwise they would be stored as routes.
  if (StartsWith(line, "FM") || Mid(line, 3, 2) == "TO") return;
  const size_t first = line.find('>');
  if (first == std::string_view::npos) {
    if (!line.empty() && line[0] != ':') capture.file_text += std::string(line) + "\r\n";
    return;
  }
  capture.file_text += std::string(line) + "\r\n";
  // Steps over the first element, its arrow and the blank after it. The min keeps substr from
  // throwing when the arrow ends the line.
  std::string_view rest = line.substr(std::min(line.size(), first + 2));
  // Marks what stands between two arrows: for "1 > 5 > 9" the rest is "5 > 9", which marks 5; then
  // "9" has no arrow and ends the loop. The text after the last arrow is not marked here.
  for (size_t arrow; (arrow = rest.find('>')) != std::string_view::npos;) {
    capture.MarkReached(RouteSector(rest.substr(0, arrow), universe_size));
    rest = rest.substr(std::min(rest.size(), arrow + 2));
  }
}

// Each pair of neighbours becomes one warp: "1 > 5 > 9" adds 1 to 5 and 5 to 9. Many routes share
// hops, so a warp already in the record is not added twice.
void AddRouteWarps(UniverseTables& scratch, std::string_view route, int universe_size) {
  while (!route.empty() && (route.front() == ']' || route.front() == ' ')) route.remove_prefix(1);
  int from = 0;  // the start of the hop; 0 before the first element
  for (;;) {
    const size_t arrow = route.find('>');
    const int sector = RouteSector(route.substr(0, arrow), universe_size);
    if (from != 0 && sector != 0 && !ScratchHasWarp(scratch, from, sector))
      AppendScratchWarp(scratch, from, sector);
    // Also takes over a 0, so that no warp bridges an unreadable element: "1 > x > 9" adds
    // nothing.
    from = sector;
    if (arrow == std::string_view::npos) break;
    route.remove_prefix(arrow + 1);
  }
}

// Works one route ahead: while the lines of the current route are gathered, the start of the next
// one is met and kept in `following`. Nothing is added when no line holds a route.
void AssembleLevelFile(UniverseTables& scratch, const std::vector<std::string>& lines,
                       int universe_size) {
  size_t next = 0;
  const auto at_end = [&] { return next >= lines.size(); };
  // The first route: the first line with an arrow that is not a "<...>" title.
  while (!at_end() && (lines[next].find('>') == std::string::npos || StartsWith(lines[next], "<")))
    ++next;
  if (at_end()) return;
  std::string route = lines[next++];
  if (!StartsWith(route, "]")) route.insert(0, "]");
  for (;;) {
    // The lines that continue the route (a long route wraps after an arrow),
    // up to the next plot's "]" line.
    bool have_next = false;
    std::string following;
    while (!at_end()) {
      const std::string& line = lines[next++];
      if (StartsWith(line, "]")) {
        following = line;
        have_next = true;
        break;
      }
      if (StartsWith(line, "Le")) {
        // A level header: the next route is the next line with an arrow.
        while (!at_end()) {
          const std::string& candidate = lines[next++];
          // The search starts at index 2, so an arrow in the first two characters does not make
          // the line a route.
          if (candidate.find('>', 2) == std::string::npos) continue;
          following = StartsWith(candidate, "]") ? candidate : "]" + candidate;
          have_next = true;
          break;
        }
        // Leaves the gathering loop whether or not a route was found; if none was, have_next is
        // still false and the file ends after the current route.
        break;
      }
      // The blank keeps a number at the end of one line from running into a number at the start of
      // the next.
      route += " " + line;
    }
    // Comes before the test for a next route, or the last route of the file would be lost.
    AddRouteWarps(scratch, route, universe_size);
    if (!have_next) return;
    route = following;
    // A plot that failed ("]*** Error ...") is skipped up to the next plot.
    while (StartsWith(route, "]*")) {
      bool found = false;
      // The lines after a failed plot are passed over here, so that its message is not joined to a
      // route.
      while (!at_end()) {
        const std::string& line = lines[next++];
        if (StartsWith(line, "]")) {
          route = line;
          found = true;
          break;
        }
      }
      if (!found) return;
    }
  }
}

std::string WarpFileText(const UniverseTables& scratch) {
  std::string text;
  const int size = SectorTableSize(scratch);
  for (int s = 1; s <= size; ++s) {
    if (RecordEmpty(scratch, s)) continue;
    std::string record(RecordText(scratch, s));
    std::replace(record.begin(), record.end(), '\0', ' ');
    text += SectorText(s, scratch.sector_width) + " " + record + "\r\n";
  }
  return text;
}

// On return program.universe still holds the scratch table, whatever the mode, so the caller has
// to write the busted list and load the database again.
void AssembleWarps(Program& program, int mode) {
  Display& display = program.machine.display;
  const int size = UniverseSizeOf(program);
  // Has to come before CreateScratchTable, which takes the place of the tables being saved.
  SaveDatabase(program, 1);
  CreateScratchTable(program.universe, size);
  for (int level = 1; level <= 3; ++level) {
    display.FilledBox(kProgressLeft, kProgressTop,
                      kProgressLevelRight[static_cast<size_t>(level - 1)], kProgressBottom,
                      kLightRed);
    AssembleLevelFile(program.universe, FileLines(program, LevelFileName(program, level)), size);
  }
  if (mode == 2)
    program.machine.dos.ReplaceFile(program.GameName + ".WRP", WarpFileText(program.universe));
  display.FilledBox(kProgressLeft, kProgressTop, kProgressRight, kProgressBottom, kCyan);
}

// What the status line names while the plotter is awaited.
constexpr std::string_view kPlotterPrompt = ":";

void ReturnPlotterToPrompt(Program& program, InterrogationSession& session) {
  session.escape_flag.clear();
  TerminalState& terminal = program.terminal;
  for (int answers = 0; answers < 3 && !EndsWith(terminal.CurrentLine, ":"); ++answers) {
    program.machine.serial().Send("\r");
    // Until the plotter shows its next question or its prompt, or the
    // game stays silent too long.
    WaitNotice notice(program);
    bool answered = false;
    while (!answered) {
      const DrainResult drained = ReceivePump(
          program,
          [&] {
            session.escape_flag = program.machine.PollKey();
            return !session.escaped();
          },
          [&](uint8_t) {
            return EndsWith(terminal.CurrentLine, ":") || EndsWith(terminal.CurrentLine, ">");
          });
      if (session.escaped()) return;
      answered = drained.matched;
      if (drained.received != 0) notice.Heard();
      if (drained.received == 0) {
        if (!notice.StillWaiting(kPlotterPrompt)) {
          session.escape_flag = std::string(kEscapeKey);
          return;
        }
        IdleWhileWaiting(program);
      }
    }
  }
  session.escape_flag.clear();
}

void LevelDiagramAction(Program& program) {
  MenuFrame frame(program,
                  {.button = kLevelButton,
                   .saved = {0, 0, kScreenWidth - 1, kPanelBottom},
                   .clear_status_line = true},
                  &program.screen_buffer);
  LevelStatusTable status;
  DrawLevelPanel(program, program.GameName, status);

  LevelRun run(program);
  run.universe_size = UniverseSizeOf(program);
  {
    QuietModeGuard quiet(program);
    const std::string key = WaitKeyWithLights(program);
    const int choice = key.size() == 1 && key[0] >= '1' && key[0] <= '7' ? key[0] - '0' : 0;
    if (choice != 0) RunChoice(run, choice, status);
  }

  // The panel is gone before the game is taken back to its prompt.
  frame.Close();
  if (run.entered) {
    EndQuietMode(program.terminal);
    ReturnPlotterToPrompt(program, run.session);
    RunInterrogationScript(program, run.session,
                           LeaveInterrogationScript(program.flavour.texts, false));
  }
  ResetTerminalColours(program.terminal);
}

}  // namespace kz
