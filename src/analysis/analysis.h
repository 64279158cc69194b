#pragma once
// Navigation and analysis over the universe database: the path finder, the
// port analyses (nearby, paired and robbing ports), the warp-graph scans
// (dead ends, one-way warps, unexplored sectors nearby), the reminder note,
// and the file list and line sort of the exploration menu.
//
// Each analysis is a pure computation over the tables (or a data file) that
// returns lines, plus the menu action that asks its questions, draws its
// result window and writes its listing file. The batch commands run the
// computations without a window.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kz {

class Dos;
struct LocalTime;
struct Program;
struct UniverseTables;

// ---------------------------------------------------------------------------
// Path finder

// The level at which the menu's searches give up; a count of this many
// warps means "stopped at the limit" and is shown as 0.
inline constexpr int kPathSearchLimit = 100;

struct PathResult {
  // The formatted route ("12> 34>  567"), the unexplored-start message, or
  // empty (no route, or the search stopped at its limit).
  std::string text;
  // Warps of the route; 0 when there is none; max_depth when the search
  // stopped at its limit.
  int depth = 0;
};

// Breadth-first search over the warps from start to destination, at most
// max_depth - 1 levels deep. Paths are expanded in the order they were
// found and each sector's warps in slot order, so among equally short
// routes the one whose first differing hop comes earlier in the warp order
// wins. Unexplored sectors are entered but never left; the start counts as
// visited, so start == destination gives no route.
PathResult FindPath(const UniverseTables& tables, int start, int destination, int max_depth);

// A path line as the search builds it ("  12>  34> 567": 4-column sectors
// joined by ">") turned into the route text shown to the player.
std::string FormatRoute(std::string_view path_line);

// The two lines of the path window for a route text: a text longer than 65
// characters is broken after the last "> " that fits.
struct RouteLines {
  std::string first;
  std::string second;
};
RouteLines SplitLongRoute(std::string_view route);

// The first 4 characters of every line of the "Deployed Fighters" section
// of the .DAT file, at most `capacity` of them (a full list replaces its
// last entry). A missing file or section gives an empty list.
std::vector<std::string> ReadFighterList(const Dos& dos, std::string_view dat_name, int capacity);
// RoundEven(UniverseSize / 5): the bound of the fighter and one-way lists.
int FifthOfUniverse(int universe_size);

// What the path window shows.
struct PathWindow {
  std::string route_line;   // text row 22
  std::string second_line;  // text row 23
  std::string count;        // behind "Number of warps:"
  // Transwarp only: the standard count shown on the status line while the
  // transwarp route is calculated (empty when that step was not reached).
  std::string standard_count;
  // Transwarp without a fighter list: "No Deployed Fighters Found" follows.
  bool no_fighters = false;
};
PathWindow StandardPathWindow(const UniverseTables& tables, int start, int end);
// One transwarp jump from start to any fighter sector, then warps.
PathWindow TranswarpPathWindow(const UniverseTables& tables, int start, int end,
                               const std::vector<std::string>& fighters);
// The window's lines as text (route line, second line, "Number of warps:"
// line), for the batch commands.
std::vector<std::string> PathWindowLines(const PathWindow& window);

// The rows of the path window, top to bottom: the route line, then the
// second line broken between hops into rows of at most 65 characters, the
// last of at most 52 so that it ends before "Number of warps:". Always at
// least two rows; a long route gets more.
std::vector<std::string> PathWindowRows(const PathWindow& window);

// Menu choice 10: the standard-or-transwarp dialogue and its window.
void PathMenuAction(Program& program);

// ---------------------------------------------------------------------------
// Port analyses

// The Buy/Sell pattern of a class digit ("BBS" for '1' ... "BBB" for '8');
// the digit itself for any other class.
std::string PatternName(char class_digit);

// Sectors marked "PP" in the nearby list, index = sector number: those in a
// paired-port .BST file (none from a robbing .BST or a missing file).
std::vector<uint8_t> ReadPairedMarks(const Dos& dos, std::string_view bst_name, int universe_size);

inline constexpr int kNearbyListLimit = 700;
inline constexpr int kMaxNearbyDistance = 5;
// The ports within `distance` warps of start, nearest first: "  12 : SBB (2)",
// with " PP" behind those marked paired. Sectors without a trading port
// (class blank, 0 or 9) and the start are left out.
std::vector<std::string> NearbyPorts(const UniverseTables& tables, int start, int distance,
                                     const std::vector<uint8_t>& paired);

// Paired-port types 1 to 5 and their class lists A, B, C, D.
struct PairedPortType {
  char classes[4];
  std::string_view title;     // line 1 of the .BST, behind the date
  std::string_view subtitle;  // line 2
};
const PairedPortType& PairedType(int type);

struct ClassLists {
  std::vector<int> a, b, c, d;
};
// The ports of the type's four classes, in sector order; lists A and B hold
// at most RoundEven(UniverseSize / 10) sectors, C and D half of that.
ClassLists CollectClassLists(const UniverseTables& tables, int type, int universe_size);
// True when one of p's warp slots holds q and one of q's holds p.
bool PortsPaired(const UniverseTables& tables, int p, int q);

