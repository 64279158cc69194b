// The ship's library driven by its keys: which page each letter shows, the
// messages for what is missing, the limits of the statistics sections, and
// the memory hand-back for long files.

#include "screens/ships_library.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/keys.h"
#include "base/text.h"
#include "context/program.h"
#include "core/line_viewer.h"
#include "core/scrollback.h"
#include "platform/key_script.h"
#include "platform/keyboard.h"
#include "platform/speaker.h"
#include "sound/sound.h"
#include "support/status_line_watch.h"
#include "support/temp_dir.h"
#include "ui/alerts.h"
#include "universe/universe.h"

namespace kz {
namespace {

using namespace ui_text;

// Every line, the last included, ends in CR LF, so an empty string in the list becomes a blank
// record of its own.
std::string Crlf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Both ends are included and the numbers are not padded: Numbered("stat ", 1, 300) runs from "stat
// 1" to "stat 300".
std::vector<std::string> Numbered(const std::string& stem, int from, int to) {
  std::vector<std::string> lines;
  for (int i = from; i <= to; ++i) lines.push_back(stem + std::to_string(i));
  return lines;
}

// Padding to the full view width makes a comparison cover the blanks after the text as well, so
// leftovers of a longer record on the same row are noticed. An empty text therefore stands for a
// wholly blank row.
std::string Record(const std::string& text) { return PadCut(text, kViewLineWidth); }

// A record as the viewer draws it, at y, on the screen the host kept.
bool RecordShown(const Display& display, const std::string& text, int y) {
  // The record is drawn on a scratch display and compared pixel by pixel, so position, colours and
  // glyphs must all agree. Only page 0 and the eight pixel rows of this one record are looked at.
  Display expected;
  GraphicsPrint(expected, 0, Record(text), 17, y, kDarkGrey, kLightGrey, 8);
  for (int dy = 0; dy < 8; ++dy)
    for (int x = 17; x < 17 + 8 * kViewLineWidth; ++x)
      if (display.Pixel(0, x, y + dy) != expected.Pixel(0, x, y + dy)) return false;
  return true;
}

// Rows count from 1 and are 8 pixels high: row 1 is at y = 16 and row 22, the last of a page, at
// 16 + 8 * 21 = 184.
int RowY(int row) { return 16 + 8 * (row - 1); }

// FakeFreeMemory takes no arguments, so its answer is kept out here. The value is not reset
// between tests; a test that passes the function to ShipsLibrary sets it first.
int64_t g_free_memory = 0;
int64_t FakeFreeMemory() { return g_free_memory; }

// Runs the library from a key script on a machine whose host watches for given texts and keeps a
// screen. The library puts the old screen back when it closes, so tests judge pages by the host's
// copy (Shown), messages by host->seen and refused moves by the recorded beeps.
class ShipsLibraryTest : public ::testing::Test {
 protected:
  ShipsLibraryTest() {
    // The two lists run in parallel: texts[i] is watched for at xs[i], so each push to one needs
    // its push to the other. A message not listed here would never turn up in host->seen.
    std::vector<std::string> texts = {std::string(kViewerHint)};
    std::vector<int> xs = {90};
    for (std::string_view alert : {kLibraryNoDatFile, kLibrarySectionNotFound, kLibraryFileNotFound,
                                   kLibraryNoProbeFile, kLibraryNoDataFile}) {
      texts.emplace_back(alert);
      xs.push_back(test::AlertX(std::string(alert)));
    }
    for (std::string_view catalogue : {kLibraryPlanetCatalogue, kLibraryShipCatalogue}) {
      const std::string text = std::string(kLibraryMissingCatalogue) + std::string(catalogue) +
                               std::string(kLibraryMissingCatalogueEnd);
      texts.push_back(text);
      xs.push_back(test::AlertX(text));
    }
    // This call also fills in host, which is null until then.
    machine = test::MakeWatchingMachine(game.path(), host, texts, xs);
    // The data directory is separate from the game directory, so a test can tell which of the two
    // a catalogue was read from.
    machine->data_dir = data.path();
    machine->SetSpeaker(std::make_unique<RecordingSpeaker>(sounds));
    program = std::make_unique<Program>(*machine, Options{});
    program->GameName = "VOYAGE";
    program->config.SoundOn = 1;
  }

