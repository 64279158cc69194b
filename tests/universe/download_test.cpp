// The download from the game's interrogation mode against a fake game: the
// game answers each command the program sends, in pieces as a line delivers
// them; the tests look at what was sent, what landed in the data files, what
// the database holds afterwards and what the console showed meanwhile.

#include "universe/download.h"
#include "universe/download_summary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/text.h"
#include "context/program.h"
#include "context/settings.h"
#include "context/watch_state.h"
#include "core/display_mode.h"

#include "core/download_hooks.h"
#include "core/terminal.h"
#include "macro/run_macro.h"
#include "platform/key_script.h"
#include "support/status_line_watch.h"
#include "support/temp_dir.h"
#include "universe/universe.h"
#include "universe/universe_texts.h"

namespace kz {
namespace {

// The byte sequence that switches the game to its interrogation mode, as sent when the settings
// name no other.
const std::string kSwitch = "\xC8\xC9\xCA\xCB\xCC\xCD";
const std::string kComputerPromptText = "\r\nComputer command [TL=150]:[1] (?=Help)? ";
const std::string kMainPromptText = "\r\nCommand [TL=150]:[1] (?=Help) : ";
constexpr int kDownloadButton = 12;

// The game: each text sent is answered with the pieces the test gave for it.
// A piece becomes readable only after the one before it has been read and
// the line has once been found empty, as bytes arriving later do.
class FakeGame : public SerialLine {
 public:
  // The key is the complete text of one Send call. Text without an entry is recorded but gets no
  // answer, which is how a silent game is played.
  std::map<std::string, std::vector<std::string>> replies;
  std::vector<std::string> sent;
  // Called with each text sent, before its reply is queued.
  std::function<void(const std::string&)> on_send;
  // Called before each byte is read, with the text sent last.
  std::function<void(const std::string&, char)> on_read;
  bool carrier = true;

  void Open(const SerialSettings&) override {}
  bool CarrierLost() override { return !carrier; }
  int BytesWaiting() override {
    if (!current_.empty()) return 1;
    if (pending_.empty()) return 0;
    if (pause_) {
      pause_ = false;
      return 0;
    }
    current_ = pending_.front();
    pending_.pop_front();
    pause_ = true;
    return 1;
  }
  uint8_t ReadByte() override {
    const char c = current_.front();
    if (on_read) on_read(last_sent_, c);
    current_.pop_front();
    return static_cast<uint8_t>(c);
  }
  void Send(std::string_view bytes) override {
    last_sent_ = std::string(bytes);
    sent.push_back(last_sent_);
    if (on_send) on_send(last_sent_);
    auto reply = replies.find(last_sent_);
    if (reply == replies.end()) return;
    for (const std::string& piece : reply->second)
      pending_.emplace_back(piece.begin(), piece.end());
  }
  void Close() override {}

