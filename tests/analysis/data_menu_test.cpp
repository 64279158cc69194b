// The data menu (F4) driven through its keys: changing the game, merging a
// file, the file list, deleting busts, the log scans, and F1 showing the
// listing an item has pointed to.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analysis/data_menu.h"
#include "app/keys.h"
#include "context/program.h"
#include "core/line_viewer.h"
#include "macro/macro_presets.h"
#include "platform/keyboard.h"
#include "platform/test_line.h"
#include "support/status_line_watch.h"
#include "support/temp_dir.h"
#include "support/test_machine.h"
#include "ui/graphics.h"
#include "universe/universe.h"

namespace kz {
namespace {

// Strings rather than characters, so that they can stand among the texts handed to RunMenu.
const std::string kEnter(1, keys::kEnter);
const std::string kEscape(1, keys::kEscape);

// Written as the .cfg file of the games a test changes to, so that the change finds a
// configuration to load.
constexpr const char kConfig[] =
    " 0  1 LPT1\r\n"
    " 2  0 Class 0 Class 9\r\n"
    " 3  2400  100 \r\n"
    "*             *             *\r\n"
    "5.5           4.5           1.2            92\r\n";

// Sets up a program in memory for the game GAME with 100 sectors, without loading any game file.
// Derived fixtures pass the alert texts they expect, and the watching host records them in the
// order they appear.
class DataMenuTest : public ::testing::Test {
 protected:
  explicit DataMenuTest(std::vector<std::string> watched = {}) {
    std::vector<int> xs;
    // The host takes the texts and their x positions as two parallel lists, so both must keep the
    // same length and order.
    for (const std::string& text : watched) xs.push_back(test::AlertX(text));
    machine_ = test::MakeWatchingMachine(dir_.path(), host_, watched, xs);
    auto line = std::make_unique<TestLine>();
    // The plain pointer is taken before ownership moves to the machine; through it a test can
    // still drop the carrier later.
    line_ = line.get();
    machine_->SetSerial(std::move(line));
    program_ = std::make_unique<Program>(*machine_, Options{});
    program_->GameName = "GAME";
    program_->config.UniverseSize = 100;
    program_->config.SoundOn = 0;
    StoreMacroPresets(program_->vars, 0);
    // The tables must exist before a test or a derived constructor stores warps or busts in them.
    CreateSectorTable(program_->universe, 100);
    CreateBustedTable(program_->universe, 100);
    program_->terminal.TerminalRows = 24;
  }

  // Opens the data menu and types the texts, each key by key (kEnter and
  // kEscape are one key); Escape leaves the menu at the end.
  void RunMenu(const std::vector<std::string>& texts) {
    // The whole input is queued before the menu opens, because the call for F4 returns only when
    // the menu is left. For {"d", "12", kEnter} the queue holds d, 1, 2, Enter and the final
    // Escape.
    for (const std::string& text : texts)
      for (char c : text) machine_->keyboard.Push(std::string(1, c));
    machine_->keyboard.Push(kEscape);
    HandleExtendedKey(program(), keys::FunctionKey(4));
    // A key left over means that the menu closed early or skipped a prompt, so later expectations
    // would rest on input that was not read.
    EXPECT_FALSE(machine_->keyboard.Pop().has_value()) << "every key was read";
  }

  Program& program() { return *program_; }
  const std::vector<std::string>& alerts() const { return host_->seen; }

