#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "base/text.h"
#include "context/program.h"
#include "platform/machine.h"
#include "platform/run_error.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"
#include "support/test_machine.h"
#include "ui/graphics.h"
#include "universe/universe.h"

namespace kz {
namespace {

// A record from its warp area and port code.
std::string Rec(std::string_view warps, std::string_view code = "  ") {
  // A record is 32 columns: 30 for the warps, padded or cut, and two for the port code, blank when
  // there is no port.
  return PadCut(warps, 30) + std::string(code);
}

constexpr const char *kBustedHeader = "** You Have Been Busted At These Ports:";

class Database : public testing::Test {
 protected:
  Database() : machine_(MakeTestMachine(dir_.path())), program_(*machine_, Options{}) {
    program_.GameName = "GAME";
    program_.config.UniverseSize = 1000;
  }

  std::string Record(int sector) const {
    return std::string(RecordText(program_.universe, sector));
  }
  std::set<int> BustedSectors() const {
    std::set<int> out;
    for (int s = 1; s < static_cast<int>(program_.universe.BustedTable.size()); ++s) {
      if (Busted(program_.universe, s)) out.insert(s);
    }
    return out;
  }

  // The order of these three matters: the machine is built from the directory's path and the
  // program from the machine, and members are constructed as declared and destroyed in reverse.
  test::TempDir dir_;
  std::unique_ptr<Machine> machine_;
  Program program_;
};

TEST_F(Database, LoadReadsTheSectorFile) {
  dir_.Write("GAME.SCT",
             "Computer command [TL=00:00:00]:[1] (?=Help)? I\r\n"
             "\r\n"
             "   1    2    3    4    5    6    7\r\n"
             "   2    1    3\r\n"
             "    \r\n"
             "Sect  Warps\r\n"
             " 999  998\r\n"
             "   7   12   13");  // hand-edited: no CR LF after the last line
  LoadDatabase(program_);
  const UniverseTables &tables = program_.universe;
  EXPECT_EQ(SectorTableSize(tables), 1000);
  EXPECT_EQ(Record(1), Rec("   2    3    4    5    6    7", "P0"));
  EXPECT_EQ(Record(2), Rec("   1    3"));
  EXPECT_EQ(Record(999), Rec(" 998"));
  EXPECT_EQ(Record(7), Rec("  12   13"));
  EXPECT_EQ(Record(32), Rec("   0"));    // a line of blanks is no sector
  EXPECT_EQ(tables.ExploredPercent, 0);  // 4 of 1000 is 0.4%
  EXPECT_TRUE(tables.holds_database);
}

TEST_F(Database, ExploredPercentRoundsHalvesToEven) {
  struct Case {
    int universe_size;
    int explored;
    int percent;
  };
  for (Case c : {Case{8, 1, 12}, Case{8, 3, 38}, Case{1000, 15, 2}, Case{1000, 25, 2},
                 Case{1000, 0, 0}, Case{200, 199, 100}, Case{3, 1, 33}, Case{3, 2, 67}}) {
    std::string sct;
    for (int s = 1; s <= c.explored; ++s) sct += Sector4(s) + "    1\r\n";
    dir_.Write("GAME.SCT", sct);
    program_.config.UniverseSize = c.universe_size;
    LoadDatabase(program_);
    EXPECT_EQ(program_.universe.ExploredPercent, c.percent)
        << c.explored << " of " << c.universe_size;
  }
}

// A .SCT that names sectors above the universe size never makes the game
// unstartable: what fits is loaded, the rest is counted and told, and the
// save keeps those lines in the file until the size is set right.
TEST_F(Database, SectorsAboveTheUniverseSizeAreSkippedToldAndKept) {
  const std::string sct = "   1    2\r\n1001    3\r\n   2    1\r\n1500    7    8\r\n";
  dir_.Write("GAME.SCT", sct);
  program_.config.UniverseSize = 1000;
  LoadDatabase(program_);
  EXPECT_EQ(program_.universe.sectors_beyond, 2);
  EXPECT_EQ(SkippedSectorsText(program_),
            "GAME.SCT: 2 sectors above the universe size skipped; set the size with F8");
  EXPECT_EQ(WarpsOf(program_.universe, 2).size(), 1u);
  // A sector learned meanwhile is saved with the skipped lines after it.
  SetRecord(program_.universe, 3, "   4");
  SaveDatabase(program_);
  EXPECT_EQ(dir_.Read("GAME.SCT"),
            "   1    2\r\n   2    1\r\n   3    4\r\n1001    3\r\n1500    7    8\r\n");
  // With the size set right, every line loads.
  program_.config.UniverseSize = 2000;
  LoadDatabase(program_);
  EXPECT_EQ(program_.universe.sectors_beyond, 0);
  EXPECT_EQ(SkippedSectorsText(program_), "");
  EXPECT_EQ(WarpsOf(program_.universe, 1500).size(), 2u);
}

TEST_F(Database, DatSpecialPortsAndBustedSections) {
  dir_.Write("GAME.DAT",
             "** Game statistics\r\n"
             "** You Found These Planets And Ports:\r\n"
             "  55   Stardock, Class 9 (Special)\r\n"
             "  10   Sol, Class 0 port\r\n"
             " 200   Alpha Centauri, Class 0 port\r\n"
             "6000   Rylos, Class 0 port\r\n"
             " 300   Fourth, Class 0 port\r\n"
             "--------------------------------------\r\n"
             "  77   After the section, Class 0\r\n"
             "** You Have Been Busted At These Ports:\r\n"
             "\r\n"
             "        12       345      1000\r\n"
             "         0      1001\r\n"
             "       999");
  LoadDatabase(program_);
  const UniverseTables &tables = program_.universe;
  EXPECT_EQ(program_.vars[kStardockSectorVar], "  55");
  // The third class 0 line names a sector the universe does not hold.
  EXPECT_EQ(tables.ClassZeroPorts, (std::array<int, 3>{10, 200, 0}));
  EXPECT_EQ(Record(10), "   0                          P0");
  EXPECT_EQ(Record(200).substr(30), "P0");
  EXPECT_EQ(Record(300).substr(30), "  ");
  EXPECT_EQ(Record(77).substr(30), "  ");
  EXPECT_EQ(Record(1).substr(30), "P0");
  EXPECT_EQ(BustedSectors(), (std::set<int>{12, 345, 999, 1000}));
}

TEST_F(Database, MissingFilesGiveAnEmptyDatabase) {
  program_.vars[kStardockSectorVar] = "123";
  LoadDatabase(program_);
  const UniverseTables &tables = program_.universe;
  EXPECT_EQ(tables.ExploredPercent, 0);
  EXPECT_EQ(Record(1), "   0                          P0");
  EXPECT_EQ(Record(2), "   0                            ");
  EXPECT_TRUE(BustedSectors().empty());
  EXPECT_EQ(program_.vars[kStardockSectorVar],
            "123");  // only a .DAT line changes it
}

std::string PortLine(int sector, char ore, char organics, char equipment) {
  auto field = [](char mark) { return std::string(1, mark) + " 1234  56% "; };
  return Sector4(sector) + " " + field(ore) + field(organics) + field(equipment);
}

TEST_F(Database, PortFileMarksGiveTheClass) {
  struct Case {
    char ore, organics, equipment;
    std::string code;
  };
  const std::vector<Case> cases = {
      {'-', '-', ' ', "P1"}, {'-', ' ', '-', "P2"}, {' ', '-', '-', "P3"}, {' ', ' ', '-', "P4"},
      {' ', '-', ' ', "P5"}, {'-', ' ', ' ', "P6"}, {' ', ' ', ' ', "P7"}, {'-', '-', '-', "P8"},
      {'*', '-', '-', "  "}, {'+', ' ', ' ', "  "},
  };
  std::string prt = "Commerce report for: ...\r\n\r\n";
  for (size_t i = 0; i < cases.size(); ++i) {
    prt +=
        PortLine(static_cast<int>(i) + 100, cases[i].ore, cases[i].organics, cases[i].equipment) +
        "\r\n";
  }
  dir_.Write("GAME.PRT", prt);
  LoadDatabase(program_);
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(Record(static_cast<int>(i) + 100).substr(30), cases[i].code) << "case " << i;
  }
}

TEST_F(Database, PortLineWithAnOddMarkClearsAP0) {
  dir_.Write("GAME.DAT",
             "** You Found These Planets And Ports:\r\n"
             "  10   Sol, Class 0 port\r\n"
             "---\r\n");
  dir_.Write("GAME.PRT", PortLine(10, '?', '-', '-') + "\r\n" + PortLine(1, 'x', ' ', ' ') +
                             "\r\n" + PortLine(0, '-', '-', '-') + "\r\n" +
                             PortLine(1001, '-', '-', '-') + "\r\n" +
                             "  20 \r\n" +                  // too short: no mark in column 6
                             PortLine(30, ' ', '-', '-'));  // last line without CR LF
  LoadDatabase(program_);
  EXPECT_EQ(Record(10).substr(30), "  ");
  EXPECT_EQ(Record(1).substr(30), "  ");
  EXPECT_EQ(Record(20).substr(30), "  ");
  EXPECT_EQ(Record(30).substr(30), "P3");
}

TEST_F(Database, SaveWritesExploredSectorsAscending) {
  program_.config.UniverseSize = 5000;
  LoadDatabase(program_);
  UniverseTables &tables = program_.universe;
  StoreWarps(tables, 5000, "    1 4999");
  StoreWarps(tables, 1, "    2    3    4    5    6 5000");
  StorePortClass(tables, 8,
                 '3');  // a port in an unexplored sector is not written
  StoreWarps(tables, 40, "   41");
  StorePortClass(tables, 40, '7');
  SaveDatabase(program_);
  EXPECT_EQ(dir_.Read("GAME.SCT"),
            "   1    2    3    4    5    6 5000\r\n"
            "  40   41\r\n"
            "5000    1 4999\r\n");
  // Saving does not touch the table.
  EXPECT_EQ(Record(40), "  41                          P7");
}

TEST_F(Database, LoadThenSaveGivesTheCanonicalFile) {
  dir_.Write("game.sct",  // the download's capture, in lower case
             "Computer command [TL=00:00:00]:[1] (?=Help)? I\r\n"
             "   3    4    5      \r\n"
             "   1    2\r\n"
             "   2    1    3\r\n"
             "\r\n"
             "Computer command [TL=00:00:00]:[1] (?=Help)? \x1a");
  LoadDatabase(program_);
  SaveDatabase(program_);
  EXPECT_EQ(dir_.Read("game.sct"),
            "   1    2\r\n"
            "   2    1    3\r\n"
            "   3    4    5\r\n");
}

TEST_F(Database, SaveModeOneShrinksAndNoLaterSaveOverwritesTheFile) {
  dir_.Write("GAME.SCT", "   1    2\r\n   2    1\r\n");
  LoadDatabase(program_);
  // Mode 1 writes the file and then cuts the table from 1000 records to 2.
  SaveDatabase(program_, 1);
  EXPECT_EQ(SectorTableSize(program_.universe), 2);
  const std::string saved = dir_.Read("GAME.SCT");
  EXPECT_EQ(saved, "   1    2\r\n   2    1\r\n");
  // An exit while the table is handed back must not write the stub table.
  SetRecord(program_.universe, 2, "   9");
  SaveDatabase(program_, 1);
  EXPECT_EQ(dir_.Read("GAME.SCT"), saved);
  // A new load must undo the shrinking and bring back the warp to 1 from the file, not the 9 from
  // memory.
  LoadDatabase(program_);
  EXPECT_EQ(Record(2), "   1                            ");
}

TEST_F(Database, SaveBeforeAnyLoadWritesNothing) {
  // The fixture has loaded nothing, so there is no table to save, and not even an empty file may
  // appear.
  SaveDatabase(program_);
  EXPECT_FALSE(dir_.Exists("GAME.SCT"));
}

struct BustedCase {
  const char *name;
  std::optional<std::string> dat_before;  // nothing: no .DAT file
  std::vector<int> busted;
  std::optional<std::string> dat_after;  // nothing: still no .DAT file
};

class WriteBusted : public Database, public testing::WithParamInterface<BustedCase> {};

TEST_P(WriteBusted, RewritesTheSection) {
  const BustedCase &c = GetParam();
  if (c.dat_before) dir_.Write("GAME.DAT", *c.dat_before);
  LoadDatabase(program_);
  ClearAllBusted(program_.universe);
  for (int s : c.busted) SetBusted(program_.universe, s, 1);
  WriteBustedList(program_);
  if (c.dat_after) {
    EXPECT_EQ(dir_.Read("GAME.DAT"), *c.dat_after);
  } else {
    EXPECT_FALSE(dir_.Exists("GAME.DAT"));
  }
  // What was written reads back as the same busted sectors.
  LoadDatabase(program_);
  EXPECT_EQ(BustedSectors(), std::set<int>(c.busted.begin(), c.busted.end()));
}

// The blank line that follows the header in a written section is not part of this; the cases add
// it themselves.
const std::string kHeader = std::string(kBustedHeader) + "\r\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, WriteBusted,
    testing::Values(BustedCase{"new_file_two_on_one_line",
                               std::nullopt,
                               {345, 12},
                               kHeader + "\r\n        12       345\r\n"},
                    BustedCase{"header_appended_four_on_two_lines",
                               "** Stats\r\nTurns: 5\r\n",
                               {4, 3, 2, 1},
                               "** Stats\r\nTurns: 5\r\n" + kHeader +
                                   "\r\n         1         2         3\r\n         4\r\n"},
                    BustedCase{"last_line_without_crlf_kept",
                               "** Stats",
                               {1000},
                               "** Stats\r\n" + kHeader + "\r\n      1000\r\n"},
                    BustedCase{"section_replaced",
                               "** Stats\r\n" + kHeader + "\r\n        12\r\nold junk\r\n",
                               {7, 8, 9, 10},
                               "** Stats\r\n" + kHeader +
                                   "\r\n         7         8         9\r\n        10\r\n"},
                    BustedCase{"none_busted_no_file", std::nullopt, {}, std::nullopt},
                    BustedCase{"none_busted_no_section_unchanged",
                               "** Stats\r\nTurns: 5",
                               {},
                               "** Stats\r\nTurns: 5"},
                    BustedCase{"none_busted_empty_section_unchanged",
                               "** Stats\r\n" + kHeader + "\r\n",
                               {},
                               "** Stats\r\n" + kHeader + "\r\n"},
                    // Busts cleared one by one must not come back at the next load.
                    BustedCase{"last_bust_cleared_empties_the_section",
                               "** Stats\r\n" + kHeader + "\r\n        12       345\r\n",
                               {},
                               "** Stats\r\n" + kHeader + "\r\n"}),
    [](const auto &info) { return std::string(info.param.name); });

