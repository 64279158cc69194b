#include "util/dos_shell.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

#include "base/text.h"
#include "context/program.h"
#include "platform/keyboard.h"
#include "sound/sound.h"
#include "ui/alerts.h"
#include "ui/console_lights.h"
#include "ui/graphics.h"
#include "ui/line_editor.h"
#include "ui/menu_frame.h"
#include "ui/stroke_font.h"
#include "universe/universe.h"
#include "util/console_handover.h"
#include "util/file_lines.h"
#include "util/outside_program.h"
#include "util/util_texts.h"

namespace kz {

namespace {

namespace fs = std::filesystem;

constexpr int kUtilityButton = 10;
constexpr int kAttentionEffect = effect::kTripleTone;

// Star-field heights over the hidden console after the shell and after a
// command.
constexpr int kShellHiddenStarRows = 326;
constexpr int kCommandHiddenStarRows = 323;

// The list: entry k on text row k + 2, its text from column 6, at most 72
// characters shown.
constexpr int kFirstEntryRow = 3;
constexpr int kFirstTextColumn = 6;
constexpr int kLastTextColumn = 72;
// Text starts at x = 40 with 8 pixels a character, so 72 characters end at 616; a whole record of
// 76 would reach 648, past the 640-pixel screen.
constexpr size_t kShownLength = 72;
constexpr int kLetterColumn = 3;
// The letters A to R: red on the grey strip (cyan by exclusive-or).
constexpr int kLetterColourValue = 128 + kCyan;
constexpr char kBlock = static_cast<char>(219);

// sh exits with these when a command cannot be found or cannot be run.
constexpr int kNotExecutable = 126;
constexpr int kNotFound = 127;

const std::string kEnterKey(1, keys::kEnter);
const std::string kEscapeKey(1, keys::kEscape);

// Gives each entry its fixed length of 76 characters: longer text is cut, shorter text filled with
// blanks.
std::string Record(std::string_view text) {
  std::string record(text.substr(0, kUtilityRecordLength));
  record.resize(kUtilityRecordLength, ' ');
  return record;
}

std::string ShellPath() {
  const char* shell = std::getenv("SHELL");
  // A SHELL variable that is set but empty counts as unset.
  if (shell != nullptr && *shell != '\0') return shell;
  return "/bin/sh";
}

// The environment of a program on the text screen: a plain terminal of 80
// columns and 25 rows.
std::vector<std::pair<std::string, std::string>> TextScreenEnvironment() {
  return {{"TERM", "dumb"}, {"COLUMNS", "80"}, {"LINES", "25"}};
}

TextScreen& ClearTextScreen(Display& display) {
  display.SetTextMode(true);
  TextScreen& screen = display.text_screen();
  screen.attribute = kLightGrey;
  screen.Clear();
  return screen;
}

// Brings back the screen and the database after an outside program,
// however it ended; an error on the way out still ends the run.
template <typename Run>
void WithDatabaseHandedBack(Program& program, int hidden_star_rows, Run run) {
  // Mode 1 also shrinks the sector table, so nothing may read it until LoadDatabase below. If the
  // save throws, the screen has not been touched yet and nothing needs taking back.
  SaveDatabase(program, 1);
  const ConsoleHandover handover = HandOverConsole(program);
  auto take_back = [&] {
    TakeBackConsole(program, handover, hidden_star_rows);
    // Must come before LoadDatabase, which re-creates the busted table from the .DAT file: busts
    // not yet written there would be lost.
    WriteBustedList(program);
    LoadDatabase(program);
  };
  try {
    run();
  } catch (...) {
    take_back();
    throw;
  }
  // Stands outside the try block, so an error thrown while taking back does not start the same
  // steps a second time.
  take_back();
}

void DrawUtilityMenu(Program& program) {
  Display& display = program.machine.display;
  DrawBevelPanel(display, 0, 0, 640, 200, kWhite, kDarkGrey, kLightGrey);
  DrawFramedBox(display, 7, 6, 627, 188, kDarkGrey, kWhite, kLightGrey, 0);
  DrawFramedBox(display, 28, 12, 595, 155, kDarkGrey, kWhite, kBlue, 0);
  DrawWideText(program, 31, 185, util_text::kUtilityTitle, kBlack);
  DrawWideText(program, 30, 184, util_text::kUtilityTitle, kYellow);
  GraphicsPrint(display, 0, util_text::kUtilityCaption, 170, 179, kDarkGrey, kLightGrey, 8);
}

// Runs one stored command on the text screen; the current directory is the
// same afterwards.
void RunUtility(Program& program, const std::string& entry, int& carrier_flag) {
  Display& display = program.machine.display;
  const std::string command = TrimRight(entry);
  const std::string directory = CurrentDirectory();
  if (program.terminal.ConsoleShown())
    PressButton(program, kUtilityButton, kButtonReleasedBorder, kButtonReleasedShadow);
  OutsideRun run;
  WithDatabaseHandedBack(program, kCommandHiddenStarRows, [&] {
    ClearTextScreen(display);
    ChildSpec spec;
    // The player's own stored command line, run as the player typed it.
    spec.argv = {"/bin/sh", "-c", command};
    spec.directory = program.machine.dos.directory();
    spec.io = ChildSpec::Io::kPty;
    spec.environment = TextScreenEnvironment();
    run = RunOutsideProgram(program, spec);
    if (CurrentDirectory() != directory) {
      std::error_code ec;
      fs::current_path(directory, ec);
    }
  });
  if (!program.machine.serial().CarrierLost()) carrier_flag = 1;
  // A key typed while the command ran is not taken for a command here.
  program.machine.keyboard.Pop();
  display.SetCursor(1, 1);
  if (!run.started ||
      (!run.stopped && (run.exit_status == kNotExecutable || run.exit_status == kNotFound)))
    StatusAlert(program, util_text::kCommandDidNotStart, 1);
}

void EditUtility(Program& program, int row, std::string& entry) {
  Display& display = program.machine.display;
  display.SetCursor(row, kFirstTextColumn);
  XorPrint(display, std::string_view(&kBlock, 1), kGreen, kBlue);
  // Without the trimming the editor would get the padding as text. Record pads the result again,
  // so the entry keeps its 76 characters.
  std::string text = TrimRight(entry);
  int column = kFirstTextColumn;
  LineEditor(program, row, column, text, kFirstTextColumn, kLastTextColumn);
  entry = Record(text);
}

void WriteUtilityFile(Program& program, const UtilityList& list) {
  try {
    program.machine.dos.ReplaceFile(util_text::kUtilityFileWritten, UtilityFileText(list));
  } catch (const std::exception&) {
    // The old file stays whole; the menu's work is only lost for this time.
    StatusAlert(program, util_text::kUtilityFileNotWritten, 1);
  }
}

}  // namespace

std::string CurrentDirectory() {
  std::error_code ec;
  // If the system cannot tell the directory, the path is empty and so is the result.
  std::string text = fs::current_path(ec).lexically_normal().string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

UtilityList ReadUtilityList(std::string_view file_contents) {
  UtilityList list;
  list.fill(std::string(kUtilityRecordLength, ' '));
  size_t k = 0;
  for (std::string_view line : FileLines(file_contents)) {
    if (k == list.size()) break;
    // An empty line uses up an entry too, so the entries after it keep their letters.
    list[k++] = Record(line);
  }
  return list;
}

std::string UtilityFileText(const UtilityList& list) {
  std::string text;
  // Each line is 76 characters and CR LF, so the file has 18 x 78 = 1404 bytes whatever the list
  // holds.
  for (const std::string& record : list) text += Record(record) + "\r\n";
  return text;
}

void DosShell(Program& program) {
  Display& display = program.machine.display;
  const bool in_terminal = StartedFromTerminal(program);
  OutsideRun run;
  // The result is kept in run outside the step, because the alert can be shown only once the
  // graphics screen is back.
  WithDatabaseHandedBack(program, kShellHiddenStarRows, [&] {
    TextScreen& screen = ClearTextScreen(display);
    screen.attribute = kYellow;
    screen.Print(util_text::kTypeExit);
    screen.NewLine();
    screen.attribute = kLightGrey;
    ChildSpec spec;
    spec.argv = {ShellPath()};
    spec.directory = program.machine.dos.directory();
    if (in_terminal) {
      screen.Print(util_text::kShellInTerminal);
      screen.NewLine();
      screen.Print(util_text::kEscapeEndsIt);
      screen.NewLine();
      // The hint also goes to the starting terminal, where the shell will be used. It is flushed
      // at once so that it appears before the shell's own output.
      std::printf("\x1b[1;33m%.*s\x1b[0m\n", static_cast<int>(util_text::kTypeExit.size()),
                  util_text::kTypeExit.data());
      std::fflush(stdout);
      spec.io = ChildSpec::Io::kTerminal;
    } else {
      spec.io = ChildSpec::Io::kPty;
      spec.environment = TextScreenEnvironment();
    }
    run = RunOutsideProgram(program, spec);
  });
  // Only a failed start is reported. A shell normally exits with the status of its last command,
  // so 127 would say nothing about the shell itself.
  if (!run.started) StatusAlert(program, util_text::kShellDidNotStart, 1);
}

void ChooseUtility(Program& program, int& row, std::string& key) {
  Display& display = program.machine.display;
  display.FilledBox(10, 10, 25, 164, kLightGrey);
  for (int k = 0; k < kUtilityEntries; ++k) {
    display.SetCursor(kFirstEntryRow + k, kLetterColumn);
    display.PrintText(std::string(1, static_cast<char>('A' + k)), kLetterColourValue);
  }
  for (;;) {
    // Enter or Escape at this point returns with row unchanged.
    key = UpperKey(WaitKeyWithLights(program));
    if (key == kEnterKey || key == kEscapeKey) return;
    // Keys of more than one character and those outside A to R are ignored and the wait goes on:
    // 'A' + 18 is 'S', the first letter too high.
    if (key.size() != 1 || key[0] < 'A' || key[0] >= 'A' + kUtilityEntries) continue;
    // Turns the letter into its text row: 'A' is 65 and gives 3, 'R' is 82 and gives 20.
    row = key[0] - 62;
    GraphicsPrint(display, 0, util_text::kEditRun, 276, kStatusTextY, kYellow, kLightBlue, 8);
    GraphicsPrint(display, 0, "E", 276, kStatusTextY, kLightRed, kLightBlue, 8);
    GraphicsPrint(display, 0, "R", 339, kStatusTextY, kLightRed, kLightBlue, 8);
    if (program.config.SoundOn == 1) PlayEffect(program, kAttentionEffect);
    try {
      // Any key is accepted as the action and handed back; the caller decides what it means.
      key = UpperKey(WaitKeyWithLights(program));
    } catch (...) {
      // The prompt is removed from the status line even when the wait is broken off by an
      // exception.
      ClearStatusLine(display);
      throw;
    }
    ClearStatusLine(display);
    return;
  }
}

void UtilityMenu(Program& program, int& carrier_flag) {
  Display& display = program.machine.display;
  MenuFrame frame(program, {.button = kUtilityButton, .saved = {0, 0, kScreenWidth - 1, 201}});
  DrawUtilityMenu(program);

  UtilityList list = ReadUtilityList("");
  if (FileExists(program.machine.dos, util_text::kUtilityFileName)) {
    const std::string contents =
        program.machine.dos.ReadFile(util_text::kUtilityFileName).value_or("");
    list = ReadUtilityList(contents);
    const size_t read = std::min(FileLines(contents).size(), list.size());
    for (size_t k = 0; k < read; ++k)
      GraphicsPrint(display, 0, std::string_view(list[k]).substr(0, kShownLength), 40,
                    16 + 8 * static_cast<int>(k), kYellow, kBlue, 8);
  }

  bool ran = false;
  try {
    int row = kFirstEntryRow;
    std::string key;
    for (;;) {
      ChooseUtility(program, row, key);
      if (key == "R") {
        ran = true;
        RunUtility(program, list[static_cast<size_t>(row - kFirstEntryRow)], carrier_flag);
        break;
      }
      if (key == "E") EditUtility(program, row, list[static_cast<size_t>(row - kFirstEntryRow)]);
      if (key == kEnterKey || key == kEscapeKey) break;
    }
  } catch (...) {
    // The menu is left with the run's end: the list is still written.
    try {
      program.machine.dos.ReplaceFile(util_text::kUtilityFileWritten, UtilityFileText(list));
    } catch (...) {
    }
    throw;
  }

  WriteUtilityFile(program, list);
  if (ran) {
    // The screen was rebuilt around the command; the menu's picture is gone.
    frame.Dismiss();
    display.SetCursor(1, 1);
  }
}

}  // namespace kz