  // Members are destroyed in reverse order: the program goes before the machine it was built on,
  // and the machine before its directory. host_ and line_ own nothing and must not be used once
  // the machine is gone.
  test::TempDir dir_;
  test::WatchingHost* host_ = nullptr;
  std::unique_ptr<Machine> machine_;
  TestLine* line_ = nullptr;
  std::unique_ptr<Program> program_;
};

TEST(GameNameFromAnswerTest, TheMajorBbsSuffixAndTheLeadingSlash) {
  struct Case {
    const char* answer;
    const char* name;
    int mode;
  };
  // Names come back in upper case, without a leading slash of either kind and cut to 8 characters.
  // Behind a blank "/M" sets the mode, and so does "/m" right behind the name, but "TRADE/M" keeps
  // its suffix as part of the name with mode 0.
  const Case cases[] = {
      {"trade /M", "TRADE", 1},        {"trade /M extra", "TRADE", 1}, {"trade/m", "TRADE", 1},
      {"TRADE/M", "TRADE/M", 0},       {"\\trade", "TRADE", 0},        {"/trade /M", "TRADE", 1},
      {"abcdefghijkl", "ABCDEFGH", 0}, {"trade", "TRADE", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    // Starts at a value that no case expects, so a function that leaves the mode unset fails.
    int mode = -1;
    EXPECT_EQ(GameNameFromAnswer(c.answer, mode), c.name);
    EXPECT_EQ(mode, c.mode);
  }
}

class ChangeGameTest : public DataMenuTest {
 protected:
  ChangeGameTest() : DataMenuTest({std::string(data_menu_text::kOffLineOnly)}) {}
};

TEST_F(ChangeGameTest, LoadsTheNamedGameOffLine) {
  // With the carrier up the menu refuses the change, as the test of the off-line rule below shows.
  line_->SetCarrier(false);
  struct Case {
    std::string answer;
    std::string name;
    int mode;
  };
  const Case cases[] = {
      {"trade /M", "TRADE", 1},
      {"trade/m", "TRADE", 1},
      {"\\trade", "TRADE", 0},
      {"abcdefghijkl", "ABCDEFGH", 0},
  };
  dir_.Write("TRADE.cfg", kConfig);
  // Only TRADE gets a sector file, so sector 7 tells which game's data is loaded.
  dir_.Write("TRADE.SCT", "   7    8\r\n");
  dir_.Write("ABCDEFGH.cfg", kConfig);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    // Going back to GAME makes each round a real change, even though three of the answers lead to
    // TRADE.
    program().GameName = "GAME";
    RunMenu({"c", c.answer, kEnter});
    EXPECT_EQ(program().GameName, c.name);
    EXPECT_EQ(program().MajorBbsMode, c.mode);
    // The new game's files are loaded: its configuration and its sectors.
    EXPECT_EQ(program().config.SoundOn, 0);
    // The last case counts most here: sector 7 was loaded for TRADE and must be gone again once
    // ABCDEFGH, which has no sector file, is the game.
    EXPECT_EQ(HasData(program().universe, 7), c.name == "TRADE");
  }
  EXPECT_TRUE(alerts().empty());
}

TEST_F(ChangeGameTest, ANameThatIsNoPlainFileNameIsAskedForAgain) {
  line_->SetCarrier(false);
  dir_.Write("OTHER.cfg", kConfig);
  // "/M" right behind the name stays in it, and "TRADE/M" cannot name a file
  // of this directory; an empty answer is asked again as well.
  RunMenu({"c", "TRADE/M", kEnter, kEnter, "other", kEnter});
  EXPECT_EQ(program().GameName, "OTHER");
  EXPECT_EQ(program().MajorBbsMode, 0);
  EXPECT_FALSE(dir_.Exists("TRADE"));
}

TEST_F(ChangeGameTest, OnlyOffLineAndTheOldGameIsSavedFirst) {
  // The test line starts with its carrier up, so this first attempt ends in the alert.
  RunMenu({"c"});
  EXPECT_EQ(alerts(), std::vector<std::string>{std::string(data_menu_text::kOffLineOnly)});
  EXPECT_EQ(program().GameName, "GAME");

  line_->SetCarrier(false);
  dir_.Write("NEXT.cfg", kConfig);
  // Warps are stored as text with five columns to a number. Neither this warp nor the bust is on
  // disk yet, so finding them in GAME.SCT and GAME.DAT proves that the change saved the old game.
  StoreWarps(program().universe, 3, "    4");
  SetBusted(program().universe, 9, 1);
  RunMenu({"c", "next", kEnter});
  EXPECT_EQ(dir_.Read("GAME.SCT"), "   3    4\r\n");
  EXPECT_NE(dir_.Read("GAME.DAT").find("** You Have Been Busted At These Ports:"),
            std::string::npos);
  EXPECT_FALSE(Busted(program().universe, 9));  // the new game's busts
}

class BustsTest : public DataMenuTest {
 protected:
  BustsTest()
      : DataMenuTest({"101 is not a sector of this universe!",
                      "-3 is not a sector of this universe!", "x is not a sector of this universe!",
                      "All Done!", "GAME.DAT - Was not found. Only those in memory erased."}) {
    // The base constructor has already created the busted table, so the marks can be set here.
    SetBusted(program().universe, 5, 1);
    SetBusted(program().universe, 12, 1);
  }
};

TEST_F(BustsTest, ANumberClearsThatSectorAndOnlyASectorOfTheUniverse) {
  RunMenu({"d", "12", kEnter});
  EXPECT_FALSE(Busted(program().universe, 12));
  EXPECT_TRUE(Busted(program().universe, 5));
  EXPECT_TRUE(alerts().empty());

  // 101 is just above the universe size of 100. After each refusal the next "d" must reach the
  // menu again, not a repeated prompt.
  RunMenu({"d", "101", kEnter, "d", "-3", kEnter, "d", "x", kEnter});
  EXPECT_EQ(alerts(), (std::vector<std::string>{"101 is not a sector of this universe!",
                                                "-3 is not a sector of this universe!",
                                                "x is not a sector of this universe!"}));
  EXPECT_TRUE(Busted(program().universe, 5));
}

TEST_F(BustsTest, RemovingAllCutsTheBustedSectionOffTheDatFile) {
  // This part ends in a separator line and must survive byte for byte, line ends included.
  const std::string before =
      "** Fleet Location:\r\n"
      "\r\n"
      "   1  297 Enterprise\r\n"
      "\r\n"
      "------------------------------------------------------------------------------\r\n";
  // Without a busted section the whole file stays as it is.
  dir_.Write("GAME.DAT", before);
  // An empty answer means all busts, and the "0" further down does the same.
  RunMenu({"d", kEnter});
  EXPECT_EQ(dir_.Read("GAME.DAT"), before);
  EXPECT_FALSE(Busted(program().universe, 5));
  EXPECT_FALSE(Busted(program().universe, 12));

  dir_.Write("GAME.DAT", before + "** You Have Been Busted At These Ports:\r\n\r\n   5    12\r\n");
  // The run before cleared the memory, so the sector is marked again; otherwise the check after
  // the second run would prove nothing.
  SetBusted(program().universe, 5, 1);
  RunMenu({"d", "0", kEnter});
  EXPECT_EQ(dir_.Read("GAME.DAT"), before);
  EXPECT_FALSE(Busted(program().universe, 5));
  EXPECT_EQ(alerts(), (std::vector<std::string>{"All Done!", "All Done!"}));
}

TEST_F(BustsTest, RemovingAllWithoutADatFileClearsTheMemory) {
  RunMenu({"d", kEnter});
  EXPECT_EQ(alerts(),
            std::vector<std::string>{"GAME.DAT - Was not found. Only those in memory erased."});
  EXPECT_FALSE(Busted(program().universe, 5));
  // Clearing the memory must not create a data file as a side effect.
  EXPECT_FALSE(dir_.Exists("GAME.DAT"));
}

class MergeMenuTest : public DataMenuTest {
 protected:
  MergeMenuTest()
      : DataMenuTest({"NONE.SCT - does not exist in current directory.",
                      "Need to specify a .SCT, .PRT, or .WRP file extension",
                      "Corrupted Data Files"}) {}
};

TEST_F(MergeMenuTest, MergesASectorFileAndLoadsTheResult) {
  // These warps exist only in memory, yet they appear in the merged file, so merging must not work
  // from the disk alone.
  StoreWarps(program().universe, 1, "    2   21");
  dir_.Write("OLD.SCT", "   1    2    3\r\n   4    1\r\nCommand [TL=00:00:00]:[1] (?=Help)? :\r\n");
  RunMenu({"m", "old.sct", kEnter});
  // The known warps 2 and 21 keep their order, the repeated 2 is dropped and the new 3 goes to the
  // end. The captured prompt line adds nothing.
  EXPECT_EQ(dir_.Read("GAME.SCT"), "   1    2   21    3\r\n   4    1\r\n");
  EXPECT_TRUE(HasData(program().universe, 4));  // the database was loaded again
  EXPECT_TRUE(alerts().empty());
}

TEST_F(MergeMenuTest, MergesAPortFileIntoTheGamesOrCopiesIt) {
  dir_.Write("OLD.PRT", "report\r\n  10 a\r\n  20 b\r\n");
  RunMenu({"m", "OLD.PRT", kEnter});
  EXPECT_EQ(dir_.Read("GAME.PRT"), "report\r\n  10 a\r\n  20 b\r\n");  // copied whole

  dir_.Write("NEW.PRT", "  15 c\r\n  20 d\r\n  30 e\r\n");
  RunMenu({"m", "NEW.PRT", kEnter});
  // Now that GAME.PRT exists the lines are merged by sector number. For sector 20, which both
  // files have, the game's own line "b" wins over "d", and the "report" heading is not carried
  // over.
  EXPECT_EQ(dir_.Read("GAME.PRT"), "  10 a\r\n  15 c\r\n  20 b\r\n  30 e\r\n");

  dir_.Write("BAD.PRT", "no ports here\r\n");
  RunMenu({"m", "BAD.PRT", kEnter});
  // A file without port lines raises the alert and must leave the earlier result untouched.
  EXPECT_EQ(dir_.Read("GAME.PRT"), "  10 a\r\n  15 c\r\n  20 b\r\n  30 e\r\n");
  EXPECT_EQ(alerts(), std::vector<std::string>{"Corrupted Data Files"});
}

TEST_F(MergeMenuTest, MissingFilesNamesWithoutExtensionAndEmptyAnswers) {
  dir_.Write("NOEXT", "   1    2\r\n");
  // NOEXT exists, so its alert is about the missing extension and not a missing file. The empty
  // third answer goes back to the menu without an alert.
  RunMenu({"m", "NONE.SCT", kEnter, "m", "NOEXT", kEnter, "m", kEnter});
  EXPECT_EQ(alerts(),
            (std::vector<std::string>{"NONE.SCT - does not exist in current directory.",
                                      "Need to specify a .SCT, .PRT, or .WRP file extension"}));
  EXPECT_FALSE(dir_.Exists("GAME.SCT"));
}

// True when the 8 x 8 text cell shows anything but the panel's grey.
bool CellInked(const Display& display, int row, int column) {
  // Rows and columns count from 1, pixels from 0: row 3, column 34 covers y 16 to 23 and x 264 to
  // 271.
  for (int y = (row - 1) * 8; y < row * 8; ++y)
    for (int x = (column - 1) * 8; x < column * 8; ++x)
      if (display.Pixel(0, x, y) != kLightGrey) return true;
  return false;
}

TEST_F(MergeMenuTest, TheFileListLeavesOutSoundFilesAndCentresItsColumns) {
  struct Case {
    int names;
    std::vector<int> columns;  // where the columns start
  };
  // 19 names fit one column; the two sound files would make it two.
  const Case cases[] = {{19, {34}}, {20, {24, 42}}, {39, {16, 34, 52}}, {58, {6, 24, 42, 60}}};
  dir_.Write("KZVBUZ.SND", "");
  dir_.Write("kzopen.snd", "");
  int written = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.names);
    // The files pile up over the cases: 19 at first, then 1 more, then 19 and 19 again. The names
    // have equal length, F100 to F157.
    for (; written < c.names; ++written) dir_.Write("F" + std::to_string(100 + written), "");
    // The alert about the missing file shows while the list is on the screen.
    host_->screen.clear();
    RunMenu({"m", "NONE.SCT", kEnter});
    ASSERT_FALSE(host_->screen.empty());
    Display shown;
    std::copy(host_->screen.begin(), host_->screen.end(), shown.MutablePageData(0));
    for (int column : c.columns) {
      EXPECT_TRUE(CellInked(shown, 3, column)) << column;
      // The blank cell to the left shows that the column starts exactly here and not earlier.
      EXPECT_FALSE(CellInked(shown, 3, column - 1)) << column;
    }
    // One column further on nothing may be drawn; with 19 names that is column 52, and with 58 it
    // is 78, still on the screen.
    const int next = c.columns.back() + 18;
    if (next < 80) {
      EXPECT_FALSE(CellInked(shown, 3, next));
    }
  }
}

