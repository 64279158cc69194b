#pragma once
// Reading sector numbers out of the game's lines, and finding earlier lines
// in the scroll-back. Shared by the two watchers.

#include <cstdint>
#include <string_view>

#include "base/text.h"

namespace kz {

struct Program;
struct ScrollBack;

// The number a text begins with, read the way ParseInt reads it but without
// its 16-bit wrap-around, so that "70000" is too large rather than 4464.
// Values beyond 9 digits read as 999999999.
int64_t WideNumber(std::string_view text);

// The sector number field of a sector header line ("Sector  : 274 in ..."):
// from the 11th character up to the first blank, or to the end.
std::string_view SectorHeaderField(std::string_view header);

// The index (1 = oldest) of the newest scroll-back entry beginning with
// opening, or 0 when there is none.
int NewestEntry(const ScrollBack& scroll_back, std::string_view opening);
// The same, among the entries older than entry `before`.
int NewestEntryBefore(const ScrollBack& scroll_back, std::string_view opening, int before);

// The universe size in force (the configured size, limited to 1..5000).
int UniverseSize(const Program& program);

}  // namespace kz
