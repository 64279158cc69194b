#pragma once
// The graphical sector map (F5): one sector of the database in the centre,
// the sectors it warps to on a ring around it and theirs further out, drawn
// into the left and right panel in turn; P shows a port's amounts instead,
// L leaves. The caller saves and restores the console around it.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display.h"

namespace kz {

struct Program;
struct UniverseTables;

// Row k (1..6) describes the k-th warp of the mapped sector: column 1 holds
// that neighbour's number, columns 2.. the sectors the neighbour warps to in
// slot order, the mapped sector left out. An empty text means none.
struct MapNeighbours {
  std::array<std::array<std::string, 8>, 8> cells;
  std::string& at(int row, int column) {
    return cells[static_cast<size_t>(row)][static_cast<size_t>(column)];
  }
  const std::string& at(int row, int column) const {
    return cells[static_cast<size_t>(row)][static_cast<size_t>(column)];
  }
};

// What lives while the map screen is open.
struct MapScreen {
  MapNeighbours neighbours;
  ImageBlock legend;  // the legend box, put back before every map and report
};

// The colour of a sector's box, from the port class its record holds: dark
// grey without a port or for class 0, then 9, 10, 11, brown, 13, 14, 15 for
// classes 1 to 7 and light grey for 8 and 9.
int ClassColour(const UniverseTables& tables, int sector);

// The sector's warps as number texts, from its record (none when unexplored).
std::vector<std::string> MapWarpTexts(const UniverseTables& tables, int sector);

MapNeighbours BuildMapNeighbours(const UniverseTables& tables, int sector);

// The port report's line for one product of a .PRT line: `fields` is the
// line from its column 6 on, `position` 2, 14 or 26 (Fuel Ore, Organics,
// Equipment). The amount in thousands (" 12K", "2.3K", " .5K", "  0K"), a
// blank, and the percentage field.
std::string PortReportLine(std::string_view fields, int position);

// Runs the map screen until L. Leaves the 8 x 14 cells selected; the caller
// selects its own text grid again.
void ShowSectorMap(Program& program);

void DrawMapFrame(Program& program);
// Draws the map of the sector into the next panel, or the "not explored"
// message (and then leaves both panels as they were).
void DrawSectorMap(Program& program, MapScreen& screen, std::string_view sector_text);
// The amounts and percentages of the sector's port over the legend box;
// nothing when the sector has no port class or the port file lacks it.
void DrawPortReport(Program& program, std::string_view sector_text);

}  // namespace kz
