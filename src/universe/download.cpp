// The download from the game's interrogation mode: the game's computer
// switched into its terse mode, its sector and port reports captured into
// the .SCT and .PRT files, the database loaded from them.

#include "universe/download.h"

#include <algorithm>
#include <optional>

#include "base/text.h"
#include "context/program.h"
#include "context/settings.h"
#include "context/watch_state.h"
#include "core/display_mode.h"
#include "core/download_hooks.h"
#include "core/receive_pump.h"
#include "core/terminal.h"
#include "core/terminal_control.h"
#include "sound/sound.h"
#include "ui/alerts.h"
#include "ui/console_lights.h"
#include "ui/graphics.h"
#include "ui/status_prompt.h"
#include "universe/download_summary.h"
#include "universe/port_format.h"
#include "universe/universe.h"
#include "universe/universe_texts.h"

namespace kz {

namespace {

namespace text = universe_text;

// The scripts, in the macro language.
constexpr std::string_view kIntoComputer = "{send c}{%9}";

constexpr int kDownloadButton = 12;
constexpr int kChoiceX = 216;
constexpr int kPleaseWaitX = 110;
// The progress bar: one-pixel columns from x 190 to 272, y 210 to 217.
constexpr int kProgressStartColumn = 189;
constexpr int kProgressLastColumn = 272;
constexpr int kBarLeft = 190;
constexpr int kBarTop = 209;
constexpr int kBarColumnTop = 210;
constexpr int kBarBottom = 217;
constexpr int kBarColour = 12;
constexpr int kBarDoneColour = 3;
// The terminal area saved and covered by the star field meanwhile.
constexpr int kCoveredBottom = 200;
constexpr int kStarFieldHeight = 192;
constexpr int kStars = 90;
// Seven tones of one tick each when the port report is in.
constexpr int kFirstToneHz = 500;
constexpr int kLastToneHz = 2000;
constexpr int kToneStepHz = 250;

void ResetTextColours(Program& program) { ResetTerminalColours(program.terminal); }

// The progress bar of the reports, advanced at every line received.
struct Progress {
  int lines_per_step = 1;
  int counter = 0;
  int column = kProgressStartColumn;

  void Reset() {
    counter = 0;
    column = kProgressStartColumn;
  }
  void CountLine(Display& display) {
    if (++counter < lines_per_step) return;
    counter = 0;
    column = std::min(column + 1, kProgressLastColumn);
    display.Line(column, kBarColumnTop, column, kBarBottom, kBarColour);
  }
};

void FillBar(Display& display) {
  display.FilledBox(kBarLeft, kBarTop, kProgressLastColumn, kBarBottom, kBarDoneColour);
}

// Whatever ends the download (its end, a cancel, the end of a headless run
// in the middle of a report): the terminal displays again and a capture not
// taken over by the download leaves the file on disk as it was.
class QuietModeGuard {
 public:
  explicit QuietModeGuard(Program& program) : program_(program) {}
  ~QuietModeGuard() {
    EndQuietMode(program_.terminal);
    CloseDownloadCapture(program_, false);
  }
  QuietModeGuard(const QuietModeGuard&) = delete;
  QuietModeGuard& operator=(const QuietModeGuard&) = delete;

