// Ether-probe route planning: the route file from the level files, and the
// search that plots courses to the unexplored sectors and launches probes.

#include "analysis/ether_probe.h"

#include <algorithm>

#include "analysis/analysis_texts.h"
#include "analysis/level_scan.h"
#include "base/text.h"
#include "context/program.h"
#include "core/receive_pump.h"
#include "core/terminal_control.h"
#include "macro/run_macro.h"
#include "platform/keyboard.h"
#include "sound/sound.h"
#include "ui/alerts.h"
#include "ui/console_lights.h"
#include "ui/graphics.h"
#include "ui/level_panel_screen.h"
#include "ui/status_prompt.h"
#include "universe/download.h"
#include "universe/line_reader.h"
#include "universe/universe.h"
#include "universe/universe_texts.h"

namespace kz {

namespace {

namespace text = analysis_text;

constexpr int kProbeButton = 6;
constexpr size_t kSectorsPerLine = 5;
// The progress bar of the route file in the level panel's box.
constexpr int kProgressStartColumn = 289;
// The column is raised before each stroke, so starting at 289 the bar takes 370 - 289 = 81
// strokes, the first of them at kProgressLeft.
constexpr int kProgressLastColumn = 370;
constexpr int kProgressTop = 104;
constexpr int kProgressBottom = 112;
constexpr int kProgressLeft = 290;
constexpr int kSaveRouteX = 200;
constexpr int kLaunchQuestionX = 184;

constexpr std::string_view kLeaveComputer = "{send q}{%9}{send q}{%0}";

// A probe to %11 from the main prompt.
std::string LaunchScript(const FlavourTexts& texts) {
  // The text keeps %11 unfilled, so the caller sets kCourseToVar before each run and the same
  // script serves every destination.
  return "{send e}{" + texts.probe_destination + "}{send %11;}{%0}";
}

// A file that can't be opened gives the same empty result as an empty one; callers can't tell the
// two apart.
std::vector<std::string> FileLines(Program& program, const std::string& name) {
  std::vector<std::string> lines;
  LineReader reader;
  if (!reader.Open(program.machine.dos, name)) return lines;
  while (auto line = reader.Next()) lines.emplace_back(*line);
  return lines;
}

bool NonZeroDigit(char c) { return c >= '1' && c <= '9'; }

// Only the length of the answer is limited here. The callers check the range and repeat the
// question themselves.
int AskNumber(Program& program, std::string_view question) {
  std::string answer;
  StatusPrompt(program, question, answer, GameSectorWidth(program), kQuestionStyle,
               program.config.SoundOn);
  return ParseInt32(answer);
}

// The key letters are printed a second time, in black, over the yellow line. Their x positions are
// fixed numbers, so a change to the line's text or to its x must move them too.
void ShowChoice(Program& program, std::string_view line, int x,
                std::initializer_list<std::pair<std::string_view, int>> keys) {
  Display& display = program.machine.display;
  ClearStatusLine(display);
  GraphicsPrint(display, 0, line, x, kStatusTextY, kYellow, kLightBlue, 8);
  for (const auto& [letter, letter_x] : keys)
    GraphicsPrint(display, 0, letter, letter_x, kStatusTextY, kBlack, kLightBlue, 8);
}

// Key strings longer than one character pass through unchanged, so callers compare against
// upper-case letters only.
std::string WaitUpperKey(Program& program) {
  std::string key = WaitKeyWithLights(program);
  if (key.size() == 1) key = UpperCase(key);
  return key;
}

}  // namespace

// With a longest route of 12 hops, sectors at 11 and 12 are listed. The floor of 1 keeps out
// sectors without a route, whose count stays 0.
int HopThreshold(int max_hops) { return std::max(max_hops - 1, 1); }

// A most of 3 gives 2, and a most of 9 is capped to 5, so every sector with five or more is
// listed. A most of 0 gives 1, which no sector reaches.
int UnvisitedThreshold(int max_unvisited) { return std::clamp(max_unvisited - 1, 1, 5); }

std::string SectorListText(const std::vector<int>& sectors) {
  std::string text;
  ZoneLine line;
  size_t on_line = 0;
  for (const int sector : sectors) {
    if (on_line == 0)
      line.Add(FormatNumber(sector));
    else
      line.NextZone(FormatNumber(sector));
    // A full line is written at once and the zones start afresh. Seven sectors thus make a line of
    // five, and the closing return adds the line of two.
    if (++on_line == kSectorsPerLine) {
      text += line.text() + "\r\n";
      line = ZoneLine();
      on_line = 0;
    }
  }
  return text + line.text() + "\r\n\r\n";
}

// Works in two passes: the routes are first reduced to a hop count and an unvisited count per
// destination, then both tables are filtered, since the thresholds depend on the maxima over all
// routes.
std::string RouteFileSection(const std::vector<std::string>& lines, int level, int universe_size,
                             const std::function<void()>& on_route) {
  size_t next = 0;
  // The first route line: "]" and a sector number.
  while (next < lines.size()) {
    const std::string& line = lines[next];
    if ((!line.empty() && NonZeroDigit(line[0])) || (line.size() > 1 && NonZeroDigit(line[1])))
      break;
    ++next;
  }
  if (next >= lines.size()) return {};

  // Indexed by sector number, with entry 0 unused. RouteSector returns 0 or a number within the
  // universe, so a destination that passes the test below is a valid index.
  std::vector<int> hops(static_cast<size_t>(universe_size) + 1, 0);
  std::vector<int> unvisited(static_cast<size_t>(universe_size) + 1, 0);
  int max_hops = 0;
  int max_unvisited = 0;
  while (next < lines.size()) {
    std::string route = lines[next++];
    // A long route wraps after an arrow; its lines are joined up to the next
    // plot's "]" line.
    while (next < lines.size() && !StartsWith(lines[next], "]")) route += lines[next++];
    // Called before the route is judged, so routes that are skipped below still move the progress
    // bar.
    if (on_route) on_route();
    const size_t last = route.rfind('>');
    if (last == std::string::npos || last == 0) continue;
    // One arrow is one hop: "]1 > 5 > (9)" has two arrows, so sector 9 gets 2.
    const int h = static_cast<int>(std::count(route.begin() + 1, route.end(), '>'));
    // The destination follows the last arrow; a route wrapped after that
    // arrow has no blank before it ("9 >" then "(13)").
    const int destination = RouteSector(std::string_view(route).substr(last + 1), universe_size);
    if (destination == 0) continue;
    hops[static_cast<size_t>(destination)] = h;
    max_hops = std::max(max_hops, h);
    // Counting starts at the third character, which leaves out a bracket around the starting
    // sector. "](1) > (5) > (9)" counts 2, the destination included. The size test keeps the start
    // of the count within the string.
    const int u =
        route.size() > 2 ? static_cast<int>(std::count(route.begin() + 2, route.end(), '(')) : 0;
    if (u > 0) {
      unvisited[static_cast<size_t>(destination)] = u;
      max_unvisited = std::max(max_unvisited, u);
    }
  }

  const auto selected = [&](const std::vector<int>& counts, int threshold) {
    std::vector<int> sectors;
    for (int s = 1; s <= universe_size; ++s)
      if (counts[static_cast<size_t>(s)] >= threshold) sectors.push_back(s);
    return sectors;
  };
  std::string section;
  section +=
      std::string(level == 1 ? text::kFurthestFromSector1 : text::kFurthestFromStardock) + "\r\n";
  section += SectorListText(selected(hops, HopThreshold(max_hops)));
  section += std::string(level == 1 ? text::kMostUnexploredFromSector1
                                    : text::kMostUnexploredFromStardock) +
             "\r\n";
  section += SectorListText(selected(unvisited, UnvisitedThreshold(max_unvisited)));
  return section;
}

void BuildRouteFile(Program& program) {
  Display& display = program.machine.display;
  const int size = EffectiveUniverseSize(program.config.UniverseSize);
  // Routes per stroke of the bar, taking 60% of the universe as the expected number of routes: for
  // 5000 sectors, 3000 / 82 is about 36.6, so 37. The minimum of 1 covers small universes, where
  // the quotient rounds to 0.
  const int lines_per_step = std::max<int>(
      1, static_cast<int>(RoundEven(static_cast<double>(RoundEven(size - size * 0.4)) / 82.0)));
  std::string file;
  for (int level = 1; level <= 2; ++level) {
    const std::vector<std::string> lines =
        FileLines(program, program.GameName + (level == 1 ? ".LV1" : ".LV2"));
    int counter = 0;
    int column = kProgressStartColumn;
    file += RouteFileSection(lines, level, size, [&] {
      if (++counter < lines_per_step) return;
      counter = 0;
      // More routes than expected leave the bar full instead of drawing past its box.
      if (column >= kProgressLastColumn) return;
      ++column;
      display.Line(column, kProgressTop, column, kProgressBottom, kLightRed);
    });
  }
  display.FilledBox(kProgressLeft, kProgressTop, kProgressLastColumn, kProgressBottom, kCyan);
  // A level file that is missing or holds no route adds nothing, not even its headings; the route
  // file is replaced even when both sections are empty.
  program.machine.dos.ReplaceFile(program.GameName + ".EP", file);
}

void EtherProbeSearch(Program& program) {
  if (!CarrierPresent(program)) {
    StatusAlert(program, universe_text::kNeedOnLine, program.config.SoundOn);
    return;
  }
  const bool console = program.terminal.ConsoleShown();
  if (console) PressButton(program, kProbeButton, kButtonPressedBorder, kButtonPressedShadow);
  const int size = EffectiveUniverseSize(program.config.UniverseSize);
  InterrogationSession session(StepScriptCommand);
  std::vector<int> kept;

  // The dialogue runs in a lambda so that each early return still reaches the button release and
  // the colour reset below.
  [&] {
    if (!EnterInterrogation(program, session)) return;
    DrawProbeHelp(program);
    int launch = 0;
    do {
      launch = AskNumber(program, text::kLaunchQuestion);
    } while (launch > size);
    if (launch < 1) {
      program.machine.serial().Send("Q");
      return;
    }
    program.vars[kCourseFromVar] = std::to_string(launch);
    int search = 0;
    do {
      search = AskNumber(program, text::kSearchStartQuestion);
    } while (search < 1 || search > size);
    // Starting at the last sector is taken as a search of the whole universe.
    if (search == size) search = 1;

    for (int s = search; s <= size; ++s) {
      if (HasData(program.universe, s)) continue;
      program.vars[kCourseToVar] = std::to_string(s);
      // A course from %10 to %11, shown on the terminal.
      RunInterrogationScript(program, session, PlotScript(program.flavour.texts));
      // Escape ends only the search: the plotter is brought back to its prompt, and the routes
      // kept so far are still offered for launching.
      if (session.escaped()) {
        ReturnPlotterToPrompt(program, session);
        break;
      }
      ShowChoice(program, text::kSaveRoute, kSaveRouteX, {{"Y", 344}, {"N", 384}, {"Q", 416}});
      const std::string key = WaitUpperKey(program);
      ClearStatusLine(program.machine.display);
      if (key == "Q") break;
      // Any key other than Y or Q passes over this route and goes on to the next sector.
      if (key != "Y") continue;
      // Tested before adding, so the list never exceeds the limit: saying Y to one route more
      // drops that route and ends the search.
      if (static_cast<int>(kept.size()) == kMaxKeptRoutes) {
        StatusAlert(program, text::kTooManyRoutes, program.config.SoundOn);
        break;
      }
      kept.push_back(s);
    }

    // ReturnPlotterToPrompt can return with the flag set; it is cleared so that an Escape from the
    // search isn't taken for one during the launches.
    session.escape_flag.clear();
    RunInterrogationScript(program, session, kLeaveComputer);
    ShowChoice(program, text::kLaunchProbes, kLaunchQuestionX, {});
    const std::string answer = WaitUpperKey(program);
    ClearStatusLine(program.machine.display);
    // Only N declines; any other key launches. With no routes kept, the loop simply does nothing.
    if (answer == "N") return;
    for (const int destination : kept) {
      program.vars[kCourseToVar] = std::to_string(destination);
      RunInterrogationScript(program, session, LaunchScript(program.flavour.texts));
      // Escape stops the launches too.
      if (session.escaped()) break;
    }
  }();

  if (console) PressButton(program, kProbeButton, kButtonReleasedBorder, kButtonReleasedShadow);
  ResetTerminalColours(program.terminal);
}

}  // namespace kz
