// The menu actions of the analyses: their questions on the status line,
// their result windows over the lower screen and the listing files they
// write.

#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/analysis_texts.h"
#include "base/text.h"
#include "context/macro_variables.h"
#include "context/program.h"
#include "sound/sound.h"
#include "ui/alerts.h"
#include "ui/graphics.h"
#include "ui/status_prompt.h"
#include "universe/line_reader.h"
#include "universe/universe.h"

namespace kz {

namespace {

namespace text = analysis_text;

constexpr int kStatusFg = 14;
constexpr int kStatusBg = 9;
constexpr int kGrey = 7;
constexpr int kCyanOnBlack = 11;
// Exclusive-or colours on the light blue window: 6 shows white, 7 yellow,
// 9 black.
constexpr int kEntryColour = 128 + 6;
constexpr int kMarkedColour = 128 + 7;
constexpr int kCountColour = 128 + 9;
constexpr int kFieldColour = 128 + 9;

// Messages stay at least this long (about two seconds) before the next step.
constexpr int kMessageTicks = 36;

// Both paged lists leave the last slot of their grid empty for this text: 19 nearby ports fill
// rows 20 to 24 of four columns except one slot, and 23 warps do the same from row 19. A larger
// page would print an entry into "<MORE>".
constexpr int kMoreRow = 24;
constexpr int kMoreColumn = 67;

const std::vector<int> kNearbyColumns = {5, 24, 43, 62};
const std::vector<int> kWarpColumns = {3, 23, 43, 63};

int UniverseSizeOf(const Program& program) {
  return EffectiveUniverseSize(program.config.UniverseSize);
}

std::string FileName(const Program& program, std::string_view extension) {
  return program.GameName + std::string(extension);
}

std::string Today(Program& program) { return FileDate(program.machine.clock().Now()); }

// The line is cleared first, so a shorter message leaves nothing of a longer one behind. x is in
// pixels, not in text columns.
void ShowStatus(Program& program, std::string_view message, int x, int fg = kStatusFg) {
  ClearStatusLine(program.machine.display);
  GraphicsPrint(program.machine.display, 0, message, x, kStatusTextY, fg, kStatusBg, 8);
}

void PrintAt(Display& display, int row, int column, std::string_view s, int colour_value) {
  display.SetCursor(row, column);
  display.PrintText(s, colour_value);
}

// Asks until the answer is a sector of the universe; only digits are taken.
// With empty_takes_current an empty answer is the sector the player is in
// (when the program knows one within the universe).
int AskSector(Program& program, std::string_view prompt, bool empty_takes_current = false) {
  const int size = UniverseSizeOf(program);
  for (;;) {
    std::string answer;
    StatusPrompt(program, prompt, answer, GameSectorWidth(program), kQuestionStyle, 0, false, true);
    if (answer.empty() && empty_takes_current && !program.watch.current_sector_above_universe)
      answer = program.vars[kCurrentSectorVar];
    int sector = ParseInt32(answer);
    // The current sector put in for an empty answer passes the same range check as a typed one,
    // and anything outside 1 to size asks again. Callers can therefore use the result as a sector
    // without testing it.
    if (sector >= 1 && sector <= size) return sector;
  }
}

void WaitSince(Program& program, uint32_t noted_ticks, int ticks) {
  // Time spent working counts towards the wait: with 10 of 36 ticks gone, 26 are left. The
  // subtraction is unsigned, so a tick count that has gone back gives a huge elapsed time and no
  // wait.
  uint32_t elapsed = program.machine.clock().Ticks() - noted_ticks;
  if (elapsed < static_cast<uint32_t>(ticks))
    WaitTicks(program.machine, ticks - static_cast<int>(elapsed));
}

// The result window of the lower screen: a grey frame with a light blue box.
void DrawInnerBox(Display& display) { DrawFramedBox(display, 3, 133, 633, 64, 8, 15, 9, 0); }
// The inner box is a function of its own because paging redraws just that part and leaves the grey
// frame standing.
void DrawResultWindow(Display& display) {
  DrawFramedBox(display, 0, 130, 639, 70, 15, 8, 7, 0);
  DrawInnerBox(display);
}

// Entries four to a row from first_row on; after each full page, when more
// follow, "<MORE>" waits for a key and the window is redrawn.
template <typename Redraw, typename ColourOf>
void ShowPagedEntries(Program& program, const std::vector<std::string>& entries, int first_row,
                      const std::vector<int>& columns, size_t per_page, Redraw redraw,
                      ColourOf colour_of) {
  Display& display = program.machine.display;
  for (size_t i = 0; i < entries.size(); ++i) {
    // k is the slot on the current page. With 19 to a page and four columns, entry 21 has k = 2
    // and goes to the first row, third column.
    size_t k = i % per_page;
    PrintAt(display, first_row + static_cast<int>(k / columns.size()), columns[k % columns.size()],
            entries[i], colour_of(entries[i]));
    // The second test keeps a list that ends exactly on a full page from waiting for nothing: 19
    // entries at 19 a page show no "<MORE>", 20 show it once.
    if (k + 1 == per_page && i + 1 < entries.size()) {
      PrintAt(display, kMoreRow, kMoreColumn, text::kMore, kCyanOnBlack);
      program.machine.WaitKey();
      // The redraw has to wipe the box, because entries are drawn by exclusive-or and would mix
      // with the old ones. It also removes "<MORE>", which lies inside the box.
      redraw();
    }
  }
}

void DrawNearbyTitles(Display& display) {
  GraphicsPrint(display, 0, text::kNearbyTitle, 98, 138, kBlack, kStatusBg, 8);
  GraphicsPrint(display, 0, text::kPairedNote, 402, 138, kStatusFg, kStatusBg, 8);
}

}  // namespace

// --- Path finder ---

void PathMenuAction(Program& program) {
  Display& display = program.machine.display;
  ShowStatus(program, text::kPathKindQuestion, 57);
  std::string key = program.machine.WaitKey();
  // Any key other than T or t chooses the standard path.
  const bool transwarp = key == "T" || key == "t";
  const int start = AskSector(program, text::kStartingSector, true);
  const int end = AskSector(program, text::kEndingSector);
  ShowStatus(program, text::kPathWait, 150);
  DrawFramedBox(display, 0, 150, 639, 50, 15, 8, 7, 0);
  DrawFramedBox(display, 3, 153, 633, 44, 8, 15, 9, 0);

  PathWindow window;
  if (transwarp) {
    // Without a .DAT file the list stays empty and the transwarp search still runs.
    std::vector<std::string> fighters;
    const std::string dat = FileName(program, ".DAT");
    if (FileExists(program.machine.dos, dat))
      fighters =
          ReadFighterList(program.machine.dos, dat, FifthOfUniverse(UniverseSizeOf(program)));
    window = TranswarpPathWindow(program.universe, start, end, fighters);
    // When the window carries a standard count, it is shown on the status line in place of the
    // wait message while the rest of the action goes on.
    if (!window.standard_count.empty()) {
      ClearStatusLine(display);
      GraphicsPrint(display, 0, text::kStandardWarps, 390, kStatusTextY, kBlack, kStatusBg, 8);
      GraphicsPrint(display, 0, window.standard_count, 598, kStatusTextY, kBlack, kStatusBg, 8);
      GraphicsPrint(display, 0, text::kCalculatingTranswarp, 10, kStatusTextY, kWhite, kStatusBg,
                    8);
    }
  } else {
    window = StandardPathWindow(program.universe, start, end);
  }

  // A route too long for the window's two rows gets more: the window grows
  // upwards, one text row for each, and its last row stays row 23.
  const std::vector<std::string> rows = PathWindowRows(window);
  // Four rows give extra = 2: the frame starts at 134 instead of 150, still ends at 200, and the
  // text fills rows 20 to 23. A single row gives -1, which leaves the window alone and puts that
  // row on 23.
  const int extra = static_cast<int>(rows.size()) - 2;
  if (extra > 0) {
    DrawFramedBox(display, 0, 150 - 8 * extra, 639, 50 + 8 * extra, 15, 8, 7, 0);
    DrawFramedBox(display, 3, 153 - 8 * extra, 633, 44 + 8 * extra, 8, 15, 9, 0);
  }
  for (size_t i = 0; i < rows.size(); ++i)
    PrintAt(display, 22 - extra + static_cast<int>(i), 7, rows[i], kEntryColour);
  PrintAt(display, 23, 60, text::kNumberOfWarps, kMarkedColour);
  // This prints at the cursor, right behind the label, so nothing may move the cursor between the
  // two calls.
  display.PrintText(window.count, kCountColour);
  if (window.no_fighters) StatusAlert(program, text::kNoFighters, 0);
  ClearStatusLine(display);
}

// --- Port analyses ---

void NearbyPortsAction(Program& program) {
  Display& display = program.machine.display;
  const int start = AskSector(program, text::kStartingSectorShort, true);
  ShowStatus(program, text::kDistanceQuestion, 157);
  // Zero lies outside the range, so the field is edited at least once, and again until the
  // distance is from 1 to kMaxNearbyDistance.
  int distance = 0;
  while (distance < 1 || distance > kMaxNearbyDistance)
    distance = ParseInt(EditField(program, 1, 43, 48, kFieldColour, 370));

  DrawResultWindow(display);
  DrawNearbyTitles(display);
  std::vector<uint8_t> paired =
      ReadPairedMarks(program.machine.dos, FileName(program, ".BST"), UniverseSizeOf(program));
  std::vector<std::string> ports = NearbyPorts(program.universe, start, distance, paired);
  ShowPagedEntries(
      program, ports, 20, kNearbyColumns, 19,
      [&] {
        // The titles lie inside the box, so clearing it for the next page means drawing them
        // again.
        DrawInnerBox(display);
        DrawNearbyTitles(display);
      },
      [](const std::string& entry) { return entry.back() == 'P' ? kMarkedColour : kEntryColour; });
  program.machine.PollKey();
  StatusAlert(program, text::kAllDone, 0);
}

// Returns false when there are no pairs or no .PRT file, with the .BST file and the loaded
// database untouched. The wait message then stays on the status line for the caller to clear.
// Without show_messages nothing is displayed and the closing pause is skipped.
bool WritePairedPorts(Program& program, int type, bool show_messages) {
  Machine& machine = program.machine;
  UniverseTables& tables = program.universe;
  const int size = UniverseSizeOf(program);
  if (show_messages) {
    if (size > 2999)
      ShowStatus(program, text::kLargeUniverseWait, 40);
    else
      ShowStatus(program, text::kDataWait, 176);
  }
  std::vector<SectorPair> pairs;
  {
    // The class lists and both pair searches need the warp database, so they come before the table
    // is reused below. The lists are released at the end of this block, and both searches fill the
    // same pairs under one capacity.
    ClassLists lists = CollectClassLists(tables, type, size);
    const int capacity = PairListCapacity(size);
    PairListB(tables, lists, type, capacity, pairs);
    if (show_messages && size > 2499) ShowStatus(program, text::kHalfWay, 172);
    PairListC(tables, lists, capacity, pairs);
  }
  const std::string prt = FileName(program, ".PRT");
  // This test must stay ahead of the save and the new table: returning after them would leave the
  // program without its database.
  if (pairs.empty() || !FileExists(machine.dos, prt)) return false;

  uint32_t noted = machine.clock().Ticks();
  if (show_messages) ShowStatus(program, text::kViewBst, 180);
  // The sector table is handed back for the port lines of the .PRT file and
  // the database is loaded again afterwards.
  SaveDatabase(program, 0);
  CreateSectorTable(tables, size);
  // From here until LoadDatabase the records hold port percentages instead of warps.
  tables.holds_database = false;
  {
    LineReader reader;
    if (reader.Open(machine.dos, prt)) {
      while (auto line = reader.Next()) {
        int sector = SectorAtLineStart(*line);
        // Columns 13-41 (one further right in a 5-column line): the
        // percentages of the three products at 1-3, 13-15 and 25-27.
        const size_t from = static_cast<size_t>(LineSectorWidth(*line)) + 8;
        // A sector width of 4 gives from = 12, which is column 13, and 29 characters reach column
        // 41. Lines without a sector or too short to hold the percentages are skipped, as substr
        // would throw beyond the end.
        if (sector > 0 && line->size() > from) SetRecord(tables, sector, line->substr(from, 29));
      }
    }
  }
  // Marking reads the percentages just stored, so it has to happen before the database is loaded
  // again.
  std::vector<MarkedPair> marked =
      MarkPairs(tables, type, pairs, program.vars[kPairedThresholdVar]);
  machine.dos.ReplaceFile(FileName(program, ".BST"),
                          PairedBstText(Today(program), type, marked, GameSectorWidth(program)));
  if (show_messages) {
    WaitSince(program, noted, kMessageTicks);
    ClearStatusLine(machine.display);
  }
  WriteBustedList(program);
  // Puts back what SaveDatabase wrote above, and the warp scans depend on it.
  LoadDatabase(program, false);
  return true;
}

void PairedPortsAction(Program& program) {
  Display& display = program.machine.display;
  static constexpr char kArrow = 29;
  std::string types = "  > -SB";
  for (std::string_view piece :
       {"-BS    > S-B", "B-S    > SB-", "BS-    > --B", "--B    > --S", "--S"}) {
    types += kArrow;
    types += piece;
  }
  ShowStatus(program, text::kChooseType, 12);
  GraphicsPrint(display, 0, types, 114, kStatusTextY, kBlack, kStatusBg, 8);
  // Each choice spans 13 characters of 8 pixels, hence the step of 104. The grey arrow lands one
  // pixel left of the black one already drawn at 170 + 104 * k, and the digit falls into the
  // blanks before ">".
  for (int k = 0; k < 5; ++k) {
    GraphicsPrint(display, 0, std::string(1, kArrow), 169 + 104 * k, kStatusTextY, kGrey, kStatusBg,
                  8);
    GraphicsPrint(display, 0, std::string(1, static_cast<char>('1' + k)), 120 + 104 * k,
                  kStatusTextY, kWhite, kStatusBg, 8);
  }
  // The empty key starts the loop, and extended keys fail the length test. The digit itself
  // becomes the type, 1 to 5.
  std::string key;
  while (key.size() != 1 || key[0] < '1' || key[0] > '5') key = program.machine.WaitKey();
  ClearStatusLine(display);
  WritePairedPorts(program, key[0] - '0', true);
  ClearStatusLine(display);
}

void WriteRobbingPorts(Program& program) {
  const std::string prt = FileName(program, ".PRT");
  std::vector<std::string> entries;
  if (FileExists(program.machine.dos, prt)) entries = RobbingPorts(program.machine.dos, prt);
  // The paired port listing has the same .BST name, so each listing replaces the other. Without a
  // .PRT file the listing is written with no entries.
  program.machine.dos.ReplaceFile(FileName(program, ".BST"),
                                  RobbingBstText(Today(program), entries));
}

void RobbingPortsAction(Program& program) {
  uint32_t noted = program.machine.clock().Ticks();
  ShowStatus(program, text::kCreatingBst, 76);
  WriteRobbingPorts(program);
  WaitSince(program, noted, kMessageTicks);
  ClearStatusLine(program.machine.display);
}

// --- Warp-graph scans ---

bool WriteDeadEnds(Program& program) {
  std::vector<std::string> entries = DeadEnds(program.universe);
  // With no dead ends an earlier .END file stays as it was.
  if (entries.empty()) return false;
  program.machine.dos.ReplaceFile(FileName(program, ".END"),
                                  DeadEndFileText(Today(program), entries));
  return true;
}

void DeadEndsAction(Program& program) {
  uint32_t noted = program.machine.clock().Ticks();
  ShowStatus(program, text::kCreatingEnd, 76);
  if (!WriteDeadEnds(program)) StatusAlert(program, text::kNoDataFound, 1);
  WaitSince(program, noted, kMessageTicks);
  ClearStatusLine(program.machine.display);
}

std::vector<std::string> WriteOneWayWarps(Program& program) {
  // A fifth of the universe limits the list; once it is full, OneWayWarps overwrites the last
  // entry with each further warp.
  std::vector<std::string> entries =
      OneWayWarps(program.universe, FifthOfUniverse(UniverseSizeOf(program)));
  program.machine.dos.ReplaceFile(FileName(program, ".one"), OneWayFileText(entries));
  return entries;
}

void OneWayWarpsAction(Program& program) {
  Display& display = program.machine.display;
  ShowStatus(program, text::kGatheringWarps, 152);
  // The scan is made here instead of through WriteOneWayWarps, so the window comes first and the
  // file is written after the last page.
  std::vector<std::string> entries =
      OneWayWarps(program.universe, FifthOfUniverse(UniverseSizeOf(program)));
  DrawResultWindow(display);
  ShowPagedEntries(
      program, entries, 19, kWarpColumns, 23, [&] { DrawInnerBox(display); },
      [](const std::string&) { return kEntryColour; });
  program.machine.dos.ReplaceFile(FileName(program, ".one"), OneWayFileText(entries));
  StatusAlert(program, text::kAllDone, 0);
}

void UnexploredNearbyAction(Program& program) {
  Display& display = program.machine.display;
  const int start = AskSector(program, text::kEnterSector, true);
  // An unexplored start has no known warps to follow. Without this test the empty result would
  // read as if nothing unexplored were near.
  if (!HasData(program.universe, start)) {
    StatusAlert(program, text::kUnexploredSector, 1);
    return;
  }
  DrawResultWindow(display);
  GraphicsPrint(display, 0, text::kUnexploredTitle, 220, 138, kBlack, kStatusBg, 8);
  std::vector<std::string> results = UnexploredNearby(program.universe, start);
  if (results.empty()) {
    GraphicsPrint(display, 0, text::kNoUnexplored, 76, 162, kWhite, kStatusBg, 8);
  } else {
    // UnexploredNearby stops at kUnexploredResults, so the list is shown without paging. Entry 5
    // goes to row 21, column 23.
    for (size_t i = 0; i < results.size(); ++i)
      PrintAt(display, 20 + static_cast<int>(i / 4), kWarpColumns[i % 4], results[i], kEntryColour);
  }
  StatusAlert(program, text::kAllDone, 0);
}

void ReminderAction(Program& program) {
  ShowStatus(program, text::kEnterReminder, 7);
  std::string reminder = EditField(program, 60, 43, 18, kFieldColour, 132);
  // Reminders are added to the end of the .NOT file, one line each; an empty answer writes
  // nothing.
  if (!reminder.empty())
    program.machine.dos.AppendFile(FileName(program, ".NOT"), reminder + "\r\n");
  ClearStatusLine(program.machine.display);
}

}  // namespace kz
