// The prompt watcher and the location panel: prompts in through the
// terminal, the location, the panel, the sounds, the current sector and the
// warps of new sectors out.

#include "watch/prompt_watcher.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ui/panel_tile.h"
#include "watch/location_panel.h"
#include "watch_fixture.h"

namespace kz::test {
namespace {

using Strings = std::vector<std::string>;

// Drives the watcher by feeding board text through the terminal one byte at a time, then reads
// back the prompt state, the panel's pixels, the logged sounds, the numbered variables and the
// sector records. Most tests set the starting state and variables directly and feed a prompt or a
// sector display. A move is checked in two stages: the "Warps to" line updates the current sector,
// and the next main prompt stores the warps. Tests that loop over cases share one program, so
// whatever an earlier case could leave behind has to be reset first.
class PromptWatcherTest : public WatchFixture {
 protected:
  // The key letter of a panel place, red between black parentheses.
  bool PanelKeyShows(int x, int y, char key) { return CellShows(x + 7, y, key, 4, 7); }
  // The name starts 21 pixels after the key cell: for a place at x 290 the key is at 297 and the
  // name at 318. Letters advance by 7 pixels, so each 8-pixel cell but the last is compared only
  // in its first 7 columns.
  bool PanelNameShows(int x, int y, std::string_view name) {
    return TextShows(x + 28, y, name, 0, 7, 7);
  }
  // Returns a copy, so the text stays valid if the table changes afterwards.
  std::string Record(int sector) { return std::string(RecordText(program().universe, sector)); }
};

// Openings that arrive in a location nothing expects there change nothing.
TEST(PromptTransitionTest, OnlyTheOpeningsOfEachLocationAct) {
  // For an opening that is not accepted, next just repeats the starting state and is not compared.
  struct Case {
    int state;
    const char* opening;
    bool matched;
    int next;
  };
  // Apart from the lone "<", the openings are eight characters long. The same one can act
  // differently by state: "Planet #" leads from 1 to 3 but is ignored in 0 and 6, and "<Tavern>"
  // keeps 7 at 7 and 8 at 8. The values 9 and -1 check that a state outside the known ones matches
  // nothing.
  const Case cases[] = {
      {0, "Command ", true, 1},  {0, "Computer", true, 2},  {0, "Planet c", true, 3},
      {0, "<StarDoc", true, 4},  {0, "Corporat", true, 5},  {0, "Planet #", false, 0},
      {0, "Citadel ", false, 0}, {0, "<Tavern>", false, 0}, {1, "Planet #", true, 3},
      {1, "Planet c", false, 1}, {1, "Citadel ", false, 1}, {2, "Citadel ", true, 6},
      {2, "Computer", false, 2}, {5, "Citadel ", true, 6},  {5, "Command ", true, 1},
      {3, "<Enter C", true, 6},  {3, "Computer", false, 3}, {6, "Planet c", true, 3},
      {6, "Planet #", false, 6}, {6, "Citadel ", false, 6}, {4, "<StarDoc", false, 4},
      {4, "<Shipyar", true, 7},  {4, "<", true, 7},         {4, "StarDock", false, 4},
      {7, "<Hardwar", false, 7}, {8, "<Undergr", false, 8}, {7, "<Tavern>", true, 7},
      {8, "<Tavern>", true, 8},  {9, "Command ", false, 9}, {-1, "Command ", false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.state) + " " + c.opening);
    const PromptTransition next = NextPromptState(c.state, c.opening);
    EXPECT_EQ(next.matched, c.matched);
    if (next.matched) {
      EXPECT_EQ(next.state, c.next);
    }
  }
}

// A visit through the game's locations, prompt by prompt: the state, the
// sounds and what the panel shows afterwards.
TEST_F(PromptWatcherTest, AJourneyThroughTheLocations) {
  struct Step {
    const char* bytes;
    int state;
    Strings played;  // "KZSD" stands for any of the three Stardock sounds
    int stops;       // sounds ended without a new one
    int x, y;        // a place of the panel now shown
    char key;
    const char* name;
  };
  // The rows depend on their order, because each starts in the state the row before it left. The
  // tavern reached from state 4 gives 8, while the same prompt in state 7 stays at 7 but still
  // plays its sound. Moving or removing a row can therefore change what later rows should expect.
  const Step steps[] = {
      {"Command [TL=00:00:00]:[12] (?=Help)? ", 1, {}, 0, 290, 206, '!', "Main Menu Help"},
      {"C\r\n\r\nComputer command [TL=00:00:00]:[12] (?=?) ", 2, {}, 0, 412, 238, 'L', "Traders"},
      {"Q\r\n\r\nCommand [TL=00:00:00]:[12] (?=Help)? ", 1, {}, 0, 432, 230, 'S', "Scan"},
      {"P\r\n<StarDock> Where to? (?=Help) ",
       4,
       {},
       0,
       338,
       206,
       '+',
       "The Starbase Alpha Library"},
      {"T\r\n<Tavern> Where to? (?=Help) ",
       8,
       {"kzvavrn.snd"},
       0,
       338,
       230,
       'A',
       "Make An Announcement"},
      {"\r\n<Tavern> Where to? (?=Help) ", 8, {"kzvavrn.snd"}, 0, 338, 278, 'U', "Use Restroom"},
      {"Q\r\n<StarDock> Where to? (?=Help) ", 4, {"KZSD"}, 0, 338, 286, 'Q', "Return To Your Ship"},
      {"H\r\n<Hardware Emporium> So what are you looking for (?) ",
       7,
       {},
       0,
       290,
       222,
       'A',
       "Atomic Detonaters"},
      {"\r\n<Tavern> Where to? (?=Help) ",
       7,
       {"kzvavrn.snd"},
       0,
       496,
       254,
       'W',
       "Transwarp Drives"},
      {"Q\r\n<StarDock> Where to? (?=Help) ",
       4,
       {"KZSD"},
       0,
       338,
       206,
       '+',
       "The Starbase Alpha Library"},
      {"Q\r\n\r\nCommand [TL=00:00:00]:[12] (?=Help)? ", 1, {}, 1, 290, 206, '!', "Main Menu Help"},
      {"L\r\nPlanet #3 in sector 12: Terra\r\n", 3, {}, 0, 338, 206, 'A', "Take All Products"},
      {"Planet command (?=help) [D] ", 3, {}, 0, 338, 270, 'C', "Enter Citadel"},
      {"C\r\n<Enter Citadel>\r\n", 6, {}, 0, 290, 222, 'R', "Remain Here"},
      {"Citadel command (?=help) ", 6, {}, 0, 496, 286, 'U', "Upgrade Citadel"},
      {"C\r\nComputer command [TL=00:00:00]:[12] (?=?) ", 2, {}, 0, 290, 206, 'E', "Evil Ranks"},
      {"Q\r\nCitadel command (?=help) ", 6, {}, 0, 290, 254, 'G', "Shield Control"},
      {"X\r\nCorporate command [TL=00:00:00]:[12] (?=Help)? ",
       5,
       {},
       0,
       496,
       238,
       'A',
       "Member Locations"},
      {"Q\r\nCitadel command (?=help) ", 6, {}, 0, 290, 214, '!', "Help"},
      {"Q\r\nPlanet command (?=help) [D] ", 3, {}, 0, 338, 286, 'Q', "Leave Planet"},
      {"Q\r\n\r\nCommand [TL=00:00:00]:[12] (?=Help)? ",
       1,
       {},
       0,
       496,
       286,
       'X',
       "Transporter Pad"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.bytes);
    // Only the log is cleared, so the sounds counted belong to this step while state and screen
    // carry over.
    log_.clear();
    Feed(step.bytes);
    EXPECT_EQ(program().watch.PromptState, step.state);
    Strings played = Played();
    for (std::string& name : played)
      if (name == "KZSD1.snd" || name == "KZSD2.snd" || name == "KZSDBG.snd") name = "KZSD";
    EXPECT_EQ(played, step.played);
    // Each sound played is expected to log a stop of its own, which is subtracted here. The tavern
    // gives 1 - 1 = 0; going from Stardock to the main prompt gives 1 - 0 = 1.
    EXPECT_EQ(Stops() - static_cast<int>(played.size()), step.stops);
    EXPECT_TRUE(PanelKeyShows(step.x, step.y, step.key));
    EXPECT_TRUE(PanelNameShows(step.x, step.y, step.name));
  }
}

TEST_F(PromptWatcherTest, TheUndergroundHasATiledPanel) {
  program().watch.PromptState = kStardock;
  Feed("<Underground> Password? ");
  EXPECT_EQ(program().watch.PromptState, kStardockShop);
  EXPECT_EQ(Played(), Strings{"kzunder.snd"});
  // Two opposite corners stand for the frame in colour 8; the tiled area checked below lies one
  // pixel inside it.
  EXPECT_EQ(Pixel(285, 205), 8);
  EXPECT_EQ(Pixel(636, 293), 8);
  const PatternTile tile = PanelPattern();
  // The colour is put together from four bit planes, plane p giving bit p, with the leftmost pixel
  // in the highest bit. At x 286, 286 % 8 is 6, so each plane is shifted right by 1; bits set in
  // planes 0 and 3 would give colour 9. The pattern is anchored to the screen's origin, not to the
  // panel's corner.
  auto tile_colour = [&tile](int x, int y) {
    const auto& planes = tile.rows[static_cast<size_t>(y) % tile.rows.size()];
    int colour = 0;
    for (int p = 0; p < 4; ++p) colour |= ((planes[p] >> (7 - x % 8)) & 1) << p;
    return colour;
  };
  // Counting the matches gives one failure message instead of up to 350 x 87 = 30450.
  int matching = 0;
  int inside = 0;
  for (int y = 206; y <= 292; ++y)
    for (int x = 286; x <= 635; ++x) {
      ++inside;
      matching += Pixel(x, y) == tile_colour(x, y);
    }
  EXPECT_EQ(matching, inside);

  // Another shop from Stardock: the same panel, no sound.
  log_.clear();
  program().watch.PromptState = kStardock;
  // Wipes the first panel, so that its leftover pixels cannot pass for a newly drawn one.
  display().FilledBox(285, 205, 636, 293, 0);
  Feed("\r\n<Shipyards> Your option (?) ");
  EXPECT_EQ(program().watch.PromptState, kStardockShop);
  EXPECT_TRUE(Played().empty());
  EXPECT_EQ(Pixel(300, 220), tile_colour(300, 220));
}

TEST_F(PromptWatcherTest, StardockSoundsAreChosenAtRandom) {
  std::set<std::string> heard;
  for (int visit = 0; visit < 40; ++visit) {
    // The state has to be set back on every visit, since the Stardock prompt is not accepted when
    // the state is already Stardock.
    program().watch.PromptState = kTavern;
    log_.clear();
    Feed("\r\n<StarDock> Where to? (?=Help) ");
    // Stops the test here if nothing was played, because the next line reads the first entry.
    ASSERT_EQ(Played().size(), 1u);
    heard.insert(Played()[0]);
  }
  // With equal odds, 40 visits miss one of the three sounds about 3 times in ten million.
  // Comparing whole sets also rules out any other file.
  EXPECT_EQ(heard, (std::set<std::string>{"KZSD1.snd", "KZSD2.snd", "KZSDBG.snd"}));
  // Arriving straight from the main prompt is silent.
  program().watch.PromptState = kMainPrompt;
  log_.clear();
  Feed("\r\n<StarDock> Where to? (?=Help) ");
  EXPECT_TRUE(Played().empty());
}

TEST_F(PromptWatcherTest, LeavingStardockEndsItsSound) {
  program().watch.PromptState = kStardock;
  Feed("Command [TL=00:00:00]:[12] (?=Help)? ");
  EXPECT_EQ(program().watch.PromptState, kMainPrompt);
  // The stop is logged even though this test never started a sound: it follows from the change of
  // state alone.
  EXPECT_EQ(Stops(), 1);
  EXPECT_TRUE(Played().empty());
}

// The sector display of a move, as the game sends it.
std::string SectorDisplay(int sector, const std::string& port, const std::string& warps) {
  std::string out = "\r\n<Auto Pilot Engaged>\r\n\r\nSector  : " + std::to_string(sector) +
                    " in uncharted space.\r\n";
  // An empty port leaves the whole line out, as for a sector without a port.
  if (!port.empty()) out += "Ports   : " + port + "\r\n";
  out += "Warps to Sector(s) :  " + warps + "\r\n\r\n";
  return out;
}

// It has no line break in front because SectorDisplay ends with one; a test that feeds it twice in
// a row must add its own.
constexpr const char* kPrompt = "Command [TL=00:00:00]:[274] (?=Help)? ";

TEST_F(PromptWatcherTest, MovingIntoAnUnexploredSector) {
  program().watch.PromptState = kMainPrompt;
  // Sector numbers are right-aligned in four columns, and the last-move field joins two of them
  // with " > ".
  var(18) = "  12";
  var(15) = "   1 >   12";
  Feed(SectorDisplay(274, "", "12 - (300) - 999"));
  // At the "Warps to" line: the current sector and the last-move field.
  EXPECT_EQ(var(18), " 274");
  EXPECT_EQ(var(15), "  12 >  274");
  EXPECT_TRUE(TextShows(183, 272, "  12 >  274", 14, 3));
  // The warps line alone must not write the record; that waits for the prompt.
  EXPECT_FALSE(HasData(program().universe, 274));
  // At the next main prompt the warps, parentheses ignored.
  Feed(kPrompt);
  // Each warp takes five columns, a four-column number and a blank. Six warps fill 30, and two
  // more hold the port code, blank here.
  EXPECT_EQ(Record(274), "  12  300  999                  ");
  const WarpList warps = WarpsOf(program().universe, 274);
  EXPECT_EQ(std::vector<int>(warps.begin(), warps.end()), (std::vector<int>{12, 300, 999}));
  // Only once: a later prompt leaves the record alone.
  SetRecord(program().universe, 274, "   0");
  // After the reset to "   0" the sector counts as unexplored, so warps still pending from the
  // first prompt would be written again and show up here.
  Feed("\r\n" + std::string(kPrompt));
  EXPECT_FALSE(HasData(program().universe, 274));
}

// A game of 5-column sectors: five-digit warps in 6-character slots, and a
// move between five-digit sectors shown in the last-move field without the
// blanks around its arrow, so it keeps to the field.
TEST_F(PromptWatcherTest, FiveDigitSectorsInAWideGame) {
  program().config.UniverseSize = 30000;
  CreateSectorTable(program().universe, 30000);
  CreateBustedTable(program().universe, 30000);
  program().watch.PromptState = kMainPrompt;
  var(18) = "12345";
  Feed(SectorDisplay(21068, "", "20568 - (27494) - 7"));
  EXPECT_EQ(var(18), "21068");
  EXPECT_EQ(var(15), "12345 > 21068");
  EXPECT_TRUE(TextShows(183, 272, "12345>21068", 14, 3));
  Feed("\r\nCommand [TL=00:00:00]:[21068] (?=Help)? ");
  EXPECT_EQ(Record(21068).substr(0, 18), "20568 27494     7 ");
  // Twelve characters are one too many as well.
  Feed(SectorDisplay(7, "", "21068"));
  EXPECT_EQ(var(15), "21068 >    7");
  EXPECT_TRUE(TextShows(183, 272, " 21068>   7", 14, 3));
}

TEST_F(PromptWatcherTest, TheWarpsKeepThePortClass) {
  program().watch.PromptState = kMainPrompt;
  var(18) = "  12";
  Feed(SectorDisplay(274, "Fuelbury, Class 3 (SBB)", "12 - 13 - 14 - 15 - 16 - 17"));
  Feed(kPrompt);
  // Six warps fill the warp area completely, and "Class 3" becomes P3 in the last two columns.
  EXPECT_EQ(Record(274), "  12   13   14   15   16   17 P3");
  EXPECT_EQ(var(18), " 274");
  // The last-move field was not set beforehand, so its left-hand 12 comes from the old current
  // sector.
  EXPECT_EQ(var(15), "  12 >  274");
}

TEST_F(PromptWatcherTest, MovingIntoAnExploredSector) {
  program().watch.PromptState = kMainPrompt;
  var(18) = "  12";
  SetRecord(program().universe, 274, "  12   50                     P5");
  Feed(SectorDisplay(274, "", "12 - 50 - 60"));
  Feed(kPrompt);
  EXPECT_EQ(var(18), " 274");
  // Neither the new warp 60 nor the missing port line alters a record that already has data,
  // though the move itself is still noted.
  EXPECT_EQ(Record(274), "  12   50                     P5");
}

TEST_F(PromptWatcherTest, WarpsLinesThatStoreNothing) {
  struct Case {
    const char* warps;
    const char* record;  // "" = stays unexplored
  };
  // Hyphens separate numbers even without blanks, while parentheses are simply dropped, so "5(6)7"
  // reads as 567. Empty entries are skipped, and of eight warps only the first six are kept.
  const Case cases[] = {
      {"", ""},
      {"()", ""},
      {"(0) - 1200 - 70000", ""},  // outside the universe
      {"- - 7 -", "   7                          "},
      {"12-13", "  12   13                     "},
      {"1 - 2 - 3 - 4 - 5 - 6 - 7 - 8", "   1    2    3    4    5    6 "},
      {"5(6)7", " 567                          "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.warps);
    // A fresh table makes 274 unexplored again; otherwise it would keep the warps stored by an
    // earlier row.
    CreateSectorTable(program().universe, 1000);
    program().watch.PromptState = kMainPrompt;
    var(18) = "  12";
    Feed(SectorDisplay(274, "", c.warps));
    Feed(kPrompt);
    EXPECT_EQ(var(18), " 274");
    if (std::string(c.record).empty()) {
      EXPECT_FALSE(HasData(program().universe, 274));
      EXPECT_EQ(Record(274).substr(0, 4), "   0");
    } else {
      // Compares the 30 columns of warps and leaves out the port code.
      EXPECT_EQ(Record(274).substr(0, 30), c.record);
    }
    ExpectTablesSound();
  }
}

// Sector headers that do not name a sector of the universe leave the
// current sector where it is.
TEST_F(PromptWatcherTest, UnusableSectorHeaders) {
  // The table has 1000 sectors, so 1200 and 70000 are out of range. The last header names a valid
  // sector, but the second blank before 274 keeps it from being read.
  const char* headers[] = {"Sector  : 1200 in uncharted space.", "Sector  : 70000 in space.",
                           "Sector  :", "Sector  : x", "Sector  :  274 in space."};
  for (const char* header : headers) {
    SCOPED_TRACE(header);
    program().watch.PromptState = kMainPrompt;
    // Cleared so that a warps line left pending by one header cannot affect the next.
    program().watch.WarpsPending = 0;
    var(18) = "  12";
    Feed(std::string("\r\n") + header + "\r\nWarps to Sector(s) :  1 - 2\r\n\r\n");
    EXPECT_EQ(var(18), "  12");
    Feed(kPrompt);
    // The warps of an unreadable header must not end up in the sector that is still current.
    EXPECT_FALSE(HasData(program().universe, 12));
    ExpectTablesSound();
  }
  // A header without anything after the number still names the sector.
  var(18) = "  12";
  Feed("\r\nSector  : 274\r\nWarps to Sector(s) :  1 - 2\r\n\r\n");
  EXPECT_EQ(var(18), " 274");
}

// An ether probe's report and a long-range scan display sectors that are
// not the player's: the current sector stays. The sectors a probe displays
// learn their warps at the next main prompt, as visited ones do; each of
// the sectors on the probe's way learns its own.
TEST_F(PromptWatcherTest, ProbeReportsAndScansAreNotMoves) {
  program().watch.PromptState = kMainPrompt;
  var(18) = " 274";
  var(15) = "  12 >  274";
  SetRecord(program().universe, 274, "  12                          ");
  SetRecord(program().universe, 303, " 301                          ");
  // Three displays arrive before a single main prompt, so the warps of each sector must be kept
  // apart until then. Sectors 274 and 303 already have records and must come through unchanged.
  Feed(
      "\r\nProbe entering sector : 300\r\n\r\nSector  : 300 in uncharted space.\r\n"
      "Warps to Sector(s) :  301 - 302\r\n\r\n"
      "Probe entering sector : 302\r\n\r\nSector  : 302 in uncharted space.\r\n"
      "Warps to Sector(s) :  300 - (303) - 304\r\n\r\n"
      "Probe entering sector : 303\r\n\r\nSector  : 303 in uncharted space.\r\n"
      "Warps to Sector(s) :  302 - 305\r\n\r\nProbe Self Destructs\r\n\r\n");
  Feed(kPrompt);
  EXPECT_EQ(var(18), " 274");
  EXPECT_EQ(var(15), "  12 >  274");
  EXPECT_EQ(RecordText(program().universe, 300).substr(0, 10), " 301  302 ");
  EXPECT_EQ(RecordText(program().universe, 302).substr(0, 15), " 300  303  304 ");
  // A sector already explored keeps the warps it has.
  EXPECT_EQ(RecordText(program().universe, 303).substr(0, 10), " 301      ");
  EXPECT_EQ(RecordText(program().universe, 274).substr(0, 5), "  12 ");

  Feed(
      "S\r\n\r\nLong Range Scan\r\n\r\nSector  : 12 in uncharted space.\r\n"
      "Warps to Sector(s) :  274 - 13\r\n\r\n");
  EXPECT_EQ(var(18), " 274");
  Feed(kPrompt);
  // The scan has to be over by the next main prompt, or later displays could still be taken for
  // part of it.
  EXPECT_EQ(program().watch.ScanInProgress, 0);
  EXPECT_EQ(Record(274).substr(0, 5), "  12 ");
}

// The autopilot's express flight of a recorded game (its colours left out):
// three displays in a row, the next one's port line before the prompt.
constexpr const char* kAutopilotFlight =
    "Command [TL=19931]:[2923] (?=Help)? : 924\r\n"
    "<Auto Pilot Engaged>\r\n"
    "The shortest path (3 hops, 9 turns) from sector 2923 to sector 924 is:\r\n"
    "2923 > (3575) > (476) > (924)\r\n"
    "Engage the Autopilot? (Y/N/Single step/Express) [Y] E\r\n"
    "<Auto Pilot Engaged>\r\n"
    "Auto Warping to sector 3575\r\n"
    "Sector  : 3575 in uncharted space.\r\n"
    "Warps to Sector(s) :  (439) - (476) - (1688) - (1706) - 2923 - (2980)\r\n"
    "<Auto Pilot Engaged>\r\n"
    "Auto Warping to sector 476\r\n"
    "Sector  : 476 in Ophiuchus.\r\n"
    "Ports   : Orion Reach IV, Class 7 (SSS)\r\n"
    "Warps to Sector(s) :  (924) - 3575 - (4208) - (4248) - (4678)\r\n"
    "<Auto Pilot Engaged>\r\n"
    "Auto Warping to sector 924\r\n"
    "Sector  : 924 in uncharted space.\r\n"
    "Ports   : Vega Reach V, Class 3 (SBB)\r\n"
    "Warps to Sector(s) :  476 - (1688) - (3241) - (4271)\r\n"
    "Arriving sector :924 Autopilot disengaging.\r\n"
    "Command [TL=19928]:[924] (?=Help)? :";

// Every way a sector display reaches the watchers: each display's warps go
// to the sector of its own header, and no other sector learns anything.
TEST_F(PromptWatcherTest, EachDisplayLearnsItsOwnWarps) {
  struct Learned {
    int sector;
    std::vector<int> warps;
    const char* code;  // the port code, "  " for none
  };
  struct Case {
    const char* name;
    int state;           // the location before the text
    const char* before;  // %18 before it
    std::string bytes;
    std::vector<Learned> learned;
    const char* current;  // %18 afterwards
  };
  const std::string prompt12 = "Command [TL=00:00:00]:[12] (?=Help)? ";
  const Case cases[] = {
      {"autopilot",
       kMainPrompt,
       "2923",
       kAutopilotFlight,
       {{3575, {439, 476, 1688, 1706, 2923, 2980}, "  "},
        {476, {924, 3575, 4208, 4248, 4678}, "P7"},
        {924, {476, 1688, 3241, 4271}, "P3"}},
       " 924"},
      {"move command",
       kMainPrompt,
       "  12",
       prompt12 +
           "M\r\n<Move>\r\nTo which sector [12] ? 274\r\n\r\nSector  : 274 in uncharted space.\r\n"
           "Ports   : Fuelbury, Class 3 (SBB)\r\nWarps to Sector(s) :  12 - (300)\r\n\r\n" +
           kPrompt +
           "M\r\n<Move>\r\nTo which sector [274] ? 300\r\n\r\nSector  : 300 in uncharted "
           "space.\r\nPorts   : Depot, Class 7 (SSS)\r\nWarps to Sector(s) :  274 - 301\r\n\r\n" +
           "Command [TL=00:00:00]:[300] (?=Help)? ",
       {{274, {12, 300}, "P3"}, {300, {274, 301}, "P7"}},
       " 300"},
      {"probe report",
       kMainPrompt,
       "  12",
       prompt12 +
           "E\r\nPlease enter a destination for this probe : 301\r\n"
           "Probe entering sector : 300\r\n\r\nSector  : 300 in uncharted space.\r\n"
           "Ports   : Depot, Class 7 (SSS)\r\nWarps to Sector(s) :  12 - 301\r\n\r\n"
           "Probe entering sector : 301\r\n\r\nSector  : 301 in uncharted space.\r\n"
           "Ports   : Outpost, Class 2 (BSB)\r\nWarps to Sector(s) :  300 - 302\r\n\r\n"
           "Probe Self Destructs\r\n\r\n" +
           prompt12,
       {{300, {12, 301}, "P7"}, {301, {300, 302}, "P2"}},
       "  12"},
      {"re-display",
       kMainPrompt,
       "  12",
       prompt12 +
           "D\r\n<Re-Display>\r\n\r\nSector  : 12 in The Federation.\r\n"
           "Ports   : Stargazer, Class 5 (SBS)\r\nWarps to Sector(s) :  1 - 13\r\n\r\n" +
           prompt12,
       {{12, {1, 13}, "P5"}},
       "  12"},
      // The line ends in the middle of the next display: the sector whose
      // warps line came last keeps them, the cut one learns nothing.
      {"display cut by the line's end",
       kMainPrompt,
       "  12",
       prompt12 +
           "M\r\n<Move>\r\nTo which sector [12] ? 274\r\n\r\n<Auto Pilot Engaged>\r\n\r\n"
           "Sector  : 274 in uncharted space.\r\nWarps to Sector(s) :  12 - 300\r\n\r\n"
           "<Auto Pilot Engaged>\r\n\r\nSector  : 300 in uncharted space.\r\n"
           "Ports   : Depot, Class 7 (SSS)\r\n" +
           "\r\nCommand [TL=00:00:00]:[300] (?=Help)? ",
       {{274, {12, 300}, "  "}, {300, {}, "P7"}},
       " 300"},
      {"first display after the log-in",
       kNoPromptSeen,
       "",
       "\r\nSector  : 1 in The Federation.\r\nPorts   : Sol, Class 0 (Special)\r\n"
       "Warps to Sector(s) :  2 - 3 - 4\r\n\r\nCommand [TL=00:00:00]:[1] (?=Help)? ",
       {{1, {2, 3, 4}, "P0"}},
       "   1"},
      {"first prompt after a probe's report",
       kNoPromptSeen,
       "  12",
       "\r\nProbe entering sector : 5\r\n\r\nSector  : 5 in uncharted space.\r\n"
       "Warps to Sector(s) :  2 - 3\r\n\r\nCommand [TL=00:00:00]:[12] (?=Help)? ",
       {{5, {2, 3}, "  "}},
       "  12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    program().config.UniverseSize = 5000;
    CreateSectorTable(program().universe, 5000);
    CreateBustedTable(program().universe, 5000);
    program().scrollback = ScrollBack{};
    program().watch = WatchState{};
    program().watch.PromptState = c.state;
    var(18) = c.before;
    Feed(c.bytes);
    std::set<int> learned;
    for (const Learned& l : c.learned) {
      SCOPED_TRACE(l.sector);
      const WarpList warps = WarpsOf(program().universe, l.sector);
      EXPECT_EQ(std::vector<int>(warps.begin(), warps.end()), l.warps);
      EXPECT_EQ(Record(l.sector).substr(kWarpAreaLength), l.code);
      learned.insert(l.sector);
    }
    for (int s = 1; s <= 5000; ++s) {
      if (learned.count(s) == 0) {
        EXPECT_FALSE(HasData(program().universe, s)) << s;
      }
    }
    EXPECT_EQ(var(18), c.current);
    ExpectTablesSound();
  }
}

// A macro may wait on the game with its own values in every variable (the
// robbing macros empty %10 to ask the player): storing warps touches none
// of %0 to %14, only the last move (%15) and the current sector (%18).
TEST_F(PromptWatcherTest, StoringWarpsLeavesTheMacroVariablesAlone) {
  // The flavour stays as it is: recognising today's server would set its
  // own prompt endings in %0 and %9.
  program().flavour.forced = true;
  program().watch.PromptState = kMainPrompt;
  var(18) = "  12";
  for (int n = 0; n < 15; ++n) var(n) = n == 10 ? "" : "keep " + std::to_string(n);
  Feed(SectorDisplay(274, "", "12 - 700 - 3"));
  Feed(kPrompt);
  EXPECT_EQ(Record(274).substr(0, 15), "  12  700    3 ");
  for (int n = 0; n < 15; ++n) EXPECT_EQ(var(n), n == 10 ? "" : "keep " + std::to_string(n)) << n;
}

TEST_F(PromptWatcherTest, ACurrentSectorEndingInBlanks) {
  program().watch.PromptState = kMainPrompt;
  var(18) = "274  ";
  var(15) = "  12 >  274";
  Feed(SectorDisplay(300, "", "1 - 2"));
  // With blanks at its end the field is only trimmed: 274 stays current although the display names
  // 300, and the last move is drawn as it was.
  EXPECT_EQ(var(18), "274");
  EXPECT_EQ(var(15), "  12 >  274");
  EXPECT_TRUE(TextShows(183, 272, "  12 >  274", 14, 3));
}

TEST_F(PromptWatcherTest, NoPanelAndNoLastMoveWith40Rows) {
  program().terminal.TerminalRows = 40;
  Feed("Command [TL=00:00:00]:[12] (?=Help)? ");
  EXPECT_EQ(program().watch.PromptState, kMainPrompt);
  Feed(SectorDisplay(274, "", "1 - 2"));
  EXPECT_EQ(var(18), " 274");
  // The rectangle spans both the last-move field and the panel, and all of it stays colour 0 while
  // the state and the current sector are still tracked.
  EXPECT_EQ(Lit(183, 205, 636, 293), 0);
  program().watch.PromptState = kStardock;
  Feed("<Underground> Password? ");
  EXPECT_EQ(Lit(183, 205, 636, 293), 0);
}

TEST_F(PromptWatcherTest, ThePanelKeepsTheCursor) {
  display().SetCursor(7, 33);
  LocationPanel(program());
  EXPECT_EQ(display().cursor_row(), 7);
  EXPECT_EQ(display().cursor_column(), 33);
  // Places with an empty name stay blank: the planet list's 10th place.
  program().watch.PromptState = kPlanetPrompt;
  LocationPanel(program());
  int lit = 0;
  // Places are 8 pixels apart from y 206, so the tenth is at 206 + 9 x 8 = 278. Any pixel other
  // than background colour 7 counts as lit.
  for (int y = 278; y <= 285; ++y)
    for (int x = 338; x <= 480; ++x) lit += Pixel(x, y) != 7;
  EXPECT_EQ(lit, 0);
  // The place below is still drawn, so an empty name does not end the list.
  EXPECT_TRUE(PanelKeyShows(338, 286, 'Q'));
}

}  // namespace
}  // namespace kz::test