 private:
  std::deque<std::deque<char>> pending_;
  std::deque<char> current_;
  bool pause_ = false;
  std::string last_sent_;
};

// Sector report lines: the sector in 4 columns, each warp in 5.
std::string SectorLines(int first, int count) {
  std::string text;
  for (int s = first; s < first + count; ++s) {
    std::string line = RightAlign(std::to_string(s), 4) + RightAlign(std::to_string(s + 1), 5);
    if (s > 1) line += RightAlign(std::to_string(s - 1), 5);
    text += line + "\r\n";
  }
  return text;
}

// Port report lines in the program's columns, every port class 3 (sells
// Fuel Ore, buys the rest).
std::string PortLines(int first, int count) {
  std::string text;
  for (int s = first; s < first + count; ++s)
    text += RightAlign(std::to_string(s), 4) + "   1200  80% - 1500  90% -  700 100% \r\n";
  return text;
}

std::vector<int> Warps(const UniverseTables& tables, int sector) {
  const WarpList list = WarpsOf(tables, sector);
  return std::vector<int>(list.begin(), list.end());
}

// What the player is told when a report is refused.
const std::string kAboveSize1500 =
    "the game reports sector 1500, above the universe size; set the size with F8";
const std::string kPrtAboveSize =
    "the game reports sector 1001, above the universe size; set the size with F8";
const std::string kSctNotAReport = "GAME.SCT kept: the game sent lines that are no report lines";
const std::string kSctNoReport = "GAME.SCT kept: the game sent no report lines";
const std::string kSctTooLarge = "GAME.SCT kept: the report outgrew the universe and was stopped";

// The status-line texts the fixture's front end watches for, with their x;
// `centred` are further texts shown centred (alerts and notices).
std::vector<std::string> WatchedTexts(const std::vector<std::string>& centred) {
  std::vector<std::string> texts = {std::string(universe_text::kNeedOnLine),
                                    std::string(universe_text::kNeedComputerOrMain),
                                    std::string(universe_text::kPleaseWaitScanning)};
  texts.insert(texts.end(), centred.begin(), centred.end());
  return texts;
}
std::vector<int> WatchedXs(const std::vector<std::string>& centred) {
  std::vector<int> xs = {test::AlertX(std::string(universe_text::kNeedOnLine)),
                         test::AlertX(std::string(universe_text::kNeedComputerOrMain)), 110};
  for (const std::string& text : centred) xs.push_back(test::AlertX(text));
  return xs;
}

class DownloadTest : public ::testing::Test {
 protected:
  DownloadTest()
      : DownloadTest(std::vector<std::string>{kAboveSize1500, kSctNotAReport, kSctNoReport,
                                              kSctTooLarge, kPrtAboveSize}) {}
  explicit DownloadTest(const std::vector<std::string>& centred)
      : machine(
            test::MakeWatchingMachine(dir.path(), host, WatchedTexts(centred), WatchedXs(centred))),
        program(*machine, Options{}) {
    auto line = std::make_unique<FakeGame>();
    game = line.get();
    machine->SetSerial(std::move(line));
    program.GameName = "GAME";
    program.config.UniverseSize = 1000;
    program.config.SoundOn = 0;
    program.vars[9] = "p)?";
    program.vars[0] = "lp) :";
    program.watch.PromptState = kComputerPrompt;
    LoadDatabase(program);
    game->replies[kSwitch] = {"\r\n:"};
    game->replies["c"] = {"c\r\n", kComputerPromptText};
    game->replies["Q"] = {"Q\r\n", kComputerPromptText};
    game->replies["q"] = {"q\r\n", kMainPromptText};
  }

  void Keys(std::string_view script) { machine->SetKeyScript(ParseKeyScript(script)); }
  void Download() { DownloadUniverse(program, StepScriptCommand); }
  std::string File(const std::string& name) { return dir.Read(name); }
  bool FileThere(const std::string& name) { return std::filesystem::exists(dir.path() / name); }

  // The red columns of the progress bar.
  int BarColumns() const {
    int columns = 0;
    for (int x = 189; x <= 272; ++x)
      if (machine->display.Pixel(0, x, 213) == 12) ++columns;
    return columns;
  }

