// The trader scan, the docking-time arithmetic and the purge.

#include "logscan/trader_log.h"

#include <gtest/gtest.h>

#include "logscan/line_source.h"
#include "logscan/log_operations.h"
#include "logscan_support.h"

namespace kz::test {
namespace {

// Feeds short hand-written logs through ScanTraderLines and checks the lists and the stardate that
// the TraderScan is left with, then the formatted block and the .TRD file built on them. A scan
// carries its current sector from line to line, so the order of lines within a log matters. ScanOf
// starts each log from a new scan with the default sector width. The purge tests need no scan:
// they write dated blocks straight to the file and set the clock that the cutoff is counted from.
TraderScan ScanOf(const std::string& log) {
  TraderScan scan;
  TextLines lines(log);
  ScanTraderLines(lines, scan);
  return scan;
}

// A long-layout commerce report at `time` with `trader` as its docking-log
// line.
std::string Commerce(std::string_view time, std::string_view trader) {
  // The docking line stands third after the heading, and the date is fixed, so two reports made
  // here differ only in time and trader.
  return Crlf({"Commerce report for Vega: " + std::string(time) + " Fri Jun 14, 2008", "",
               " Docking Log:", trader});
}

// The age is taken off the report's time, the seconds stay, and a part that is not named counts as
// zero. 12:30:07 AM is 0:30, so 45 minutes earlier is 23:45, or 11:45:07 PM. The hour after
// midnight comes out as 00, but noon as 12. In the garbled case 99 hours 99 minutes are 100:39;
// 1:00 less that is -99:39, and five days added give 20:21.
TEST(TraderLog, DockingTimes) {
  struct Case {
    const char* report;
    const char* trader;
    const char* docked;
  } cases[] = {
      {"12:30:07 AM", "Zyrk docked 0 hours 45 minutes ago.", "11:45:07 PM"},
      {"12:10:00 PM", "Merl docked 0 hours 15 minutes ago.", "11:55:00 AM"},
      {"09:15:00 AM", "Ross docked 2 hours 5 minutes ago.", "07:10:00 AM"},
      {"03:00:09 PM", "Ross docked 12 hours 30 minutes ago.", "02:30:09 AM"},
      {"01:00:00 PM", "Ross docked 1 hours ago.", "12:00:00 PM"},
      {"12:20:00 AM", "Ross docked 7 minutes ago.", "00:13:00 AM"},
      {"11:59:59 PM", "Ross docked just now.", "11:59:59 PM"},
      {"01:00:00 AM", "Ross docked 99 hours 99 minutes ago.",
       "08:21:00 PM"},  // garbled: still a time
  };
  for (const Case& c : cases) EXPECT_EQ(DockingTime(c.report, c.trader), c.docked) << c.trader;
}

// The morning half comes first although the log mixes the two, and each half runs from late to
// early. The heading takes the time of the last report read, 10:00:00 AM, not the latest time in
// the list.
TEST(TraderLog, SightingsAreWrittenMorningThenAfternoonLatestFirst) {
  std::string log = "Sector  : 297 in The Federation.\r\n";
  for (const char* time : {"09:15:00 AM", "11:02:10 PM", "01:30:00 PM", "10:00:00 AM"})
    log += Commerce(time, "Zyrk docked 0 hours 0 minutes ago.");
  TraderScan scan = ScanOf(log);
  EXPECT_EQ(
      TraderBlockText(scan),
      Crlf({"Trader Log for past 24 hours. Ending Stardate: 06/14/08  10:00:00 AM",
            " 297 Zyrk" + Spaces(13) + "10:00:00 AM", " 297 Zyrk" + Spaces(13) + "09:15:00 AM",
            " 297 Zyrk" + Spaces(13) + "11:02:10 PM", " 297 Zyrk" + Spaces(13) + "01:30:00 PM"}));
}

// A sector is right-aligned in the width. One with too many digits gives a blank key of that
// width, not a shortened number, which would name another sector.
TEST(TraderLog, SectorKeysInTheGamesWidth) {
  const std::string report = "Received from Deployed Fighters at 11:02:10 PM, on 06/14/08";
  struct Case {
    int width;
    std::string sector;  // as the game prints it
    std::string key;
  } cases[] = {
      {4, "297", " 297"},  {4, "9999", "9999"},   {4, "12345", "    "},
      {5, "297", "  297"}, {5, "12345", "12345"}, {5, "123456", "     "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sector + " in " + std::to_string(c.width) + " columns");
    TraderScan scan;
    // The width must be set before the first line is scanned, so ScanOf cannot be used here.
    scan.sector_width = c.width;
    const std::string log =
        Crlf({"Sector  : " + c.sector + " in space", "Traders : Vex, w/ 10 ftrs", report,
              "Fighters report " + c.sector + ": Zyrk's Scout entered."});
    TextLines lines(log);
    ScanTraderLines(lines, scan);
    EXPECT_EQ(scan.traders, (std::vector<std::string>{c.key + "  Vex, w/ 10 ftrs"}));
    // Stops the case here if the list is empty, as the next line reads its first entry.
    ASSERT_EQ(scan.sightings.size(), 1u);
    EXPECT_EQ(scan.sightings[0], c.key + " Zyrk" + Spaces(13) + "11:02:10 PM");
  }
}

// A line with hours or minutes is a sighting, and one of exactly one day goes whole into day_old.
// The 11-day case guards against finding "1 day(s)" inside "11 day(s)".
TEST(TraderLog, TraderLinesOfCommerceReports) {
  struct Case {
    const char* trader;
    const char* day_old;  // "" when none
    bool sighting;
  } cases[] = {
      {"Ross docked 1 day(s) ago.", "  12 Ross docked 1 day(s) ago.", false},
      {"Ross docked 3 day(s) ago.", "", false},
      {"Ross docked 11 day(s) ago.", "", false},
      {"No current ship docking log on file.", "", false},
      {"C  Shield points left.", "", false},
      {"You have 3 holds left.", "", false},
      {" -----  ------", "", false},
      {"A very long trader name docked 0 hours 2 minutes ago.", "", true},
  };
  for (const Case& c : cases) {
    TraderScan scan = ScanOf("Sector  : 12 in space\r\n" + Commerce("10:00:00 AM", c.trader));
    // An empty day_old in the table stands for an empty list, not for a list holding one empty
    // text.
    EXPECT_EQ(scan.day_old, std::string(c.day_old).empty() ? std::vector<std::string>{}
                                                           : std::vector<std::string>{c.day_old})
        << c.trader;
    EXPECT_EQ(scan.sightings.size(), c.sighting ? 1u : 0u) << c.trader;
  }
  // The name is cut to 15 characters and followed by two blanks, so the times line up for short
  // and long names.
  TraderScan scan = ScanOf("Sector  : 12 in space\r\n" +
                           Commerce("10:00:00 AM", "A very long trader name docked 0 hours ago."));
  EXPECT_EQ(scan.sightings, std::vector<std::string>{"  12 A very long tra  10:00:00 AM"});
}

// The date comes from the first report and the time from the last, as the second case shows: June
// 14 stays while 02:00:00 PM replaces 01:02:03 PM. A trader found without any report gives
// asterisks for the date. The heading alone is enough, even when the log ends before the docking
// line.
TEST(TraderLog, StardateFromTheReports) {
  struct Case {
    std::string log;
    std::string stardate;
  } cases[] = {
      {Crlf({"Commerce report for: 06/15/08 12:30:07 AM", "", "", "No current ship docking log."}),
       " 06/15/08  12:30:07 AM"},
      {Commerce("01:02:03 PM", "x") +
           Crlf({"Commerce report for Vega: 02:00:00 PM Sat Jul 5, 2008", "", "", "x"}),
       " 06/14/08  02:00:00 PM"},  // the report date is the first one
      {Crlf({"Commerce report for Vega: 02:00:00 PM Sat Jul 5, 2008", "", "", "x"}),
       " 07/05/08  02:00:00 PM"},
      {Crlf({"Received from Deployed Fighters at 11:02:10 PM, on 06/14/08"}),
       " 06/14/08  11:02:10 PM"},
      {Crlf({"Sector  : 5 in space", "Traders : Bob, w/ 10 ftrs"}), " **/**/**"},
      // Reports without the parts they need give no stardate.
      {Crlf({"Commerce report without a time", "", "", "Zyrk docked 0 hours ago."}), ""},
      {Crlf({"Commerce report 10:00:00 AM Fri Jun 14 2008", "", "", "x"}), ""},
      {Crlf({"Received from Deployed Fighters at 11:02:10 PM"}), ""},
      {Crlf({"Commerce report for Vega: 02:00:00 PM Sat Jul 5, 2008", ""}),
       " 07/05/08  02:00:00 PM"},
  };
  for (const Case& c : cases) EXPECT_EQ(ScanOf(c.log).stardate, c.stardate) << c.log;
}

// The line after the "Received" line gives the sector, and the name runs up to the "'s". The
// report for 881 names nobody, so it adds no sighting and leaves the current sector at 880, where
// Bob is then listed.
TEST(TraderLog, FighterReportsNameTheSectorAndTheIntruder) {
  TraderScan scan = ScanOf(Crlf({
      "Sector  : 12 in space",
      "Received from Deployed Fighters at 11:02:10 PM, on 06/14/08",
      "Fighters report 880: Captain Vex's Scout Marauder entered the sector.",
      "Received from Deployed Fighters at 11:05:00 PM, on 06/14/08",
      "Fighters report 881: nobody named",
      "Traders : Bob, w/ 10 ftrs",
  }));
  EXPECT_EQ(scan.sightings, std::vector<std::string>{" 880 Captain Vex      11:02:10 PM"});
  EXPECT_EQ(scan.traders, std::vector<std::string>{" 880  Bob, w/ 10 ftrs"});
}

// A full list of traders or day-old lines puts each new entry in its last place: traders 20 to 25
// take the twentieth in turn, and 25 remains. Sightings stop at 100, and equal ones are not
// merged, or 120 copies would leave one.
TEST(TraderLog, ListsStayWithinTheirLimits) {
  std::string log;
  for (int i = 1; i <= 25; ++i)
    log += "Sector  : 9 in space\r\nTraders : Trader " + std::to_string(i) + "\r\n";
  log += "Traders : Trader 19\r\n";  // known: it does not replace entry 20
  for (int i = 0; i < 120; ++i) log += Commerce("10:00:00 AM", "Zyrk docked 0 hours ago.");
  for (int i = 0; i < 25; ++i)
    log += Commerce("10:00:00 AM", "Ross " + std::to_string(i) + ", 1 day(s)");
  TraderScan scan = ScanOf(log);
  ASSERT_EQ(scan.traders.size(), 20u);
  EXPECT_EQ(scan.traders[18], "   9  Trader 19");
  EXPECT_EQ(scan.traders[19], "   9  Trader 25");
  EXPECT_EQ(scan.sightings.size(), 100u);
  ASSERT_EQ(scan.day_old.size(), 20u);
  EXPECT_EQ(scan.day_old[19], "   9 Ross 24, 1 day(s)");
}

// The sector key is part of the comparison, so the same trader in another sector is a new entry.
TEST(TraderLog, TheSameTraderLineTwiceGivesOneEntry) {
  TraderScan scan =
      ScanOf(Crlf({"Sector  : 297 in The Federation.", "Traders : Zyrk, w/ 2,500 ftrs",
                   "Sector  : 297 in The Federation.", "Traders : Zyrk, w/ 2,500 ftrs",
                   "Sector  : 298 in The Federation.", "Traders : Zyrk, w/ 2,500 ftrs"}));
  EXPECT_EQ(scan.traders,
            (std::vector<std::string>{" 297  Zyrk, w/ 2,500 ftrs", " 298  Zyrk, w/ 2,500 ftrs"}));
}

TEST(TraderLog, NoDataFoundLeavesTheFileAlone) {
  GameDir game;
  game.dir.Write("VOYAGE.LOG", Crlf({"Sector  : 297 in The Federation.", "Nothing else."}));
  game.dir.Write("VOYAGE.TRD", "old\r\n");
  std::vector<std::string> notices;
  TraderScanSummary summary = ScanTradersToFile(
      game.program, "VOYAGE.LOG", [&](std::string_view text) { notices.emplace_back(text); });
  EXPECT_FALSE(summary.appended);
  EXPECT_EQ(notices, std::vector<std::string>{"No Data Found"});
  EXPECT_EQ(game.dir.Read("VOYAGE.TRD"), "old\r\n");
}

// Two blocks as they follow each other in the file, three days apart, so that a cutoff can fall
// between them.
const std::string kOld =
    Crlf({"Trader Log for past 24 hours. Ending Stardate: 06/10/08  10:00:00 AM",
          " 297 Zyrk            09:15:00 AM"});
const std::string kNew =
    Crlf({"Trader Log for past 24 hours. Ending Stardate: 06/13/08  10:00:00 AM",
          " 880 Vex             09:02:10 AM"});

// A block stays only if its header is later than the cutoff day: with 1 the cutoff is 06/13, and
// kNew of that very day goes too. When no block is left the file is deleted. For "-1" the
// comparison is of texts, and "-" sorts before the digits, so every header counts as later.
TEST(TraderLog, Purge) {
  struct Case {
    const char* answer;
    PurgeOutcome outcome;
    std::string kept;  // "<missing>" when deleted
  } cases[] = {
      {"0", PurgeOutcome::kDeleted, "<missing>"},  // nothing before today is kept
      {"2", PurgeOutcome::kShortened, kNew},       // cutoff 06/12
      {"5", PurgeOutcome::kKept, kOld + kNew},     // cutoff 06/09
      {"1", PurgeOutcome::kDeleted, "<missing>"},  // cutoff 06/13: after every header
      {"", PurgeOutcome::kNothing, kOld + kNew},
      {"-1", PurgeOutcome::kKept, kOld + kNew},  // not 0..99: the answer is the cutoff text
  };
  for (const Case& c : cases) {
    // A new directory for each case, because a purge changes or deletes the file.
    GameDir game(LocalTime{.year = 1996, .month = 6, .day = 14});
    game.dir.Write("VOYAGE.TRD", kOld + kNew);
    EXPECT_EQ(PurgeTraderFile(game.program, c.answer), c.outcome) << c.answer;
    EXPECT_EQ(game.dir.Read("VOYAGE.TRD"), c.kept) << c.answer;
  }
  GameDir game;
  EXPECT_EQ(PurgeTraderFile(game.program, "3"), PurgeOutcome::kNoFile);
}

// Month and day come from the first date, the year from the second plus 12, in two digits. So
// 12-31-1999 with 01-01-2000 gives 12, not 11, and 2088 gives 2100, written 00.
TEST(TraderLog, PurgeKeys) {
  EXPECT_EQ(PurgeKey("06-12-1996", "06-14-1996"), "06/12/08");
  EXPECT_EQ(PurgeKey("12-31-1999", "01-01-2000"), "12/31/12");
  EXPECT_EQ(PurgeKey("01-01-2088", "01-01-2088"), "01/01/00");
}

}  // namespace
}  // namespace kz::test
