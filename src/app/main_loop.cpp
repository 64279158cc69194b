// Start-up, the main loop and the exit.

#include "app/main_loop.h"

#include <csignal>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/keys.h"
#include "base/text.h"
#include "context/program.h"
#include "core/capture.h"
#include "core/config_file.h"
#include "core/line_config.h"
#include "core/receive_pump.h"
#include "core/terminal.h"
#include "core/terminal_control.h"
#include "macro/macro_presets.h"
#include "macro/macro_table.h"
#include "platform/cp437.h"
#include "platform/line_factory.h"
#include "platform/run_error.h"
#include "sound/sound.h"
#include "ui/alerts.h"
#include "ui/console_layout.h"
#include "ui/emergency_report.h"
#include "ui/graphics.h"
#include "ui/main_screen.h"
#include "ui/picture_file.h"
#include "ui/status_fields.h"
#include "ui/status_prompt.h"
#include "universe/config_menu.h"
#include "universe/universe.h"

namespace kz {

namespace {

// The main loop sleeps this long when nothing happens: one step of the
// console lights.
constexpr int kIdleStepMs = 55;
// Each of the 24 steps of the opening animation lasts this long, so the
// animation takes about a second.
constexpr int kAnimationStepMs = 40;
constexpr int kExitEffect = effect::kTripleTone;

bool IsKey(const std::string& key, char c) { return key.size() == 1 && key[0] == c; }

// Waits ms milliseconds of the program's clock, keeping the window alive.
void Pause(Machine& machine, int ms) {
  const int64_t until = machine.clock().MonotonicMs() + ms;
  for (;;) {
    const int64_t left = until - machine.clock().MonotonicMs();
    if (left <= 0) return;
    machine.Idle(static_cast<int>(left));
  }
}

// Writes code page 437 lines to a stream of the terminal the program was
// started from.
void WriteLines(std::FILE* stream, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    std::string utf8 = Cp437ToUtf8(line);
    std::fputs(utf8.c_str(), stream);
    std::fputc('\n', stream);
  }
  std::fflush(stream);
}

void MissingPictureFile(Program& program) {
  TextScreen& screen = program.machine.display.text_screen();
  program.machine.display.SetTextMode(true);
  screen.Clear();
  program.machine.speaker().Beep();
  screen.Print(kMissingPictureFile);
  screen.NewLine();
  WriteLines(stderr, {std::string(kMissingPictureFile)});
}

std::unique_ptr<SerialLine> BuildLine(Program& program, int port) {
  if (program.lifecycle.line_factory) return program.lifecycle.line_factory(port);
  LineConfig line_config = LineConfigFromSettings(program.settings);
  // --serial puts a serial device on the port in use; --dial has the modem
  // call out as the line is opened.
  if (!program.options.serial_device.empty() && port >= 1 && port <= 4)
    line_config.ports[static_cast<size_t>(port - 1)].device = program.options.serial_device;
  if (!program.options.dial.empty()) line_config.dial = program.options.dial;
  Clock& clock = program.machine.clock();
  return MakeSerialLine(port, line_config, [&clock] { return clock.MonotonicMs(); });
}

void OpenLine(Program& program) {
  const Configuration& config = program.config;
  const int port = program.options.port.value_or(config.CommPort);
  program.machine.SetSerial(BuildLine(program, port));
  // Bytes arriving while the loop sleeps wake it at once.
  Host& host = program.machine.host();
  program.machine.serial().SetWakeHandler([&host] { host.Wake(); });
  SerialSettings settings;
  settings.port = port;
  settings.irq = config.IrqLine;
  settings.data_bits = 8;
  settings.parity = 'N';
  settings.baud_rate = config.BaudRate;
  settings.handshaking = config.Handshaking;
  program.machine.serial().Open(settings);
  program.lifecycle.line_opened = true;
  program.lifecycle.line_port = port;
  // A device that is not there leaves the port without a carrier; the
  // player is told why, on the screen and where the program was started.
  const std::string error = program.machine.serial().OpenError();
  if (!error.empty()) {
    const std::string message = std::string(kSerialOpenFailed) + error;
    WriteLines(stderr, {"kzview: " + message});
    StatusAlert(program, message, 1);
  }
}

void AskForGameName(Program& program) {
  TerminalState& terminal = program.terminal;
  const int rows = terminal.TerminalRows;
  // The answer may use the whole screen while it is typed.
  SetTerminalRows(terminal, 41);
  std::string name;
  while (name.empty()) {
    StatusPrompt(program, kGameNamePrompt, name, 8);
    if (!name.empty() && !GameNameFormsFileName(name)) {
      StatusAlert(program, kGameNameUnusable, 1);
      name.clear();
    }
  }
  SetTerminalRows(terminal, rows);
  program.GameName = UpperCase(name);
}

// The picture left at the top of the screen slides up and out while the
// cleared rows fill with stars.
void OpeningAnimation(Program& program) {
  Display& display = program.machine.display;
  display.FilledBox(0, 199, kScreenWidth - 1, 201, 0);
  // Each step ends a step's time after the one before, its drawing included,
  // so that the animation takes its second however long the drawing takes.
  // A key typed ahead (or a key script's first key) ends the waiting: the
  // rest is drawn at once, the same picture, and the key is handled after.
  Machine& machine = program.machine;
  int64_t step_end = machine.clock().MonotonicMs();
  for (int d = 25; d >= 2; --d) {
    ScrollWindow(program, 1, 1, d, 80, 1, 0);
    step_end += kAnimationStepMs;
    machine.Pump();
    if (machine.keyboard.empty())
      Pause(machine, static_cast<int>(step_end - machine.clock().MonotonicMs()));
    if (d != 25) SprinkleStars(program, kScreenWidth, 8, 8 * (d - 1), 5);
  }
}

// The console panel is kept on the second page, from where it is put back
// when the terminal returns to 24 rows.
void KeepConsolePanel(Display& display) {
  const int draw_page = display.draw_page();
  display.SetDrawPage(0);
  ImageBlock panel = display.Capture(0, console::kTop, kScreenWidth - 1, kScreenHeight - 1);
  display.SetDrawPage(1);
  display.Place(0, console::kTop, panel, PlaceMode::kReplace);
  display.SetDrawPage(draw_page);
}

// Ctrl-X: returns false when the exit is confirmed, otherwise the key that
// answered, to be handled as if typed.
bool ExitPrompt(Program& program, std::string& key) {
  Display& display = program.machine.display;
  if (program.config.SoundOn == 1) {
    // The tones still queued from the lines before are stale: the exit's
    // own sound is heard now. A confirmed exit does not wait for it.
    StopTones(program);
    PlayEffect(program, kExitEffect);
  }
  GraphicsPrint(display, 0, kExitPrompt, 164, kStatusTextY, kYellow, kLightBlue, 8);
  key = program.machine.WaitKey();
  // Only an ordinary key is upper-cased: the second byte of an extended key
  // is a scan code.
  if (key.size() == 1) key = UpperCase(key);
  if (key == "Y") return false;
  ClearStatusLine(display);
  return true;
}

bool HeadlessRunFinished(Program& program) {
  return program.machine.host().headless() && program.capture.FlightMode != kFlightPlayback &&
         HeadlessInputEnded(program);
}

void ShowDatabaseAbort(Program& program, const DatabaseAbort& abort) {
  try {
    program.machine.serial().Close();
  } catch (...) {
  }
  Display& display = program.machine.display;
  display.SetTextMode(true);
  TextScreen& screen = display.text_screen();
  screen.Clear();
  std::vector<std::string> lines;
  for (std::string_view line : abort.lines) {
    screen.Print(line);
    screen.NewLine();
    lines.emplace_back(line);
  }
  WriteLines(stderr, lines);
}

// Runs one step of the exit; a run-time error in it becomes the pending
// error unless one is already pending, and the exit goes on.
template <typename Step>
void ExitStep(Program& program, int& error_code, Step step) {
  try {
    step();
  } catch (const std::exception& error) {
    if (error_code == 0) {
      error_code = ErrorCodeOf(error);
      program.lifecycle.error_text = error.what();
    }
  } catch (...) {
    if (error_code == 0) error_code = error_code::kUndetermined;
  }
}

}  // namespace