  test::TempDir dir;
  // Has to stand before the machine, whose construction sets it; declared later, it would be reset
  // to null by its own initializer.
  test::WatchingHost* host = nullptr;
  std::unique_ptr<Machine> machine;
  Program program;
  FakeGame* game = nullptr;
};

TEST_F(DownloadTest, LinesPerProgressStep) {
  struct Case {
    int sectors, both, port_only;
  };
  // 1000 sectors: 1400 / 80 = 17, and half of it, 8.5, rounds to the even 8.
  for (const Case c : {Case{1000, 17, 8}, Case{5000, 87, 44}, Case{100, 1, 0}, Case{57, 1, 0},
                       Case{50, 0, 0}, Case{300, 5, 2}}) {
    SCOPED_TRACE(c.sectors);
    EXPECT_EQ(LinesPerProgressStep(c.sectors), c.both);
    EXPECT_EQ(HalfLinesPerProgressStep(LinesPerProgressStep(c.sectors)), c.port_only);
  }
}

TEST_F(DownloadTest, BothReportsFromTheMainPromptIntoTheFilesAndTheDatabase) {
  program.watch.PromptState = kMainPrompt;
  const std::string sectors = SectorLines(1, 200);
  const std::string ports = PortLines(2, 90);
  // The report arrives in two pieces cut at 1000 characters, regardless of where a line ends, and
  // the final colon tells the program that it is complete.
  game->replies["I"] = {"I\r\n", sectors.substr(0, 1000), sectors.substr(1000), ":"};
  game->replies["R"] = {"R\r\n", ports, ":"};
  std::map<std::string, int> bar_at_prompt;
  std::map<std::string, int> button_at_send;
  // The bar is measured when the closing colon is about to be read, at which point all lines of
  // the report have been counted.
  game->on_read = [&](const std::string& last, char c) {
    if (c == ':') bar_at_prompt[last] = BarColumns();
  };
  game->on_send = [&](const std::string& text) {
    button_at_send[text] = test::ButtonFrame(machine->display, kDownloadButton);
  };
  Keys("{WAIT 5}B{WAIT 100}");
  Download();

  // "c" goes from the main prompt to the computer prompt first. After both reports "Q" and "q"
  // lead back the same way.
  EXPECT_EQ(game->sent, (std::vector<std::string>{"c", kSwitch, "I", "R", "Q", "q"}));
  // Every line of the reports, the echoed command and the prompt included.
  EXPECT_EQ(File("GAME.SCT"), ":I\r\n" + sectors);
  EXPECT_EQ(File("GAME.PRT"), "R\r\n" + ports);
  EXPECT_EQ(Warps(program.universe, 200), (std::vector<int>{201, 199}));
  EXPECT_EQ(ClassDigit(program.universe, 91), '3');
  EXPECT_EQ(program.universe.ExploredPercent, 20);
  // One bar over both reports: 17 lines a column for 1000 sectors.
  EXPECT_EQ(bar_at_prompt["I"], (1 + 200) / 17);
  EXPECT_EQ(bar_at_prompt["R"], (1 + 200 + 1 + 90) / 17);
  EXPECT_EQ(button_at_send["I"], 8);
  EXPECT_EQ(test::ButtonFrame(machine->display, kDownloadButton), 15);
  EXPECT_EQ(host->seen,
            (std::vector<std::string>{std::string(universe_text::kPleaseWaitScanning)}));
  EXPECT_EQ(program.terminal.QuietMode, 0);
  EXPECT_EQ(program.terminal.CurrentLine, "Command [TL=150]:[1] (?=Help) : ");
}

TEST_F(DownloadTest, PortReportAloneStartsItsBarAtTheLeftWithHalfTheLines) {
  const std::string ports = PortLines(2, 100);
  game->replies["R"] = {"R\r\n", ports, ":"};
  int bar = -1;
  game->on_read = [&](const std::string& last, char c) {
    if (last == "R" && c == ':') bar = BarColumns();
  };
  Keys("{WAIT 5}p{WAIT 100}");
  Download();
  EXPECT_EQ(game->sent, (std::vector<std::string>{kSwitch, "R", "Q", "q"}));
  // With the port report alone a column takes 8 lines, so 101 lines give 12 columns.
  EXPECT_EQ(bar, (1 + 100) / 8);
  // The current line is cleared before the port report.
  EXPECT_EQ(File("GAME.PRT"), "R\r\n" + ports);
  EXPECT_FALSE(FileThere("GAME.SCT"));
  EXPECT_EQ(ClassDigit(program.universe, 101), '3');
}

TEST_F(DownloadTest, TheGamesQuestionsAreAnsweredOnceEach) {
  const std::string sectors = SectorLines(1, 3);
  // The first question is followed by more text on its line, and the second is split over two
  // pieces. Each must get exactly one answer: a bare return for the first, "N" for the second.
  game->replies["I"] = {"I\r\n",        sectors,      "Stop in ds? ",
                        "and the rest", " of it\r\n", "Mined Sector ahead, ",
                        "avoid it? ",   "\r\n:"};
  Keys("{WAIT 5}s{WAIT 100}");
  Download();
  EXPECT_EQ(game->sent, (std::vector<std::string>{kSwitch, "I", "\r", "N", "Q", "q"}));
  EXPECT_EQ(Warps(program.universe, 3), (std::vector<int>{4, 2}));
}

TEST_F(DownloadTest, AnyOtherKeyLeavesTheGameInInterrogationAndTheTerminalDisplaying) {
  // Colours other than the defaults are set so that the reset to 7 on 0 can be seen.
  program.terminal.TextAttribute = 11;
  program.terminal.BackColour = 4;
  Keys("{WAIT 5}x{WAIT 100}");
  Download();
  EXPECT_EQ(game->sent, (std::vector<std::string>{kSwitch}));
  EXPECT_EQ(program.terminal.QuietMode, 0);
  EXPECT_EQ(program.terminal.TextAttribute, 7);
  EXPECT_EQ(program.terminal.BackColour, 0);
  EXPECT_FALSE(FileThere("GAME.SCT"));
  EXPECT_FALSE(FileThere("GAME.PRT"));
  EXPECT_EQ(program.terminal.CurrentLine, ":");
  EXPECT_TRUE(host->seen.empty());
}

// Ctrl-C while the game asks a question of its own just after the main
// prompt: the "c" goes into the question and the Computer's prompt never
// comes. One Escape, or the game's silence, ends the wait; the mode switch
// is never sent and no choice is asked.
TEST_F(DownloadTest, AtAQuestionOfTheGamesOwnOneEscapeOrTheSilenceEndsIt) {
  struct Case {
    const char* what;
    const char* keys;
    int64_t ends_before_ms;
  };
  // 91 ticks are 5 seconds; the script's last pause keeps the run going.
  const Case cases[] = {
      {"Escape", "{WAIT 91}{ESC}{WAIT 2000}", 8000},
      {"silence", "{WAIT 2000}", 18000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game->sent.clear();
    game->replies["c"] = {"c"};
    program.watch.PromptState = kMainPrompt;
    program.terminal.CurrentLine = "Warp to which Sector? ";
    Keys(c.keys);
    const int64_t start_ms = machine->clock().MonotonicMs();
    Download();
    EXPECT_EQ(game->sent, std::vector<std::string>{"c"});
    EXPECT_LT(machine->clock().MonotonicMs() - start_ms, c.ends_before_ms);
    EXPECT_EQ(program.terminal.QuietMode, 0);
    EXPECT_FALSE(FileThere("GAME.SCT"));
  }
}

TEST_F(DownloadTest, OffLineOrAwayFromThePromptsNothingHappens) {
  struct Case {
    const char* what;
    bool carrier;
    int prompt;
    std::string_view alert;
  };
  // The carrier is lost only in the first case, where the prompt would be acceptable. The other
  // two are on line, so each alert has a single cause.
  for (const Case c :
       {Case{"off-line", false, kComputerPrompt, universe_text::kNeedOnLine},
        Case{"at a planet", true, kPlanetPrompt, universe_text::kNeedComputerOrMain},
        Case{"no prompt seen", true, kNoPromptSeen, universe_text::kNeedComputerOrMain}}) {
    SCOPED_TRACE(c.what);
    game->carrier = c.carrier;
    game->sent.clear();
    machine->Idle(1);  // the host notices the status line cleared
    host->seen.clear();
    program.watch.PromptState = c.prompt;
    // An unusual cursor position shows that it is put back after the alert has been displayed.
    machine->display.SetCursor(5, 7);
    Keys("{WAIT 5}B{WAIT 100}");
    Download();
    EXPECT_TRUE(game->sent.empty());
    EXPECT_EQ(host->seen, (std::vector<std::string>{std::string(c.alert)}));
    EXPECT_EQ(machine->display.cursor_row(), 5);
    EXPECT_EQ(machine->display.cursor_column(), 7);
    EXPECT_EQ(program.terminal.QuietMode, 0);
  }
}

// Escape while a report is coming: the game has sent part of it and nothing
// more; the key comes while the program waits.
class DownloadEscapeTest : public DownloadTest {
 protected:
  // The replies lack the closing colon, so the program keeps waiting until Escape. Old and new
  // data can be told apart: sector 8 is only in the old sector file and 90 only in the new one;
  // port 3 is only in the old port file and 20 to 22 only in the new one.
  void SetUp() override {
    dir.Write("GAME.SCT", SectorLines(1, 10));
    dir.Write("GAME.PRT", PortLines(2, 5));
    LoadDatabase(program);
    game->replies["I"] = {"I\r\n", SectorLines(1, 4) + "  90   91\r\n"};
    game->replies["R"] = {"R\r\n", PortLines(20, 3)};
  }
};

TEST_F(DownloadEscapeTest, DuringTheSectorReportOfSThePartialFileIsLoaded) {
  Keys("{WAIT 5}S{WAIT 20}{ESC}{WAIT 100}");
  Download();
  // The closing script ends after its first command, as Escape is still set.
  EXPECT_EQ(game->sent, (std::vector<std::string>{kSwitch, "I", "Q"}));
  EXPECT_EQ(File("GAME.SCT"), ":I\r\n" + SectorLines(1, 4) + "  90   91\r\n");
  EXPECT_TRUE(HasData(program.universe, 90));
  EXPECT_FALSE(HasData(program.universe, 8));
  EXPECT_EQ(program.terminal.QuietMode, 0);
}

TEST_F(DownloadEscapeTest, DuringTheSectorReportOfBNothingIsReplacedOrLoaded) {
  Keys("{WAIT 5}B{WAIT 20}{ESC}{WAIT 100}");
  Download();
  EXPECT_EQ(game->sent, (std::vector<std::string>{kSwitch, "I", "Q"}));
  // Unlike the download of sectors alone, the one of both reports must keep the old files when the
  // first report is cut short.
  EXPECT_EQ(File("GAME.SCT"), SectorLines(1, 10));
  EXPECT_EQ(File("GAME.PRT"), PortLines(2, 5));
  EXPECT_TRUE(HasData(program.universe, 8));
  EXPECT_FALSE(HasData(program.universe, 90));
  EXPECT_EQ(program.terminal.QuietMode, 0);
}

TEST_F(DownloadEscapeTest, DuringThePortReportThePartialFileIsLoaded) {
  Keys("{WAIT 5}P{WAIT 20}{ESC}{WAIT 100}");
  Download();
  EXPECT_EQ(game->sent, (std::vector<std::string>{kSwitch, "R", "Q"}));
  EXPECT_EQ(File("GAME.PRT"), "R\r\n" + PortLines(20, 3));
  EXPECT_EQ(File("GAME.SCT"), SectorLines(1, 10));
  EXPECT_EQ(ClassDigit(program.universe, 21), '3');
  // The port of sector 3 came from the old file, so its code must vanish when the partial file is
  // loaded.
  EXPECT_EQ(ClassDigit(program.universe, 3), ' ');
}

TEST_F(DownloadEscapeTest, DuringThePortReportOfBBothNewFilesAreLoaded) {
  // This complete sector report, with its colon, replaces the silent one, so that Escape falls
  // into the port report.
  game->replies["I"] = {"I\r\n", SectorLines(1, 30), ":"};
  Keys("{WAIT 5}B{WAIT 20}{ESC}{WAIT 100}");
  Download();
  EXPECT_EQ(game->sent, (std::vector<std::string>{kSwitch, "I", "R", "Q"}));
  EXPECT_EQ(File("GAME.SCT"), ":I\r\n" + SectorLines(1, 30));
  EXPECT_EQ(File("GAME.PRT"), "R\r\n" + PortLines(20, 3));
  EXPECT_TRUE(HasData(program.universe, 30));
  EXPECT_EQ(ClassDigit(program.universe, 22), '3');
  EXPECT_EQ(ClassDigit(program.universe, 3), ' ');
}

TEST_F(DownloadEscapeTest, ALostCarrierWaitsForEscape) {
  game->on_read = [&](const std::string& last, char c) {
    if (last == "I" && c == '9') game->carrier = false;
  };
  Keys("{WAIT 5}S{WAIT 200}{ESC}{WAIT 100}");
  Download();
  EXPECT_EQ(game->sent, (std::vector<std::string>{kSwitch, "I", "Q"}));
  EXPECT_EQ(program.lifecycle.carrier_notice, CarrierNotice::kShown);
  EXPECT_TRUE(HasData(program.universe, 90));
}

TEST_F(DownloadEscapeTest, AHeadlessRunEndingInAReportLeavesTheFilesAlone) {
  // The script has no key after "B", so it runs out while the sector report is still awaited. The
  // exception must close the capture and end quiet mode on its way out, without replacing the old
  // file.
  Keys("{WAIT 5}B");
  EXPECT_THROW(Download(), ScriptEnded);
  EXPECT_EQ(File("GAME.SCT"), SectorLines(1, 10));
  EXPECT_EQ(program.terminal.QuietMode, 0);
  EXPECT_FALSE(program.download_capture.open);
}

// A report that names sectors beyond the universe, that is junk, that is
// empty or that never ends: the old files stay, the database stays as it
// was, and the player is told why.
TEST_F(DownloadEscapeTest, AReportThatFailsItsCheckKeepsTheOldFile) {
  std::string junk;
  for (int k = 0; k < 2048; ++k) junk += static_cast<char>((k * 7919 + 13) % 251 + 1);
  // Printable junk in lines, the first of them starting with a number.
  std::string numbered = "12 ";
  for (int k = 0; k < 2048; ++k) {
    numbered += static_cast<char>(33 + (k * 7919 + 13) % 94);
    if (k % 60 == 59) numbered += "\r\n";
  }
  std::string endless;
  for (int round = 0; round < 3; ++round) endless += SectorLines(1, 999);
  struct Case {
    const char* name;
    const char* choice;
    std::string report;  // what comes after the echo of the command
    std::string told;
  };
  const Case cases[] = {
      {"a sector above the size", "S", SectorLines(1, 4) + "1500    3\r\n:", kAboveSize1500},
      {"a warp above the size", "S", SectorLines(1, 4) + "   5 1500\r\n:", kAboveSize1500},
      {"a port above the size", "P", PortLines(2, 3) + PortLines(1001, 1) + ":", kPrtAboveSize},
      {"lines that are no report lines", "S",
       SectorLines(1, 4) + "  12 x\x01\x02 zz\r\n:", kSctNotAReport},
      {"random bytes", "S", junk + "\r\n:", kSctNoReport},
      {"junk lines with a number", "S", numbered + "\r\n:", kSctNotAReport},
      {"no report line at all", "S", "Nothing here.\r\n:", kSctNoReport},
      {"a report longer than the universe", "B", endless + ":", kSctTooLarge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host->seen.clear();
    game->sent.clear();
    game->replies["I"] = {"I\r\n", c.report};
    game->replies["R"] = {"R\r\n", c.report};
    Keys(std::string("{WAIT 5}") + c.choice + "{WAIT 100}");
    Download();
    EXPECT_EQ(File("GAME.SCT"), SectorLines(1, 10));
    EXPECT_EQ(File("GAME.PRT"), PortLines(2, 5));
    EXPECT_TRUE(HasData(program.universe, 8));
    EXPECT_FALSE(HasData(program.universe, 11));
    EXPECT_EQ(host->seen,
              (std::vector<std::string>{std::string(universe_text::kPleaseWaitScanning), c.told}));
    EXPECT_EQ(program.terminal.QuietMode, 0);
    // No temporary is left behind.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
  }
  // The report that never ends is stopped before the port report.
  EXPECT_EQ(std::count(game->sent.begin(), game->sent.end(), "R"), 0);
  EXPECT_EQ(game->sent.back(), "Q");
}

TEST_F(DownloadTest, FortyRowsAreSwitchedToTheConsoleForTheDownloadAndBack) {
  ToggleDisplayMode(program);
  ASSERT_EQ(program.terminal.TerminalRows, 40);
  game->replies["I"] = {"I\r\n", SectorLines(1, 3), ":"};
  int rows_during = 0;
  // The row count is taken when the report is requested, because the 40 rows are already back when
  // the download returns.
  game->on_send = [&](const std::string& text) {
    if (text == "I") rows_during = program.terminal.TerminalRows;
  };
  Keys("{WAIT 5}S{WAIT 100}");
  Download();
  EXPECT_EQ(rows_during, 24);
  EXPECT_EQ(program.terminal.TerminalRows, 40);
}

TEST_F(DownloadTest, TheHostedGamesPortReportIsFormattedUnlessTheAnswerIsNo) {
  program.MajorBbsMode = 1;
  // The hosted layout: the amount one column wider, no blank after the field.
  const std::string hosted = "   2    1200  80%-  1500  90%-   700 100%\r\n";
  game->replies["R"] = {"R\r\n", hosted, ":"};
  // Enter alone accepts the formatting, which turns the first line into an empty one and restores
  // the usual columns. With "n" the captured text stays as it came. The second pass downloads anew
  // and replaces the formatted file of the first.
  for (const std::string answer : {"{ENTER}", "n{ENTER}"}) {
    SCOPED_TRACE(answer);
    Keys("{WAIT 5}P{WAIT 10}" + answer + "{WAIT 100}");
    Download();
    if (answer == "{ENTER}") {
      EXPECT_EQ(File("GAME.PRT"), "\r\n   2   1200  80% - 1500  90% -  700 100% \r\n");
      EXPECT_EQ(ClassDigit(program.universe, 2), '3');
    } else {
      EXPECT_EQ(File("GAME.PRT"), "R\r\n" + hosted);
    }
  }
}

// Today's servers: "^" at the Computer prompt, whose colons ("[TL=00:00:00]")
// may still be arriving when the download begins, do not count as the
// interrogation prompt; that is ": " on a line of its own. "Q" leaves the
// mode with ": ENDINTERROG" and the Computer prompt.
TEST_F(DownloadTest, TodaysServersAreEnteredWithTheCaretAndLeftWithQ) {
  const std::string computer = "\r\nComputer command [TL=00:00:00]:[1] (?=Help)? ";
  SwitchFlavour(program, GameFlavour::kToday);
  EXPECT_EQ(program.vars[0], "p)? :");
  program.watch.PromptState = kComputerPrompt;
  TerminalFeed(program, "\r\nComputer command [TL=00");
  game->replies["^"] = {":00:00]:[1] (?=Help)? ", "\r\n: "};
  game->replies["I"] = {"I\r\n", SectorLines(1, 20), ": "};
  game->replies["R"] = {"R\r\n", PortLines(2, 5), ": "};
  game->replies["Q"] = {"ENDINTERROG\r\n", computer};
  game->replies["q"] = {"q\r\n", "\r\nCommand [TL=00:00:00]:[1] (?=Help)? : "};
  std::string line_at_report;
  game->on_send = [&](const std::string& text) {
    if (text == "I") line_at_report = program.terminal.CurrentLine;
  };
  Keys("{WAIT 5}B{WAIT 100}");
  Download();
  EXPECT_EQ(game->sent, (std::vector<std::string>{"^", "I", "R", "Q", "q"}));
  EXPECT_EQ(line_at_report, ": ");
  EXPECT_EQ(File("GAME.SCT"), ": I\r\n" + SectorLines(1, 20));
  EXPECT_EQ(Warps(program.universe, 20), (std::vector<int>{21, 19}));
  EXPECT_EQ(ClassDigit(program.universe, 6), '3');
  EXPECT_TRUE(EndsWith(program.terminal.CurrentLine, "(?=Help)? : "));
}

// One to sixteen byte values; anything else leaves the game's own six.
// What each captured line counts as, for either report, whatever the
// widths of its columns.
TEST(ReportCheck, EachLineIsAReportLineAForeignLineOrNeither) {
  struct Case {
    const char* line;
    ReportKind kind;
    int report, foreign;
    int64_t highest;
  };
  const Case cases[] = {
      {"   1    2    3", ReportKind::kSectors, 1, 0, 3},
      {"12000 29999   17", ReportKind::kSectors, 1, 0, 29999},  // five columns
      {"  12", ReportKind::kSectors, 1, 0, 12},
      {":I", ReportKind::kSectors, 0, 0, 0},
      {"", ReportKind::kSectors, 0, 0, 0},
      {"Computer command [TL=150]:[1] (?=Help)? ", ReportKind::kSectors, 0, 0, 0},
      {"  12 x 7", ReportKind::kSectors, 0, 1, 0},
      {"  12 -5x9 ~~", ReportKind::kSectors, 0, 1, 0},
      {"   0    4", ReportKind::kSectors, 0, 1, 0},
      {"   7 99999999999999999999999999", ReportKind::kSectors, 1, 0, int64_t{1} << 40},
      {"  20   1200  80% - 1500  90% -  700 100% ", ReportKind::kPorts, 1, 0, 20},
      {"  20 junk", ReportKind::kPorts, 0, 1, 0},
      {"Commerce report", ReportKind::kPorts, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ReportTally tally;
    TallyReportLine(tally, c.kind, c.line);
    EXPECT_EQ(tally.lines, 1);
    EXPECT_EQ(tally.report_lines, c.report);
    EXPECT_EQ(tally.foreign_lines, c.foreign);
    EXPECT_EQ(tally.highest, c.highest);
  }
  // A report may not be longer than its universe allows.
  EXPECT_EQ(ReportLineLimit(1000), 1500);
  EXPECT_GT(ReportByteLimit(1000), 1500 * 41);
}

TEST(ModeSwitchSetting, OneToSixteenByteValuesOrTheGamesOwn) {
  struct Case {
    const char* value;
    std::string sequence;
  };
  const std::string standard = "\xC8\xC9\xCA\xCB\xCC\xCD";
  for (const Case& c :
       {Case{"", standard}, Case{"1 2 3 4 5 6", "\x01\x02\x03\x04\x05\x06"},
        Case{"65,66, 67 68 69 70", "ABCDEF"}, Case{"94", "^"},
        Case{"1 2 3 4 5", "\x01\x02\x03\x04\x05"},
        Case{"1 2 3 4 5 6 7", "\x01\x02\x03\x04\x05\x06\x07"},
        Case{"65 65 65 65 65 65 65 65 65 65 65 65 65 65 65 65", std::string(16, 'A')},
        Case{"65 65 65 65 65 65 65 65 65 65 65 65 65 65 65 65 65", standard},
        Case{"1 2 3 4 5 256", standard}, Case{"1 2 3 4 5 x", standard},
        Case{"1 2 3 4 5 -6", standard}, Case{" , ", standard}}) {
    SCOPED_TRACE(c.value);
    const Settings settings = ParseSettings(std::string(kModeSwitchSetting) + " = " + c.value);
    EXPECT_EQ(ModeSwitchSequence(settings), c.sequence);
  }
}

TEST_F(DownloadTest, TheModeSwitchSequenceComesFromTheSettings) {
  program.settings = ParseSettings(std::string(kModeSwitchSetting) + " = 65 66 67 68 69 70");
  // The game now answers only to the configured bytes, 65 to 70 being "A" to "F", so the colon on
  // the current line shows that they arrived as one text.
  game->replies["ABCDEF"] = {"\r\n:"};
  Keys("{WAIT 5}x{WAIT 100}");
  Download();
  EXPECT_EQ(game->sent, (std::vector<std::string>{"ABCDEF"}));
  EXPECT_EQ(program.terminal.CurrentLine, ":");
}

}  // namespace
}  // namespace kz

namespace kz {
namespace {

TEST(DownloadSummaryTest, SectorsPortsAndTheExploredShare) {
  UniverseTables tables;
  CreateSectorTable(tables, 100);
  EXPECT_EQ(DownloadSummary(tables, false), "Download done: 0 sectors, 0 ports, 0% explored");
  StoreWarps(tables, 1, "    2    3");
  StoreWarps(tables, 2, "    1");
  StorePortClass(tables, 2, '3');
  tables.ExploredPercent = 2;
  EXPECT_EQ(DownloadSummary(tables, false), "Download done: 2 sectors, 1 port, 2% explored");
  // A port known in a sector whose warps are not.
  StorePortClass(tables, 50, '9');
  EXPECT_EQ(DownloadSummary(tables, true), "Download stopped: 2 sectors, 2 ports, 2% explored");
}

class DownloadSummaryShownTest : public DownloadTest {
 protected:
  DownloadSummaryShownTest()
      : DownloadTest({"Download done: 200 sectors, 91 ports, 20% explored",
                      "Download stopped: 5 sectors, 1 port, 0% explored"}) {}
};

TEST_F(DownloadSummaryShownTest, TheDownloadEndsWithItsSummary) {
  program.watch.PromptState = kMainPrompt;
  const std::string sectors = SectorLines(1, 200);
  game->replies["I"] = {"I\r\n", sectors, ":"};
  game->replies["R"] = {"R\r\n", PortLines(2, 90), ":"};
  Keys("{WAIT 5}B{WAIT 100}");
  Download();
  // The ports of the report and sector 1's class 0 port.
  EXPECT_EQ(host->seen,
            (std::vector<std::string>{std::string(universe_text::kPleaseWaitScanning),
                                      "Download done: 200 sectors, 91 ports, 20% explored"}));

  // Escape during a sector report of S: what was loaded, as stopped.
  host->seen.clear();
  program.watch.PromptState = kComputerPrompt;
  game->replies["I"] = {"I\r\n", SectorLines(1, 4) + "  90   91\r\n"};
  dir.Write("GAME.PRT", "");
  Keys("{WAIT 5}S{WAIT 20}{ESC}{WAIT 100}");
  Download();
  ASSERT_FALSE(host->seen.empty());
  EXPECT_EQ(host->seen.back(), "Download stopped: 5 sectors, 1 port, 0% explored");
}

}  // namespace
}  // namespace kz
