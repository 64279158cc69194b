#pragma once
// The fill pattern of the console's location panel: six rows of four
// colour-plane bytes (plane 0 first): a light grey field with a diamond
// lattice of white and dark grey dots.
//
// A pattern fill anchors the tile at the screen origin: pixel (x, y) takes
// its colour from row y % 6, bit 7 - x % 8 of each plane byte, wherever the
// fill starts. The panel therefore looks the same however often, and from
// whichever point, it is refilled.

#include <array>
#include <cstdint>

#include "platform/display.h"

namespace kz {

inline constexpr std::array<uint8_t, 24> PanelTile = {
    0xBF, 0xBF, 0xBF, 0x48, 0xDF, 0xDF, 0xDF, 0x24, 0xEF, 0xEF, 0xEF, 0x12,
    0xFD, 0xFD, 0xFD, 0x12, 0xFB, 0xFB, 0xFB, 0x24, 0xF7, 0xF7, 0xF7, 0x48};

// PanelTile as the display's pattern tile.
inline PatternTile PanelPattern() {
  PatternTile tile;
  for (size_t row = 0; row < PanelTile.size() / 4; ++row)
    tile.rows.push_back({PanelTile[4 * row], PanelTile[4 * row + 1], PanelTile[4 * row + 2],
                         PanelTile[4 * row + 3]});
  return tile;
}

}  // namespace kz