std::string WindowTitle(std::string_view game, bool dialing, std::string_view call_host,
                        bool online) {
  std::string title = "KZVIEW - ";
  title += game;
  title += " - ";
  if (dialing) {
    title += kTitleDialing;
    title += call_host;
  } else if (!call_host.empty()) {
    title += kTitleConnected;
    title += call_host;
  } else {
    title += online ? kTitleOnline : kTitleOffline;
  }
  return title;
}

void ReportToPlayer(Program& program) {
  SerialLine& line = program.machine.serial();
  const std::string failure = line.TakeDialFailure();
  if (!failure.empty()) {
    WriteLines(stderr, {"kzview: " + failure});
    StatusAlert(program, failure, 0);
  }
  // A serial device is on-line while it has a carrier; the built-in modem
  // names its call, and without one it is off-line whatever &C says.
  const bool online =
      program.lifecycle.line_port != 0 && !line.AcceptsCommandsOffline() && line.CarrierLost() == 0;
  for (const std::string& name : program.machine.TakeKeyScreenshots())
    StatusNotice(program, name.empty() ? std::string(kScreenshotFailed)
                                       : std::string(kScreenshotSaved) + name);
  std::string title = WindowTitle(program.GameName, line.Dialing(), line.CallHost(), online);
  if (title == program.lifecycle.window_title) return;
  program.machine.host().SetTitle(title);
  program.lifecycle.window_title = std::move(title);
}

