// The prompt watcher. NextPromptState decides from the table of locations;
// PromptWatcher carries the decision out.

#include "watch/prompt_watcher.h"

#include <array>
#include <cstdint>
#include <string>

#include "base/text.h"
#include "context/program.h"
#include "core/scrollback.h"
#include "sound/sound.h"
#include "ui/console_layout.h"
#include "ui/graphics.h"
#include "universe/universe.h"
#include "watch/location_panel.h"
#include "watch/watch_lines.h"
#include "watch/watch_texts.h"

namespace kz {

namespace {

namespace t = watch_texts;
using Work = PromptTransition::Work;

// The console's last-move field.
constexpr size_t kLastMoveWidth = 11;

// The list part of the game's warps line ("Warps to Sector(s) :  2 - (3)")
// begins at its 22nd character.
constexpr size_t kWarpListStart = 21;
constexpr size_t kWarpFieldWidth = 5;

constexpr uint16_t In(int state) { return static_cast<uint16_t>(1u << state); }

struct TableRow {
  uint16_t states;
  std::string_view opening;
  int state;  // -1: unchanged
  bool panel;
  bool stardock_sound = false;
  bool end_sound = false;
  std::string_view sound_file = {};
  Work work = Work::kNone;
};

// Tried in order; the first row for the current state and opening applies.
constexpr TableRow kTable[] = {
    {In(kNoPromptSeen),
     t::kCommandPrompt,
     kMainPrompt,
     true,
     false,
     false,
     {},
     Work::kFirstMainPrompt},
    {In(kNoPromptSeen), t::kComputer, kComputerPrompt, true},
    {In(kNoPromptSeen), t::kPlanetCommand, kPlanetPrompt, true},
    {In(kNoPromptSeen), t::kStardockPrompt, kStardock, true, true},
    {In(kNoPromptSeen), t::kCorporation, kCorporationMenu, true},

    {In(kMainPrompt), t::kComputer, kComputerPrompt, true},
    {In(kMainPrompt), t::kPlanetNumber, kPlanetPrompt, true},
    {In(kMainPrompt), t::kStardockPrompt, kStardock, true},
    {In(kMainPrompt), t::kCorporation, kCorporationMenu, true},
    {In(kMainPrompt), t::kCommandPrompt, kMainPrompt, false, false, false, {}, Work::kMainPrompt},
    {In(kMainPrompt), t::kWarpsTo, kMainPrompt, false, false, false, {}, Work::kSectorFromHeader},

    {In(kComputerPrompt) | In(kCorporationMenu), t::kCommandPrompt, kMainPrompt, true},
    {In(kComputerPrompt) | In(kCorporationMenu), t::kCitadelPrompt, kCitadel, true},

    {In(kPlanetPrompt), t::kCommandPrompt, kMainPrompt, true},
    {In(kPlanetPrompt), t::kEnterCitadel, kCitadel, true},

    {In(kStardock), t::kCommandPrompt, kMainPrompt, true, false, true},
    {In(kStardock), t::kHardware, kStardockShop, true},
    {In(kStardock), t::kTavernPrompt, kTavern, true, false, false, sounds::kTavern},
    {In(kStardock), t::kUnderground, kStardockShop, false, false, false, sounds::kUnderground,
     Work::kOtherShop},

    {In(kCitadel), t::kPlanetCommand, kPlanetPrompt, true},
    {In(kCitadel), t::kCorporation, kCorporationMenu, true},
    {In(kCitadel), t::kComputer, kComputerPrompt, true},
    {In(kCitadel), t::kCommandPrompt, kMainPrompt, true},

    {In(kStardockShop) | In(kTavern), t::kStardockPrompt, kStardock, true, true},
    {In(kStardockShop) | In(kTavern), t::kCommandPrompt, kMainPrompt, true},
    // The tavern from a shop: its sound, but the state and panel stay.
    {In(kStardockShop) | In(kTavern), t::kTavernPrompt, -1, false, false, false, sounds::kTavern},
};

PromptTransition FromRow(const TableRow& row, int state) {
  PromptTransition result;
  result.matched = true;
  result.state = row.state < 0 ? state : row.state;
  result.panel = row.panel;
  result.stardock_sound = row.stardock_sound;
  result.end_sound = row.end_sound;
  result.sound_file = row.sound_file;
  result.work = row.work;
  return result;
}

// The sector header belongs to an ether probe's report, not to the
// player's own move.
bool ProbeDisplay(const Program& program, int header) {
  return header > 2 && StartsWith(program.scrollback.Entry(header - 2), t::kProbeReport);
}

void PlayStardockSound(Program& program) {
  switch (program.random.Below(4)) {
    case 1:
      PlaySoundFile(program, sounds::kStardock1);
      break;
    case 2:
      PlaySoundFile(program, sounds::kStardock2);
      break;
    default:
      PlaySoundFile(program, sounds::kStardockBig);
      break;
  }
}

// The warps of the newest warps line, as 5-character fields. Digits make up
// a number, "-" ends it, blanks and the parentheses around unexplored
// neighbours are skipped. Numbers outside the universe are left out. The
// scratch is local: the macro variables belong to the macros, which may be
// waiting on the game with their own values in them.
std::string WarpFields(const Program& program, std::string_view list) {
  std::string fields;
  std::string number;
  const std::string text = std::string(list) + "-";
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      number.push_back(c);
    } else if (c == '-') {
      if (number.empty()) continue;
      const int64_t warp = WideNumber(number);
      if (warp >= 1 && warp <= UniverseSize(program))
        fields += RightAlign(std::to_string(warp), kWarpFieldWidth);
      number.clear();
    }
  }
  return fields;
}