 private:
  Program& program_;
};

// Runs one report into the capture file of that name.
void CaptureReport(Program& program, InterrogationSession& session, std::string_view script,
                   const std::string& file_name, ReportKind kind) {
  OpenDownloadCapture(program, file_name, kind, EffectiveUniverseSize(program.config.UniverseSize));
  session.stop_run = false;
  RunInterrogationScript(program, session, script);
}

// Ends a report's capture; a report kept but refused by its check leaves
// the old file and tells the player why.
void EndReport(Program& program, bool keep) {
  const std::string file_name = program.download_capture.file_name;
  const CaptureResult result = CloseDownloadCapture(program, keep);
  std::string message;
  switch (result.outcome) {
    case CaptureOutcome::kAboveSize:
      message = std::string(text::kReportAboveSizeStart) + std::to_string(result.tally.highest) +
                std::string(text::kReportAboveSizeEnd);
      break;
    case CaptureOutcome::kTooLarge:
      message = file_name + std::string(text::kReportTooLarge);
      break;
    case CaptureOutcome::kForeignLines:
      message = file_name + std::string(text::kReportForeignLines);
      break;
    case CaptureOutcome::kNoReport:
      message = file_name + std::string(text::kReportEmpty);
      break;
    default:
      return;
  }
  StatusAlert(program, message, 1);
}

}  // namespace

std::string ModeSwitchSequence(const Settings& settings) {
  const std::optional<std::string> bytes = ParseByteList(settings.Get(kModeSwitchSetting));
  return bytes ? *bytes : DefaultFlavourTexts(GameFlavour::kStandard).mode_switch;
}

std::string ReportScript(const FlavourTexts& texts, char report) {
  return "{send " + std::string(1, report) + "}{" + texts.interrogation_prompt + "}";
}

std::string LeaveInterrogationScript(const FlavourTexts& texts, bool leave_computer) {
  std::string script = "{send " + texts.leave_interrogation + "}{%9}";
  if (leave_computer) script += "{send q}{%0}";
  return script;
}

std::string PlotScript(const FlavourTexts& texts) {
  return "{send F}{" + texts.plot_from + "}{send %10;}{" + texts.plot_to + "}{send %11;}{" +
         texts.interrogation_prompt + "}";
}

int LinesPerProgressStep(int universe_size) {
  return static_cast<int>(RoundEven(universe_size + universe_size * 0.4)) / 80;
}

int HalfLinesPerProgressStep(int lines_per_step) {
  return static_cast<int>(RoundEven(lines_per_step / 2.0));
}

void RunInterrogationScript(Program& program, InterrogationSession& session,
                            std::string_view script) {
  ScriptRules rules = DownloadRunRules();
  rules.answers = [](Program& p, ScriptRun&) {
    const std::string& line = p.terminal.CurrentLine;
    if (EndsWith(line, text::kAnswerEnterEnd)) {
      p.machine.serial().Send("\r");
      MarkLineEndAnswered(p.terminal, 1);
    } else if (StartsWith(line, text::kAnswerNoStart)) {
      p.machine.serial().Send("N");
      MarkLineStartAnswered(p.terminal);
    }
  };
  // An interrogation prompt that begins its line is met only by a line
  // holding nothing else.
  rules.wait_counts = [](Program& p, const ScriptRun& run) {
    const FlavourTexts& texts = p.flavour.texts;
    if (!texts.interrogation_prompt_alone || run.wait_text != texts.interrogation_prompt)
      return true;
    return TrimLeft(p.terminal.CurrentLine) == run.wait_text;
  };
  rules.after_byte = [&session](Program& p, ScriptRun& run, uint8_t byte) {
    if (byte == '\r' && session.capture_hook) session.capture_hook(p);
    if (session.stop_run) run.Abort();
  };
  ScriptRun run(script, session.escape_flag);
  try {
    RunScript(program, run, session.step, rules);
  } catch (...) {
    session.escape_flag = run.abort_key;
    throw;
  }
  session.escape_flag = run.abort_key;
}

bool EnterInterrogation(Program& program, InterrogationSession& session) {
  Display& display = program.machine.display;
  const int prompt = program.watch.PromptState;
  if (prompt != kComputerPrompt && prompt != kMainPrompt) {
    const int row = display.cursor_row();
    const int column = display.cursor_column();
    StatusAlert(program, text::kNeedComputerOrMain, program.config.SoundOn);
    display.SetCursor(row, column);
    return false;
  }
  // The flavour's texts read afresh: the settings may have changed since
  // the game began.
  program.flavour.texts = FlavourTextsFrom(program.flavour.flavour, program.settings);
  if (prompt == kMainPrompt) {
    RunInterrogationScript(program, session, kIntoComputer);
    // The Computer's prompt never came (the game was at a question of its
    // own) and the player stopped the wait, or the silence did: the mode
    // switch is not sent into whatever the game is asking.
    if (session.escaped()) return false;
  }
  // The sequence is sent as it stands: its bytes are not macro text.
  const StepFunction mode_switch = [](Program& p, ScriptRun& run) {
    run.send_text = std::move(run.remaining);
    run.wait_text = p.flavour.texts.interrogation_prompt;
    run.remaining.clear();
  };
  InterrogationSession switching(mode_switch);
  switching.escape_flag = session.escape_flag;
  switching.capture_hook = session.capture_hook;
  RunInterrogationScript(program, switching, program.flavour.texts.mode_switch);
  session.escape_flag = switching.escape_flag;
  return true;
}

void DownloadUniverse(Program& program, const StepFunction& step) {
  Machine& machine = program.machine;
  Display& display = machine.display;
  TerminalState& terminal = program.terminal;
  if (!CarrierPresent(program)) {
    StatusAlert(program, text::kNeedOnLine, program.config.SoundOn);
    return;
  }
  InterrogationSession session(step);
  if (!EnterInterrogation(program, session)) return;
  const int cursor_row = display.cursor_row();
  const int cursor_column = display.cursor_column();

  QuietModeGuard quiet(program);
  StartQuietMode(terminal, kQuietDownload);
  session.escape_flag.clear();
  Progress progress;
  progress.lines_per_step = LinesPerProgressStep(program.config.UniverseSize);
  session.capture_hook = [&progress, &session](Program& p) {
    progress.CountLine(p.machine.display);
    // A report larger than the universe can give is stopped.
    if (p.download_capture.overflowed) session.stop_run = true;
  };

  GraphicsPrint(display, 0, text::kDownloadChoice, kChoiceX, kStatusTextY, kYellow, kLightBlue, 8);
  GraphicsPrint(display, 0, "S", 312, kStatusTextY, kBlack, kLightBlue, 8);
  GraphicsPrint(display, 0, "P", 360, kStatusTextY, kBlack, kLightBlue, 8);
  GraphicsPrint(display, 0, "B", 399, kStatusTextY, kBlack, kLightBlue, 8);
  const std::string key = UpperCase(WaitKeyWithLights(program));
  ClearStatusLine(display);
  const char choice = key.size() == 1 ? key[0] : 0;
  if (choice != 'S' && choice != 'P' && choice != 'B') {
    // The game stays at the interrogation prompt.
    EndQuietMode(terminal);
    CloseDownloadCapture(program, false);
    ResetTextColours(program);
    return;
  }

  // From the choice to the return to the main prompt the program works
  // with the game, also between its reports.
  const Machine::BoardWork working(machine);
  const bool switched_rows = !terminal.ConsoleShown();
  if (switched_rows) ToggleDisplayMode(program);
  PressButton(program, kDownloadButton, kButtonPressedBorder, kButtonPressedShadow);
  program.screen_buffer.Save(display, 0, 0, kScreenWidth - 1, kCoveredBottom);
  display.FilledBox(0, 0, kScreenWidth - 1, kCoveredBottom, kBlack);
  SprinkleStars(program, kScreenWidth, kStarFieldHeight, 0, kStars);
  GraphicsPrint(display, 0, text::kPleaseWaitScanning, kPleaseWaitX, kStatusTextY, kYellow,
                kLightBlue, 8);
  // The report's animation starts afresh with its outline.
  program.download_animation.set_up = false;

  if (choice == 'S' || choice == 'B') {
    progress.Reset();
    CaptureReport(program, session, ReportScript(program.flavour.texts, 'I'),
                  program.GameName + ".SCT", ReportKind::kSectors);
    // A sector report cut short replaces the file only where it is loaded
    // at once (S); for B the database and its file stay as they were.
    EndReport(program, choice == 'S' || !session.escaped());
    if (choice == 'S') {
      FillBar(display);
      WriteBustedList(program);
      LoadDatabase(program);
    }
  }
  if ((choice == 'P' || choice == 'B') && !session.escaped()) {
    if (choice == 'P') {
      progress.Reset();
      progress.lines_per_step = HalfLinesPerProgressStep(progress.lines_per_step);
    }
    ForgetCurrentLine(terminal);
    CaptureReport(program, session, ReportScript(program.flavour.texts, 'R'),
                  program.GameName + ".PRT", ReportKind::kPorts);
    // Complete or cut short, the port report is loaded.
    EndReport(program, true);
    if (program.MajorBbsMode == 1) {
      std::string answer;
      StatusPrompt(program, text::kFormatQuestion, answer, 1, kQuestionStyle,
                   program.config.SoundOn);
      if (UpperCase(answer) != "N") FormatPortFile(program, answer);
    }
    if (program.config.SoundOn == 1)
      for (int hz = kFirstToneHz; hz <= kLastToneHz; hz += kToneStepHz) PlayTone(program, hz, 1);
    FillBar(display);
    WriteBustedList(program);
    LoadDatabase(program);
  }

  EndQuietMode(terminal);
  program.screen_buffer.Restore(display, 0, 0);
  ClearStatusLine(display);
  if (switched_rows)
    ToggleDisplayMode(program);
  else
    PressButton(program, kDownloadButton, kButtonReleasedBorder, kButtonReleasedShadow);
  display.SetCursor(cursor_row, cursor_column);
  const bool stopped = session.escaped();
  RunInterrogationScript(program, session, LeaveInterrogationScript(program.flavour.texts, true));
  ResetTextColours(program);
  CloseDownloadCapture(program, false);
  TellDownloadSummary(program, stopped);
}

}  // namespace kz
