// The line watcher: game lines in through the terminal, database updates,
// variables, icons, sounds and flashes out.

#include "watch/line_watcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/speaker.h"
#include "watch_fixture.h"

namespace kz::test {
namespace {

using Strings = std::vector<std::string>;

constexpr const char* kHeader274 = "Sector  : 274 in uncharted space.";
constexpr const char* kPortClass3 = "Ports   : Fuelbury, Class 3 (SBB)";

class LineWatcherTest : public WatchFixture {
 protected:
  // Blank lines so that the next line lands on the given row.
  void MoveToRow(int row) {
    while (display().cursor_row() < row) Feed("\r\n");
  }
  std::string Port(int sector) {
    return std::string(RecordText(program().universe, sector).substr(30));
  }
};

TEST(TriggerFilterTest, FirstTwoCharactersAnywhereInTheFilter) {
  struct Case {
    const char* line;
    bool passes;
  };
  const Case cases[] = {
      {"Ports   : Sol", true}, {"Sector  : 1", true}, {"oPerator", true},  // "oP" spans two pairs
      {"hWhat", true},         {"-=-=-=-", true},     {"<Attack>", true}, {"Warps to", false},
      {"Command ", false},     {"xy", false},         {"", false},        {"  Ports", false},
  };
  for (const Case& c : cases) EXPECT_EQ(PassesTriggerFilter(c.line), c.passes) << c.line;
}

// Whether a port line makes the displayed sector the current one depends on
// what came before the sector header; the class is stored in every case.
TEST_F(LineWatcherTest, PortLineStoresTheClassAndTracksTheMove) {
  struct Case {
    const char* name;
    Strings before_header;
    bool moves;
  };
  const Case cases[] = {
      {"own move", {"Command [TL=00:00:00]:[12] (?=Help)? M", ""}, true},
      {"ether probe", {"Probe entering sector : 274", ""}, false},
      {"re-display", {"<Re-Display>", ""}, false},
      {"probe three lines up", {"Probe entering sector : 274", "", ""}, true},
      {"long range scan",
       {"Long Range Scan", "", "Select (H)olo Scan or (D)ensity Scan? H", ""},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    program().watch.ScanInProgress = 0;
    CreateSectorTable(program().universe, 1000);
    var(18) = "  12";
    var(15) = "   1 >   12";
    for (const std::string& line : c.before_header) FeedLine(line);
    FeedLine(kHeader274);
    FeedLine("Beacon  : FedSpace, FedLaw Enforced");
    FeedLine(kPortClass3);
    EXPECT_EQ(Port(274), "P3");
    EXPECT_FALSE(HasData(program().universe, 274));  // the warps come at the prompt
    EXPECT_EQ(var(19), "Class 3");
    if (c.moves) {
      EXPECT_EQ(var(18), " 274");
      EXPECT_EQ(var(15), "  12 >  274");
    } else {
      EXPECT_EQ(var(18), "  12");
      EXPECT_EQ(var(15), "   1 >   12");
    }
  }
}

TEST_F(LineWatcherTest, TheMainPromptEndsALongRangeScan) {
  program().watch.PromptState = kMainPrompt;
  var(18) = "  12";
  FeedLine("Long Range Scan");
  FeedLine(kHeader274);
  FeedLine(kPortClass3);
  EXPECT_EQ(var(18), "  12");
  Feed("Command [TL=00:00:00]:[12] (?=Help)? ");
  EXPECT_EQ(program().watch.ScanInProgress, 0);
  FeedLine("M");
  FeedLine("Sector  : 275 in uncharted space.");
  FeedLine("Ports   : Zeta, Class 5 (SBS)");
  EXPECT_EQ(var(18), " 275");
  EXPECT_EQ(Port(275), "P5");
}

TEST_F(LineWatcherTest, ASectorBeyondTheUniverseIsNotStored) {
  struct Case {
    int universe;
    const char* header;
    int wrapped;          // where a 16-bit reading of the number would land
    bool inside = false;  // the number is a sector of the universe after all
  };
  const Case cases[] = {
      {1000, "Sector  : 1200 in uncharted space.", 0},
      {1000, "Sector  : 1001 in uncharted space.", 0},
      {5000, "Sector  : 70000 in uncharted space.", 4464},
      {5000, "Sector  : 123456789012 in uncharted space.", 0},
      // The universe's last sector is one of its sectors.
      {1000, "Sector  : 1000 in uncharted space.", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    log_.clear();
    program().config.UniverseSize = c.universe;
    CreateSectorTable(program().universe, c.universe);
    CreateBustedTable(program().universe, c.universe);
    program().config.PortAlert1 = "Class 3";
    var(18) = "  12";
    MoveToRow(10);
    FeedLine(c.header);
    FeedLine(kPortClass3);
    if (c.inside) {
      EXPECT_EQ(var(18), "1000");
      EXPECT_EQ(Port(1000), "P3");
      EXPECT_EQ(Played(), Strings{});
      EXPECT_NE(Lit(616, 0, 639, 199), 0);  // the port alert's icon
      ExpectTablesSound();
      continue;
    }
    EXPECT_EQ(Played(), Strings{"kzvbuz.snd"});
    EXPECT_EQ(Tunes(), Strings{"l16 b g"});  // the alert's tune, not the port alert's
    EXPECT_EQ(var(18), "  12");
    EXPECT_EQ(var(19), "Class 3");
    if (c.wrapped != 0) {
      EXPECT_EQ(Port(c.wrapped), "  ");
    }
    EXPECT_EQ(Lit(616, 0, 639, 199), 0);  // no alert icon
    ExpectTablesSound();
  }
}

TEST_F(LineWatcherTest, WithoutASectorHeaderOnlyTheClassAndTheAlert) {
  program().config.PortAlert1 = "Class 9";
  var(18) = "  12";
  MoveToRow(10);
  FeedLine("Ports   : Stardock, Class 9 (Special)");
  EXPECT_EQ(var(19), "Class 9");
  EXPECT_EQ(var(18), "  12");
  EXPECT_EQ(Tunes(), (Strings{"L4<<T180MN", "MNG8MSB8>D8G8MN<"}));
  ExpectTablesSound();
  for (int s = 1; s <= 1000; ++s) ASSERT_EQ(Port(s), "  ") << s;
}

TEST_F(LineWatcherTest, StardockAlertIconAndTunes) {
  program().config.PortAlert1 = "Class 9";
  program().config.PortAlert2 = "Class 5";
  MoveToRow(9);
  FeedLine("Sector  : 17 in The Federation.");
  FeedLine("Ports   : Stardock, Class 9 (Special)");
  // The port line is on row 10: icon reference y = 60, the box covers
  // (616, 58)-(638, 79) and its lower edge meets the bottom of row 10.
  EXPECT_EQ(Port(17), "P9");
  EXPECT_EQ(Pixel(616, 58), 11);
  EXPECT_EQ(Pixel(638, 79), 8);
  EXPECT_EQ(Pixel(616, 79), 8);
  EXPECT_EQ(Pixel(627, 68), kAlertIconColour);  // the sprite replaces the fill
  EXPECT_EQ(Pixel(616, 80), 0);
  EXPECT_EQ(Tunes(), (Strings{"L4<<T180MN", "MNG8MSB8>D8G8MN<"}));

  log_.clear();
  FeedLine("Sector  : 18 in The Federation.");
  FeedLine("Ports   : Mars, Class 4 (SSB)");
  EXPECT_TRUE(Tunes().empty());
}

// Icons: the box's lower edge meets the bottom of the line's row; the
// reference y is 8r - 28 for the cursor row r after the line feed, at least
// 1, and 171 instead of 180.
TEST_F(LineWatcherTest, MinesIconBesideItsLine) {
  struct Case {
    int line_row;
    bool to_row_25;  // the board moves the cursor to row 25 before the line feed
    int box_bottom;
  };
  // The last: y 180 becomes 171, so the box ends at y 190; the terminal
  // then scrolls up by one row, taking the box to 182.
  const Case cases[] = {{10, false, 79}, {1, false, 20}, {5, false, 39}, {24, true, 182}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line_row);
    display().FilledBox(0, 0, 639, 349, 0);
    Feed("\x1b[H");
    program().terminal.line_row = 1;
    MoveToRow(c.line_row);
    Feed("Mines   : 10 (Type 1 Armid) (NOT yours!)");
    if (c.to_row_25) Feed("\x1b[25;1H");
    Feed("\r\n");
    const int top = c.box_bottom - 21;
    EXPECT_EQ(Pixel(569, c.box_bottom), 8);  // shadow
    EXPECT_EQ(Pixel(547, c.box_bottom - 1), 15);
    EXPECT_EQ(Pixel(547, c.box_bottom + 1), 0);
    if (top >= 0) {
      EXPECT_EQ(Pixel(547, top), 15);
    }
    // The sprite (colour 5) combined by exclusive-or with the red fill.
    EXPECT_EQ(Pixel(558, c.box_bottom - 5), kMinesIconColour ^ 4);
  }
}

TEST_F(LineWatcherTest, IconsAndTheirSounds) {
  struct Case {
    const char* line;
    int prompt_state;
    int x, y;  // a pixel inside the icon
    int colour;
    std::vector<int> tones;
    Strings tunes;
  };
  // Every line is on row 10 (box (x, 58)-(x + w, 79)).
  const Case cases[] = {
      {"Planets : (M) Terra", 0, 603, 70, kPlanetIconColour ^ 10, {6000, 5000, 6000, 5000}, {}},
      {"Ships   : Flyer [Owned by] Someone",
       0,
       530,
       70,
       kShipsIconColour ^ 9,
       {500, 750, 1000, 1250, 1500, 1750, 2000},
       {}},
      {"Traders : Someone, w/ 300 ftrs",
       1,
       580,
       70,
       kTraderIconColour,
       {},
       {">>", "O0MST180G8P8.MNA16P32MSB-8.P32G"}},
      {"Aliens  : Someone",
       1,
       580,
       70,
       kTraderIconColour,
       {},
       {">>", "O0MST180G8P8.MNA16P32MSB-8.P32G"}},
      {"Ferrengi: Someone",
       1,
       580,
       70,
       kTraderIconColour,
       {},
       {">>", "O0MST180G8P8.MNA16P32MSB-8.P32G"}},
      // Traders are only shown at the main prompt.
      {"Traders : Someone, w/ 300 ftrs", 2, 580, 70, 0, {}, {}},
      // A mines line must end in "(NOT yours!)".
      {"Mines   : 10 (Type 1 Armid) (belong to your Corp)", 0, 558, 70, 0, {}, {}},
  };
  for (int sound_on : {1, 0}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.line) + (sound_on ? " sound on" : " sound off"));
      program().config.SoundOn = sound_on;
      program().watch.PromptState = c.prompt_state;
      display().FilledBox(0, 0, 639, 199, 0);
      Feed("\x1b[10;1H");
      log_.clear();
      FeedLine(c.line);
      EXPECT_EQ(Pixel(c.x, c.y), c.colour);
      EXPECT_EQ(Tunes(), sound_on ? c.tunes : Strings{});
      // A tune's notes are tones too; the other icons play plain tones.
      if (c.tunes.empty()) {
        EXPECT_EQ(Tones(), sound_on ? c.tones : std::vector<int>{});
      } else {
        EXPECT_EQ(Tones().empty(), !sound_on);
      }
    }
  }
}