class LogScanMenuTest : public DataMenuTest {
 protected:
  LogScanMenuTest()
      : DataMenuTest({"Unable to find  GAME.LOG  in the current directory",
                      "GAME.LOG - cannot be found to scan."}) {}
};

TEST_F(LogScanMenuTest, TheScansNeedTheGamesLog) {
  // Both scans run in one visit to the menu, and their different alerts tell which of them
  // complained.
  RunMenu({"s", "f"});
  EXPECT_EQ(alerts(),
            (std::vector<std::string>{"Unable to find  GAME.LOG  in the current directory",
                                      "GAME.LOG - cannot be found to scan."}));
  EXPECT_FALSE(dir_.Exists("GAME.DAT"));
  EXPECT_FALSE(dir_.Exists("GAME.TRD"));
}

TEST_F(LogScanMenuTest, TheScansReadTheGamesLog) {
  dir_.Write("GAME.LOG",
             "** Fleet Location:\r\n"
             "Sector  : 12 in uncharted space.\r\n");
  RunMenu({"s"});
  EXPECT_TRUE(alerts().empty());
  EXPECT_TRUE(dir_.Exists("GAME.DAT"));
}

// The screen holds pixels and no text, so the record is drawn on an empty display with the
// expected place and colours and the two are compared. Padding it to the full line width also
// catches characters left over behind a short record.
bool RecordShown(const Display& display, const std::string& record, int y) {
  Display expected;
  GraphicsPrint(expected, 0, ViewBuffer::Padded(record), 17, y, kDarkGrey, kLightGrey, 8);
  for (int py = y; py < y + 8; ++py)
    for (int x = 17; x < 17 + 8 * kViewLineWidth; ++x)
      if (display.Pixel(0, x, py) != expected.Pixel(0, x, py)) return false;
  return true;
}