// The busted section is rewritten only when a bust was added or removed in
// this run, and then keeps the entries the table cannot hold: a section the
// load could not reach or with sectors above the universe size is never
// emptied by an exit.
TEST_F(Database, BustedSectionKeepsWhatMemoryCannotHold) {
  struct Case {
    const char *name;
    std::string dat;
    std::set<int> loaded;
    int new_bust;       // 0: none in this run
    std::string after;  // empty: the file stays as it was
  };
  const std::string unended =
      "** You Found These Planets And Ports:\r\n"
      "  55   Stardock, Class 9 (Special)\r\n" +
      kHeader + "\r\n        12       345\r\n";
  const std::string above = "** Stats\r\n" + kHeader + "\r\n        12      2500\r\n";
  const std::string only_above = "** Stats\r\n" + kHeader + "\r\n      2500      4999\r\n";
  const Case cases[] = {
      {"special_ports_without_end_line", unended, {12, 345}, 0, ""},
      {"special_ports_without_end_line_new_bust",
       unended,
       {12, 345},
       7,
       "** You Found These Planets And Ports:\r\n"
       "  55   Stardock, Class 9 (Special)\r\n" +
           kHeader + "\r\n         7        12       345\r\n"},
      {"entries_above_the_universe", above, {12}, 0, ""},
      {"entries_above_the_universe_new_bust",
       above,
       {12},
       999,
       "** Stats\r\n" + kHeader + "\r\n        12       999      2500\r\n"},
      {"only_entries_above_the_universe", only_above, {}, 0, ""},
      {"only_entries_above_the_universe_new_bust",
       only_above,
       {},
       3,
       "** Stats\r\n" + kHeader + "\r\n         3      2500      4999\r\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    dir_.Write("GAME.DAT", c.dat);
    LoadDatabase(program_);
    EXPECT_EQ(BustedSectors(), c.loaded);
    if (c.loaded.count(12) != 0) {
      EXPECT_EQ(program_.vars[kStardockSectorVar],
                c.dat == unended ? "  55" : program_.vars[kStardockSectorVar]);
    }
    if (c.new_bust != 0) SetBusted(program_.universe, c.new_bust, 1);
    WriteBustedList(program_);
    EXPECT_EQ(dir_.Read("GAME.DAT"), c.after.empty() ? c.dat : c.after);
  }
}

// Files from another system or an editor: LF-only or CR-only line ends are
// line ends, and what the save writes back has CR LF.
TEST_F(Database, LineFeedOnlyAndCarriageReturnOnlyFilesLoad) {
  for (const char *end : {"\n", "\r"}) {
    SCOPED_TRACE(end[0] == '\n' ? "LF" : "CR");
    auto lines = [&](std::vector<std::string> list) {
      std::string text;
      for (const std::string &line : list) text += line + end;
      return text;
    };
    dir_.Write("GAME.SCT", lines({"   1    2    3", "   2    1", "   3    1    2"}));
    dir_.Write("GAME.PRT", lines({"   2 - 2250 100%   3110 100% - 1370 100% "}));
    dir_.Write("GAME.DAT",
               lines({"** You Found These Planets And Ports:", "   3   Stardock, Class 9 (Special)",
                      "------", kBustedHeader, "", "         2"}));
    LoadDatabase(program_);
    EXPECT_EQ(Record(1), Rec("   2    3", "P0"));
    EXPECT_EQ(Record(2), Rec("   1", "P2"));
    EXPECT_EQ(Record(3), Rec("   1    2"));
    EXPECT_EQ(program_.vars[kStardockSectorVar], "   3");
    EXPECT_EQ(BustedSectors(), std::set<int>{2});
    SaveDatabase(program_, 1);
    EXPECT_EQ(dir_.Read("GAME.SCT"), "   1    2    3\r\n   2    1\r\n   3    1    2\r\n");
  }
}

TEST_F(Database, ReadDatSectionsFillsTheBustedTableForTheConfiguredSize) {
  dir_.Write("GAME.DAT", kHeader + "\r\n        12      2500\r\n");
  program_.config.UniverseSize = 3000;
  // Called without LoadDatabase, so it has to size the busted table itself: 3000 sectors and the
  // unused index 0 make 3001 entries. Sector 2500 now fits.
  ReadDatSections(program_);
  EXPECT_EQ(program_.universe.BustedTable.size(), 3001u);
  EXPECT_EQ(BustedSectors(), (std::set<int>{12, 2500}));
}

TEST_F(Database, LoadShowsThePercentOnTheStatusPanel) {
  std::string sct;
  for (int s = 1; s <= 120; ++s) sct += Sector4(s) + "    1\r\n";
  dir_.Write("GAME.SCT", sct);
  Display &display = machine_->display;
  display.FilledBox(0, 0, kScreenWidth - 1, kScreenHeight - 1, 3);
  LoadDatabase(program_, true);
  EXPECT_EQ(program_.universe.ExploredPercent, 12);
  // The bar's area is panel colour again, the status line light blue.
  for (int x = 190; x <= 272; ++x) EXPECT_EQ(display.Pixel(0, x, 214), 3) << x;
  for (int x = kStatusLineLeft; x <= kStatusLineRight; x += 7)
    EXPECT_EQ(display.Pixel(0, x, 340), 9) << x;
  // "  12%" at row 35, column 16: the first two cells blank, then glyphs
  // in light magenta over the cyan box (3 xor 13).
  auto cell_pixels = [&](int column, int colour) {
    int n = 0;
    for (int y = 272; y < 280; ++y)
      for (int x = (column - 1) * 8; x < column * 8; ++x) n += display.Pixel(0, x, y) == colour;
    return n;
  };
  EXPECT_EQ(cell_pixels(16, 3 ^ 13), 0);
  EXPECT_EQ(cell_pixels(17, 3 ^ 13), 0);
  for (int column : {18, 19, 20}) EXPECT_GT(cell_pixels(column, 3 ^ 13), 0) << column;

  // The full-height terminal covers the panel: nothing is drawn there.
  display.FilledBox(0, 0, kScreenWidth - 1, kScreenHeight - 1, 3);
  program_.terminal.TerminalRows = 40;
  LoadDatabase(program_);
  for (int column : {18, 19, 20}) EXPECT_EQ(cell_pixels(column, 3 ^ 13), 0) << column;
  program_.terminal.TerminalRows = 24;
  LoadDatabase(program_);
  for (int column : {18, 19, 20}) EXPECT_GT(cell_pixels(column, 3 ^ 13), 0) << column;
}

TEST_F(Database, InterruptedSaveLeavesTheOldFileWhole) {
  std::string old_sct;
  for (int s = 1; s <= 1000; ++s) old_sct += Sector4(s) + Sector4(s % 1000 + 1) + "\r\n";
  ASSERT_GT(old_sct.size(), 4096u);
  dir_.Write("GAME.SCT", old_sct);
  dir_.Write("GAME.DAT", "** Stats\r\n");
  LoadDatabase(program_);
  for (int s = 1; s <= 1000; ++s)
    StoreWarps(program_.universe, s, "    1    2    3    4    5    6");
  SetBusted(program_.universe, 5, 1);

  // Killed by the file-size signal in the middle of writing.
  int status = test::RunWithFileSizeLimit(4096, false, [&] {
    SaveDatabase(program_);
    return 0;
  });
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
  EXPECT_EQ(dir_.Read("GAME.SCT"), old_sct);

  // The write fails with an error instead: it becomes a run-time error.
  status = test::RunWithFileSizeLimit(4096, true, [&] {
    try {
      SaveDatabase(program_);
    } catch (const RunError &error) {
      return error.code() == 0 ? 1 : 42;
    }
    return 0;
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 42);
  EXPECT_EQ(dir_.Read("GAME.SCT"), old_sct);

  status = test::RunWithFileSizeLimit(5, true, [&] {
    try {
      WriteBustedList(program_);
    } catch (const RunError &) {
      return 42;
    }
    return 0;
  });
  EXPECT_EQ(WEXITSTATUS(status), 42);
  EXPECT_EQ(dir_.Read("GAME.DAT"), "** Stats\r\n");
}

}  // namespace
}  // namespace kz