bool StartUp(Program& program) {
  Machine& machine = program.machine;
  Display& display = machine.display;

  program.capture.CaptureOn = false;
  SetTerminalRows(program.terminal, kConsoleTerminalRows);
  program.config.SpaceGraphics = 1;

  const uint32_t seed =
      program.options.seed
          ? *program.options.seed
          : static_cast<uint32_t>(machine.clock().Now().seconds_since_midnight * 1000);
  program.random.Seed(seed);
  program.lights_random.Seed(seed ^ 0x9E3779B9u);

  DetectSoundDriver(program);

  // The graphics screen is always there (a window, or the headless frame
  // buffer), so there is no adapter to look for.
  if (!machine.FindResource(kPictureFileName)) {
    MissingPictureFile(program);
    return false;
  }

  // The text screen's colours as found; the terminal the program was started
  // from is left as it was.
  display.SetTextMode(true);
  display.text_screen().Clear();
  const uint8_t found = display.text_screen().attributes[0];
  program.lifecycle.saved_foreground = found & 15;
  program.lifecycle.saved_background = (found >> 4) & 7;

  program.GameName = GameNameFromArgument(program.options.game_argument, program.MajorBbsMode);
  StoreGamePresets(program.vars, program.MajorBbsMode);
  UseGameFlavour(program);

  display.SetTextMode(false);
  display.SetCursor(1, 1);
  DrawMainScreen(program);

  // A name that would put the game's files elsewhere (or nowhere) is
  // refused, and a usable one asked for.
  if (!program.GameName.empty() && !GameNameFormsFileName(program.GameName)) {
    StatusAlert(program, kGameNameUnusable, 1);
    program.GameName.clear();
  }
  if (program.GameName.empty()) AskForGameName(program);
  DrawGameNameField(program, false);
  machine.host().SetTitle("KZVIEW - " + program.GameName);

  // Copies left by a save that was cut short (one may hold the ship
  // password) go before anything is read.
  machine.dos.RemoveStaleTemporaryFiles();
  LoadConfiguration(program);
  program.lifecycle.config_loaded = true;

  OpenLine(program);
  ReportToPlayer(program);

  LoadDatabase(program);
  program.lifecycle.database_loaded = true;

  DrawStardockField(program, false);

  if (program.config.SoundOn == 1) PlayTune(program, kOpeningTune);

  OpeningAnimation(program);
  display.FilledBox(0, 0, kScreenWidth - 1, 9, 0);
  KeepConsolePanel(display);

  LoadMacroTable(program);
  PlaySoundFile(program, kOpeningSound);  // subject to SoundOn

  // The terminal starts at the top left also without a carrier: the load
  // leaves the cursor in the console, where the lost-carrier line would
  // otherwise be printed. With the line up (or no port at all) the game is
  // asked to repeat its prompt.
  display.SetCursor(1, 1);
  // A call started with the line (--dial) may still be under way; the main
  // loop sends the carriage return once it has connected.
  program.lifecycle.opening_call = machine.serial().Dialing();
  if (!program.lifecycle.opening_call && !machine.serial().CarrierLost())
    machine.serial().Send("\r");
  MoveTerminalCursor(program.terminal, display.cursor_row(), display.cursor_column());
  SetTerminalColours(program.terminal, kLightGrey, program.terminal.BackColour);
  return true;
}