// The hints of the items that write a listing ("Use F1 ... to view") lead
// to the ship's library, where the file's letter shows it.
TEST(ListingViewTest, TheListingAnItemWroteIsShownFromTheLibrary) {
  test::TempDir dir;
  test::WatchingHost* host = nullptr;
  // The host keeps a picture of the screen when the viewer's hint appears, which is how the
  // listing can be looked at after the viewer has closed.
  auto machine = test::MakeWatchingMachine(dir.path(), host, {std::string(kViewerHint)}, {90});
  Program program(*machine, Options{});
  program.GameName = "GAME";
  program.config.UniverseSize = 100;
  program.terminal.TerminalRows = 24;
  CreateSectorTable(program.universe, 100);
  CreateBustedTable(program.universe, 100);

  // "Find/Save Ports To Rob" writes GAME.BST and says to use F1.
  for (const char* key : {"r", "\x1b"}) machine->keyboard.Push(key);
  HandleExtendedKey(program, keys::FunctionKey(4));
  ASSERT_TRUE(dir.Exists("GAME.BST"));
  const std::string bst = dir.Read("GAME.BST");
  // The viewer is checked against the file itself, so the test does not depend on the wording or
  // date of the heading.
  const std::string first_line = bst.substr(0, bst.find("\r\n"));

  for (const char* key : {"b", "\x1b", "\x1b"}) machine->keyboard.Push(key);
  HandleExtendedKey(program, keys::FunctionKey(1));
  ASSERT_FALSE(host->screen.empty());
  Display shown;
  std::copy(host->screen.begin(), host->screen.end(), shown.MutablePageData(0));
  EXPECT_TRUE(RecordShown(shown, first_line, 16));
}