namespace kz {
namespace {

// Random data files built from pieces of real ones: the load never reads
// outside its tables, and what it saves loads back to the same file.
TEST_F(Database, RandomFilesLoadAndSaveToAFixedPoint) {
  std::mt19937 random(99);
  const std::vector<std::string> pieces = {
      "   1",           "  12",         " 999", "1000", "1001",  "   0",    "    ",
      "  -3",           "abcd",         " ",    "-",    "    5", "   6",    "\r\n",
      "\r\n",           "\r\n",         "\r",   "\n",   "\x1a",  "Class 0", "Stardock, Class 9",
      "  -  100  50% ", "     20 100% "};
  auto random_file = [&] {
    std::string out;
    int n = std::uniform_int_distribution<int>(0, 60)(random);
    for (int i = 0; i < n; ++i) {
      out += pieces[std::uniform_int_distribution<size_t>(0, pieces.size() - 1)(random)];
    }
    return out;
  };
  int skipping = 0;  // rounds whose .SCT names sectors above the size
  for (int round = 0; round < 300; ++round) {
    dir_.Write("GAME.SCT", random_file());
    dir_.Write("GAME.PRT", random_file());
    // The .DAT as the log scanner lays it out: the found section closed by
    // dashes, the busted section last; the lines themselves are random.
    std::string dat_before = random_file() + "\r\n";
    if (round % 2 == 0) {
      dat_before += "** You Found These Planets And Ports:\r\n" + random_file() + "\r\n---\r\n";
    }
    dat_before += random_file() + "\r\n";
    if (round % 3 != 0) dat_before += "** You Have Been Busted At These Ports:\r\n" + random_file();
    dir_.Write("GAME.DAT", dat_before);
    LoadDatabase(program_);
    if (program_.universe.sectors_beyond > 0) ++skipping;
    ASSERT_EQ(SectorTableSize(program_.universe), 1000);
    ASSERT_EQ(program_.universe.BustedTable.size(), 1001u);
    for (int s = 1; s <= 1000; ++s) {
      for (int warp : WarpsOf(program_.universe, s)) ASSERT_TRUE(warp >= 1 && warp <= 1000);
    }
    SaveDatabase(program_);
    WriteBustedList(program_);
    const std::string sct = dir_.Read("GAME.SCT");
    const std::string dat = dir_.Read("GAME.DAT");
    LoadDatabase(program_);
    SaveDatabase(program_);
    WriteBustedList(program_);
    ASSERT_EQ(dir_.Read("GAME.SCT"), sct) << "round " << round;
    ASSERT_EQ(dir_.Read("GAME.DAT"), dat)
        << "round " << round << " from " << testing::PrintToString(dat_before);
  }
  EXPECT_GT(skipping, 0);
  EXPECT_LT(skipping, 300);
}

}  // namespace
}  // namespace kz

namespace kz {
namespace {

// A damaged .DAT whose one line reads as both section headers: the loader
// takes it as the busted header, as the writer of the busted list does, so a
// save keeps the busts.
TEST_F(Database, ALineOfBothHeadersIsTheBustedHeaderToTheLoaderAndTheWriter) {
  dir_.Write("GAME.DAT",
             "** You Found These Planets. You Have Been Busted At These Ports:\r\n"
             "\r\n"
             "         7\r\n");
  LoadDatabase(program_);
  EXPECT_EQ(BustedSectors(), std::set<int>({7}));
  program_.universe.busted_changed = true;
  WriteBustedList(program_);
  LoadDatabase(program_);
  EXPECT_EQ(BustedSectors(), std::set<int>({7}));
}

}  // namespace
}  // namespace kz