  // Opens the library and types the keys; Enter closes it at the end.
  void Run(const std::string& keys) {
    // The closing Enter is meant for the library itself, so keys that open a viewer must end with
    // {ESC} to get back to it first.
    machine->SetKeyScript(ParseKeyScript("{WAIT 1}" + keys + "{ENTER}"));
    ShipsLibrary(*program);
    // A fatal assertion in a helper leaves only the helper: the calling test goes on with its own
    // checks after this failure.
    ASSERT_TRUE(machine->script_exhausted()) << "Enter closed the library";
  }

  // Copies the screen the host kept, not machine->display, which by the time a test looks has its
  // former contents back.
  Display Shown() const {
    Display shown;
    std::copy(host->screen.begin(), host->screen.end(), shown.MutablePageData(0));
    return shown;
  }

  bool Saw(std::string_view text) const {
    for (const std::string& seen : host->seen)
      if (seen == text) return true;
    return false;
  }

  // Counts the beeps since the fixture was made, because sounds is not cleared between two Runs of
  // one test.
  int Bells() const {
    int bells = 0;
    for (const SoundEvent& e : sounds) bells += e.kind == SoundEvent::Kind::kBeep;
    return bells;
  }

  // Members are destroyed in reverse order, so the program goes before the machine it was built
  // on, and both go before the sound list and the directories they use.
  test::TempDir game;
  test::TempDir data;
  // Set by MakeWatchingMachine and not deleted by the fixture.
  test::WatchingHost* host = nullptr;
  std::vector<SoundEvent> sounds;
  std::unique_ptr<Machine> machine;
  std::unique_ptr<Program> program;
};

TEST_F(ShipsLibraryTest, EachMissingFileHasItsOwnMessage) {
  struct Case {
    const char* keys;
    std::string message;
  };
  // The catalogue names are spelled out here, while the constructor builds the watched texts from
  // the constants. A changed constant would thus make these cases fail instead of passing
  // unnoticed.
  const std::string missing_planets = std::string(kLibraryMissingCatalogue) + "KZPLANET.LIB" +
                                      std::string(kLibraryMissingCatalogueEnd);
  const std::string missing_ships = std::string(kLibraryMissingCatalogue) + "KZSHIP.LIB" +
                                    std::string(kLibraryMissingCatalogueEnd);
  const Case cases[] = {
      {"e", std::string(kLibraryNoProbeFile)},
      {"t", std::string(kLibraryNoDataFile)},
      {"O", std::string(kLibraryNoDataFile)},
      {"b", std::string(kLibraryNoDataFile)},
      {"d", std::string(kLibraryNoDataFile)},
      {"g", std::string(kLibraryNoDataFile)},
      {"n", std::string(kLibraryNoDataFile)},
      {"a", std::string(kLibraryNoDataFile)},
      {"w", missing_planets},
      {"v", missing_ships},
      {"zNOSUCH.TXT{ENTER}", std::string(kLibraryFileNotFound)},
      {"z{ENTER}", std::string(kLibraryFileNotFound)},
      {"zgames{ENTER}", std::string(kLibraryFileNotFound)},  // a directory is not a file
      {"x", std::string(kLibraryNoDatFile)},
      {"i", std::string(kLibraryNoDatFile)},
  };
  std::filesystem::create_directory(game.path() / "games");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    host->seen.clear();
    Run(c.keys);
    // Comparing the whole list also proves that the message came once and that no viewer hint
    // appeared beside it.
    EXPECT_EQ(host->seen, std::vector<std::string>{c.message});
  }
}

// The .DAT file exists this time, so the message must differ from the one for a missing file.
TEST_F(ShipsLibraryTest, ASectionMissingFromTheDatFileIsReported) {
  game.Write("VOYAGE.DAT", Crlf({"** Fleet Location:", "", "   1  297 Enterprise", "-----------"}));
  Run("i");
  EXPECT_EQ(host->seen, std::vector<std::string>{std::string(kLibrarySectionNotFound)});
}

TEST_F(ShipsLibraryTest, TheInventorySectionStopsAtItsLimitOf27Records) {
  std::vector<std::string> lines = {"** Stats:", "junk", "** Ship Inventory:"};
  for (const std::string& line : Numbered("inventory line ", 1, 30)) lines.push_back(line);
  lines.push_back(std::string(78, '-'));
  game.Write("VOYAGE.DAT", Crlf(lines));
  // Header and 25 lines: records 1..26. A page down ends on record 26, and
  // the arrow cannot go further.
  Run("i{PGDN}{DOWN}{ESC}");
  ASSERT_TRUE(Saw(kViewerHint));
  const Display shown = Shown();
  EXPECT_TRUE(RecordShown(shown, "inventory line 4", RowY(1)));
  EXPECT_TRUE(RecordShown(shown, "inventory line 25", RowY(22)));
  // The page down still moved, from record 1 to 5, and is silent; only the arrow after it rings.
  EXPECT_EQ(Bells(), 1);
}

TEST_F(ShipsLibraryTest, ASectionEndsBeforeItsRuleLine) {
  // The section has four records, the blank one included. Another section follows the rule, so row
  // 5 would also betray reading on past the end.
  game.Write("VOYAGE.DAT",
             Crlf({"** Fleet Location:", "", "   1  297 Enterprise", "  12  880 Tin Can",
                   std::string(78, '-'), "** Ship Inventory:", "Trader Name    : Kirk"}));
  Run("l{ESC}");
  const Display shown = Shown();
  EXPECT_TRUE(RecordShown(shown, "** Fleet Location:", RowY(1)));
  EXPECT_TRUE(RecordShown(shown, "  12  880 Tin Can", RowY(4)));
  EXPECT_TRUE(RecordShown(shown, "", RowY(5))) << "the rule line is not shown";
}

// No rule line closes this section; the end of the file has to do it without losing the last
// record.
TEST_F(ShipsLibraryTest, TheBustedSectionAtTheEndOfTheFileIsShownToItsLastLine) {
  game.Write("VOYAGE.DAT", Crlf({"** Fleet Location:", std::string(78, '-'),
                                 "** You Have Been Busted At These Ports:", "",
                                 "         5        12       880", "       901"}));
  Run("x{ESC}");
  const Display shown = Shown();
  EXPECT_TRUE(RecordShown(shown, "** You Have Been Busted At These Ports:", RowY(1)));
  EXPECT_TRUE(RecordShown(shown, "         5        12       880", RowY(3)));
  EXPECT_TRUE(RecordShown(shown, "       901", RowY(4)));
}

TEST_F(ShipsLibraryTest, ATenLineFileIsShownWholeAndPagedAsTwentyTwo) {
  game.Write("VOYAGE.Bst", Crlf(Numbered("best port ", 1, 10)));
  Run("B{DOWN}{PGDN}{ESC}");
  const Display shown = Shown();
  EXPECT_TRUE(RecordShown(shown, "best port 1", RowY(1)));
  EXPECT_TRUE(RecordShown(shown, "best port 10", RowY(10)));
  EXPECT_TRUE(RecordShown(shown, "", RowY(11)));
  EXPECT_EQ(Bells(), 2) << "nothing below the tenth line";
}

TEST_F(ShipsLibraryTest, TheListingsAreFoundWhateverTheCaseTheyWereWrittenIn) {
  // The one-way warps are written as GameName + ".one".
  game.Write("VOYAGE.one", Crlf({"   12        40"}));
  game.Write("VOYAGE.EP", Crlf({"probe run"}));
  // Both files are opened in one visit. The second page replaces the first in the host's copy, so
  // only the probe file can be checked by its pixels.
  Run("o{ESC}e{ESC}");
  EXPECT_TRUE(RecordShown(Shown(), "probe run", RowY(1)));
  // Two hints and nothing else: each key opened a viewer and neither gave a "not found" message.
  EXPECT_TRUE(host->seen == std::vector<std::string>(2, std::string(kViewerHint)));
}

TEST_F(ShipsLibraryTest, ALongFilePagesToItsEnd) {
  game.Write("VOYAGE.Dat", Crlf(Numbered("stat ", 1, 300)));
  Run("g{PGDN}{PGDN}{PGDN}{PGDN}{PGDN}{PGDN}{PGDN}{PGDN}{PGDN}{PGDN}{PGDN}{PGDN}{PGDN}{PGDN}{PGDN}"
      "{ESC}");
  // On the last page record 300 - 21 = 279 is on top. The single bell below means that just one
  // page down came when the end was already reached.
  EXPECT_TRUE(RecordShown(Shown(), "stat 300", RowY(22)));
  EXPECT_EQ(Bells(), 1);
}

TEST_F(ShipsLibraryTest, AnyFileIsAskedForByName) {
  game.Write("notes.txt", Crlf({"my own notes"}));
  Run("znotes.txt{ENTER}{ESC}");
  EXPECT_TRUE(RecordShown(Shown(), "my own notes", RowY(1)));
}

// The planets exist only in the data directory and are found there. The ships exist in both, and
// the game directory's copy wins although its name is in lower case.
TEST_F(ShipsLibraryTest, TheCataloguesInTheGamesDirectoryComeFirst) {
  data.Write("KZPLANET.LIB", Crlf({"installed planets"}));
  data.Write("KZSHIP.LIB", Crlf({"installed ships"}));
  game.Write("kzship.lib", Crlf({"the player's own ships"}));
  Run("w{ESC}");
  EXPECT_TRUE(RecordShown(Shown(), "installed planets", RowY(1)));
  Run("v{ESC}");
  EXPECT_TRUE(RecordShown(Shown(), "the player's own ships", RowY(1)));
}

TEST_F(ShipsLibraryTest, TheScrollBackStartsAtItsNewestLines) {
  // Five lines fill records 116 to 120, the end of the buffer, and so land on rows 18 to 22 of the
  // page that opens.
  for (int i = 1; i <= 5; ++i) StoreScrollBack(*program, "game line " + std::to_string(i));
  Run("s{ESC}");
  const Display shown = Shown();
  // Records 99..120 of the 120 places; the older, unused places are blank.
  EXPECT_TRUE(RecordShown(shown, "", RowY(17)));
  EXPECT_TRUE(RecordShown(shown, "game line 1", RowY(18)));
  EXPECT_TRUE(RecordShown(shown, "game line 5", RowY(22)));
}

TEST_F(ShipsLibraryTest, OtherKeysDoNothingAndEnterRestoresTheScreen) {
  Display& display = machine->display;
  display.FilledBox(0, 0, 639, 201, kMagenta);
  display.SetCursor(7, 9);
  // Keeps pixel rows 0 to 200 to compare with after each visit.
  const std::vector<uint8_t> before(display.PageData(0), display.PageData(0) + kScreenWidth * 201);
  for (const char* keys : {"q", "{F1}", "{UP}", "1", ""}) {
    SCOPED_TRACE(keys);
    Run(keys);
    EXPECT_TRUE(host->seen.empty());
    EXPECT_TRUE(std::equal(before.begin(), before.end(), display.PageData(0)));
    EXPECT_EQ(display.cursor_row(), 7);
    EXPECT_EQ(display.cursor_column(), 9);
  }
  // Esc must close the library by itself, as no Enter follows it in this script.
  machine->SetKeyScript(ParseKeyScript("{ESC}"));
  ShipsLibrary(*program);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), display.PageData(0)));
}

