/*
 * Takes sector numbers out of game text and searches the scroll-back from its newest entry down to
 * entry 1. Both searches return 0 for no match, which cannot be mistaken for an entry because
 * indices start at 1.
 */
#include "watch/watch_lines.h"

#include <algorithm>

#include "base/text.h"
#include "context/program.h"
#include "core/scrollback.h"
#include "universe/universe.h"
#include "watch/watch_texts.h"

namespace kz {

namespace {
constexpr int64_t kWideNumberLimit = 999999999;
constexpr size_t kSectorFieldStart = 10;  // the 11th character
}  // namespace

int64_t WideNumber(std::string_view text) { return ParseIntUpTo(text, kWideNumberLimit); }

std::string_view SectorHeaderField(std::string_view header) {
  if (header.size() <= kSectorFieldStart) return {};
  std::string_view field = header.substr(kSectorFieldStart);
  return field.substr(0, field.find(' '));
}

int NewestEntry(const ScrollBack& scroll_back, std::string_view opening) {
  for (int i = scroll_back.ScrollBackCount(); i >= 1; --i)
    if (StartsWith(scroll_back.Entry(i), opening)) return i;
  return 0;
}

int NewestEntryBefore(const ScrollBack& scroll_back, std::string_view opening, int before) {
  // A `before` past the end is cut to the count plus one, so the search starts at the newest
  // entry; with 1 the loop does not run.
  for (int i = std::min(before, scroll_back.ScrollBackCount() + 1) - 1; i >= 1; --i)
    if (StartsWith(scroll_back.Entry(i), opening)) return i;
  return 0;
}

int UniverseSize(const Program& program) {
  return EffectiveUniverseSize(program.config.UniverseSize);
}

}  // namespace kz