// The newest complete warps line becomes the warps of `sector` when the
// table has none for it yet, but only when that line belongs to the
// sector's own display: the newest sector header before it names `sector`.
// A display's warps are never filed under another sector, whatever has
// moved the current sector meanwhile.
void StoreNewestWarpsLine(Program& program, int sector) {
  if (sector < 1 || sector > UniverseSize(program)) return;
  if (HasData(program.universe, sector)) return;
  const ScrollBack& scroll_back = program.scrollback;
  const int entry = NewestEntry(scroll_back, t::kWarpsLine);
  if (entry == 0) return;
  const int header = NewestEntryBefore(scroll_back, t::kSectorHeader, entry);
  if (header == 0 || WideNumber(SectorHeaderField(scroll_back.Entry(header))) != sector) return;
  const std::string& line = scroll_back.Entry(entry);
  const std::string_view list =
      line.size() > kWarpListStart ? std::string_view(line).substr(kWarpListStart) : "";
  const std::string fields = WarpFields(program, list);
  // A warps line without a sector number leaves the sector unexplored.
  if (fields.empty()) return;
  StoreWarps(program.universe, sector, fields);
}

// A display whose warps line is complete by now learns its warps: the
// player's own sector (WarpsPending, the sector in warps_pending_sector)
// and a sector a probe displayed.
void StorePendingWarps(Program& program) {
  WatchState& watch = program.watch;
  if (watch.WarpsPending == -1) {
    watch.WarpsPending = 0;
    const int sector = watch.warps_pending_sector;
    watch.warps_pending_sector = 0;
    StoreNewestWarpsLine(program, sector);
  }
  if (watch.probe_warps_sector != 0) {
    const int sector = watch.probe_warps_sector;
    watch.probe_warps_sector = 0;
    StoreNewestWarpsLine(program, sector);
  }
}

// At the main prompt: a long-range scan is over, and a sector displayed
// since the last prompt learns its warps if the table has none for it yet.
void MainPromptWork(Program& program) {
  program.watch.ScanInProgress = 0;
  StorePendingWarps(program);
}

// A move between five-digit sectors ("12345 > 23456") is longer than the
// field: it loses its leading blanks, then the blanks around the arrow.
std::string LastMoveText(std::string_view move) {
  std::string text(move);
  if (text.size() > kLastMoveWidth) text = TrimLeft(text);
  if (text.size() > kLastMoveWidth) {
    const size_t arrow = text.find(t::kMoveArrow);
    if (arrow != std::string::npos) text.replace(arrow, t::kMoveArrow.size(), ">");
  }
  return RightAlign(text, kLastMoveWidth);
}

void DrawLastMove(Program& program) {
  if (!program.terminal.ConsoleShown()) return;
  GraphicsPrint(program.machine.display, 0, LastMoveText(program.vars[kLastMoveVar]),
                console::kLastPathTextX, console::kLastPathTextY, kYellow, kCyan, 8);
}

// At a "Warps to" line: the sector of the newest sector header is where the
// player is now, and its warps are stored at the next main prompt. A
// probe's display leaves the player where he is, but its sector's warps are
// stored all the same.
void SectorFromHeader(Program& program) {
  MacroVariables& vars = program.vars;
  WatchState& watch = program.watch;
  // The warps line of the display before this one is complete now.
  StorePendingWarps(program);
  std::string& current = vars[kCurrentSectorVar];
  if (!current.empty() && current.back() == ' ') {
    current = TrimRight(current);
    DrawLastMove(program);
    return;
  }
  const int header = NewestEntry(program.scrollback, t::kSectorHeader);
  if (header != 0) {
    const int64_t n = WideNumber(SectorHeaderField(program.scrollback.Entry(header)));
    const bool in_universe = n >= 1 && n <= UniverseSize(program);
    if (ProbeDisplay(program, header)) {
      if (in_universe) watch.probe_warps_sector = static_cast<int>(n);
    } else if (watch.ScanInProgress != 1) {
      watch.current_sector_above_universe = n > UniverseSize(program);
      if (in_universe) {
        watch.WarpsPending = -1;
        watch.warps_pending_sector = static_cast<int>(n);
        const std::string sector = Sector4(static_cast<int>(n));
        if (sector != current) {
          vars[kLastMoveVar] = current + std::string(t::kMoveArrow) + sector;
          current = sector;
        }
      }
    }
  }
  DrawLastMove(program);
}

