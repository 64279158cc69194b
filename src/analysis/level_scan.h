#pragma once
// The level-diagram screen and its scanners (F6, "W"): courses plotted by the
// game's course plotter from sector 1 (level 1), from Stardock (level 2) and
// from every sector no earlier route left, to sector 1 (level 3), captured
// into the level files GAME.LV1 to .LV3; every hop of a captured route is a
// warp, and the assembly turns them into the warp file GAME.WRP.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos.h"

namespace kz {

struct Program;
struct InterrogationSession;
struct UniverseTables;

// The level file being written and the sectors reached by the current level.
struct LevelCapture {
  // The level file's latest CR LF lines; they go on to `file` (the
  // temporary that replaces the level file) whenever they pile up, so a
  // long scan keeps only a little in memory.
  std::string file_text;
  FileReplacement file;
  int64_t plot_bytes = 0;        // received during the course plot running
  bool overflowed = false;       // a plot sent more than a route can be
  std::vector<int16_t> reached;  // index = sector; 1 = a target or passed on a route

  void Reset(int universe_size) { reached.assign(static_cast<size_t>(universe_size) + 1, 0); }
  void MarkReached(int sector);
  bool Reached(int sector) const;
};

// A route element as the course plotter writes it, "123" or "(123)" for a
// sector never visited, blanks around it allowed; 0 for anything that is not
// a sector of 1..universe_size.
int RouteSector(std::string_view element, int universe_size);

// The most bytes one course plot of a universe of this size can send: a
// route through every sector, and room to spare.
int64_t PlotByteLimit(int universe_size);

// What the scanners keep of a line received while a course is plotted
// (QuietMode 6): the "FM" and "TO" prompt lines are dropped, a route line is
// written and the sectors it passes are marked reached (not its first and
// last), any other line that is neither empty nor the ":" prompt is written.
void CaptureLevelLine(LevelCapture& capture, std::string_view line, int universe_size);

// Every hop of one route ("]" and elements joined by " > ") into the scratch
// table: the hop's target joins the warps of its start unless it is there.
// Elements that are not sectors are skipped, with the hops into and out of
// them.
void AddRouteWarps(UniverseTables& scratch, std::string_view route, int universe_size);

// Every route of one level file (its lines) into the scratch table. A route
// wrapped over several lines is joined; a plot whose line begins with "]*"
// (the plotter's error) is skipped with the lines after it up to the next
// plot.
void AssembleLevelFile(UniverseTables& scratch, const std::vector<std::string>& lines,
                       int universe_size);

// The .WRP file of the scratch table: one line per sector that starts a
// hop, the sector in the table's width, a blank and the whole record (32
// characters, 38 in a game of 5-column sectors).
std::string WarpFileText(const UniverseTables& scratch);

// Saves the database, turns the sector table into the scratch table of the
// routes in the level files and, with mode 2, writes GAME.WRP from it. The
// caller writes the busted list and loads the database afterwards.
void AssembleWarps(Program& program, int mode);

// After Escape cut a course plot short: answers the plotter's "FM" / "TO"
// questions with Enter until it is back at its ":" prompt (at most three
// answers; Escape stops). Clears the session's escape flag.
void ReturnPlotterToPrompt(Program& program, InterrogationSession& session);

// F6, "W": the panel, the choice of 1 to 7 and its run.
void LevelDiagramAction(Program& program);

}  // namespace kz
