// The level scanners: the capture of plotted courses, the assembly of their
// hops into warps and the .WRP file as pure functions; then the level-diagram
// action against an in-process practice game.

#include "analysis/level_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>

#include "analysis/analysis_texts.h"
#include "analysis/practice_game.h"
#include "base/text.h"
#include "macro/run_macro.h"
#include "platform/key_script.h"
#include "platform/machine.h"
#include "platform/test_line.h"
#include "support/temp_dir.h"
#include "support/test_machine.h"
#include "universe/data_merge.h"
#include "universe/download.h"
#include "universe/universe.h"
#include "universe/universe_texts.h"

namespace kz {
namespace {

namespace text = analysis_text;

// Reads a record as slots of five characters, four for the number and one that separates it from
// the next. A slot that starts with a NUL ends the list, since unused scratch records hold NULs
// and not blanks.
std::vector<int> ScratchWarps(const UniverseTables& scratch, int sector) {
  std::vector<int> warps;
  const std::string_view record = RecordText(scratch, sector);
  for (size_t at = 0; at + 5 <= record.size() && record[at] != '\0'; at += 5)
    warps.push_back(ParseInt(record.substr(at, 4)));
  return warps;
}

// Blanks around an element and one complete pair of parentheses are accepted; anything else that
// is not a plain number gives 0, which callers can take as "no sector". The upper bound is
// inclusive: 1000 is valid in a universe of 1000, and 1001 is not.
TEST(LevelScan, RouteElementsReadAsSectorsOfTheUniverse) {
  struct Case {
    std::string element;
    int sector;
  };
  for (const Case& c : std::vector<Case>{{"123", 123},
                                         {"(789)", 789},
                                         {" (5) ", 5},
                                         {" 17", 17},
                                         {"1000", 1000},
                                         {"1001", 0},  // beyond the universe
                                         {"0", 0},
                                         {"", 0},
                                         {"(12", 0},
                                         {"12a", 0},
                                         {"F", 0},
                                         {"*** Error", 0},
                                         {"-5", 0}}) {
    SCOPED_TRACE(c.element);
    EXPECT_EQ(RouteSector(c.element, 1000), c.sector);
  }
}

TEST(LevelScan, CaptureKeepsRoutesAndOtherTextAndMarksTheSectorsPassed) {
  struct Case {
    std::string line;
    std::string written;  // "" when the line is dropped
    std::vector<int> reached;
  };
  const std::vector<Case> cases = {
      {"FM > 5", "", {}},
      {"  TO > 1", "", {}},
      {":", "", {}},
      {":F", "", {}},
      {"", "", {}},
      {"F", "F", {}},
      {"*** Error - No route within range from sector 5 to sector 1", "*** Error", {}},
      // The first and the last sector of a line are not marked.
      {"1 > 2 > (3) > 4", "1 > 2 > (3) > 4", {2, 3}},
      // A line that wraps ends in an arrow: its last sector is passed.
      {"1 > 20 > (30) >", "1 > 20 > (30) >", {20, 30}},
      {"(7) > 8", "(7) > 8", {}},
      // Elements that are not sectors are skipped.
      {"1 > x > 9999 > 12 > 13", "1 > x > 9999 > 12 > 13", {12}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    LevelCapture capture;
    capture.Reset(100);
    CaptureLevelLine(capture, c.line, 100);
    if (c.written.empty()) {
      EXPECT_EQ(capture.file_text, "");
    } else {
      EXPECT_EQ(capture.file_text.substr(0, c.written.size()), c.written);
    }
    if (!c.written.empty()) {
      EXPECT_TRUE(EndsWith(capture.file_text, "\r\n"));
    }
    std::vector<int> reached;
    for (int s = 1; s <= 100; ++s)
      if (capture.Reached(s)) reached.push_back(s);
    EXPECT_EQ(reached, c.reached);
  }
}

// The name doubles as the suffix of the generated test name, so it must be unique in the suite and
// consist of letters, digits or underscores.
struct AssemblyCase {
  std::string name;
  std::vector<std::string> lines;
  std::map<int, std::vector<int>> warps;  // every sector with warps
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// AssemblyCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const AssemblyCase& c, std::ostream* out) { *out << c.name; }

class AssemblyTest : public ::testing::TestWithParam<AssemblyCase> {};

// Looks at all 1000 records and not just the expected ones, so a warp filed under a wrong sector
// fails the case too. An untouched record is known by its leading NUL.
TEST_P(AssemblyTest, HopsOfTheLevelFileBecomeWarps) {
  const AssemblyCase& c = GetParam();
  UniverseTables scratch;
  CreateScratchTable(scratch, 1000);
  AssembleLevelFile(scratch, c.lines, 1000);
  std::map<int, std::vector<int>> warps;
  for (int s = 1; s <= 1000; ++s)
    if (RecordText(scratch, s)[0] != '\0') warps[s] = ScratchWarps(scratch, s);
  EXPECT_EQ(warps, c.warps);
}

// The first line is the level's heading, and a "]" opens a new plot. An element that is no sector
// breaks the chain on both sides: "1 > x > 3 > 4" yields 3 to 4 but not 1 to 3. After a plotter
// error everything up to the next "]" is ignored, so "8 > 9" leaves no warp. A hop met again is
// stored once, and a seventh different warp, here 1 to 8, is dropped because a record has six
// slots.
INSTANTIATE_TEST_SUITE_P(
    LevelFiles, AssemblyTest,
    ::testing::Values(
        AssemblyCase{"OneRoute", {"Level 1", "]1 > 2 > 3"}, {{1, {2}}, {2, {3}}}},
        AssemblyCase{"FirstLineWithoutMark",
                     {"Level 1", "]F", "1 > 2 > 3", "]1 > 4"},
                     {{1, {2, 4}}, {2, {3}}}},
        // The hop from the last sector of a line to the first of the next
        // is a warp too.
        AssemblyCase{"WrappedOnce",
                     {"Level 1", "]1 > 2 >", "3 > 4", "]1 > 5"},
                     {{1, {2, 5}}, {2, {3}}, {3, {4}}}},
        AssemblyCase{"WrappedTwice",
                     {"Level 1", "]1 > 2 >", "3 > 4 >", "5 > 6", "]1 > 7"},
                     {{1, {2, 7}}, {2, {3}}, {3, {4}}, {4, {5}}, {5, {6}}}},
        AssemblyCase{
            "Parentheses", {"Level 3", "](789) > (790) > 1", ""}, {{789, {790}}, {790, {1}}}},
        AssemblyCase{"PlotterErrorSkippedToTheNextPlot",
                     {"Level 1", "]1 > 2", "]*** Error - No route", "8 > 9", "]1 > 3"},
                     {{1, {2, 3}}}},
        AssemblyCase{"SameHopOnce",
                     {"Level 1", "]1 > 2 > 3", "]1 > 2 > 4", "]1 > 2 > 3 > 5"},
                     {{1, {2}}, {2, {3, 4}}, {3, {5}}}},
        AssemblyCase{"ElementsThatAreNoSectors",
                     {"Level 1", "]1 > x > 3 > 4", "]1 > 9999 > 5", "]1 > 6 >"},
                     {{3, {4}}, {1, {6}}}},
        AssemblyCase{"EmptyPlotsJoinTheNext", {"Level 2", "]]]5 > 6"}, {{5, {6}}}},
        AssemblyCase{"NoRoute", {"Level 1", "]F", "]*** Error"}, {}},
        AssemblyCase{
            "SixWarpsAtMost",
            {"Level 1", "]1 > 2", "]1 > 3", "]1 > 4", "]1 > 5", "]1 > 6", "]1 > 7", "]1 > 8"},
            {{1, {2, 3, 4, 5, 6, 7}}}}),
    [](const ::testing::TestParamInfo<AssemblyCase>& info) { return info.param.name; });

// A game of 5-column sectors: five-digit route elements, 6-character slots
// and 5-column .WRP lines, which a merge reads back as the same warps.
TEST(LevelScan, FiveDigitRoutesInAWideGame) {
  EXPECT_EQ(RouteSector("29999", 30000), 29999);
  EXPECT_EQ(RouteSector("(20568)", 30000), 20568);
  EXPECT_EQ(RouteSector("30001", 30000), 0);
  EXPECT_EQ(RouteSector("123456", 30000), 0);

  LevelCapture capture;
  capture.Reset(30000);
  CaptureLevelLine(capture, "]1 > 20568 > (27494) > 28492", 30000);
  EXPECT_TRUE(capture.Reached(20568));
  EXPECT_TRUE(capture.Reached(27494));

  UniverseTables scratch;
  CreateScratchTable(scratch, 30000);
  AssembleLevelFile(scratch, {"Level 1", "]1 > 20568 > (27494) > 28492", "]1 > 20568 > 7"}, 30000);
  const std::string wrp = WarpFileText(scratch);
  EXPECT_EQ(wrp, "    1 20568 " + std::string(32, ' ') + "\r\n" + "20568 27494     7 " +
                     std::string(26, ' ') + "\r\n" + "27494 28492 " + std::string(32, ' ') +
                     "\r\n");

  UniverseTables tables;
  CreateSectorTable(tables, 30000);
  std::vector<std::string> lines;
  std::istringstream in(wrp);
  for (std::string line; std::getline(in, line);) lines.push_back(line.substr(0, line.size() - 1));
  MergeWarpLines(tables, lines, 30000);
  const WarpList warps = WarpsOf(tables, 20568);
  EXPECT_EQ(std::vector<int>(warps.begin(), warps.end()), (std::vector<int>{27494, 7}));
}

// Sectors come in ascending order, and those without warps, such as 1000 here, get no line. Warps
// keep the order in which they were found, so 123 precedes 5. Both lines are 37 characters before
// the CR LF: 14 + 23 for sector 7 and 9 + 28 for sector 123.
TEST(LevelScan, WarpFileLinesHoldTheWholeRecordBlankPadded) {
  UniverseTables scratch;
  CreateScratchTable(scratch, 1000);
  AssembleLevelFile(scratch, {"Level 1", "]7 > (123) > 1000", "]7 > 5"}, 1000);
  EXPECT_EQ(WarpFileText(scratch), "   7  123    5" + std::string(23, ' ') + "\r\n" + " 123 1000" +
                                       std::string(28, ' ') + "\r\n");
}

// The plotter brought back to its prompt while the game has gone silent:
// the wait ends after the silence limit instead of lasting for ever.
TEST(LevelScan, ASilentPlotterIsNotWaitedForForEver) {
  test::TempDir dir;
  auto machine = MakeTestMachine(dir.path());
  auto owned = std::make_unique<TestLine>();
  TestLine* line = owned.get();
  machine->SetSerial(std::move(owned));
  Program program(*machine, Options{});
  program.terminal.CurrentLine = "To which sector? ";
  // 2000 ticks are 110 seconds: the keys go on far beyond the limit.
  machine->SetKeyScript(ParseKeyScript("{WAIT 2000}"));
  InterrogationSession session(StepScriptCommand);
  const int64_t start_ms = machine->clock().MonotonicMs();
  ReturnPlotterToPrompt(program, session);
  EXPECT_TRUE(session.escaped());
  EXPECT_EQ(line->TakeSent(), "\r");
  EXPECT_GE(machine->clock().MonotonicMs() - start_ms, 15000);
  EXPECT_LT(machine->clock().MonotonicMs() - start_ms, 18000);
}

// --- The action, against the practice universe ---

constexpr int kSectors = 200;
constexpr int kSeed = 7;

std::vector<test::AnsweringHost::Watched> WatchedTexts() {
  std::vector<test::AnsweringHost::Watched> watched;
  for (std::string_view alert :
       {text::kMappingAborted, text::kRunLevelsFirst, text::kRunLevel1Or2First,
        universe_text::kNeedOnLine, text::kPlotTooLarge}) {
    watched.push_back({std::string(alert), test::AlertX(std::string(alert))});
  }
  for (int level = 1; level <= 3; ++level) {
    const std::string done = "Level " + std::to_string(level) + " - All Done!";
    watched.push_back({done, test::AlertX(done)});
  }
  return watched;
}

// Runs the level-diagram action against a generated universe of 200 sectors. A test queues its
// keys before calling the action, because the call returns only when the action is over, and
// afterwards examines what was sent on the line, which alerts were seen and which files exist.
class LevelDiagramTest : public ::testing::Test, public test::PracticeGameFixture {
 protected:
  LevelDiagramTest() : PracticeGameFixture(kSectors, kSeed, 30, WatchedTexts()) {}

  // The plots sent: the sector after each "F" and the one after that.
  std::vector<std::pair<int, int>> Plots() const {
    std::vector<std::pair<int, int>> plots;
    // The bound is written as i + 2 < size so that it cannot wrap below zero on an empty list. It
    // also leaves out a plot that was broken off before both sectors were sent.
    for (size_t i = 0; i + 2 < line->sent.size(); ++i)
      if (line->sent[i] == "F")
        plots.emplace_back(ParseInt(line->sent[i + 1]), ParseInt(line->sent[i + 2]));
    return plots;
  }
  // Counts a character in the whole file; counting "]" gives the number of plots captured.
  size_t Count(const std::string& name, char c) const {
    const std::string file = dir.Read(name);
    return static_cast<size_t>(std::count(file.begin(), file.end(), c));
  }
};

TEST_F(LevelDiagramTest, ErasingNothingKeepsLevelOneAndGoesOnToLevelTwo) {
  WriteGameFiles(true);
  dir.Write("GAME.LV1", "Level 1\r\n]1 > 2\r\n");
  // Choice 4, proceed, keep level 1.
  Type("4Y\rN\r");
  LevelDiagramAction(*program);
  EXPECT_EQ(dir.Read("GAME.LV1"), "Level 1\r\n]1 > 2\r\n");
  EXPECT_TRUE(StartsWith(dir.Read("GAME.LV2"), "Level 2\r\n"));
  // Level 1 is reported as done too, although its file was only kept and no course from its sector
  // was plotted.
  EXPECT_EQ(host->seen, (std::vector<std::string>{"Level 1 - All Done!", "Level 2 - All Done!"}));
  // Every course of level 2 starts at Stardock.
  const auto plots = Plots();
  ASSERT_FALSE(plots.empty());
  for (const auto& [from, to] : plots) EXPECT_EQ(from, universe.stardock);
  // Back at the Computer prompt, displayed and watched again.
  EXPECT_EQ(program->terminal.QuietMode, 0);
  EXPECT_EQ(line->sent.back(), "Q");
  EXPECT_NE(program->terminal.CurrentLine.find("Computer command"), std::string::npos);
}

// Courses run from sector 1 up to sector 200 in order, and the course from 1 to itself is sent
// like the others. One "]" per plot in the file shows that no capture was lost or split.
TEST_F(LevelDiagramTest, LevelThreeAloneCoursesEverySectorToSectorOne) {
  WriteGameFiles(false);
  Type("3Y\r");
  LevelDiagramAction(*program);
  const auto plots = Plots();
  ASSERT_EQ(plots.size(), static_cast<size_t>(kSectors));
  for (int s = 1; s <= kSectors; ++s) {
    EXPECT_EQ(plots[static_cast<size_t>(s - 1)], std::make_pair(s, 1));
  }
  const std::string lv3 = dir.Read("GAME.LV3");
  EXPECT_TRUE(StartsWith(lv3, "Level 3\r\n"));
  EXPECT_TRUE(EndsWith(lv3, "\r\n\r\n"));
  EXPECT_EQ(Count("GAME.LV3", ']'), static_cast<size_t>(kSectors));
  EXPECT_EQ(host->seen, std::vector<std::string>{"Level 3 - All Done!"});
  // The database is back: the explored sectors have their warps.
  EXPECT_TRUE(program->universe.holds_database);
  EXPECT_EQ(WarpsOf(program->universe, 1).size(), static_cast<int>(universe.At(1).warps.size()));
}

TEST_F(LevelDiagramTest, EscapeInAPlotAbortsTheLevelAndBringsThePlotterBack) {
  WriteGameFiles(true);
  // Counting to five lets four plots finish first, so the abort strikes a level that has already
  // captured text. The level files must be absent all the same, or a later run could take a
  // partial level for a complete one.
  int plots = 0;
  // Escape while the plotter waits for the sector to plot to.
  line->on_send = [&](const std::string& sent) {
    if (sent == "F" && ++plots == 5) machine->keyboard.Push("\x1b");
  };
  Type("5Y\r");
  LevelDiagramAction(*program);
  EXPECT_FALSE(dir.Exists("GAME.LV1"));
  EXPECT_FALSE(dir.Exists("GAME.LV2"));
  EXPECT_EQ(host->seen, std::vector<std::string>{std::string(text::kMappingAborted)});
  // The plotter was answered until its prompt, then left.
  ASSERT_GE(line->sent.size(), 3u);
  EXPECT_EQ(line->sent[line->sent.size() - 1], "Q");
  EXPECT_EQ(line->sent[line->sent.size() - 2], "\r");
  EXPECT_NE(program->terminal.CurrentLine.find("Computer command"), std::string::npos);
}

// The practice game, but from the fifth course plot on the board floods
// with a route that never ends, up to kMost bytes.
class FloodingPracticeLine : public test::PracticeLine {
 public:
  static constexpr uint64_t kMost = 16u << 20;
  using PracticeLine::PracticeLine;
  int BytesWaiting() override {
    return flooding && flooded < kMost ? 1 : PracticeLine::BytesWaiting();
  }
  uint8_t ReadByte() override {
    if (!flooding || flooded >= kMost) return PracticeLine::ReadByte();
    static constexpr std::string_view kPiece = " 12 > 13 > 14 > (15) >\r\n";
    return static_cast<uint8_t>(kPiece[flooded++ % kPiece.size()]);
  }
  bool flooding = false;
  uint64_t flooded = 0;
};

// A board that floods in the middle of a level scan: the scan is stopped
// once the plot has sent more than any route of the universe can be, the
// level file is not written, and what was kept stays small.
TEST_F(LevelDiagramTest, AFloodInAPlotStopsTheScan) {
  WriteGameFiles(true);
  auto flooding_owner = std::make_unique<FloodingPracticeLine>(universe, 30);
  FloodingPracticeLine& flooding = *flooding_owner;
  machine->SetSerial(std::move(flooding_owner));
  line = &flooding;
  int plots = 0;
  flooding.on_send = [&](const std::string& sent) {
    if (sent == "F" && ++plots == 5) flooding.flooding = true;
  };
  // A key script still running: more keys may come, so the flood does not
  // end the run.
  machine->SetKeyScript(ParseKeyScript("{WAIT 65536}"));
  Type("1Y\r");
  LevelDiagramAction(*program);
  EXPECT_LT(flooding.flooded, static_cast<uint64_t>(PlotByteLimit(kSectors)) + (64u << 10));
  EXPECT_FALSE(dir.Exists("GAME.LV1"));
  EXPECT_EQ(host->seen, (std::vector<std::string>{std::string(text::kPlotTooLarge),
                                                  std::string(text::kMappingAborted)}));
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
}

TEST_F(LevelDiagramTest, ChoicesNeedTheLineOrTheLevelsBefore) {
  WriteGameFiles(false);
  struct Case {
    std::string keys;
    bool carrier;
    std::vector<std::string> seen;
  };
  for (const Case& c : std::vector<Case>{
           {"6", true, {std::string(text::kRunLevelsFirst)}},
           {"7", true, {std::string(text::kRunLevel1Or2First)}},
           {"1", false, {std::string(universe_text::kNeedOnLine)}},
           {"5Y\rn", false, {std::string(universe_text::kNeedOnLine)}},
           {"x", true, {}},
       }) {
    SCOPED_TRACE(c.keys);
    // All cases share one host, one line and one keyboard, so what an earlier case left there is
    // cleared before the next one is judged.
    host->seen.clear();
    line->sent.clear();
    line->carrier = c.carrier;
    Type(c.keys);
    LevelDiagramAction(*program);
    EXPECT_EQ(host->seen, c.seen);
    EXPECT_TRUE(line->sent.empty());
    // A refused choice may leave keys unread, and the next case would take them as its own
    // answers.
    machine->keyboard.Clear();
  }
  // A refusal must come before the output file is created; even an empty one would fail here.
  EXPECT_FALSE(dir.Exists("GAME.WRP"));
  EXPECT_FALSE(dir.Exists("GAME.EP"));
}

TEST_F(LevelDiagramTest, AnswerNToTheWarningEndsBeforeTheGameIsAsked) {
  WriteGameFiles(false);
  Type("1n\r");
  LevelDiagramAction(*program);
  EXPECT_TRUE(line->sent.empty());
  EXPECT_FALSE(dir.Exists("GAME.LV1"));
}

// Levels 1, 2 and 3, the .WRP and its merge: the assembled warps are the
// hops of the courses the game plotted, and they are the universe's own.
TEST_F(LevelDiagramTest, AllThreeLevelsGiveTheTrueWarpsOfEveryPlottedRoute) {
  WriteGameFiles(true);
  Type("5Y\r");
  LevelDiagramAction(*program);
  EXPECT_EQ(host->seen, (std::vector<std::string>{"Level 1 - All Done!", "Level 2 - All Done!",
                                                  "Level 3 - All Done!"}));
  const auto plots = Plots();
  Type("6");
  LevelDiagramAction(*program);
  ASSERT_TRUE(dir.Exists("GAME.WRP"));

  std::map<int, std::set<int>> hops;
  std::set<int> level1_sectors = {1};
  for (size_t i = 0; i < plots.size(); ++i) {
    const auto [from, to] = plots[i];
    const std::vector<int> route = practice::ShortestPath(universe, from, to);
    ASSERT_FALSE(route.empty()) << from << " > " << to;
    for (size_t h = 0; h + 1 < route.size(); ++h) hops[route[h]].insert(route[h + 1]);
    if (from == 1) level1_sectors.insert(route.begin(), route.end());
  }
  // Level 1 reaches every sector that a course from sector 1 can reach.
  for (int s = 1; s <= kSectors; ++s) {
    if (!practice::ShortestPath(universe, 1, s).empty()) {
      EXPECT_TRUE(level1_sectors.count(s)) << s;
    }
  }
  // Levels 1 and 2 plot far fewer courses than there are sectors.
  EXPECT_LT(plots.size(), static_cast<size_t>(2 * kSectors));

  std::map<int, std::set<int>> assembled;
  std::istringstream wrp(dir.Read("GAME.WRP"));
  for (std::string entry; std::getline(wrp, entry);) {
    ASSERT_EQ(entry.size(), 38u) << entry;  // 4 + 1 + 32 and the CR
    const int sector = ParseInt(entry.substr(0, 4));
    for (size_t at = 5; at < 35; at += 5)  // the six slots
      if (const int warp = SectorFieldNumber(entry.substr(at, 4)); warp > 0)
        assembled[sector].insert(warp);
  }
  EXPECT_EQ(assembled, hops);
  for (const auto& [from, targets] : hops)
    for (const int to : targets) EXPECT_TRUE(universe.HasWarp(from, to)) << from << " > " << to;

  MergeDataFile(*program, "GAME.WRP");
  WriteBustedList(*program);
  LoadDatabase(*program, false);
  for (const auto& [from, targets] : hops) {
    const WarpList merged = WarpsOf(program->universe, from);
    const std::set<int> warps(merged.begin(), merged.end());
    for (const int to : targets) EXPECT_TRUE(warps.count(to)) << from << " > " << to;
    for (const int to : warps) EXPECT_TRUE(universe.HasWarp(from, to)) << from << " > " << to;
  }
}

// Today's servers: the computer enters interrogation with "^" and leaves it
// with "Q"; level 1 plots every course through it.
class TodaysLevelDiagramTest : public ::testing::Test, public test::PracticeGameFixture {
 protected:
  TodaysLevelDiagramTest()
      : PracticeGameFixture(kSectors, kSeed, 30, WatchedTexts(), practice::Flavour::kToday) {}
};

TEST_F(TodaysLevelDiagramTest, LevelOnePlotsThroughTheCaret) {
  WriteGameFiles(true);
  Type("1Y\r");
  LevelDiagramAction(*program);
  EXPECT_EQ(host->seen, std::vector<std::string>{"Level 1 - All Done!"});
  ASSERT_GE(line->sent.size(), 3u);
  EXPECT_EQ(line->sent[0], "c");
  EXPECT_EQ(line->sent[1], "^");
  EXPECT_EQ(line->sent[2], "F");
  const std::string lv1 = dir.Read("GAME.LV1");
  EXPECT_TRUE(StartsWith(lv1, "Level 1\r\n"));
  EXPECT_GT(std::count(lv1.begin(), lv1.end(), ']'), 10);
  // Left with "Q": ": ENDINTERROG", then the Computer prompt again.
  EXPECT_EQ(line->sent.back(), "Q");
  EXPECT_EQ(program->terminal.QuietMode, 0);
  EXPECT_NE(program->terminal.CurrentLine.find("Computer command [TL="), std::string::npos);
}

}  // namespace
}  // namespace kz