TEST(ShipsLibraryButtonTest, TheLibraryButtonIsPressedWhileTheMenuIsOpen) {
  test::TempDir dir;
  test::WatchingHost* host = nullptr;
  auto machine = test::MakeWatchingMachine(dir.path(), host, {std::string(kLibrarian)}, {120});
  Program program(*machine, Options{});
  machine->SetKeyScript(ParseKeyScript("{WAIT 1}{ENTER}"));
  ShipsLibrary(program);
  // Fatal, because the host's screen is of use below only if the label was seen.
  ASSERT_EQ(host->seen, std::vector<std::string>{std::string(kLibrarian)});
  Display shown;
  std::copy(host->screen.begin(), host->screen.end(), shown.MutablePageData(0));
  EXPECT_EQ(test::ButtonFrame(shown, kLibraryButton), kDarkGrey);
  // The live display is read after the library has closed, when the button is released again.
  EXPECT_EQ(test::ButtonFrame(machine->display, kLibraryButton), kWhite);

  // With the terminal over the whole screen there is no button to press.
  Program hidden(*machine, Options{});
  hidden.terminal.TerminalRows = 40;
  // Paints the button's place black, so that drawing a frame in either state would show.
  machine->display.FilledBox(0, 300, 639, 330, kBlack);
  machine->SetKeyScript(ParseKeyScript("{ENTER}"));
  ShipsLibrary(hidden);
  EXPECT_EQ(test::ButtonFrame(machine->display, kLibraryButton), kBlack);
}

