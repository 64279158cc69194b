// The .twx exchange against the game's files: a round trip through an empty
// game, a hand-built file merged into a game that holds data of its own,
// every refusal leaving the files and tables as they were, the .DAT
// sections the export reads and the import writes, and the batch commands.

#include "universe/twx_exchange.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/text.h"
#include "context/program.h"
#include "platform/machine.h"
#include "support/temp_dir.h"
#include "support/test_machine.h"
#include "support/twx_hand_built.h"
#include "universe/data_merge.h"
#include "universe/twx_file.h"
#include "universe/universe.h"

namespace kz {
namespace {

using test::HandBuiltTwx;

// The rule line that closes a section in the .DAT texts below. The merged GAME.DAT is compared
// byte for byte, so its length of 78 counts.
const std::string kDashes(78, '-');

// A .PRT product field as the game's port report prints it.
std::string Field(bool buys, int amount, int percent) {
  // A minus sign marks a product the port buys, a blank one it sells. Field(true, 1200, 100) gives
  // "- 1200 100%", 11 characters. The fixed width matters, because three fields follow one another
  // on a line without separators other than a blank.
  return std::string(buys ? "-" : " ") + RightAlign(std::to_string(amount), 5) + " " +
         RightAlign(std::to_string(percent), 3) + "%";
}
// With the sector in 4 columns the three buy marks stand at offsets 5, 17 and 29; WidePortLine
// moves each of them right by one.
std::string PortLine(int sector, const std::string& a, const std::string& b, const std::string& c) {
  return Sector4(sector) + " " + a + " " + b + " " + c;
}

// The files of the directory by name.
std::map<std::string, std::string> Files(const std::filesystem::path& dir) {
  // Keyed by name, so two snapshots compare equal whatever order the directory lists its entries
  // in.
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    // Binary mode keeps the \r\n line ends as they are on disk; text mode could fold them and hide
    // a difference.
    std::ifstream in(entry.path(), std::ios::binary);
    files[entry.path().filename().string()] =
        std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return files;
}

// The dump of the tables without its first line, the game's name.
std::string TablesOf(const Program& program) {
  const std::string dump = DumpTables(program);
  // Games A and B differ in that first line even when their tables agree. Without a line end, find
  // gives npos, npos + 1 wraps to 0, and the whole dump is returned.
  return dump.substr(dump.find('\n') + 1);
}

// One game over a directory that several games may share. Construction loads nothing: a test
// writes the files first and then calls Reload, except in the batch test, where the command does
// the loading.
struct Game {
  explicit Game(const test::TempDir& dir, std::string name, int size)
      : machine(MakeTestMachine(dir.path())), program(*machine, Options{}) {
    // The name selects the files, A.SCT, A.PRT and A.DAT for "A", and the size bounds the sectors,
    // so both are set before anything is loaded.
    program.GameName = std::move(name);
    program.config.UniverseSize = size;
  }
  // Tests call this again after an import so that what they compare has been read back from the
  // merged files and not just left in memory.
  void Reload() {
    WriteBustedList(program);
    LoadDatabase(program, false);
  }
  // Declared before program because members are initialised in this order and program is built on
  // *machine; it is also destroyed after program.
  std::unique_ptr<Machine> machine;
  Program program;
};

// A 50-sector game with the kinds of sector the export has to tell apart: visited with a port,
// visited without one (10), known only as a warp's end (11), and never visited but with a port
// line (12).
void WriteMappedGame(const test::TempDir& dir) {
  // Each line is a sector and its warps in 4-column fields. The six lines hold 2 + 3 + 2 + 1 + 2 +
  // 6 = 16 warps, the count the import reports.
  dir.Write("A.SCT",
            "   1    2    3\r\n"
            "   2    1    3    7\r\n"
            "   3    1    2\r\n"
            "   7    2\r\n"
            "  10    3   11\r\n"
            "  20    1    2    3    4    5    6\r\n");
  // The buy and sell marks give the port's class: sector 2 buys, buys, sells and is class 1;
  // sector 12 sells all three and is class 7.
  dir.Write(
      "A.PRT",
      PortLine(2, Field(true, 1200, 100), Field(true, 2300, 90), Field(false, 3400, 80)) + "\r\n" +
          PortLine(3, Field(false, 500, 40), Field(true, 600, 50), Field(true, 700, 60)) + "\r\n" +
          PortLine(12, Field(false, 10, 1), Field(false, 20, 2), Field(false, 30, 3)) + "\r\n");
  // Sectors 1, 7 and 20 have their ports only here, with no .PRT line. Sector 3 has two fighter
  // lines, and the Total lines look much like sector lines but must not be read as such.
  dir.Write("A.DAT",
            "** You Found These Planets And Ports:\r\n"
            " \r\n"
            "   1 : Sol, Class 0 (Special)      : 2 - 3\r\n"
            "   7 : Stardock, Class 9           : 2\r\n"
            "  20 : Alpha Centauri, Class 0 (Sp : 1 - 2 - 3 - 4 - 5 - 6\r\n"
            "\r\n" +
                kDashes +
                "\r\n"
                "** You Have These Deployed Fighters:\r\n"
                "\r\n"
                "  10        2500  Personal       Defensive  N/A\r\n"
                "   3           1  Corp           Toll       N/A\r\n"
                "   3          40  Personal       Offensive  N/A\r\n"
                "            2541 Total\r\n" +
                kDashes +
                "\r\n"
                "** You Have These Deployed Armid Mines:\r\n"
                "\r\n"
                "  10          25  Personal\r\n"
                "              25 Total\r\n"
                "\r\n"
                "** You Have These Deployed Limpet Mines:\r\n"
                "\r\n"
                "   7           4  Personal\r\n"
                "               4 Total\r\n" +
                kDashes + "\r\n");
}

// Both games live in one directory, and B starts without any file of its own, so whatever B holds
// at the end came through map.twx.
TEST(TwxExchangeTest, AnExportedMapImportedIntoAnEmptyGameGivesTheSameTables) {
  test::TempDir dir;
  WriteMappedGame(dir);
  Game a(dir, "A", 50);
  a.Reload();
  const TwxExportResult exported = ExportTwxFile(a.program, "map");
  ASSERT_TRUE(exported.written) << exported.message;
  // The 6 ports are the three .PRT lines and the three sectors that only the .DAT file names.
  EXPECT_EQ(exported.message, "Wrote map.twx: 50 sectors, 6 explored, 6 ports");

  Game b(dir, "B", 50);
  b.Reload();
  const TwxImportResult imported = ImportTwxFile(b.program, "map.twx", false);
  ASSERT_TRUE(imported.imported) << imported.message;
  // Of the 6 exported ports only the 3 with trading figures count as ports here. Stardock is named
  // by its sector and the two class 0 ports are counted in class_zero_added.
  EXPECT_EQ(imported.message, "Merged: 6 new sectors, 16 warps, 3 ports, 0 updated, Stardock 7");
  EXPECT_EQ(imported.summary.class_zero_added, 2);
  b.Reload();

  EXPECT_EQ(TablesOf(b.program), TablesOf(a.program));
  // The tables could agree while the text differs in order or spacing, so the files are compared
  // as bytes as well.
  EXPECT_EQ(dir.Read("B.SCT"), dir.Read("A.SCT"));
  EXPECT_EQ(dir.Read("B.PRT"), dir.Read("A.PRT"));
  // The sectors fill the places in ascending order, and 0 marks a place not used.
  EXPECT_EQ(b.program.universe.ClassZeroPorts, (std::array<int, 3>{1, 20, 0}));
  EXPECT_EQ(Trim(b.program.vars[kStardockSectorVar]), "7");
}

TEST(TwxExchangeTest, TheExportHoldsWhatTheGamesFilesSay) {
  test::TempDir dir;
  WriteMappedGame(dir);
  // A garbled line's percentage beyond what the record's byte holds.
  dir.Write("A.PRT",
            dir.Read("A.PRT") +
                PortLine(13, Field(false, 1, 150), Field(false, 2, 2), Field(false, 3, 3)) +
                "\r\n");
  Game a(dir, "A", 50);
  a.Reload();
  // An extension in capitals is accepted and kept, so the file is read back under exactly this
  // name.
  ASSERT_TRUE(ExportTwxFile(a.program, "MAP.TWX").written);
  const TwxRead read = ReadTwxFile(dir.Read("MAP.TWX"), 50);
  ASSERT_EQ(read.refusal, TwxRefusal::kNone) << TwxRefusalText(read);
  // Records are stored from sector 1 on, so sector n is s[n - 1]: s[19] is sector 20. The
  // reference points into read, which has to outlive it.
  const std::vector<TwxSector>& s = read.file.sectors;
  const Dos& dos = a.machine->dos;
  // The game's files carry no time per sector, so the export stamps visited sectors with the .SCT
  // file's time and port figures with the .PRT file's. The records hold 32 bits, hence the cast.
  const int32_t sector_time = static_cast<int32_t>(*dos.FileTimeLocal("A.SCT"));
  const int32_t port_time = static_cast<int32_t>(*dos.FileTimeLocal("A.PRT"));

  EXPECT_EQ(read.file.stardock, 7);
  // The header's class 0 places stay at -1 although the game knows two such ports; the map carries
  // them as info 0 in their own records.
  EXPECT_EQ(read.file.class_zero, (std::array<int32_t, 3>{-1, -1, -1}));
  EXPECT_GT(read.file.created, 0);
  // Sol and Alpha Centauri, class 0, without figures.
  EXPECT_EQ(s[0].info, 0);
  EXPECT_EQ(s[19].info, 0);
  // -1 stands for an unknown figure, which keeps it apart from a port whose amount is really 0.
  EXPECT_EQ(s[19].amounts, (std::array<int32_t, 3>{-1, -1, -1}));
  // A trading port: its class, its last .PRT line's figures, both times.
  EXPECT_EQ(s[1].info, 1);
  // A record has six warp places; those not used hold 0, which is no sector.
  EXPECT_EQ(s[1].warps, (std::array<int32_t, 6>{1, 3, 7, 0, 0, 0}));
  EXPECT_EQ(s[1].amounts, (std::array<int32_t, 3>{1200, 2300, 3400}));
  EXPECT_EQ(s[1].percents, (std::array<int, 3>{100, 90, 80}));
  EXPECT_EQ(s[1].update_time, sector_time);
  EXPECT_EQ(s[1].port_time, port_time);
  // Fighters of two lines add up and the first names their mode.
  EXPECT_EQ(s[2].fighters, 41);
  EXPECT_EQ(s[2].fighter_type, kTwxToll);
  EXPECT_EQ(s[6].info, 9);
  EXPECT_EQ(s[6].limpet_mines, 4);
  // Visited without a port.
  EXPECT_EQ(s[9].info, kTwxNoPort);
  EXPECT_EQ(s[9].fighters, 2500);
  EXPECT_EQ(s[9].fighter_type, kTwxDefensive);
  EXPECT_EQ(s[9].armid_mines, 25);
  // Known only as a warp's end: unexplored, no warps, no time.
  EXPECT_EQ(s[10].info, kTwxUnexplored);
  EXPECT_EQ(s[10].warps, (std::array<int32_t, 6>{}));
  EXPECT_EQ(s[10].update_time, 0);
  // No fighter line names this sector, so the count is unknown (-1) and not 0.
  EXPECT_EQ(s[10].fighters, -1);
  // A port line of a sector never visited: the port's class and figures.
  EXPECT_EQ(s[11].info, 7);
  EXPECT_EQ(s[11].amounts, (std::array<int32_t, 3>{10, 20, 30}));
  EXPECT_EQ(s[11].update_time, 0);
  // 150 would not fit a signed byte, whose highest value is 127. It is brought down to 100, and
  // the two figures beside it are untouched.
  EXPECT_EQ(s[12].percents, (std::array<int, 3>{100, 2, 3}));
}

// The same kind of map in a 30,000-sector game: every file in 5 columns.
std::string WidePortLine(int sector, const std::string& a, const std::string& b,
                         const std::string& c) {
  // Five columns for the sector push every later field right by one, so a reader that assumes
  // PortLine's offsets would miss the buy marks.
  return SectorText(sector, 5) + " " + a + " " + b + " " + c;
}

// Sectors of one and of five digits stand side by side, so both the padding and the full width are
// covered. The warps add up to 2 + 3 + 3 + 1 + 2 = 11, and 28492 is known only as a warp's end.
void WriteWideMappedGame(const test::TempDir& dir) {
  dir.Write("A.SCT",
            "    1     2 12345\r\n"
            "    2     1 12345 19999\r\n"
            "12345     1     2 21068\r\n"
            "19999     2\r\n"
            "21068 12345 28492\r\n");
  dir.Write(
      "A.PRT",
      WidePortLine(2, Field(true, 1200, 100), Field(true, 2300, 90), Field(false, 3400, 80)) +
          "\r\n" +
          WidePortLine(21068, Field(false, 500, 40), Field(true, 600, 50), Field(true, 700, 60)) +
          "\r\n");
  // The entries are deliberately not in ascending order: 19999 stands before 12345, and fighters
  // in 21068 before those in 2.
  dir.Write("A.DAT",
            "** You Found These Planets And Ports:\r\n"
            " \r\n"
            "    1 : Sol, Class 0 (Special)      : 2 - 12345\r\n"
            "19999 : Stardock, Class 9           : 2\r\n"
            "12345 : Alpha Centauri, Class 0 (Sp : 1 - 2 - 21068\r\n"
            "\r\n" +
                kDashes +
                "\r\n"
                "** You Have These Deployed Fighters:\r\n"
                "\r\n"
                "21068        2500  Personal       Defensive  N/A\r\n"
                "    2           1  Corp           Toll       N/A\r\n"
                "             2501 Total\r\n" +
                kDashes +
                "\r\n"
                "** You Have These Deployed Armid Mines:\r\n"
                "\r\n"
                "12345          25  Personal\r\n"
                "               25 Total\r\n"
                "\r\n"
                "** You Have These Deployed Limpet Mines:\r\n"
                "\r\n"
                "19999           4  Personal\r\n"
                "                4 Total\r\n" +
                kDashes + "\r\n");
}

// The round trip again with a universe size that needs five digits. It looks into the exported
// records as well, because an error made alike on the way out and on the way in would cancel and
// leave the final files equal.
TEST(TwxExchangeTest, AWideMapExportedAndImportedGivesTheSameFiles) {
  test::TempDir dir;
  WriteWideMappedGame(dir);
  Game a(dir, "A", 30000);
  a.Reload();
  const TwxExportResult exported = ExportTwxFile(a.program, "map");
  ASSERT_TRUE(exported.written) << exported.message;
  EXPECT_EQ(exported.message, "Wrote map.twx: 30000 sectors, 5 explored, 5 ports");
  const TwxRead read = ReadTwxFile(dir.Read("map.twx"), 30000);
  ASSERT_EQ(read.refusal, TwxRefusal::kNone) << TwxRefusalText(read);
  const std::vector<TwxSector>& s = read.file.sectors;
  EXPECT_EQ(read.file.stardock, 19999);
  EXPECT_EQ(s[21067].info, 3);  // the buy marks one column further right: SBB
  EXPECT_EQ(s[21067].amounts, (std::array<int32_t, 3>{500, 600, 700}));
  EXPECT_EQ(s[21067].percents, (std::array<int, 3>{40, 50, 60}));
  EXPECT_EQ(s[21067].fighters, 2500);
  EXPECT_EQ(s[21067].fighter_type, kTwxDefensive);
  EXPECT_EQ(s[12344].info, 0);
  EXPECT_EQ(s[12344].armid_mines, 25);
  EXPECT_EQ(s[19998].limpet_mines, 4);
  EXPECT_EQ(s[1].fighters, 1);
  EXPECT_EQ(s[1].fighter_type, kTwxToll);

  Game b(dir, "B", 30000);
  b.Reload();
  const TwxImportResult imported = ImportTwxFile(b.program, "map.twx", false);
  ASSERT_TRUE(imported.imported) << imported.message;
  // Only sectors 2 and 21068 have .PRT lines, so 2 of the 5 exported ports are counted; the other
  // three are Stardock and the class 0 ports.
  EXPECT_EQ(imported.message,
            "Merged: 5 new sectors, 11 warps, 2 ports, 0 updated, Stardock 19999");
  b.Reload();
  EXPECT_EQ(TablesOf(b.program), TablesOf(a.program));
  EXPECT_EQ(dir.Read("B.SCT"), dir.Read("A.SCT"));
  EXPECT_EQ(dir.Read("B.PRT"), dir.Read("A.PRT"));
  EXPECT_EQ(b.program.universe.ClassZeroPorts, (std::array<int, 3>{1, 12345, 0}));
  EXPECT_EQ(b.program.vars[kStardockSectorVar], "19999");
  const std::string dat = dir.Read("B.DAT");
  // The entry is padded to 77 characters, one more than in a 4-column game, because the sector
  // field is one wider. The surrounding line ends make sure that the whole line matches.
  EXPECT_NE(dat.find("\r\n" + PadCut("19999 : Stardock, Class 9           : 2", 77) + "\r\n"),
            std::string::npos)
      << dat;
  // A's entry called this port Alpha Centauri, but a record holds only its class, so the name is
  // lost and the general class 0 text is written. The B.DAT and A.DAT files therefore differ, and
  // are not compared.
  EXPECT_NE(
      dat.find("\r\n" + PadCut("12345 : Class 0 (Special)           : 1 - 2 - 21068", 77) + "\r\n"),
      std::string::npos)
      << dat;
}

// These helpers are called directly, with both widths mixed in one input, since lines of 4 and of
// 5 columns have to be read alike.
TEST(TwxExchangeTest, PortAndDeploymentLinesOfEitherWidth) {
  struct Case {
    std::string line;
    std::array<int32_t, 3> amounts;
    std::array<int, 3> percents;
  } cases[] = {
      {PortLine(2, Field(true, 1200, 100), Field(true, 2300, 90), Field(false, 3400, 80)),
       {1200, 2300, 3400},
       {100, 90, 80}},
      {WidePortLine(2, Field(true, 1200, 100), Field(true, 2300, 90), Field(false, 3400, 80)),
       {1200, 2300, 3400},
       {100, 90, 80}},
      {WidePortLine(21068, Field(false, 5, 4), Field(true, 60, 5), Field(true, 700, 6)),
       {5, 60, 700},
       {4, 5, 6}},
      {"  12", {-1, -1, -1}, {-1, -1, -1}},
  };
  for (const Case& c : cases) {
    // Only the line is passed, not the universe size, so the width has to be found from the line
    // itself. A line that stops after the sector yields -1 in all six places.
    const PortFigures figures = PortFiguresOfLine(c.line);
    EXPECT_EQ(figures.amounts, c.amounts) << c.line;
    EXPECT_EQ(figures.percents, c.percents) << c.line;
  }

  // " 297" is in 4 columns, "  480" and "21068" are in 5. The same sectors return in the mines
  // section with the widths and the order unchanged in kind, so each line has to be judged alone.
  const std::vector<std::string> dat = {"** You Have These Deployed Fighters:",
                                        "",
                                        " 297        2500  Personal       Defensive  N/A",
                                        "  480         400  Corp           Offensive  N/A",
                                        "21068          10  Personal       Toll       N/A",
                                        "             2910 Total",
                                        kDashes,
                                        "** You Have These Deployed Armid Mines:",
                                        "",
                                        "  480          25  Personal",
                                        " 297           3  Corp",
                                        "               28 Total"};
  // The same lines must give the same result in a small and in a large game; the universe size
  // limits which sectors are kept, not how a line is read.
  for (int size : {1000, 30000}) {
    SCOPED_TRACE(size);
    // Unlike the records of a .twx file, this vector is indexed by the sector number itself, with
    // place 0 left over.
    const std::vector<DeployedInSector> deployed = DeployedFromDat(dat, size);
    EXPECT_EQ(deployed[297].fighters, 2500);
    EXPECT_EQ(deployed[297].fighter_type, kTwxDefensive);
    EXPECT_EQ(deployed[297].armid_mines, 3);
    EXPECT_EQ(deployed[480].fighters, 400);
    EXPECT_EQ(deployed[480].fighter_type, kTwxOffensive);
    EXPECT_EQ(deployed[480].armid_mines, 25);
    // In the 1000-sector game 21068 lies outside the universe and far past the vector's end, so it
    // may be looked up only in the large one.
    if (size == 30000) {
      EXPECT_EQ(deployed[21068].fighters, 10);
      EXPECT_EQ(deployed[21068].fighter_type, kTwxToll);
    }
  }
  // The last argument is the width of the sector field. With 5 the entry is 77 characters long; an
  // empty warp list becomes the words "No warps found ".
  EXPECT_EQ(SpecialPortEntry(21068, true, {2, 12345}, 5),
            PadCut("21068 : Stardock, Class 9           : 2 - 12345", 77));
  EXPECT_EQ(SpecialPortEntry(7, false, {}, 5),
            PadCut("    7 : Class 0 (Special)           : No warps found ", 77));
}

TEST(TwxExchangeTest, TheExportNameMustNotBeADataFile) {
  struct Case {
    const char* answer;
    std::optional<std::string> name;
  };
  // Blanks around the answer are dropped and its case is kept. A bare name gains .twx, but "map."
  // already has a dot and is refused, as is ".twx", which has nothing before the extension.
  const Case cases[] = {
      {"map", "map.twx"},      {" Map.TwX ", "Map.TwX"},   {"a.twx", "a.twx"},
      {"A.SCT", std::nullopt}, {"map.", std::nullopt},     {".twx", std::nullopt},
      {"", std::nullopt},      {"map.twxx", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(TwxExportName(c.answer), c.name) << c.answer;

  test::TempDir dir;
  WriteMappedGame(dir);
  Game a(dir, "A", 50);
  a.Reload();
  // A.PRT exists, so a refusal that came after opening the file for writing would show up as a
  // changed or emptied file in the second snapshot.
  const auto before = Files(dir.path());
  const TwxExportResult result = ExportTwxFile(a.program, "A.PRT");
  EXPECT_FALSE(result.written);
  EXPECT_EQ(result.message, "The export file's name must end in .TWX");
  EXPECT_EQ(Files(dir.path()), before);
}

// A game of 10 sectors that holds data of its own, and a map of it made
// elsewhere.
class TwxImportTest : public testing::Test {
 protected:
  TwxImportTest() : game_(dir_, "GAME", 10) {
    // Sectors 5 and 6 have port lines below but no line here, so the game knows their ports
    // without having their warps.
    dir_.Write("GAME.SCT",
               "   1    2\r\n"
               "   2    1\r\n"
               "   8    1    9\r\n");
    // The first line and the one with the colon are not port lines; they are there to show that a
    // merge leaves such text in its place.
    dir_.Write("GAME.PRT",
               "Commerce report\r\n" + kOurs2 + "\r\n" + kOurs5 + "\r\n" + kOurs6 + "\r\n: \r\n");
    game_.Reload();
    // A .PRT line has no time of its own, so the file's time serves as the age of every port the
    // game holds. Map() sets its reports relative to it.
    held_ = *game_.machine->dos.FileTimeLocal("GAME.PRT");
  }

  // Sector 1 with a warp beyond the universe; 2, the same port, newer and
  // with one amount known; 3 a new port; 4 Stardock; 5 a destroyed port,
  // newer; 6 another class, but older; 8 six warps of which it holds two.
  HandBuiltTwx Map() const {
    HandBuiltTwx twx(10);
    // An hour either way is far more than the step in which file times are kept, so which report
    // is newer cannot depend on rounding.
    const auto newer = static_cast<int32_t>(held_ + 3600);
    const auto older = static_cast<int32_t>(held_ - 3600);
    twx.Sector(1, 0, newer, {2, 3, 11});
    twx.Sector(2, 1, newer, {1, 4});
    // Each figure is merged by itself: 1300 replaces 1200 and 95 replaces 90, while every -1
    // leaves the game's value, giving 1300 100%, 2300 95%, 3400 80%.
    twx.Port(2, {1300, -1, -1}, {-1, 95, -1}, newer);
    twx.Sector(3, 2, newer, {1});
    twx.Port(3, {100, 200, 300}, {10, 20, 30}, newer);
    twx.Sector(4, 9, newer, {2});
    twx.Sector(5, kTwxDestroyed, newer, {});
    twx.Port(5, {-1, -1, -1}, {-1, -1, -1}, newer);
    // Class 4 sells, sells and buys, whereas the game's port in sector 6 buys all three. The
    // difference shows in the .PRT line which of the two reports won.
    twx.Sector(6, 4, older, {});
    twx.Port(6, {7, 8, 9}, {70, 80, 90}, older);
    // The game has 1 and 9 here, which leaves four places. They go to 2, 3, 4 and 5; 6 and 7 find
    // no room and are not counted as skipped.
    twx.Sector(8, kTwxNoPort, newer, {2, 3, 4, 5, 6, 7});
    return twx;
  }

  const std::string kOurs2 =
      PortLine(2, Field(true, 1200, 100), Field(true, 2300, 90), Field(false, 3400, 80));
  const std::string kOurs5 =
      PortLine(5, Field(false, 1, 1), Field(false, 2, 2), Field(false, 3, 3)) + " ";
  const std::string kOurs6 = PortLine(6, Field(true, 4, 4), Field(true, 5, 5), Field(true, 6, 6));

  // Declared before game_, which is built on this directory and must be gone before the directory
  // is.
  test::TempDir dir_;
  Game game_;
  int64_t held_ = 0;
};

TEST_F(TwxImportTest, AHandBuiltMapMergesIntoTheGamesFiles) {
  // The name does not end in .twx, which the import accepts: it goes by the path it is given.
  dir_.Write("map.bin", Map().Sealed());
  const TwxImportResult result = ImportTwxFile(game_.program, "map.bin", false);
  ASSERT_TRUE(result.imported) << result.message;
  const TwxImportSummary& s = result.summary;
  EXPECT_EQ(s.new_sectors, 2);  // 3 and 4; 8 was known
  // By sector: 3 for sector 1, 4 for sector 2, 1 for sector 3, 2 for sector 4, and the four that
  // still fit in sector 8.
  EXPECT_EQ(s.warps_added, 1 + 1 + 1 + 1 + 4);
  // Warp 11 of sector 1, since the universe ends at 10.
  EXPECT_EQ(s.warps_skipped, 1);
  EXPECT_EQ(s.ports_added, 1);
  EXPECT_EQ(s.ports_updated, 1);
  EXPECT_EQ(s.ports_removed, 1);
  EXPECT_EQ(s.stardock, 4);
  EXPECT_EQ(s.class_zero_added, 1);
  // "2 updated" is the sum of one port updated and one removed; the summary keeps them apart.
  EXPECT_EQ(result.message, "Merged: 2 new sectors, 8 warps, 1 ports, 2 updated, Stardock 4");

  // Warps: the union, ascending, at most six with the game's own kept.
  EXPECT_EQ(dir_.Read("GAME.SCT"),
            "   1    2    3\r\n"
            "   2    1    4\r\n"
            "   3    1\r\n"
            "   4    2\r\n"
            "   8    1    2    3    4    5    9\r\n");
  // Ports: added in sector order, the newer report's figures where it knows
  // them, the destroyed port gone, the older report's port kept, the other
  // lines where they were.
  EXPECT_EQ(dir_.Read("GAME.PRT"),
            "Commerce report\r\n" +
                PortLine(2, Field(true, 1300, 100), Field(true, 2300, 95), Field(false, 3400, 80)) +
                "\r\n" +
                PortLine(3, Field(true, 100, 10), Field(false, 200, 20), Field(true, 300, 30)) +
                "\r\n" + kOurs6 + "\r\n: \r\n");
  // The game had no .DAT file, so it is created with this one section, Stardock first and class 0
  // after it. The warps are those kept by the merge, so 11 is missing from sector 1's list.
  EXPECT_EQ(dir_.Read("GAME.DAT"),
            "** You Found These Planets And Ports:\r\n"
            " \r\n" +
                PadCut("   4 : Stardock, Class 9           : 2", 76) + "\r\n" +
                PadCut("   1 : Class 0 (Special)           : 2 - 3", 76) + "\r\n\r\n" + kDashes +
                "\r\n");

  game_.Reload();
  const std::string tables = TablesOf(game_.program);
  EXPECT_NE(tables.find("stardock 4\n"), std::string::npos) << tables;
  EXPECT_NE(tables.find("record 3 [" + PadCut("   1", 30) + "P2]\n"), std::string::npos) << tables;
  EXPECT_EQ(tables.find("port 5 "), std::string::npos) << tables;
  // Buying all three products is class 8, the game's own port; the older report's class 4 would be
  // shown here had it been taken.
  EXPECT_NE(tables.find("port 6 P8\n"), std::string::npos) << tables;
  EXPECT_EQ(game_.program.universe.ClassZeroPorts, (std::array<int, 3>{1, 0, 0}));
}

// The last argument of the import switches off the comparison of times. Sector 6, whose report is
// an hour older than the game's, is therefore taken too and raises ports_updated from 1 to 2.
TEST_F(TwxImportTest, OverwriteTakesTheFilesPortsWhateverTheirTime) {
  dir_.Write("map.twx", Map().Sealed());
  const TwxImportResult result = ImportTwxFile(game_.program, "map.twx", true);
  ASSERT_TRUE(result.imported) << result.message;
  EXPECT_EQ(result.summary.ports_updated, 2);
  EXPECT_NE(
      dir_.Read("GAME.PRT")
          .find(PortLine(6, Field(false, 7, 70), Field(false, 8, 80), Field(true, 9, 90)) + "\r\n"),
      std::string::npos)
      << dir_.Read("GAME.PRT");
}

TEST_F(TwxImportTest, AGameThatKnowsStardockKeepsIt) {
  dir_.Write("GAME.DAT",
             "** You Found These Planets And Ports:\r\n"
             " \r\n"
             "   9 : Stardock, Class 9           : 8\r\n"
             "\r\n" +
                 kDashes + "\r\n");
  // The Stardock has to be in the game's tables before the import, or the map's sector 4 would be
  // taken as new.
  game_.Reload();
  dir_.Write("map.twx", Map().Sealed());
  const TwxImportResult result = ImportTwxFile(game_.program, "map.twx", false);
  ASSERT_TRUE(result.imported) << result.message;
  // 0 says that the import set no Stardock, not that the game has none.
  EXPECT_EQ(result.summary.stardock, 0);
  game_.Reload();
  EXPECT_EQ(Trim(game_.program.vars[kStardockSectorVar]), "9");
  // Sector 1's entry goes behind the section's own.
  EXPECT_EQ(dir_.Read("GAME.DAT"),
            "** You Found These Planets And Ports:\r\n"
            " \r\n"
            "   9 : Stardock, Class 9           : 8\r\n" +
                PadCut("   1 : Class 0 (Special)           : 2 - 3", 76) + "\r\n\r\n" + kDashes +
                "\r\n");
}

TEST_F(TwxImportTest, ARefusedFileChangesNothing) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string message;
  };
  // Each case starts from a fresh map and is sealed after its change, so the checksum fits and the
  // refusal must come from the change itself.
  auto with = [&](std::function<void(HandBuiltTwx&)> change) {
    HandBuiltTwx twx = Map();
    change(twx);
    return twx.Sealed();
  };
  std::string broken = Map().Sealed();
  // Changed after sealing. This is the last byte of sector 3's first warp, turning 1 into 9, a
  // valid sector, so nothing but the checksum can give it away.
  broken[HandBuiltTwx::Record(3) + 40 + 3] = 9;
  const Case cases[] = {
      {"short", Map().Sealed().substr(0, 255), ".TWX file refused: shorter than its header"},
      {"wrong version", with([](HandBuiltTwx& t) { t.Put32(8, 3); }),
       ".TWX file refused: version 3, only version 1 is read"},
      {"wrong length", Map().Sealed().substr(0, 256 + 96 * 9),
       ".TWX file refused: its length does not fit its sector count"},
      {"failed checksum", broken, ".TWX file refused: the checksum does not match"},
      {"wrong sector count", HandBuiltTwx(20).Sealed(),
       ".TWX file refused: 20 sectors, this game has 10"},
      {"seven warps", with([](HandBuiltTwx& t) { t.Put8(HandBuiltTwx::Record(8) + 39, 7); }),
       ".TWX file refused: sector 8 lists 7 warps"},
      {"a negative warp",
       with([](HandBuiltTwx& t) { t.Put32(HandBuiltTwx::Record(10) + 40, -10); }),
       ".TWX file refused: sector 10 has a negative warp"},
      {"a negative amount",
       with([](HandBuiltTwx& t) { t.Put32(HandBuiltTwx::Record(3) + 32, -2); }),
       ".TWX file refused: sector 3 has a negative Equipment amount"},
  };
  // Taken once before the loop: every refused file must leave the tables in memory as they were,
  // not just the files on disk.
  const std::string tables = TablesOf(game_.program);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir_.Write("bad.twx", c.bytes);
    // The snapshot comes after bad.twx is written, because that file differs from case to case.
    const auto before = Files(dir_.path());
    const TwxImportResult result = ImportTwxFile(game_.program, "bad.twx", false);
    EXPECT_FALSE(result.imported);
    EXPECT_EQ(result.message, c.message);
    EXPECT_EQ(Files(dir_.path()), before);
    EXPECT_EQ(TablesOf(game_.program), tables);
  }
  const TwxImportResult missing = ImportTwxFile(game_.program, "none.twx", false);
  EXPECT_FALSE(missing.imported);
  EXPECT_EQ(missing.message, "none.twx - cannot be read.");
}

// Either sign is enough: MAPDATA is known by its content, and text.twx by its extension although
// it holds plain text. "mapdata" also shows that a name is found whatever its case.
TEST_F(TwxImportTest, AMergeFileIsTakenForATwxFileByItsHeaderOrItsName) {
  dir_.Write("MAPDATA", Map().Sealed());
  dir_.Write("text.twx", "   1    2\r\n");
  dir_.Write("OLD.SCT", "   1    2\r\n");
  EXPECT_TRUE(IsTwxFile(game_.program, "mapdata"));
  EXPECT_TRUE(IsTwxFile(game_.program, "text.twx"));
  EXPECT_FALSE(IsTwxFile(game_.program, "OLD.SCT"));
}

TEST(TwxDatSectionsTest, DeploymentsAsTheLogScanWritesThem) {
  auto machine = MakeTestMachine(std::filesystem::path(KZ_TEST_DATA_DIR) / "logscan");
  Program program(*machine, Options{});
  const std::vector<DeployedInSector> deployed =
      DeployedFromDat(ReadFileLines(program, "VOYAGE.DAT"), 1000);
  // One place more than there are sectors, so that a sector number can be the index. Stopping here
  // keeps the lookups below within bounds.
  ASSERT_EQ(deployed.size(), 1001u);
  struct Case {
    int sector, fighters, type, armid, limpet;
  };
  // Sector 880 has mines but no fighters and sector 12 has nothing: missing fighters are -1 with
  // type -1, while missing mines count as 0.
  const Case cases[] = {
      {297, 2500, kTwxDefensive, 25, 4},
      {701, 1, kTwxToll, 0, 0},
      {480, 400, kTwxOffensive, 0, 1},
      {880, -1, -1, 1, 0},
      {12, -1, -1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sector);
    const DeployedInSector& d = deployed[static_cast<size_t>(c.sector)];
    EXPECT_EQ(d.fighters, c.fighters);
    EXPECT_EQ(d.fighter_type, c.type);
    EXPECT_EQ(d.armid_mines, c.armid);
    EXPECT_EQ(d.limpet_mines, c.limpet);
  }
  // The fleet and planet sections name sectors too; they are not deployments.
  EXPECT_EQ(deployed[901].fighters, -1);
  EXPECT_EQ(deployed[1].fighters, -1);
}

TEST(TwxDatSectionsTest, SpecialPortEntriesGoWhereTheLoadAndTheLogScanFindThem) {
  // No width is passed, so the default applies: a 4-column sector and an entry of 76 characters.
  const std::vector<std::string> entry = {SpecialPortEntry(12, true, {})};
  EXPECT_EQ(entry[0], PadCut("  12 : Stardock, Class 9           : No warps found ", 76));
  // A section saying it found nothing: the entry goes before that line.
  EXPECT_EQ(DatWithSpecialPorts({"  Stats", "** You Found These Planets And Ports:", " ",
                                 "   None Found In .LOG File", " ", kDashes},
                                entry),
            "  Stats\r\n** You Found These Planets And Ports:\r\n \r\n" + entry[0] +
                "\r\n   None Found In .LOG File\r\n \r\n" + kDashes + "\r\n");
  // No section: one is made at the top, the busted section stays last.
  EXPECT_EQ(
      DatWithSpecialPorts({"** You Have Been Busted At These Ports:", "", "         3"}, entry),
      "** You Found These Planets And Ports:\r\n \r\n" + entry[0] + "\r\n\r\n" + kDashes +
          "\r\n** You Have Been Busted At These Ports:\r\n\r\n         3\r\n");
}

// The games have no name and are not loaded here; RunTwxBatch takes the name from its second
// argument, so "a" leads to the A files, and loads the game itself.
TEST(TwxBatchTest, ExportAndImportFromTheCommandLine) {
  test::TempDir dir;
  WriteMappedGame(dir);
  Game a(dir, "", 50);
  testing::internal::CaptureStdout();
  EXPECT_EQ(RunTwxBatch(a.program, {"export-twx", "a", "map.twx"}), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Wrote map.twx: 50 sectors, 6 explored, 6 ports\n");

  Game b(dir, "", 50);
  testing::internal::CaptureStdout();
  EXPECT_EQ(RunTwxBatch(b.program, {"import-twx", "b", "map.twx"}), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Merged: 6 new sectors, 16 warps, 3 ports, 0 updated, Stardock 7\n"
            "new-sectors 6\nwarps-added 16\nwarps-skipped 0\nports-added 3\nports-updated 0\n"
            "ports-removed 0\nstardock 7\nclass-zero-added 2\n");
  EXPECT_EQ(dir.Read("B.SCT"), dir.Read("A.SCT"));
  // Compared without a Reload, so the command also has to leave the merged data in the program's
  // tables.
  EXPECT_EQ(TablesOf(b.program), TablesOf(a.program));

  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  dir.Write("bad.twx", "TWEX");
  // Status 2 is for a command that cannot be carried out as given: wrong arguments, an unknown
  // game or a bad file name. Status 1 is for a file that was found and then refused.
  const Case cases[] = {
      {{"import-twx", "b"}, 2, "usage: kzview --batch export-twx GAME FILE\n"},
      {{"import-twx", "b", "map.twx", "--force"}, 2, "usage: kzview --batch export-twx"},
      {{"export-twx", "b", "map.twx", "--overwrite"}, 2, "usage: kzview --batch export-twx"},
      {{"export-twx", "nogame", "x.twx"}, 2, "no data files of game NOGAME"},
      {{"export-twx", "b", "b.sct"}, 2, "The export file's name must end in .TWX"},
      {{"import-twx", "b", "none.twx"}, 2, "none.twx does not exist"},
      {{"import-twx", "b", "bad.twx"}, 1, ".TWX file refused: shorter than its header"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    const auto before = Files(dir.path());
    // A new game for every case, so nothing loaded by one command can affect the next.
    Game g(dir, "", 50);
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunTwxBatch(g.program, c.args), c.status);
    // A search and not a comparison, because some of the expected texts are only the start of the
    // message.
    EXPECT_NE(testing::internal::GetCapturedStderr().find(c.err), std::string::npos);
    EXPECT_EQ(Files(dir.path()), before);
  }
}

}  // namespace
}  // namespace kz