TEST(ListingViewTest, PairedPortsWithoutAPairKeepTheOlderListing) {
  test::TempDir dir;
  auto machine = MakeTestMachine(dir.path());
  Program program(*machine, Options{});
  program.GameName = "GAME";
  program.config.UniverseSize = 100;
  CreateSectorTable(program.universe, 100);
  CreateBustedTable(program.universe, 100);
  // Must be there before the menu runs: a command that opened its output before it had found a
  // pair would empty this file.
  dir.Write("GAME.BST", "an older listing\r\n");
  // Paired ports of type 1 in a universe without ports: no pair, no file.
  for (const char* key : {"p", "1", "e", "\x1b"}) machine->keyboard.Push(key);
  HandleExtendedKey(program, keys::FunctionKey(4));
  EXPECT_EQ(dir.Read("GAME.BST"), "an older listing\r\n");
  EXPECT_FALSE(dir.Exists("GAME.END"));  // no dead ends either
}

TEST(ShipDistancesTest, OneSearchPerRunOfShipsInTheSameSector) {
  UniverseTables tables;
  CreateSectorTable(tables, 10);
  // 1 -> 2 -> 3 -> 4, and back.
  StoreWarps(tables, 1, "    2");
  StoreWarps(tables, 2, "    1    3");
  StoreWarps(tables, 3, "    2    4");
  StoreWarps(tables, 4, "    3");
  struct Case {
    const char* what;
    int start;
    std::vector<int> ships;
    std::vector<std::string> distances;
    int searches;
  };
  // Only the sector searched last is remembered. For ships in 3, 4, 3 the second 3 is searched
  // anew, which makes 3 searches; for 4, 1, 4 from sector 1 the middle ship is answered with 0
  // without a search, so the result for 4 still holds and 1 is enough. From the unexplored 9,
  // sector 3 costs a search and gives "?", while 9 itself is at 0.
  const Case cases[] = {
      {"two ships in one sector next to each other", 1, {3, 3}, {" 2", " 2"}, 1},
      {"a ship in the entered sector needs no search", 1, {1, 4}, {" 0", " 3"}, 1},
      {"a ship in the entered sector between two in one sector",
       1,
       {4, 1, 4},
       {" 3", " 0", " 3"},
       1},
      {"the sector searched last is what counts", 1, {3, 4, 3}, {" 2", " 3", " 2"}, 3},
      {"an unexplored start", 9, {3, 9}, {" ?", " 0"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // No case expects -1, so the count has to be set by the call, not merely added to.
    int searches = -1;
    EXPECT_EQ(ShipDistances(tables, c.start, c.ships, searches), c.distances);
    EXPECT_EQ(searches, c.searches);
  }
}

}  // namespace
}  // namespace kz