TEST(LibraryDataFileNameTest, EachKeyHasItsExtension) {
  const std::pair<char, const char*> cases[] = {
      {'T', "VOYAGE.Trd"}, {'O', "VOYAGE.One"}, {'B', "VOYAGE.Bst"}, {'D', "VOYAGE.End"},
      {'G', "VOYAGE.Dat"}, {'A', "VOYAGE.Ast"}, {'E', "VOYAGE.EP"},  {'N', "VOYAGE.Not"}};
  for (const auto& [key, name] : cases) EXPECT_EQ(LibraryDataFileName(key, "VOYAGE"), name);
  // The key must already be upper case here, although the library accepts a typed "t". S, Z and W
  // are library keys too, but they lead to the scroll-back, a typed name and a catalogue.
  for (char key : {'S', 'Z', ' ', 'W', 't'}) EXPECT_FALSE(LibraryDataFileName(key, "VOYAGE"));
}

TEST(MemoryRuleTest, LinesAreReckonedAt152BytesWithA2000ByteReserve) {
  struct Case {
    int64_t n, free_bytes;
    std::optional<int> lines;
  };
  // No value means the file fits whole. That test ignores the reserve: 100 * 152 = 15200 fits in
  // exactly 15200 bytes. Only a shortened count takes the 2000 off first, and it stops at 0
  // instead of going negative. The halves are 1596 / 152 = 10.5, giving 10, and 11.5, giving 12.
  const Case cases[] = {
      {100, 15200, std::nullopt},  // exactly fits
      {100, 15199, 87},            // (15199 - 2000) / 152 = 86.8
      {1000, 2000 + 152 * 10, 10},
      {1000, 2000 + 152 * 10 + 76, 10},  // a half rounds to the even neighbour
      {1000, 2000 + 152 * 11 + 76, 12},
      {50, 1000, 0},  // less than the reserve
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.free_bytes);
    EXPECT_EQ(LinesAfterMemoryHandBack(c.n, c.free_bytes), c.lines);
  }
}