TEST_F(LineWatcherTest, SoundCues) {
  struct Case {
    const char* line;
    Strings files;  // with the sound driver
  };
  const Case cases[] = {
      {"Blasting off from the surface", {"kzvwarp.snd"}},
      {"-=-=-=- TransWarp Drive Engaging -=-=-=-", {"kzvwarp.snd"}},
      {"You bring your ship to a halt", {"kzalpha1.snd"}},
      {"Security code accepted", {"kzvtran.snd"}},
      {"You lost 10 fighters", {"kzvphsr1.snd"}},
      {"You launch a mine", {"kzvphsr1.snd"}},
      {"<Attack>", {"kzvbatl.snd"}},
      {"The battle is over", {"kzvbatl.snd"}},
      {"The grizzled old trader", {"kzsit.snd"}},
      {"Expansion of the universe", {"KZVgenis.snd"}},
      {"Quasar Blast!", {"kzvtorp1.snd"}},
      {"Photon Missile launched", {"kzvtorp1.snd"}},
      {"As you gaze", {"kzvtorp1.snd"}},
      {"Alfred Noble", {"kzcine.snd"}},
      {"Pornamouth", {"kzcine.snd"}},
      {"The Nimoy", {"kzcine.snd"}},
      {"Life Support failing", {"kzvtorp1.snd"}},
      {"Enter message", {"kzvhail.snd"}},
      {"Send radio message", {"kzvhail.snd"}},
      {"Disruptor launched", {"kzvtorp1.snd"}},
      {"Greetings Human", {"KZVHUMN.snd"}},
      {"oPen the pod bay doors", {}},  // passes the filter, matches nothing
      {"Photon Mission", {}},
  };
  for (int sound_on : {1, 0}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.line);
      program().config.SoundOn = sound_on;
      log_.clear();
      FeedLine(c.line);
      EXPECT_EQ(Played(), sound_on ? c.files : Strings{});
    }
  }
}