bool MainLoopPass(Program& program) {
  Machine& machine = program.machine;
  std::string key = machine.PollKey();

  CheckCarrier(program);
  ReportToPlayer(program);
  if (program.terminal.ConsoleShown()) ConsoleLights(program);

  if (machine.exit_requested()) return false;
  // While a recording plays, a typed key would reach the off-line modem and
  // its echo would land inside the replayed lines: only the recorder's own
  // Ctrl-B (stop) and the exit key act.
  const bool playing = program.capture.FlightMode == kFlightPlayback;
  if (playing && !IsKey(key, keys::kCtrlB) && !IsKey(key, keys::kCtrlX)) key.clear();
  if (IsKey(key, keys::kCtrlX) && !ExitPrompt(program, key)) return false;
  if (playing && !IsKey(key, keys::kCtrlB)) key.clear();

  const bool had_key = !key.empty();
  if (key.size() == 2)
    HandleExtendedKey(program, key);
  else if (key.size() == 1)
    HandleKey(program, key);

  const bool playing_back = program.capture.FlightMode == kFlightPlayback;
  if (playing_back) {
    PlaybackLine line = NextPlaybackLine(program);
    // The last line is still shown after the playback has stopped.
    if (line.end_of_file)
      FinishPlayback(program, line.text);
    else
      TerminalFeed(program, line.text);
  }

  // Once no key can come, the drain stops after a share, so that the end
  // of a headless run is not put off by a board that floods.
  const bool input_ended = machine.host().headless() && machine.InputEnded();
  const DrainResult drained = DrainLine(program, {}, input_ended ? kDrainShareBytes : 0);

  // The call of start-up is over, and the modem's answer has been shown:
  // with a connection the game is asked to repeat its prompt.
  if (program.lifecycle.opening_call && !machine.serial().Dialing()) {
    program.lifecycle.opening_call = false;
    if (!machine.serial().CarrierLost()) machine.serial().Send("\r");
  }

  // The key script ran out while the board floods: the run ends now, as it
  // does when the line falls quiet.
  if (drained.cut_short && input_ended && !playing_back) return false;
  if (!had_key && !playing_back && drained.received == 0) {
    if (HeadlessRunFinished(program)) return false;
    FlushCaptureFiles(program);
    machine.Idle(kIdleStepMs);
  }
  return true;
}

void MainLoop(Program& program) {
  while (MainLoopPass(program)) {
  }
}

int ShutDown(Program& program, int error_code) {
  Machine& machine = program.machine;
  LifecycleState& life = program.lifecycle;

  ExitStep(program, error_code, [&] { machine.serial().Close(); });
  // Only what was loaded is written back: files of a run that stopped early
  // stay as they are on disk.
  if (life.database_loaded) ExitStep(program, error_code, [&] { WriteBustedList(program); });
  if (life.config_loaded) ExitStep(program, error_code, [&] { WriteConfigFile(program); });
  if (life.database_loaded) ExitStep(program, error_code, [&] { SaveDatabase(program, 1); });
  ExitStep(program, error_code, [&] { CloseCaptureFiles(program); });

  Display& display = machine.display;
  display.SetTextMode(true);
  TextScreen& screen = display.text_screen();
  screen.Clear();
  if (error_code != 0) {
    EmergencyReport(screen, error_code);
    std::vector<std::string> lines;
    for (const ReportLine& line : EmergencyReportLines(error_code)) lines.push_back(line.text);
    if (!life.error_text.empty()) lines.push_back("(" + life.error_text + ")");
    WriteLines(stderr, lines);
  }
  screen.attribute = static_cast<uint8_t>(life.saved_foreground | (life.saved_background << 4));
  screen.cursor_row = 24;
  screen.cursor_column = 1;
  display.Touch();
  return error_code == 0 ? 0 : 1;
}

std::string CrashMessage(int signal_number) {
  const int code =
      signal_number == SIGFPE ? error_code::kDivisionByZero : error_code::kUndetermined;
  std::string text(kCrashWarning);
  text += '\n';
  text += kCrashNothingSaved;
  text += "\n\n";
  text += ErrorLineFor(code);
  text += '\n';
  return text;
}

int RunProgram(Program& program) {
  Machine& machine = program.machine;
  // A key script's {WAITFOR} looks at the terminal's current line too (a
  // prompt has no line end yet).
  machine.SetScriptTextProbe([&terminal = program.terminal](std::string_view text) {
    return terminal.CurrentLine.find(text) != std::string::npos;
  });
  struct ProbeReset {
    Machine& machine;
    ~ProbeReset() { machine.SetScriptTextProbe({}); }
  } probe_reset{machine};
  int error_code = 0;
  bool script_failed = false;
  try {
    if (!StartUp(program)) return 1;
    MainLoop(program);
  } catch (const ScriptEnded&) {
    // The headless script is used up: the run ends as if the player had
    // confirmed the exit.
  } catch (const ScriptFailed& failed) {
    // The script cannot go on; what the run learnt is still saved.
    WriteLines(stderr, {failed.what()});
    script_failed = true;
  } catch (const DatabaseAbort& abort) {
    ShowDatabaseAbort(program, abort);
    return 1;
  } catch (const std::exception& error) {
    error_code = ErrorCodeOf(error);
    if (error_code == 0) error_code = error_code::kUndetermined;
    program.lifecycle.error_text = error.what();
  } catch (...) {
    error_code = error_code::kUndetermined;
  }
  const int status = ShutDown(program, error_code);
  return script_failed ? 1 : status;
}

}  // namespace kz
