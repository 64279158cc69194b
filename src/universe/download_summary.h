#pragma once
// The words at the end of a download: what the database now holds.

#include <string>

namespace kz {

struct Program;
struct UniverseTables;

inline constexpr const char* kDownloadDone = "Download done: ";
inline constexpr const char* kDownloadStopped = "Download stopped: ";

// "Download done: 412 sectors, 130 ports, 41% explored" (or "stopped" when
// Escape cut it short): the sectors with warps and the ports the database
// holds, and its explored share.
std::string DownloadSummary(const UniverseTables& tables, bool stopped);

// Shows the summary on the status line, without sound.
void TellDownloadSummary(Program& program, bool stopped);

}  // namespace kz
