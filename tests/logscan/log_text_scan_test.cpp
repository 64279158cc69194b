// The log scan of a whole log in memory, cut into pieces searched on
// several threads, against the line-by-line scan: every table, every
// warning and the .DAT text must come out the same, wherever the pieces
// are cut and whatever the line ends.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "base/text.h"
#include "logscan/line_source.h"
#include "logscan/log_operations.h"
#include "logscan/log_scan.h"
#include "logscan/mapped_file.h"
#include "logscan_support.h"
#include "universe/universe.h"

namespace kz::test {
namespace {

constexpr int kSize = 1000;

// Everything a scan leaves behind, as one text, so that a difference shows
// where it is.
std::string Outcome(const StatsScan& scan, const UniverseTables& universe, int warnings,
                    int size = kSize) {
  std::string out;
  auto list = [&](const char* name, const ScanList& list) {
    out += std::string(name) + " count " + std::to_string(list.count) + "\n";
    for (size_t i = 1; i <= list.size(); ++i)
      if (!list.Entry(i).empty()) out += "  " + std::to_string(i) + " " + list.Entry(i) + "\n";
  };
  for (size_t i = 0; i < scan.found.size(); ++i)
    if (!scan.found[i].empty()) out += "found " + std::to_string(i) + " " + scan.found[i] + "\n";
  list("personal", scan.personal);
  list("corporate", scan.corporate);
  list("block", scan.block);
  list("fighters", scan.fighters);
  list("armid", scan.armid);
  list("limpet", scan.limpet);
  list("fleet", scan.fleet);
  list("inventory", scan.inventory);
  for (const std::string& statistic : scan.statistics) out += "statistic " + statistic + "\n";
  out += "header " + scan.statistics_header + "\n";
  out += "sector " + scan.current_sector_key + "\n";
  out += "limits " + std::to_string(scan.limit_warnings) + " warned " + std::to_string(warnings) +
         "\n";
  out += "busted marks " + std::to_string(scan.busted_marks) + ":";
  for (int sector = 1; sector <= size; ++sector)
    if (Busted(universe, sector)) out += " " + std::to_string(sector);
  out += "\n" + DatFileText(scan, universe, size);
  return out;
}

std::string ScanByLines(const std::string& log, int size = kSize) {
  StatsScan scan;
  int warnings = 0;
  scan.on_limit = [&] { ++warnings; };
  UniverseTables universe;
  CreateBustedTable(universe, size);
  TextLines lines(log);
  ScanLogLines(lines, scan, universe, size);
  return Outcome(scan, universe, warnings, size);
}

std::string ScanInPieces(const std::string& log, unsigned threads, size_t piece_bytes,
                         int size = kSize) {
  StatsScan scan;
  int warnings = 0;
  scan.on_limit = [&] { ++warnings; };
  UniverseTables universe;
  CreateBustedTable(universe, size);
  ScanLogText(log, scan, universe, size, threads, piece_bytes);
  return Outcome(scan, universe, warnings, size);
}

// Pieces of every small size cut lines, CR LF pairs and screens anywhere.
void ExpectSameScan(const std::string& log, const std::string& what, int size = kSize) {
  const std::string expected = ScanByLines(log, size);
  for (unsigned threads : {1u, 3u})
    for (size_t piece : {size_t{1}, size_t{2}, size_t{3}, size_t{5}, size_t{16}, size_t{61},
                         size_t{200}, size_t{4096}, kLogChunkBytes})
      ASSERT_EQ(ScanInPieces(log, threads, piece, size), expected)
          << what << ", " << threads << " threads, pieces of " << piece << " bytes";
}

std::string WithLineEnds(const std::string& crlf_text, std::string_view end) {
  std::string out;
  for (size_t i = 0; i < crlf_text.size(); ++i) {
    if (crlf_text.compare(i, 2, "\r\n") == 0) {
      out += end;
      ++i;
    } else {
      out += crlf_text[i];
    }
  }
  return out;
}

const std::string kDashes(78, '-');

// Screens that overlap, end the log or run long.
std::string AwkwardLog() {
  std::vector<std::string> lines = {
      "Sector  : 12 in uncharted space.",
      "Planets : (M) Ceres",
      "Sector  : 13 in a display inside a display.",
      "Warps to Sector(s) :  4 - 5",
      "",
      Spaces(27) + "Personal Planet Scan",
      "   Sector  : 14 in a planet scan",
      "   33  Vesta",
      Spaces(40) + "2 planets    Total fighters:   0",
      "The port Guards busted you!",
      "Sector  : 9999 in a sector out of the universe",
      "Ports   : Sol, Class 0 (Special)",
      "",
      "The port Guards busted you again.",
      "Sector  : 15 in a port of today's servers",
      "Ports   : Vega Reach V, Class 3 (SBB)",
      "Suddenly you're Busted!",
  };
  // A display longer than the block, and one longer than any read ahead.
  lines.push_back("Sector  : 20 in a long display");
  for (int i = 0; i < 40; ++i) lines.push_back("Planets : (K) Moon " + std::to_string(i));
  lines.push_back("Warps to Sector(s) :  3 - 4");
  lines.push_back("");
  lines.push_back("Sector  : 21 in a very long display");
  for (int i = 0; i < 300; ++i) lines.push_back("Sector  : 22 in it, line " + std::to_string(i));
  lines.push_back("");
  lines.push_back("<Info>");
  lines.push_back("Trader Name    : Vex");
  lines.push_back("Ship Name      : Scout");
  lines.push_back("");
  lines.push_back("Sector  : 30 in the display the log ends in");
  lines.push_back("Planets : <<< Shielded");
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// A stretch of play repeated until the found list is full and warns.
std::string LongPlay() {
  std::string text;
  for (int n = 0; n < 400; ++n) {
    const std::string sector = std::to_string(1 + n % 97);
    text += Crlf({"Command [TL=00:00:00]:[" + sector + "] (?=Help)? M", "",
                  "Sector  : " + sector + " in uncharted space."});
    if (n % 3 == 0) text += Crlf({"Ports   : Port " + sector + ", Class 0 (Special)"});
    if (n % 2 == 0) text += Crlf({"Planets : (M) World " + sector + "-" + std::to_string(n % 7)});
    text += Crlf({"Warps to Sector(s) :  " + std::to_string(n % 90 + 1), ""});
    if (n % 37 == 0) text += Crlf({"The port Guards seize your ship."});
  }
  return text;
}

TEST(LogTextScan, TheCapturedGameScansAlikeWithEveryLineEnd) {
  const std::string log = Fixture("VOYAGE.LOG");
  ASSERT_FALSE(log.empty());
  ExpectSameScan(log, "CR LF");
  ExpectSameScan(WithLineEnds(log, "\n"), "LF");
  ExpectSameScan(WithLineEnds(log, "\r"), "CR");
  ExpectSameScan(log + "\x1a", "end-of-file mark");
}

TEST(LogTextScan, OverlappingAndUnfinishedScreensScanAlike) {
  const std::string log = AwkwardLog();
  ExpectSameScan(log, "CR LF");
  ExpectSameScan(WithLineEnds(log, "\r"), "CR");
  // The last line without its end, with and without an end-of-file mark.
  ExpectSameScan(log.substr(0, log.size() - 2), "no last line end");
  ExpectSameScan(log.substr(0, log.size() - 2) + "\x1a", "mark after the last line");
}

// A screen that reads into a sector display: the display is read ahead, its
// lines are not searched there, and the screens in the part of it that the
// screen before left are found all the same.
TEST(LogTextScan, AScreenEndingInsideADisplayReadAheadScansAlike) {
  const std::string log = Crlf({
      "Sector  : 12 in uncharted space.",
      "",
      Spaces(27) + "Personal Planet Scan",
      "Sector  : 15 in the scan's display",
      "   33  Vesta",
      Spaces(40) + "2 planets    Total fighters:   0",
      "The port Guards busted you!",
      "Planets : (M) Pallas",
      "<Info>",
      "Trader Name    : Vex",
      "",
      "Sector  : 16 in the next display",
      "Ports   : Sol, Class 0 (Special)",
      "",
  });
  ASSERT_NE(ScanByLines(log).find("busted marks 1"), std::string::npos) << ScanByLines(log);
  ExpectSameScan(log, "screen into a display");
  ExpectSameScan(WithLineEnds(log, "\n"), "screen into a display, LF");
}

TEST(LogTextScan, AFullFoundListWarnsAlike) {
  const std::string log = LongPlay();
  EXPECT_EQ(ScanByLines(log).find("limits 0 "), std::string::npos) << "the list never filled";
  ExpectSameScan(log, "long play");
}

TEST(LogTextScan, TinyLogsScanAlike) {
  for (const std::string& log :
       {std::string(), std::string("\x1a"), std::string("\r\n"), std::string("\r"),
        std::string("\n\r\n\r"), std::string("Sector  : 5 in one line"),
        std::string("Sector  : 5 in one line\r"), std::string("T"), std::string("<Info>\n\n"),
        std::string("Sector  : 5 in x\r\rPlanets : (M) A\n\r\n")})
    ExpectSameScan(log, "tiny log of " + std::to_string(log.size()) + " bytes");
}

// Lines of every screen's kinds, joined at random with every line end.
TEST(LogTextScan, RandomLogsScanAlike) {
  const std::vector<std::string> pieces = {
      "Sector  : 7 in space",
      "Sector  : 8 in nebula",
      "Sector  :",
      "Planets : (M) Terra",
      "Planets : (L) Luna",
      "Ports   : Dock, Class 9 (StarDock)",
      "Ports   : Trade, Class 0 (Special)",
      "Warps to Sector(s) :  1 - 2",
      "",
      "",
      "The port Guards",
      "Suddenly you're Busted!",
      Spaces(36) + "Planet Scan",
      Spaces(37) + "Planet Scan",
      "    12   Rock" + Spaces(40) + "Total",
      "No Planets",
      Spaces(9) + "  Fighters  ",
      "   12     100  Personal",
      Spaces(19) + "Total",
      Spaces(9) + "Current Stats",
      Spaces(17) + "Mine  Scan",
      Spaces(16) + "Limpet  Scan",
      "   12   3  Personal",
      "No mines",
      "<Info>",
      "<Active Ship Scan>",
      "------------------",
      "   1  Scout Marauder        12    1  Merchant Cruiser      5",
      "Command [TL=00:00:00]:[7] (?=Help)?",
  };
  const std::vector<std::string> ends = {"\r\n", "\n", "\r"};
  std::mt19937 random(27);
  for (int round = 0; round < 60; ++round) {
    std::string log;
    const int lines = 1 + static_cast<int>(random() % 120);
    for (int i = 0; i < lines; ++i) {
      log += pieces[random() % pieces.size()];
      log += ends[random() % ends.size()];
    }
    if (random() % 3 == 0) log.resize(log.size() - 1);  // cut the last line end
    ExpectSameScan(log, "random log " + std::to_string(round));
  }
}

// Play in a 20,000-sector game: displays of five-digit sectors with planets
// and ports, busts there, a fighter and a mine scan.
std::string WidePlay() {
  std::string text;
  for (int n = 0; n < 90; ++n) {
    const std::string sector = std::to_string(n % 5 == 4 ? 1 + n : 19990 - 37 * (n % 11));
    text += Crlf({"Command [TL=00:00:00]:[" + sector + "] (?=Help)? M", "",
                  "Sector  : " + sector + " in uncharted space."});
    if (n % 3 == 0) text += Crlf({"Ports   : Port " + sector + ", Class 0 (Special)"});
    if (n % 2 == 0) text += Crlf({"Planets : (M) World " + sector});
    text += Crlf({"Warps to Sector(s) :  " + std::to_string(10000 + n) + " - 28492", ""});
    if (n % 37 == 0) text += Crlf({"The port Guards seize your ship."});
  }
  text += Crlf({"   Sector  Fighters  Personal/Corp  Mode", " =====",
                " 21068        2500  Personal  Defensive", "              2500 Total fighters",
                Spaces(11) + "Armid Mine  Scan", "   Sector  Mines",
                " ====", " 27494          25  Personal", "                25 Total", ""});
  return text;
}

TEST(LogTextScan, AWideGamesLogScansAlikeAndEndToEnd) {
  constexpr int kWide = 20000;
  const std::string log = WidePlay();
  ExpectSameScan(log, "20,000 sectors", kWide);
  ExpectSameScan(WithLineEnds(log, "\n"), "20,000 sectors, LF", kWide);

  // The batch scan of the same log as GAME.LOG writes the game's files.
  GameDir game;
  game.program.config.UniverseSize = kWide;
  game.dir.Write("VOYAGE.LOG", log);
  ASSERT_EQ(RunLogscanBatch(game.program, {"scanlog", "voyage"}), 0);
  const std::string dat = game.dir.Read("VOYAGE.DAT");
  // The later display of a sector wins, so the warps are not checked.
  for (const char* line :
       {"19990 : (M) World 19990             : 1", "19953 : Port 19953, Class 0 (Specia : 1",
        "   85 : (M) World 85                : 10084 - 28492",
        "21068        2500  Personal  Defensive", "27494          25  Personal",
        "         75      19842      19990"})
    EXPECT_NE(dat.find(std::string("\r\n") + line), std::string::npos) << line << "\n" << dat;
  const std::string ast = game.dir.Read("VOYAGE.AST");
  for (const char* line : {"19990 : 0 :    :          :       :     :     :",
                           "21068 :   :    :          :  2500 :     :     :",
                           "27494 :   :    :          :       :  25 :     :"})
    EXPECT_NE(ast.find(std::string("\r\n") + line + "\r\n"), std::string::npos) << line << "\n"
                                                                                << ast;
}

// The mapped log is the file's bytes; an empty log is an empty text, and
// what is not a readable file is refused (the scan then reads it by lines).
TEST(LogTextScan, TheMappedLogIsTheFile) {
  TempDir dir;
  const std::string bytes = AwkwardLog() + std::string(1, '\0') + "\x1a";
  MappedFile file;
  ASSERT_TRUE(file.Open(dir.Write("GAME.LOG", bytes)));
  EXPECT_EQ(file.text(), bytes);
  ASSERT_TRUE(file.Open(dir.Write("EMPTY.LOG", "")));
  EXPECT_TRUE(file.text().empty());
  EXPECT_FALSE(file.Open(dir.path() / "MISSING.LOG"));
  EXPECT_TRUE(file.text().empty());
  EXPECT_FALSE(file.Open(dir.path()));
}

// The batch scan of an empty log writes the files of a log without screens.
TEST(LogTextScan, AnEmptyLogScansToTheEmptyFiles) {
  GameDir game;
  game.dir.Write("VOYAGE.LOG", "");
  ASSERT_EQ(RunLogscanBatch(game.program, {"scanlog", "voyage"}), 0);
  StatsScan scan;
  UniverseTables universe;
  const int size = EffectiveUniverseSize(game.program.config.UniverseSize);
  CreateBustedTable(universe, size);
  EXPECT_EQ(game.dir.Read("VOYAGE.DAT"), DatFileText(scan, universe, size));
  EXPECT_TRUE(game.dir.Exists("VOYAGE.AST"));
}

}  // namespace
}  // namespace kz::test
