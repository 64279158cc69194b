#pragma once
// What the terminal does with received lines while the computer-interrogation
// download collects them (QuietMode 12).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "context/download_state.h"
#include "context/terminal_client.h"

namespace kz {

struct Program;

// Starts capturing a report of this kind into a temporary file for the file
// of this name (dropping any capture still open). The universe size bounds
// the report.
void OpenDownloadCapture(Program& program, const std::string& file_name, ReportKind kind,
                         int universe_size);

// How a capture ended.
enum class CaptureOutcome {
  kNotOpen,       // no capture was open
  kDropped,       // not kept: the file on disk is as it was
  kReplaced,      // the report replaced the file
  kNoReport,      // kept, but not one report line came: the old file stays
  kForeignLines,  // lines that start with a number but are no report lines
  kAboveSize,     // a report line names a sector above the universe size
  kTooLarge,      // the report outgrew the universe and was stopped
};
struct CaptureResult {
  CaptureOutcome outcome = CaptureOutcome::kNotOpen;
  ReportTally tally;
};
// Ends the capture. With keep the captured report replaces the file when
// its check passes; otherwise, or without keep, the file on disk is left as
// it was. A report stopped for its size is told as such, kept or not.
CaptureResult CloseDownloadCapture(Program& program, bool keep);

// Counts one captured line into the tally. A line whose first word is a
// number is a report line when the rest is what a report line of the kind
// holds: nothing but numbers (the sector and its warps) for the sector
// report, a line with a percentage for the port report. The widths of the
// columns do not matter.
void TallyReportLine(ReportTally& tally, ReportKind kind, std::string_view line);
// The most lines and bytes a report of a universe of this size can have.
int64_t ReportLineLimit(int universe_size);
int64_t ReportByteLimit(int universe_size);

// Writes one received line to the download file, unless the report has
// outgrown its limits (then it notes the overflow and writes nothing more).
void WriteDownloadLine(Program& program, const std::string& line);
// One step of the animation that shows the download's progress.
void DownloadAnimation(Program& program);
// The download capture as a client of the terminal: while a report is
// captured (QuietMode kQuietDownload) each line is written and the
// animation steps.
std::shared_ptr<TerminalClient> MakeDownloadClient();

}  // namespace kz