TEST_F(LineWatcherTest, ALineMatchingNoRuleChangesNothing) {
  var(18) = " 274";
  FeedLine(kHeader274);
  const std::vector<std::string> vars_before(program().vars.values.begin(),
                                             program().vars.values.end());
  const auto table_before = program().universe.SectorTable;
  MoveToRow(10);
  FeedLine("oPs, nothing here");
  EXPECT_TRUE(log_.empty());
  EXPECT_EQ(Lit(500, 0, 639, 199), 0);
  EXPECT_EQ(std::vector<std::string>(program().vars.values.begin(), program().vars.values.end()),
            vars_before);
  EXPECT_EQ(program().universe.SectorTable, table_before);
  EXPECT_EQ(ElapsedMs(), 0);
}

TEST_F(LineWatcherTest, BustedPortIsMarked) {
  for (int sound_on : {1, 0}) {
    SCOPED_TRACE(sound_on);
    program().config.SoundOn = sound_on;
    display().FilledBox(0, 0, 639, 199, 0);
    Feed("\x1b[1;1H");
    program().terminal.line_row = 1;
    SetBusted(program().universe, 274, 1);
    MoveToRow(11);
    FeedLine(kHeader274);
    FeedLine(kPortClass3);
    // The port line is on row 12, r = 13: yellow box x 325..408, y 87..95,
    // the letters by exclusive-or in blue from column 42.
    EXPECT_EQ(Pixel(325, 87), 14);
    EXPECT_EQ(Pixel(408, 95), 14);
    EXPECT_EQ(Pixel(409, 90), 0);
    EXPECT_TRUE(CellShows(328, 88, '<', 1, 14));
    EXPECT_TRUE(CellShows(344, 88, 'B', 1, 14));
    EXPECT_TRUE(CellShows(400, 88, '>', 1, 14));
    EXPECT_EQ(display().cursor_row(), 13);
    EXPECT_EQ(display().cursor_column(), 1);
    EXPECT_EQ(Port(274), "P3");
  }
}