struct SectorPair {
  int first = 0;   // from list B or C
  int second = 0;  // its partner
};
int PairListCapacity(int universe_size);
// The pairs of list B's ports (with A, then D, and for type 4 C), appended
// to pairs; then those of list C's ports (with A, then D).
void PairListB(const UniverseTables& tables, const ClassLists& lists, int type, int capacity,
               std::vector<SectorPair>& pairs);
void PairListC(const UniverseTables& tables, const ClassLists& lists, int capacity,
               std::vector<SectorPair>& pairs);

// Port-line records: record n = columns 13-41 of the .PRT line of sector n.
// The "*" marks of a pair test its sectors' percentages there.
struct MarkedPair {
  SectorPair pair;
  bool first_marked = false;
  bool second_marked = false;
};
std::vector<MarkedPair> MarkPairs(const UniverseTables& port_lines, int type,
                                  const std::vector<SectorPair>& pairs, std::string_view threshold);
// The paired-port .BST file (CR LF lines).
// width: the game's sector width (4 or 5 columns).
std::string PairedBstText(std::string_view date, int type, const std::vector<MarkedPair>& pairs,
                          int width = 4);
// Menu choice 5 with the type already chosen: pairs, memory hand-back,
// .BST, reload. Returns false when nothing was written (no pair, no .PRT).
bool WritePairedPorts(Program& program, int type, bool show_messages);
void PairedPortsAction(Program& program);

inline constexpr int kRobbingListLimit = 300;
// The ports of the .PRT file that sell Equipment with less than 86% of it
// on hand: the 4-column sector, "*" when below 50%.
std::vector<std::string> RobbingPorts(const Dos& dos, std::string_view prt_name);
std::string RobbingBstText(std::string_view date, const std::vector<std::string>& entries);

// ---------------------------------------------------------------------------
// Warp-graph scans

// Every one-warp sector at the end of a two-way tunnel, ascending: the
// tunnel length, "-(", the port class, ") " and the sector ("3-(4)   12").
std::vector<std::string> DeadEnds(const UniverseTables& tables);
std::string DeadEndFileText(std::string_view date, const std::vector<std::string>& entries);

// Warps a -> b between explored sectors where b has no warp back to a:
// "  12  ->   34". At most `capacity` entries (a full list replaces its last).
std::vector<std::string> OneWayWarps(const UniverseTables& tables, int capacity);
std::string OneWayFileText(const std::vector<std::string>& entries);

inline constexpr int kUnexploredFrontierLimit = 900;
inline constexpr int kUnexploredResults = 20;
// The unexplored sectors nearest to an explored start (1 to 4 warps away),
// nearest first, at most 20: "*  12 (3)".
std::vector<std::string> UnexploredNearby(const UniverseTables& tables, int start);

// ---------------------------------------------------------------------------
// The date written into the listing files: MM-DD-YYYY.
std::string FileDate(const LocalTime& time);

// Entries laid out on text rows: four per row, entry i at columns[i % 4]
// (1-based), as the result windows show them.
std::vector<std::string> GridRows(const std::vector<std::string>& entries,
                                  const std::vector<int>& columns);

// The listing files as the menu actions write them (GameName + ".BST",
// ".END", ".one"). WriteDeadEnds writes nothing and returns false when no
// tunnel was found.
void WriteRobbingPorts(Program& program);
bool WriteDeadEnds(Program& program);
std::vector<std::string> WriteOneWayWarps(Program& program);

// Menu choices 4, 6, 9, 11, 8 and 14.
void NearbyPortsAction(Program& program);
void RobbingPortsAction(Program& program);
void DeadEndsAction(Program& program);
void OneWayWarpsAction(Program& program);
void UnexploredNearbyAction(Program& program);
void ReminderAction(Program& program);

// ---------------------------------------------------------------------------
// Exploration menu helpers

inline constexpr int kFileListEntries = 88;
// The file names of the current directory for the list (sound files left
// out), at most 88, into entries 1.. of a buffer of 89 entries, sorted.
// Returns the number of names.
int CollectFileList(const Dos& dos, std::vector<std::string>& view_buffer);
// Collects the names and prints them in up to four columns of 19.
int ShowFileList(Program& program, std::vector<std::string>& view_buffer);
// Sorts entries first..last (inclusive) in ascending order of their
// upper-cased texts (an iterative quicksort; equal texts keep the order
// that sort gives them).
void SortLines(std::vector<std::string>& lines, int first, int last);

// ---------------------------------------------------------------------------
// `--batch COMMAND GAME ...` for path, twpath, nearby, paired, rob,
// deadends, oneway and unexplored (args[0] = the command). Returns the exit
// status: 0 done, 1 a data file could not be read or written, 2 bad
// arguments.
int RunAnalysisBatch(Program& program, const std::vector<std::string>& args);

}  // namespace kz
