#pragma once
// The trader scan and the purge of the trader file as pure functions over
// lines: what was seen of other traders in a capture log, the block that is
// appended to the .TRD file, and which part of a .TRD file a purge keeps.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "logscan/line_source.h"

namespace kz {

inline constexpr size_t kTraderListSize = 20;
inline constexpr size_t kSightingListSize = 100;
inline constexpr size_t kDayOldListSize = 20;

struct TraderScan {
  // The game's sector width (4 or 5): the width of every sector key below.
  int sector_width = 4;
  std::string current_sector_key;
  std::string stardate;     // the latest game date and time seen
  std::string report_date;  // from the first dated commerce report
  // Sector key + two blanks + a sector display's trader line after its
  // first 10 characters.
  std::vector<std::string> traders;
  // 33 characters (34 in a 5-column game): sector key, blank, name (15),
  // two blanks, time (11).
  std::vector<std::string> sightings;
  // Sector key, blank, a commerce report's trader line of a day ago.
  std::vector<std::string> day_old;
};

// Reads the capture log to its end.
void ScanTraderLines(LineSource& log, TraderScan& scan);

// When a trader docked: the report time ("hh:mm:ss AM") less the hours and
// minutes the trader line gives, as "hh:mm:ss AM" or "... PM".
std::string DockingTime(std::string_view report_time, std::string_view trader_line);

// The block for the .TRD file, CR LF line ends; nothing when the log gave no
// stardate. Sorts the sightings by time.
std::optional<std::string> TraderBlockText(TraderScan& scan);

// The key a purge compares block headers with: characters 1-2 and 4-5 of
// the cutoff date and the year part of today's date (MM-DD-YYYY) plus 12.
std::string PurgeKey(std::string_view cutoff, std::string_view today);

// The .TRD text a purge keeps: from the first block header whose date
// (characters 48-55) is later, as text, than the cutoff key; nothing when
// there is no such header (the file is deleted).
std::optional<std::string> PurgedTraderText(LineSource& trd, std::string_view cutoff_key);

}  // namespace kz
