// The data menu (F4), the ship control center (F2) and the reset menu's
// port-file formatting, driven through the keys of a headless run of the
// program. The stored screenshots have been looked at.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_dir.h"
#include "support/twx_hand_built.h"
#include "universe/twx_file.h"

namespace kz::test {
namespace {

// Runs the program as a separate process on a small game in a temporary directory, and judges it
// by what it leaves behind. Each test writes the game's files, starts a run with scripted keys or
// batch arguments, and asserts a zero exit status before it looks at any result. The results are a
// screenshot compared with a stored picture, or the game's files and exported maps read back from
// disk. Nothing is shared between tests but this configuration text, so every expected file can be
// worked out from the small map below and what the test adds to it.
constexpr const char kConfig[] =
    " 1  1 LPT1\r\n"
    " 2  0 Class 0 Class 9\r\n"
    " 3  2400  100 \r\n"
    "NO            NO            *\r\n"
    "5.5           4.5           1.2            92\r\n";

void WriteGame(const TempDir& dir) {
  // With a configuration present the program starts in the console, so the scripted keys reach its
  // menus and not the first start's configuration menu.
  dir.Write("TRADE.cfg", kConfig);
  // Sector 1 leads to 2 and 3, and each leads back. Sector 4 has no row and so counts as
  // unexplored, which the merge and export tests rely on.
  dir.Write("TRADE.SCT", "   1    2    3\r\n   2    1\r\n   3    1\r\n");
  dir.Write("TRADE.DAT",
            "** Fleet Location:\r\n"
            "\r\n"
            "   1    3 Enterprise                Imperial StarShip        12    1500\r\n"
            "  12    2 Tin Can                   Scout Marauder            0      20\r\n"
            "\r\n"
            "------------------------------------------------------------------------------\r\n");
}

TEST(DataMenuProgramTest, TheDataMenuAsDrawn) {
  TempDir dir;
  WriteGame(dir);
  const std::string shot = (dir.path() / "menu.png").string();
  const ProgramRun run =
      RunCommand(KzviewPath(), HeadlessArgs(dir.path(), "{WAIT 9}{F4}", shot, "TRADE"), dir.path());
  ASSERT_EQ(run.exit_status, 0) << run.err;
  // An empty string from the comparison means the pictures match.
  EXPECT_EQ(ComparePngsOutsideLights(Golden("data_menu.png", shot), shot), "");
}

TEST(DataMenuProgramTest, TheShipControlCenterAsDrawnAfterNearbyShips) {
  TempDir dir;
  WriteGame(dir);
  const std::string shot = (dir.path() / "ship.png").string();
  const ProgramRun run = RunCommand(
      KzviewPath(), HeadlessArgs(dir.path(), "{WAIT 9}{F2}tn1{ENTER}", shot, "TRADE"), dir.path());
  ASSERT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(ComparePngsOutsideLights(Golden("ship_control.png", shot), shot), "");
}

TEST(DataMenuProgramTest, ShipSettingsReachTheConfigurationFile) {
  TempDir dir;
  WriteGame(dir);
  const std::string shot = (dir.path() / "ship.png").string();
  // The keys t and s turn the two NO fields into YES, and p takes the text up to Enter as the
  // password.
  const ProgramRun run = RunCommand(
      KzviewPath(), HeadlessArgs(dir.path(), "{WAIT 2}{F2}tspHIDDEN{ENTER}{ENTER}", shot, "TRADE"),
      dir.path());
  ASSERT_EQ(run.exit_status, 0) << run.err;
  // The line breaks at both ends make this match the whole line, including the padding of the
  // first two fields to 14 characters.
  EXPECT_NE(dir.Read("TRADE.cfg").find("\r\nYES           YES           HIDDEN\r\n"),
            std::string::npos)
      << dir.Read("TRADE.cfg");
}

TEST(DataMenuProgramTest, MergingASectorFileFromTheMenu) {
  TempDir dir;
  WriteGame(dir);
  dir.Write("OLD.SCT", "   2    1    3\r\n   4    3\r\n");
  const std::string shot = (dir.path() / "merge.png").string();
  // The name is typed in lower case although the file is OLD.SCT, so finding it must not depend on
  // case.
  const ProgramRun run = RunCommand(
      KzviewPath(), HeadlessArgs(dir.path(), "{WAIT 2}{F4}mold.sct{ENTER}{ENTER}", shot, "TRADE"),
      dir.path());
  ASSERT_EQ(run.exit_status, 0) << run.err;
  // Sector 2 keeps warp 1 once and gains 3, and sector 4 is added. Warps are taken one way: 4
  // leads to 3, but sector 3 gains no warp back.
  EXPECT_EQ(dir.Read("TRADE.SCT"),
            "   1    2    3\r\n   2    1    3\r\n   3    1\r\n   4    3\r\n");
}

TEST(DataMenuProgramTest, ResetMenuFormatsThePortFileOfTheMajorBbsGame) {
  TempDir dir;
  WriteGame(dir);
  dir.Write("TRADE.PRT",
            "R\r\n"
            "Commerce report\r\n"
            "  12 - 12345 100%   23456  50% - 3000  10% \r\n");
  const std::string shot = (dir.path() / "format.png").string();
  const ProgramRun run = RunCommand(
      KzviewPath(), HeadlessArgs(dir.path(), "{WAIT 2}{CTRL-Y}fl{ENTER}", shot, "TRADE/M"),
      dir.path());
  ASSERT_EQ(run.exit_status, 0) << run.err;
  // Each amount with its sign takes six characters, so the five-digit ones lose a blank: "- 12345"
  // becomes "-12345", while "- 3000" already fits. The R on the first line goes, but its line
  // break stays.
  EXPECT_EQ(dir.Read("TRADE.PRT"),
            "\r\n"
            "Commerce report\r\n"
            "  12 -12345 100%  23456  50% - 3000  10% \r\n");
}

TEST(DataMenuProgramTest, MergingATwxFileFromTheMenuWhateverItsName) {
  TempDir dir;
  WriteGame(dir);
  // A map of the game's 100 sectors made elsewhere: sector 3 gains warp 4,
  // sector 4 is new with a class 5 port, and sector 9 is Stardock.
  HandBuiltTwx twx(100);
  twx.Sector(3, 10, 1600000000, {1, 4});
  twx.Sector(4, 5, 1600000000, {3});
  twx.Port(4, {120, 340, 560}, {11, 22, 33}, 1600000000);
  // Stardock's sector is a 32-bit number at byte 16 of the file.
  twx.Put32(16, 9);
  dir.Write("SHARED.MAP", twx.Sealed());
  const std::string shot = (dir.path() / "merge.png").string();
  const ProgramRun run = RunCommand(
      KzviewPath(),
      HeadlessArgs(dir.path(), "{WAIT 2}{F4}mshared.map{ENTER}{ENTER}", shot, "TRADE"), dir.path());
  ASSERT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(dir.Read("TRADE.SCT"),
            "   1    2    3\r\n   2    1\r\n   3    1    4\r\n   4    3\r\n");
  // The map's amounts carry no sign. The minus before 340 follows from class 5, which buys only
  // the second product, Organics.
  EXPECT_EQ(dir.Read("TRADE.PRT"), "   4    120  11% -  340  22%    560  33%\r\n");
  EXPECT_NE(dir.Read("TRADE.DAT").find("   9 : Stardock, Class 9"), std::string::npos)
      << dir.Read("TRADE.DAT");
}

TEST(DataMenuProgramTest, ARefusedTwxFileChangesNothing) {
  TempDir dir;
  WriteGame(dir);
  HandBuiltTwx twx(100);
  // A sector has six warp slots, so a count of seven cannot be valid.
  twx.Put8(HandBuiltTwx::Record(3) + 39, 7);  // seven warps
  dir.Write("BAD.TWX", twx.Sealed());
  // Taken before the run, because leaving the program writes the sectors back even when nothing
  // was merged.
  const std::string sct = dir.Read("TRADE.SCT");
  const std::string dat = dir.Read("TRADE.DAT");
  const std::string shot = (dir.path() / "refused.png").string();
  const ProgramRun run = RunCommand(
      KzviewPath(), HeadlessArgs(dir.path(), "{WAIT 2}{F4}mbad.twx{ENTER}{ENTER}", shot, "TRADE"),
      dir.path());
  ASSERT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(dir.Read("TRADE.SCT"), sct);
  EXPECT_EQ(dir.Read("TRADE.DAT"), dat);
  // The game starts without a port file, so one appearing here would mean that part of the refused
  // map was merged.
  EXPECT_FALSE(dir.Exists("TRADE.PRT"));
}

TEST(DataMenuProgramTest, ExportingTheMapFromTheMenu) {
  TempDir dir;
  WriteGame(dir);
  const std::string shot = (dir.path() / "export.png").string();
  const ProgramRun run = RunCommand(
      KzviewPath(), HeadlessArgs(dir.path(), "{WAIT 2}{F4}xmymap{ENTER}{ENTER}", shot, "TRADE"),
      dir.path());
  ASSERT_EQ(run.exit_status, 0) << run.err;
  // The typed name had no extension; the export adds it. The 100 is the universe size from the
  // configuration.
  const TwxRead read = ReadTwxFile(dir.Read("mymap.twx"), 100);
  ASSERT_EQ(read.refusal, TwxRefusal::kNone) << TwxRefusalText(read);
  // The array counts from zero, so index 0 is sector 1, whose port is class 0, and index 3 is the
  // unexplored sector 4.
  EXPECT_EQ(read.file.sectors[0].info, 0);
  EXPECT_EQ(read.file.sectors[0].warps[1], 3);
  EXPECT_EQ(read.file.sectors[1].info, kTwxNoPort);
  EXPECT_EQ(read.file.sectors[3].info, kTwxUnexplored);
}

TEST(DataMenuProgramTest, TheBatchCommandsExchangeAHandBuiltMap) {
  TempDir dir;
  WriteGame(dir);
  HandBuiltTwx twx(100);
  twx.Sector(3, 10, 1600000000, {1, 4});
  twx.Sector(4, 5, 1600000000, {3});
  twx.Port(4, {120, 340, 560}, {11, 22, 33}, 1600000000);
  dir.Write("shared.twx", twx.Sealed());
  const ProgramRun import =
      RunCommand(KzviewPath(), {"--batch", "import-twx", "trade", "shared.twx"}, dir.path());
  ASSERT_EQ(import.exit_status, 0) << import.err;
  // The new sector is 4 and the two warps are 3 to 4 and 4 to 3. Sector 3's warp to 1 was already
  // known and is not counted.
  EXPECT_EQ(import.out.substr(0, import.out.find('\n')),
            "Merged: 1 new sectors, 2 warps, 1 ports, 0 updated");
  EXPECT_EQ(dir.Read("TRADE.SCT"),
            "   1    2    3\r\n   2    1\r\n   3    1    4\r\n   4    3\r\n");
  EXPECT_EQ(dir.Read("TRADE.PRT"), "   4    120  11% -  340  22%    560  33%\r\n");

  // This second process knows the merged map only through the files the import left on disk.
  const ProgramRun exported =
      RunCommand(KzviewPath(), {"--batch", "export-twx", "trade", "back"}, dir.path());
  ASSERT_EQ(exported.exit_status, 0) << exported.err;
  // The two ports are sector 1's class 0 port and the imported one in sector 4.
  EXPECT_EQ(exported.out, "Wrote back.twx: 100 sectors, 4 explored, 2 ports\n");
  const TwxRead read = ReadTwxFile(dir.Read("back.twx"), 100);
  ASSERT_EQ(read.refusal, TwxRefusal::kNone) << TwxRefusalText(read);
  EXPECT_EQ(read.file.sectors[3].info, 5);
  EXPECT_EQ(read.file.sectors[3].amounts, (std::array<int32_t, 3>{120, 340, 560}));
  // Unused warp slots are zero.
  EXPECT_EQ(read.file.sectors[2].warps, (std::array<int32_t, 6>{1, 4, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace kz::test