TEST_F(LineWatcherTest, ThePortGuardsBustThePlayerHere) {
  struct Case {
    const char* current;
    int busted;  // 0: none
  };
  const Case cases[] = {{" 274", 274}, {"", 0}, {"1200", 0}, {"70000", 0}, {"   0", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current);
    CreateBustedTable(program().universe, 1000);
    var(18) = c.current;
    FeedLine("The port Guards catch you in the act!");
    int busted = 0;
    for (int s = 1; s <= 1000; ++s)
      if (Busted(program().universe, s)) busted = s;
    EXPECT_EQ(busted, c.busted);
    // The last-theft field shows the current sector.
    if (c.busted != 0) {
      EXPECT_TRUE(TextShows(581, 307, c.current, 14, 3));
    }
  }
}

TEST_F(LineWatcherTest, TheftsAreRemembered) {
  struct Case {
    const char* line;
    int rows;
    bool theft;
  };
  const Case cases[] = {
      {"For robbing this port you receive 300 experience", 24, true},
      {"For stealing from this port you receive 30 experience", 24, true},
      {"For robbing this port you receive 300 experience", 40, true},
      {"For blowing up the port", 24, false},
      {"For your info", 24, false},
      {"For ", 24, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line) + " " + std::to_string(c.rows));
    display().FilledBox(0, 0, 639, 349, 0);
    program().terminal.TerminalRows = c.rows;
    var(29) = "";
    var(18) = " 274";
    FeedLine(c.line);
    EXPECT_EQ(var(29), c.theft ? " 274" : "");
    if (c.theft && c.rows == 24) {
      EXPECT_EQ(Pixel(580, 306), 3);
      EXPECT_EQ(Pixel(614, 314), 3);
      EXPECT_TRUE(TextShows(581, 307, " 274", 14, 3));
    } else {
      EXPECT_EQ(Lit(580, 306, 614, 314), 0);
    }
  }
}

