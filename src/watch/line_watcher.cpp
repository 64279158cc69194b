// The game-line watcher. Each completed line is first put through the
// two-character filter; a line that passes is compared with the game lines
// below in order, and the first one it matches decides what happens.

#include "watch/line_watcher.h"

#include <algorithm>
#include <string>

#include "base/text.h"
#include "context/program.h"
#include "core/scrollback.h"
#include "sound/sound.h"
#include "ui/alerts.h"
#include "ui/console_layout.h"
#include "ui/graphics.h"
#include "universe/universe.h"
#include "watch/watch_lines.h"
#include "watch/watch_texts.h"

namespace kz {

// What one watched line carries along.
struct WatchedLine {
  Program& program;
  std::string_view line;
  int row;  // the cursor row after the line feed; the line is on row - 1
  bool offline;

  Display& display() const { return program.machine.display; }
  bool sound_on() const { return program.config.SoundOn != 0; }
};

namespace {

namespace t = watch_texts;

// White drawn by exclusive-or: on the yellow box the letters show blue.
constexpr int kBustedTextColour = 128 + kWhite;

// The "<<BUSTED>>" mark beside a port line.
constexpr int kBustedBoxLeft = 325;
constexpr int kBustedBoxRight = 408;
constexpr int kBustedColumn = 42;

constexpr int kFlickerSteps = 100;
constexpr int kFlickerLast = 10;
// The flicker skips light grey, the colour of the text.
constexpr int kFlickerSkipped = 7;

constexpr int32_t kSlowLineBaud = 2400;

constexpr size_t kClassSearchStart = 11;  // "Class" is looked for from the 12th character
constexpr size_t kClassTextLength = 7;    // "Class 3"
constexpr size_t kForWordStart = 4;       // "For robbing ...": characters 5 to 8
constexpr size_t kForWordLength = 4;

void DrawIcon(const WatchedLine& w, console::StatusIcon icon) {
  console::DrawStatusIcon(w.program, icon, w.row);
}

void PlayIfOn(const WatchedLine& w, std::string_view file) { PlaySoundFile(w.program, file); }

void EffectIfOn(const WatchedLine& w, int effect) {
  if (w.sound_on()) PlayEffect(w.program, effect);
}

void FlashWhiteIfOffline(const WatchedLine& w) {
  if (w.offline) FlashWhite(w.program);
}

void ShowInTheftBox(const WatchedLine& w, const std::string& text) {
  if (!w.program.terminal.ConsoleShown()) return;
  Display& display = w.display();
  const console::Rect& field = console::kTheftField;
  display.FilledBox(field.left, field.top, field.right, field.bottom, kCyan);
  GraphicsPrint(display, 0, text, console::kTheftTextX, console::kTheftTextY, kYellow, kCyan, 8);
}

// The background runs through the colours 100 times; the colour reached is
// where the next flicker begins.
void BackgroundFlicker(Program& program) {
  int& colour = program.watch.flicker_colour;
  for (int i = 0; i < kFlickerSteps; ++i) {
    SetPaletteRegister(program.machine.display, 0, colour);
    ++colour;
    if (colour > kFlickerLast) colour = 0;
    if (colour == kFlickerSkipped) colour = 0;
  }
  SetPaletteRegister(program.machine.display, 0, 0);
}

// The player is asked to enlarge the universe once per burst of received
// text: a board that keeps sending sectors beyond the universe would
// otherwise hold the program for the alert's two seconds at every line, and
// the keys with it. Lines that do not come from the line (a replay) each
// show it.
void UniverseTooSmallAlert(Program& program) {
  const TerminalState& terminal = program.terminal;
  WatchState& watch = program.watch;
  if (terminal.draining && watch.universe_alert_burst == terminal.receive_burst) return;
  watch.universe_alert_burst = terminal.draining ? terminal.receive_burst : 0;
  StatusAlert(program, t::kUniverseTooSmall, 1);
}

void PortAlert(const WatchedLine& w) {
  const std::string& port_class = w.program.vars[kPortClassVar];
  const Configuration& config = w.program.config;
  if (port_class.empty()) return;
  if (port_class != config.PortAlert1 && port_class != config.PortAlert2) return;
  DrawIcon(w, console::StatusIcon::kPortAlert);
  if (w.sound_on()) {
    const SoundCue cue(w.program);
    PlayTune(w.program, t::kPortAlertTune1);
    PlayTune(w.program, t::kPortAlertTune2);
  }
}

void ShowBusted(const WatchedLine& w) {
  if (w.row < 2) return;
  Display& display = w.display();
  display.FilledBox(kBustedBoxLeft, 8 * w.row - 17, kBustedBoxRight, 8 * w.row - 9, kYellow);
  display.SetCursor(w.row - 1, kBustedColumn);
  display.PrintText(t::kBustedMark, kBustedTextColour);
  display.SetCursor(w.row, 1);
}

// A port line: the class goes into the record of the sector whose header
// is the newest in the scroll-back, and that sector becomes the current one
// unless the display belongs to a probe, a re-display or a long-range scan.
void PortLine(const WatchedLine& w) {
  Program& program = w.program;
  MacroVariables& vars = program.vars;

  bool class_on_line = false;
  if (w.line.size() > kClassSearchStart) {
    const size_t at = w.line.find(t::kClass, kClassSearchStart);
    if (at != std::string_view::npos) {
      vars[kPortClassVar] = std::string(w.line.substr(at, kClassTextLength));
      class_on_line = true;
    }
  }

  const ScrollBack& scroll_back = program.scrollback;
  const int header = NewestEntry(scroll_back, t::kSectorHeader);
  if (header != 0) {
    const int64_t n = WideNumber(SectorHeaderField(scroll_back.Entry(header)));
    const std::string older = header > 2 ? scroll_back.Entry(header - 2) : std::string();
    const bool not_our_move = StartsWith(older, t::kProbeReport) ||
                              StartsWith(older, t::kReDisplay) || program.watch.ScanInProgress == 1;
    if (n > UniverseSize(program)) {
      if (!not_our_move) program.watch.current_sector_above_universe = true;
      UniverseTooSmallAlert(program);
      return;
    }
    if (n >= 1) {
      const int sector = static_cast<int>(n);
      // Only a class read from this very line is stored: a port line
      // without one must not hand this sector the class of the last port.
      const std::string& port_class = vars[kPortClassVar];
      const char digit = port_class.empty() ? ' ' : port_class.back();
      if (class_on_line && digit >= '0' && digit <= '9')
        StorePortClass(program.universe, sector, digit);
      if (Busted(program.universe, sector)) ShowBusted(w);

      if (!not_our_move) {
        program.watch.current_sector_above_universe = false;
        const std::string sector_text = Sector4(sector);
        vars[kLastMoveVar] = vars[kCurrentSectorVar] + std::string(t::kMoveArrow) + sector_text;
        vars[kCurrentSectorVar] = sector_text;
      }
    }
  }
  PortAlert(w);
}

void Traders(const WatchedLine& w) {
  if (w.program.watch.PromptState != kMainPrompt) return;
  DrawIcon(w, console::StatusIcon::kTraders);
  if (w.sound_on()) {
    const SoundCue cue(w.program);
    PlayTune(w.program, t::kTraderTune1);
    PlayTune(w.program, t::kTraderTune2);
  }
}

void Mines(const WatchedLine& w) {
  DrawIcon(w, console::StatusIcon::kMines);
  EffectIfOn(w, effect::kSweep);
}

void PlanetTones(const WatchedLine& w) {
  if (!w.sound_on()) return;
  const SoundCue cue(w.program);
  PlayTone(w.program, 6000, 4);
  PlayTone(w.program, 5000, 2);
}

void Planets(const WatchedLine& w) {
  PlanetTones(w);
  DrawIcon(w, console::StatusIcon::kPlanets);
  PlanetTones(w);
}

void Ships(const WatchedLine& w) {
  DrawIcon(w, console::StatusIcon::kShips);
  if (!w.sound_on()) return;
  const SoundCue cue(w.program);
  for (int hz = 500; hz <= 2000; hz += 250) PlayTone(w.program, hz, 1);
}

// The player is in a sector above the universe size, which %18 cannot name:
// what the game reports about the sector is not filed under the sector
// before it. The player is told to enlarge the universe instead.
bool SectorUnknown(const WatchedLine& w) {
  if (!w.program.watch.current_sector_above_universe) return false;
  UniverseTooSmallAlert(w.program);
  return true;
}

// "For robbing ...", "For stealing ...", "For blowing up ...".
void ForLine(const WatchedLine& w) {
  const std::string_view word =
      w.line.substr(std::min(kForWordStart, w.line.size()), kForWordLength);
  if (word == t::kRobbing || word == t::kStealing) {
    if (SectorUnknown(w)) return;
    MacroVariables& vars = w.program.vars;
    vars[kLastTheftVar] = vars[kCurrentSectorVar];
    ShowInTheftBox(w, vars[kLastTheftVar]);
  } else if (word == t::kBlowing) {
    if (w.offline) {
      FlashWhite(w.program);
      BackgroundFlicker(w.program);
    }
  }
}

void LifeSupport(const WatchedLine& w) {
  EffectIfOn(w, effect::kRumble);
  // On a live line at 2400 baud the red flash is left out.
  if (w.offline || w.program.config.BaudRate != kSlowLineBaud) FlashRed(w.program);
}

void Disruptor(const WatchedLine& w) {
  PlayIfOn(w, sounds::kTorpedo);
  FlashWhiteIfOffline(w);
  ExplosionRings(w.program);
}

void PortBust(const WatchedLine& w) {
  Program& program = w.program;
  if (SectorUnknown(w)) return;
  const std::string& current = program.vars[kCurrentSectorVar];
  const int64_t n = WideNumber(current);
  if (n >= 1 && n <= UniverseSize(program)) SetBusted(program.universe, static_cast<int>(n), 1);
  ShowInTheftBox(w, current);
}

void LongRange(const WatchedLine& w) { w.program.watch.ScanInProgress = 1; }
void BlastingOff(const WatchedLine& w) { EffectIfOn(w, effect::kWhoosh); }
void Transwarp(const WatchedLine& w) { PlayIfOn(w, sounds::kWarp); }
void YouBring(const WatchedLine& w) { PlayIfOn(w, sounds::kAlpha); }
void SecurityCode(const WatchedLine& w) { PlayIfOn(w, sounds::kTransporter); }
void PhaserShot(const WatchedLine& w) {
  EffectIfOn(w, effect::kPhaser);
  FlashWhiteIfOffline(w);
}
void Battle(const WatchedLine& w) { PlayIfOn(w, sounds::kBattle); }
void Grizzled(const WatchedLine& w) { PlayIfOn(w, sounds::kSit); }
void Expansion(const WatchedLine& w) {
  EffectIfOn(w, effect::kGenesis);
  FlashWhiteIfOffline(w);
}
void Blast(const WatchedLine& w) {
  FlashWhiteIfOffline(w);
  EffectIfOn(w, effect::kRumble);
}
void AsYouGo(const WatchedLine& w) { EffectIfOn(w, effect::kRumble); }
void Cinema(const WatchedLine& w) { PlayIfOn(w, sounds::kCinema); }
void Hail(const WatchedLine& w) { PlayIfOn(w, sounds::kHail); }
void GreetingsHuman(const WatchedLine& w) { PlayIfOn(w, sounds::kHuman); }

// The game lines in order of precedence: the first rule a line matches is
// the one that acts on it.
constexpr LineRule kLineRules[] = {
    {t::kPortLine, {}, PortLine},
    {t::kLongRange, {}, LongRange},
    {t::kTraders, {}, Traders},
    {t::kFerrengi, {}, Traders},
    {t::kAliens, {}, Traders},
    {t::kMines, t::kNotYours, Mines},
    {t::kPlanets, {}, Planets},
    {t::kBlastingOff, {}, BlastingOff},
    {t::kTranswarp, {}, Transwarp},
    {t::kYouBring, {}, YouBring},
    {t::kSecurityCode, {}, SecurityCode},
    {t::kYouLost, {}, PhaserShot},
    {t::kYouLaunch, {}, PhaserShot},
    {t::kAttack, {}, Battle},
    {t::kTheBattle, {}, Battle},
    {t::kShips, {}, Ships},
    {t::kTheGrizzled, {}, Grizzled},
    {t::kExpansion, {}, Expansion},
    {t::kQuasarBlast, {}, Blast},
    {t::kPhotonLaunched, {}, Blast},
    {t::kAsYouGo, {}, AsYouGo},
    {t::kAlfred, {}, Cinema},
    {t::kPornamou, {}, Cinema},
    {t::kTheNimo, {}, Cinema},
    {t::kFor, {}, ForLine},
    {t::kLifeSupport, {}, LifeSupport},
    {t::kEnterMessage, {}, Hail},
    {t::kSendRadio, {}, Hail},
    {t::kDisruptor, {}, Disruptor},
    {t::kGreetingsHuman, {}, GreetingsHuman},
    {t::kBusted, {}, PortBust},
    {t::kSuddenlyBusted, {}, PortBust},
};

}  // namespace

bool PassesTriggerFilter(std::string_view line) {
  const std::string_view start = line.substr(0, 2);
  return !start.empty() && t::kTriggerFilter.find(start) != std::string_view::npos;
}

std::span<const LineRule> LineRules() { return kLineRules; }

const LineRule* FindLineRule(std::string_view line) {
  for (const LineRule& rule : kLineRules) {
    if (!StartsWith(line, rule.start)) continue;
    if (!rule.ending.empty() && !EndsWith(line, rule.ending)) continue;
    return &rule;
  }
  return nullptr;
}

void LineWatcher(Program& program, const std::string& line) {
  const bool offline = program.machine.serial().CarrierLost();
  if (!PassesTriggerFilter(line)) return;
  const LineRule* rule = FindLineRule(line);
  if (rule == nullptr) return;
  const WatchedLine watched{program, line, program.machine.display.cursor_row(), offline};
  rule->action(watched);
}

}  // namespace kz
