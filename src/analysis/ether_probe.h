#pragma once
// Ether-probe route planning: the route file GAME.EP, which lists for the
// courses of levels 1 and 2 the farthest destinations and those whose routes
// pass the most unvisited sectors (level diagram, choice 7), and the route
// search (F6, "P"), which plots a course to every unexplored sector in turn,
// keeps up to 25 of them and launches a probe along each.

#include <functional>
#include <string>
#include <vector>

namespace kz {

struct Program;

inline constexpr int kMaxKeptRoutes = 25;

// The lowest hop count listed: one below the longest route, at least 1.
int HopThreshold(int max_hops);
// The lowest unvisited count listed: one below the most, within 1..5.
int UnvisitedThreshold(int max_unvisited);

// Sectors five to a line in 14-column print zones, then the line end of an
// unfinished line and one empty line.
std::string SectorListText(const std::vector<int>& sectors);

// The route-file section of one level file (its lines): level 1 (from
// sector 1) or 2 (from Stardock). Empty when the file holds no route.
// on_route is called once per route read (the progress bar).
std::string RouteFileSection(const std::vector<std::string>& lines, int level, int universe_size,
                             const std::function<void()>& on_route = {});

// Level diagram, choice 7: writes GAME.EP from GAME.LV1 and GAME.LV2.
void BuildRouteFile(Program& program);

// F6, "P": the route search and the launches.
void EtherProbeSearch(Program& program);

}  // namespace kz