// The white flashes and the flicker are shown only without a carrier (the
// replay of a recording); the rings always. A flash runs on the clock while
// the terminal goes on, and ends on a black background.
TEST_F(LineWatcherTest, FlashesOnlyOffLine) {
  struct Case {
    const char* line;
    bool carrier;
    int32_t baud;
    bool flashes;
  };
  const Case cases[] = {
      {"You lost 10 fighters", false, 2400, true},
      {"You lost 10 fighters", true, 2400, false},
      {"Expansion", false, 2400, true},
      {"Expansion", true, 2400, false},
      {"Quasar Blast!", false, 2400, true},
      {"Quasar Blast!", true, 9600, false},
      {"For blowing up the port", false, 2400, true},
      {"For blowing up the port", true, 2400, false},
      {"Life Support failing", true, 2400, false},
      {"Life Support failing", true, 9600, true},
      {"Life Support failing", false, 2400, true},
  };
  program().config.SoundOn = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line) + (c.carrier ? " on-line " : " off-line ") +
                 std::to_string(c.baud));
    line_->SetCarrier(c.carrier);
    program().config.BaudRate = c.baud;
    const int64_t before = ElapsedMs();
    FeedLine(c.line);
    EXPECT_EQ(ElapsedMs(), before);
    EXPECT_EQ(machine_->animating(), c.flashes);
    EXPECT_TRUE(RunScreenEffects());
    EXPECT_EQ(display().PaletteRegister(0), 0);
  }
}

TEST_F(LineWatcherTest, TheFlickerColourCarriesOn) {
  program().config.SoundOn = 0;
  line_->SetCarrier(false);
  // The colours run 0..6 (7 and above start again at 0): 100 steps from 0
  // end on 2, the next 100 on 4.
  FeedLine("For blowing up the port");
  EXPECT_EQ(program().watch.flicker_colour, 2);
  FeedLine("For blowing up the port");
  EXPECT_EQ(program().watch.flicker_colour, 4);
  line_->SetCarrier(true);
  FeedLine("For blowing up the port");
  EXPECT_EQ(program().watch.flicker_colour, 4);
}

TEST_F(LineWatcherTest, DisruptorRingsAlways) {
  program().config.SoundOn = 0;
  display().FilledBox(480, 50, 620, 180, 2);
  FeedLine("Disruptor launched!");
  ASSERT_TRUE(RunScreenEffects());
  EXPECT_EQ(Pixel(570, 110), 0);  // the rings leave black where they passed
  EXPECT_EQ(Pixel(620, 180), 2);
}

