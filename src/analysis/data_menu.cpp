// The data menu's key loop and the items performed in the menu itself.

#include "analysis/data_menu.h"

#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "base/text.h"
#include "context/program.h"
#include "core/capture.h"
#include "core/config_file.h"
#include "core/display_mode.h"
#include "core/terminal.h"
#include "core/terminal_control.h"
#include "logscan/log_operations.h"
#include "macro/macro_presets.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "sound/sound.h"
#include "ui/alerts.h"
#include "ui/console_lights.h"
#include "ui/data_menu_screen.h"
#include "ui/graphics.h"
#include "ui/menu_frame.h"
#include "ui/ship_control_screen.h"
#include "ui/status_prompt.h"
#include "universe/config_menu.h"
#include "universe/data_merge.h"
#include "universe/twx_exchange.h"
#include "universe/universe.h"

namespace kz {

namespace {

namespace text = data_menu_text;

// While the menu runs, questions may use the whole screen.
constexpr int kWholeScreenRows = 41;
// The database is loaded without its progress display.
constexpr int kFullRows = 40;

constexpr int kChooseX = 244;
constexpr int kTrackingX = 116;
// The log scan hands the sector table back when memory is this short.
constexpr int64_t kLogScanMemory = 45000;

std::string FileName(const Program& program, std::string_view extension) {
  return program.GameName + std::string(extension);
}

bool Exists(const Program& program, const std::string& name) {
  return FileExists(program.machine.dos, name);
}

// Returns the answer as entered. Callers that treat blanks as no answer have to trim it
// themselves.
std::string Ask(Program& program, std::string_view prompt, int max_length, int sound_flag) {
  std::string answer;
  StatusPrompt(program, prompt, answer, max_length, kQuestionStyle, sound_flag);
  return answer;
}

// The database as loaded, without the load's progress display on the
// console the menu covers.
void ReloadQuietly(Program& program) {
  // The row count in force is put back afterwards, so the whole-screen setting DataMenu made for
  // its questions survives a reload in the middle of the menu.
  const int rows = program.terminal.TerminalRows;
  SetTerminalRows(program.terminal, kFullRows);
  LoadDatabase(program, false);
  SetTerminalRows(program.terminal, rows);
}

// A game name must name files of the current directory.
bool PlainFileName(std::string_view name) {
  // An empty name fails too, which is what makes ChangeGame ask at least once. Slashes and the
  // colon are refused because they would lead to another directory or drive: "A:GAME" is not
  // accepted.
  if (name.empty() || name == "." || name == "..") return false;
  return name.find_first_of("/\\:") == std::string_view::npos;
}

// Saves the old game, asks for a name, then loads the new one. The order matters: everything
// written for the old game has to be written before GameName changes, and everything loaded has to
// come after it.
void ChangeGame(Program& program) {
  // Refused while the connection is up. In this menu the last argument of StatusAlert is 1 for a
  // refusal or failure and 0 for a success.
  if (!program.machine.serial().CarrierLost()) {
    StatusAlert(program, text::kOffLineOnly, 1);
    return;
  }
  WriteBustedList(program);
  // What was learnt of the old game since its last save is kept.
  SaveDatabase(program, 0);
  std::string name;
  // Kept local until a usable name was given, so refused answers leave the program's mode alone.
  int major_bbs_mode = 0;
  // Eleven characters hold a name of eight and the " /M" switch. An empty or refused answer
  // repeats the question.
  while (!PlainFileName(name))
    name = GameNameFromAnswer(Ask(program, text::kEnterGameName, 11, 1), major_bbs_mode);
  program.GameName = name;
  program.MajorBbsMode = major_bbs_mode;
  program.machine.host().SetTitle("KZVIEW - " + program.GameName);
  StoreGamePresets(program.vars, program.MajorBbsMode);
  UseGameFlavour(program);
  // Configuration and database are found through the program alone, so the new name and mode are
  // already stored at this point.
  LoadConfiguration(program);
  ReloadQuietly(program);
}

// Merges either an exchange file or another data file into the current game. The directory list is
// drawn once per visit to the menu and remembered in file_list_shown, which DataMenu owns.
void Merge(Program& program, bool& file_list_shown) {
  Display& display = program.machine.display;
  if (!file_list_shown) {
    DrawBevelPanel(display, 0, 0, 640, 201, kWhite, kDarkGrey, kLightGrey);
    DrawFramedBox(display, 7, 6, 627, 189, kDarkGrey, kWhite, kLightGrey, 0);
    std::vector<std::string> names;
    ShowFileList(program, names);
    file_list_shown = true;
  }
  // Twelve characters are room for a DOS name: eight, a dot and an extension of three.
  const std::string name = Trim(Ask(program, text::kMergeFileQuestion, 12, 0));
  // An empty answer cancels the merge, but the list remains on the screen and its flag remains
  // set.
  if (name.empty()) return;
  if (!Exists(program, name)) {
    StatusAlert(program, name + std::string(text::kNotInDirectory), 1);
    return;
  }
  if (IsTwxFile(program, name)) {
    // The exchange file of the game's other programs, whatever its name.
    const TwxImportResult result = ImportTwxFile(program, name, false);
    // A refused import leaves before the busted list is written and the database reloaded.
    if (!result.imported) {
      StatusAlert(program, result.message, 1);
      return;
    }
    // The busted list is written before the reload; afterwards it would be written from the
    // freshly loaded state. The other branch and ScanLog keep the same order.
    WriteBustedList(program);
    ReloadQuietly(program);
    StatusAlert(program, result.message, 0);
    return;
  }
  MergeDataFile(program, name);
  WriteBustedList(program);
  ReloadQuietly(program);
}

void ExportTwx(Program& program) {
  const std::string answer = Trim(Ask(program, text::kExportFileQuestion, 12, 0));
  if (answer.empty()) return;
  const TwxExportResult result = ExportTwxFile(program, answer);
  StatusAlert(program, result.message, result.written ? 0 : 1);
}

void ScanLog(Program& program) {
  const std::string log = FileName(program, ".LOG");
  if (!Exists(program, log)) {
    StatusAlert(program,
                std::string(text::kUnableToFind) + log + std::string(text::kInCurrentDirectory), 1);
    return;
  }
  // With enough memory the scan works on the tables as they are and no reload is needed. Otherwise
  // the database is saved first, scanned without the sector table in memory, and loaded again.
  if (Dos::FreeMemoryBytes() < kLogScanMemory) {
    SaveDatabase(program, 1);
    ScanLogFile(program);
    WriteBustedList(program);
    ReloadQuietly(program);
  } else {
    ScanLogFile(program);
  }
}

// The .DAT up to (not including) its busted section.
std::string WithoutBustedSection(Program& program, const std::string& dat) {
  // Everything from the section's heading to the end of the file is dropped, including whatever
  // may follow the section. Without such a heading the whole text is kept, each line ending in CR
  // LF.
  std::string kept;
  for (const std::string& line : ReadFileLines(program, dat)) {
    if (EndsWith(line, "e Ports:")) break;
    kept += line;
    kept += "\r\n";
  }
  return kept;
}

// A sector number clears the mark of that sector; an empty answer or 0 clears all marks. With 5000
// sectors, "12" clears one mark, "0" clears all, and "abc" or "6000" is refused.
void DeleteBusts(Program& program) {
  const std::string answer = Trim(Ask(program, text::kBustQuestion, GameSectorWidth(program), 0));
  const int sector = ParseInt32(answer);
  const bool has_digit = answer.find_first_of("0123456789") != std::string::npos;
  // Text without a digit has to be caught here, because it could parse as 0 and would then count
  // as a request to clear everything.
  if (!answer.empty() && (!has_digit || sector != 0)) {
    const int size = EffectiveUniverseSize(program.config.UniverseSize);
    // Only sectors of this universe can be busted; anything else, letters
    // included, is refused rather than read as "remove all".
    if (!has_digit || sector < 1 || sector > size) {
      StatusAlert(program, answer + std::string(text::kNotASector), 1);
      return;
    }
    // Changes only the table in memory; this branch writes no file.
    SetBusted(program.universe, sector, 0);
    return;
  }
  const std::string dat = FileName(program, ".DAT");
  if (Exists(program, dat)) {
    // The argument is complete before the call, so the old file has been read to its end when it
    // is replaced.
    program.machine.dos.ReplaceFile(dat, WithoutBustedSection(program, dat));
    StatusAlert(program, text::kAllDone, 0);
  } else {
    StatusAlert(program, dat + std::string(text::kDatNotFound), 1);
  }
  // Done whether or not there was a .DAT file, so the marks in memory go in both cases.
  CreateBustedTable(program.universe, EffectiveUniverseSize(program.config.UniverseSize));
}

void TraderScan(Program& program) {
  const std::string log = FileName(program, ".LOG");
  if (Exists(program, log))
    ScanTraders(program, log);
  else
    StatusAlert(program, log + std::string(text::kCannotBeFound), 1);
}

}  // namespace

// Turns a key into its position in kDataMenuKeys, counted from 1, and ignores case: "m" becomes
// "M", the second key, and gives 2. Unknown keys and key strings longer than one character give 0.
int DataMenuChoice(std::string_view key) {
  if (key.size() != 1) return 0;
  const size_t at = kDataMenuKeys.find(UpperChar(key[0]));
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

// Splits the switch from the name, drops one leading slash, cuts to eight characters and
// upper-cases: "trade /M" gives "TRADE" with mode 1, "\longgame1" gives "LONGGAME" with mode 0.
// The result may be empty or unusable, so ChangeGame passes it through PlainFileName.
std::string GameNameFromAnswer(std::string_view answer, int& major_bbs_mode) {
  std::string name(answer);
  size_t cut = name.find(" /M");
  if (cut == std::string::npos) cut = name.find("/m");
  major_bbs_mode = cut == std::string::npos ? 0 : 1;
  // The switch is removed before the cut to eight characters, so it never takes up part of the
  // name.
  if (cut != std::string::npos) name.resize(cut);
  if (!name.empty() && (name[0] == '/' || name[0] == '\\')) name.erase(0, 1);
  if (name.size() > 8) name.resize(8);
  return UpperCase(name);
}

namespace {

// What an item of the data menu does; true when the terminal area is to be
// cleared as the menu closes.
using DataAction = bool (*)(Program& program, bool& file_list_shown);

// Gives an action that knows only the program the signature of the table. The action is a template
// argument, so each one yields a plain function whose address can stand in a constexpr table. Such
// items never ask for the terminal area to be cleared.
template <void (*Action)(Program&)>
bool Only(Program& program, bool& /*file_list_shown*/) {
  Action(program);
  return false;
}

// Merge draws the list before it asks anything, so the flag is set however the merge ended and the
// area has to be cleared later.
bool MergeItem(Program& program, bool& file_list_shown) {
  Merge(program, file_list_shown);
  return file_list_shown;
}

struct DataMenuItem {
  char key;
  DataAction action;
};

// The items by their keys, in the order of the menu's choices.
constexpr DataMenuItem kDataMenuItems[] = {
    {'C', Only<ChangeGame>},        {'M', MergeItem},
    {'S', Only<ScanLog>},           {'N', Only<NearbyPortsAction>},
    {'P', Only<PairedPortsAction>}, {'R', Only<RobbingPortsAction>},
    {'D', Only<DeleteBusts>},       {'U', Only<UnexploredNearbyAction>},
    {'E', Only<DeadEndsAction>},    {'H', Only<PathMenuAction>},
    {'W', Only<OneWayWarpsAction>}, {'F', Only<TraderScan>},
    {'O', Only<PurgeTraderLog>},    {'A', Only<ReminderAction>},
    {'X', Only<ExportTwx>},
};

// DataMenuChoice finds a position in kDataMenuKeys and PerformDataFunction uses it as an index
// into this table, so both must have the same order. The sizes are compared first, which keeps the
// loop inside both.
constexpr bool ItemsFollowTheKeys() {
  if (std::size(kDataMenuItems) != kDataMenuKeys.size()) return false;
  for (size_t i = 0; i < kDataMenuKeys.size(); ++i)
    if (kDataMenuItems[i].key != kDataMenuKeys[i]) return false;
  return true;
}
// Adding, removing or moving an item in only one of the two places stops the build instead of
// running the wrong action.
static_assert(ItemsFollowTheKeys());

}  // namespace

bool PerformDataFunction(Program& program, int choice, bool& file_list_shown) {
  // Choice 0, the answer for an unknown key, ends here without touching the status line.
  if (choice < 1 || choice > static_cast<int>(std::size(kDataMenuItems))) return false;
  const bool clear_terminal =
      kDataMenuItems[static_cast<size_t>(choice - 1)].action(program, file_list_shown);
  ClearStatusLine(program.machine.display);
  return clear_terminal;
}

// Saves the screen and row count, runs actions until Enter or Escape, then undoes its changes in
// the reverse direction. The capture button is shown released only when capture was on and the
// console is visible, and is pressed again under the same condition.
void DataMenu(Program& program) {
  Display& display = program.machine.display;
  // The menu has no button of its own; the capture's shows released while
  // it is open.
  MenuFrame frame(program, {.saved = {0, 128, kScreenWidth - 1, 329}});
  const bool console = frame.console();
  const bool capture_on = program.capture.CaptureOn;
  if (capture_on && console)
    PressButton(program, kCaptureButton, kButtonReleasedBorder, kButtonReleasedShadow);
  DrawDataMenu(program);
  // Remembered so that the terminal gets its own height back when the menu closes.
  const int rows = program.terminal.TerminalRows;
  SetTerminalRows(program.terminal, kWholeScreenRows);

  bool clear_terminal = false;
  bool file_list_shown = false;
  for (;;) {
    // Printed anew in each round, since both the key loop and the actions clear the status line.
    GraphicsPrint(display, 0, text::kChooseAnOption, kChooseX, kStatusTextY, kWhite, kLightBlue, 9);
    std::string key = WaitKeyWithLights(program);
    ClearStatusLine(display);
    if (key == "\r" || key == "\x1b") break;
    const int choice = DataMenuChoice(key);
    // The flag is only ever set, so a later item that returns false cannot cancel the clearing an
    // earlier merge asked for.
    if (choice != 0 && PerformDataFunction(program, choice, file_list_shown)) clear_terminal = true;
  }

  SetTerminalRows(program.terminal, rows);
  // The frame covers rows from 128 down, so the area above it, where Merge drew its list, has to
  // be blanked separately.
  if (clear_terminal) display.FilledBox(0, 0, kScreenWidth - 1, 128, kBlack);
  frame.Close();
  if (console) {
    // These fields are drawn again because an item may have changed the game or its data while the
    // menu covered the console.
    DrawGameNameField(program);
    DrawStardockField(program);
    DrawExploredField(program, program.universe.ExploredPercent > 0);
    if (capture_on)
      PressButton(program, kCaptureButton, kButtonPressedBorder, kButtonPressedShadow);
  }
  if (clear_terminal) SprinkleStars(program, kScreenWidth, 128, 1, 66);
  // Comes last, after all drawing, so the terminal goes on at the position the frame holds.
  display.SetCursor(frame.cursor_row(), frame.cursor_column());
}

// Gives one text per ship, in the order of ship_sectors, and counts the searches made. Only the
// latest result is remembered: from start 5, the sectors 5, 12, 12 and 7 need two searches, while
// 12, 7, 12 would need three.
std::vector<std::string> ShipDistances(const UniverseTables& tables, int start,
                                       const std::vector<int>& ship_sectors, int& searches) {
  std::vector<std::string> distances;
  searches = 0;
  int searched_sector = -1;
  std::string searched_distance;
  for (int sector : ship_sectors) {
    // Handled without a search, because FindPath treats the start as visited and would report no
    // route.
    if (sector == start) {
      distances.emplace_back(" 0");
      continue;
    }
    if (sector != searched_sector) {
      const PathResult result = FindPath(tables, start, sector, kPathSearchLimit);
      ++searches;
      searched_sector = sector;
      // Recognises the unexplored-start message: in "    You have not explored " columns 18 to 20
      // are "exp", whereas a route holds only numbers and arrows. Rewording or re-indenting that
      // message breaks this test.
      if (Mid(result.text, 18, 3) == "exp")
        searched_distance = " ?";
      else
        searched_distance = FormatNumberBare(result.depth == kPathSearchLimit ? 0 : result.depth);
    }
    distances.push_back(searched_distance);
  }
  return distances;
}

// Asks for a start and writes each ship's distance beside its record. The question repeats until
// the sector lies in the universe.
void NearbyShips(Program& program, const std::vector<std::string>& ship_records) {
  Display& display = program.machine.display;
  DrawNearbyShipsButton(program, true);
  const int size = EffectiveUniverseSize(program.config.UniverseSize);
  int start = 0;
  while (start < 1 || start > size)
    start = ParseInt32(Ask(program, text::kSectorQuestion, GameSectorWidth(program), 1));
  ClearStatusLine(display);
  GraphicsPrint(display, 0, text::kTracking, kTrackingX, kStatusTextY, kYellow, kLightBlue, 8);

  std::vector<int> sectors;
  // A five-digit sector fills column 10 too.
  for (const std::string& record : ship_records) {
    // The sector begins at column 6 and normally takes four columns. A digit in column 10 means a
    // fifth belongs to it; otherwise that column must be left out.
    const std::string_view tenth = Mid(record, 10, 1);
    const bool wide = !tenth.empty() && tenth[0] >= '0' && tenth[0] <= '9';
    sectors.push_back(ParseInt(Mid(record, 6, wide ? 5 : 4)));
  }
  int searches = 0;
  const std::vector<std::string> distances =
      ShipDistances(program.universe, start, sectors, searches);
  // Entry i belongs to record i, since ShipDistances returns one text per sector; rows are 8
  // pixels apart, so the third is drawn at 46 + 16 = 62.
  for (size_t i = 0; i < distances.size(); ++i)
    GraphicsPrint(display, 0, distances[i], 518, 46 + 8 * static_cast<int>(i), kBlue, kLightGrey,
                  8);
  if (!distances.empty() && distances.back() == " ?")
    StatusAlert(program, text::kStartUnexplored, 1);
  ClearStatusLine(display);
  DrawNearbyShipsButton(program, false);
}

}  // namespace kz