std::string_view FlavourTitle(GameFlavour flavour) {
  switch (flavour) {
    case GameFlavour::kMajorBbs:
      return t::kFlavourMajorBbs;
    case GameFlavour::kToday:
      return t::kFlavourToday;
    case GameFlavour::kStandard:
      break;
  }
  return t::kFlavourStandard;
}

// The first main prompt confirms the game. A sector display just before it
// (only blank lines between its warps line and the prompt, as after the
// log-in) came while nothing was watched for warps; it is learned now as
// any display at the main prompt would have been.
void FirstMainPromptWork(Program& program) {
  const ScrollBack& scroll_back = program.scrollback;
  int entry = scroll_back.ScrollBackCount();
  while (entry >= 1 && TrimRight(scroll_back.Entry(entry)).empty()) --entry;
  if (entry < 1 || !StartsWith(scroll_back.Entry(entry), t::kWarpsLine)) return;
  const int header = NewestEntryBefore(scroll_back, t::kSectorHeader, entry);
  if (header == 0) return;
  const int64_t n = WideNumber(SectorHeaderField(scroll_back.Entry(header)));
  if (n < 1 || n > UniverseSize(program)) return;
  const int sector = static_cast<int>(n);
  if (!ProbeDisplay(program, header)) {
    MacroVariables& vars = program.vars;
    const std::string sector_text = Sector4(sector);
    // The sector the game starts in is no move: the last move is left alone.
    vars[kCurrentSectorVar] = sector_text;
  }
  StoreNewestWarpsLine(program, sector);
}

}  // namespace

PromptTransition NextPromptState(int state, std::string_view opening) {
  return NextPromptState(state, opening, DefaultFlavourTexts(GameFlavour::kStandard));
}

PromptTransition NextPromptState(int state, std::string_view opening, const FlavourTexts& flavour) {
  if (state < 0 || state > kTavern) return {};
  for (const TableRow& row : kTable)
    if ((row.states & In(state)) != 0 && row.opening == opening) return FromRow(row, state);
  // The flavour's own prompts: a planet prompt straight after landing, a
  // citadel prompt straight from the planet.
  const TableRow flavour_rows[] = {
      {In(kMainPrompt), flavour.planet_prompt, kPlanetPrompt, true},
      {In(kPlanetPrompt), flavour.citadel_prompt, kCitadel, true},
  };
  for (const TableRow& row : flavour_rows)
    if (!row.opening.empty() && (row.states & In(state)) != 0 && row.opening == opening)
      return FromRow(row, state);
  // Every other shop of Stardock: no list of its own.
  if (state == kStardock && StartsWith(opening, "<") && opening != t::kStardockPrompt) {
    PromptTransition other;
    other.matched = true;
    other.state = kStardockShop;
    other.work = Work::kOtherShop;
    return other;
  }
  return {};
}

void PromptWatcher(Program& program) {
  const std::string_view line = program.terminal.CurrentLine;
  const PromptTransition next =
      NextPromptState(program.watch.PromptState, line.substr(0, 8), program.flavour.texts);
  if (!next.matched) return;
  program.watch.PromptState = next.state;
  if (next.panel) LocationPanel(program);
  if (next.end_sound && program.sound.driver_found) program.machine.sound().Stop();
  if (next.stardock_sound) PlayStardockSound(program);
  if (!next.sound_file.empty()) PlaySoundFile(program, next.sound_file);
  switch (next.work) {
    case Work::kNone:
      break;
    case Work::kMainPrompt:
      MainPromptWork(program);
      break;
    case Work::kFirstMainPrompt:
      FirstMainPromptWork(program);
      break;
    case Work::kSectorFromHeader:
      SectorFromHeader(program);
      break;
    case Work::kOtherShop:
      TiledLocationPanel(program);
      break;
  }
}

void FlavourWatcher(Program& program) {
  const std::string_view line = program.terminal.CurrentLine;
  if (!StartsWith(line, t::kCommandPrompt)) return;
  FlavourState& flavour = program.flavour;
  if (!flavour.forced && program.MajorBbsMode == 0 && flavour.flavour != GameFlavour::kToday &&
      TodaysMainPrompt(line)) {
    SwitchFlavour(program, GameFlavour::kToday);
    // The first sector display came before the first main prompt, when
    // the game's place was not known yet: it is the player's own.
    if (program.vars[kCurrentSectorVar].empty()) {
      SectorFromHeader(program);
      MainPromptWork(program);
    }
  }
  if (flavour.announced || (!flavour.forced && flavour.flavour != GameFlavour::kToday)) return;
  flavour.announced = true;
  // Shown without a sound and without holding the line: it stays on the
  // status line until something else is shown there.
  if (!program.terminal.ConsoleShown()) return;
  const std::string text =
      std::string(t::kFlavourShown) + std::string(FlavourTitle(flavour.flavour));
  Display& display = program.machine.display;
  ClearStatusLine(display);
  GraphicsPrint(display, 0, text, (kScreenWidth - 8 * static_cast<int>(text.size())) / 2,
                kStatusTextY, kYellow, kLightBlue, 8);
}

}  // namespace kz