// Lines that begin like a game line but end early, are endless or carry
// numbers that do not parse: nothing crashes and nothing out of range is
// stored.
TEST_F(LineWatcherTest, WhatTheBoardSendsCannotHurt) {
  const std::string long_digits(3000, '9');
  const Strings lines = {
      "Ports   :",
      "Ports   : X, Class",
      "Ports   : X, Class Z",
      "Ports   : Class 3",
      "Sector  :",
      "Sector  : ",
      "Ports   : X, Class 3 (SBB)",
      "Sector  : -5 in space",
      "Ports   : X, Class 4",
      "Sector  : 2x7 in space",
      "Ports   : X, Class 6",
      "Sector  : " + long_digits,
      "Ports   : X, Class 7 (SSS)",
      "Sector  : 99999",
      "Ports   : X, Class 7 (SSS)",
      "Mines",
      "Mines(NOT yours!)",
      "For",
      "For rob",
      "The port G",
      "Fo",
      "F",
      "P",
      std::string(100000, 'P'),
      "Ports   : " + std::string(100000, 'C') + "Class 5",
      "Sector  : 12" + std::string(50000, ' ') + "x",
      "Ports   : Y, Class 2 (BSB)",
      std::string("Ports   :\0Class 1", 17),
      "Traders",
      "Planets",
      "Ships  ",
  };
  program().watch.PromptState = kMainPrompt;
  for (const std::string& line : lines) {
    SCOPED_TRACE(line.substr(0, 40));
    FeedLine(line);
    ExpectTablesSound();
  }
  // "2x7" reads as 2, and "12" followed by blanks is sector 12; nothing
  // else was stored.
  EXPECT_EQ(Port(2), "P6");
  EXPECT_EQ(Port(12), "P2");
  EXPECT_EQ(var(18), "  12");
  for (int s = 1; s <= 1000; ++s)
    if (s != 2 && s != 12) {
      EXPECT_EQ(Port(s), "  ") << s;
    }
}

// The player moves into a sector above the universe size: %18 cannot name
// it and still holds the sector before. A bust or a theft reported there
// must not be filed under that previous sector; the reconfigure alert is
// shown instead. The next move inside the universe files them again.
TEST_F(LineWatcherTest, NothingIsFiledUnderTheSectorBeforeOneBeyondTheUniverse) {
  struct Case {
    const char* display;
    const char* report;
  };
  const std::string with_port = std::string("Sector  : 1200 in uncharted space.\r\n") +
                                kPortClass3 + "\r\nWarps to Sector(s) :  12 - 13\r\n\r\n";
  const std::string without_port =
      "Sector  : 1200 in uncharted space.\r\nWarps to Sector(s) :  12 - 13\r\n\r\n";
  const Case cases[] = {
      {with_port.c_str(), "The port Guards catch you in the act!"},
      {without_port.c_str(), "The port Guards catch you in the act!"},
      {with_port.c_str(), "For robbing this port you receive 300 experience"},
      {without_port.c_str(), "For stealing from this port you receive 30 experience"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.display) + c.report);
    CreateBustedTable(program().universe, 1000);
    program().watch.PromptState = kMainPrompt;
    program().watch.current_sector_above_universe = false;
    var(18) = "  12";
    var(29) = "";
    display().FilledBox(580, 306, 614, 314, 0);
    MoveToRow(5);
    Feed(c.display);
    Feed("Command [TL=00:00:00]:[1200] (?=Help)? ");
    EXPECT_EQ(var(18), "  12");
    log_.clear();
    Feed("\r\n");
    FeedLine(c.report);
    for (int s = 1; s <= 1000; ++s) EXPECT_FALSE(Busted(program().universe, s)) << s;
    EXPECT_EQ(var(29), "");
    EXPECT_FALSE(TextShows(581, 307, "  12", 14, 3));
    EXPECT_EQ(Played(), Strings{"kzvbuz.snd"});

    // Back inside the universe the report is filed where the player is.
    MoveToRow(5);
    Feed("Sector  : 13 in uncharted space.\r\nWarps to Sector(s) :  12\r\n\r\n");
    Feed("Command [TL=00:00:00]:[13] (?=Help)? \r\n");
    FeedLine(c.report);
    const bool bust = std::string_view(c.report).substr(0, 8) == "The port";
    EXPECT_EQ(Busted(program().universe, 13), bust);
    EXPECT_EQ(var(29), bust ? "" : "  13");
    EXPECT_TRUE(TextShows(581, 307, "  13", 14, 3));
  }
}

}  // namespace
}  // namespace kz::test