TEST_F(ShipsLibraryTest, ALongFileHandsTheDatabaseBackAndItIsLoadedAgainOnLeaving) {
  program->config.UniverseSize = 100;
  game.Write("VOYAGE.SCT", "   1    2    3\r\n   2    1\r\n  50    1\r\n");
  LoadDatabase(*program);
  // A sector learnt since the load: the hand-back writes it out first.
  StoreWarps(program->universe, 60, "    1");
  game.Write("VOYAGE.End", Crlf(Numbered("dead end ", 1, 40)));
  // Forty lines need 40 * 152 = 6080 bytes and 2760 are free, so the file is cut to (2760 - 2000)
  // / 152 = 5 lines.
  g_free_memory = 2000 + 152 * 5;  // room for five lines

  // Run is not used because it calls ShipsLibrary without the memory function.
  machine->SetKeyScript(ParseKeyScript("{WAIT 1}d{DOWN}{ESC}{ENTER}"));
  ShipsLibrary(*program, &FakeFreeMemory);
  Display shown = Shown();
  EXPECT_TRUE(RecordShown(shown, "dead end 5", RowY(5)));
  EXPECT_TRUE(RecordShown(shown, "", RowY(6)));
  EXPECT_EQ(Bells(), 1) << "five lines, paged as 22: the arrow only rings";
  EXPECT_NE(game.Read("VOYAGE.SCT").find("  60    1"), std::string::npos);
  // The table is whole again.
  EXPECT_EQ(SectorTableSize(program->universe), 100);
  EXPECT_TRUE(HasData(program->universe, 50));
  // Sector 50 came from the original file; sector 60 can only have come back through the rewritten
  // one.
  EXPECT_TRUE(HasData(program->universe, 60));

  // The next visit measures again.
  machine->SetKeyScript(ParseKeyScript("{WAIT 1}d{ESC}{ENTER}"));
  ShipsLibrary(*program, &FakeFreeMemory);
  shown = Shown();
  EXPECT_TRUE(RecordShown(shown, "dead end 5", RowY(5)));
  EXPECT_TRUE(RecordShown(shown, "", RowY(6)));
}

TEST_F(ShipsLibraryTest, AfterTheHandBackTheRestOfTheVisitShowsFilesWhole) {
  program->config.UniverseSize = 100;
  game.Write("VOYAGE.SCT", "   1    2\r\n   2    1\r\n");
  LoadDatabase(*program);
  game.Write("VOYAGE.End", Crlf(Numbered("dead end ", 1, 40)));
  g_free_memory = 2000 + 152 * 5;
  // The first "d" hands the database back and is cut to five lines. The second, in the same visit,
  // must show all forty although the fake still reports room for five.
  machine->SetKeyScript(ParseKeyScript("{WAIT 1}d{ESC}d{PGDN}{ESC}{ENTER}"));
  ShipsLibrary(*program, &FakeFreeMemory);
  const Display shown = Shown();
  // The last page of forty lines starts at 40 - 21 = 19.
  EXPECT_TRUE(RecordShown(shown, "dead end 19", RowY(1)));
  EXPECT_TRUE(RecordShown(shown, "dead end 40", RowY(22)));
  EXPECT_EQ(SectorTableSize(program->universe), 100);
}

}  // namespace
}  // namespace kz
