// The log scan and the asset listing on the game's files.

#include <string>

#include "context/program.h"
#include "core/capture.h"
#include "logscan/asset_listing.h"
#include "logscan/line_source.h"
#include "logscan/log_operations.h"
#include "logscan/log_scan.h"
#include "logscan/logscan_texts.h"
#include "logscan/mapped_file.h"
#include "platform/processors.h"
#include "sound/sound.h"
#include "ui/alerts.h"
#include "ui/graphics.h"
#include "universe/line_reader.h"
#include "universe/universe.h"

namespace kz {

namespace text = logscan_text;

namespace {
constexpr int kPleaseWaitX = 130;

// Looks at every entry instead of using the list's own count, so empty entries between stored ones
// are not counted.
int CountStored(const ScanList& list) {
  int n = 0;
  for (const std::string& entry : list.entries) n += entry.empty() ? 0 : 1;
  return n;
}
}  // namespace

// Scans the log, merges the previous .DAT into the result, and writes the new .DAT and .AST from
// it. If the log cannot be opened, the summary comes back with log_read unset and neither file is
// touched.
LogScanSummary ScanLogToFiles(Program& program, const LogscanNotice& notice) {
  LogScanSummary summary;
  Dos& dos = program.machine.dos;
  UniverseTables& universe = program.universe;
  const int size = EffectiveUniverseSize(program.config.UniverseSize);
  // Sector numbers index the table directly, so a universe of 1000 sectors needs 1001 entries. The
  // table only grows: marks already in it are kept and new ones start at 0.
  if (universe.BustedTable.size() < static_cast<size_t>(size) + 1)
    universe.BustedTable.resize(static_cast<size_t>(size) + 1, 0);

  StatsScan scan;
  // Captures notice by reference, and notice may be empty, hence the test before the call.
  scan.on_limit = [&] {
    if (notice) notice(text::kLimitsExceeded);
  };
  {
    const std::string log_name = program.GameName + ".LOG";
    MappedFile mapped;
    if (mapped.Open(dos.Resolve(log_name))) {
      // The text is a view into the mapping, so the scan has to finish inside this block. The
      // callback lets pages go in 8 MiB steps: a position of 20 MiB frees the first 16 MiB.
      ScanLogText(mapped.text(), scan, universe, size, IdleProcessors(), kLogChunkBytes,
                  [&mapped](size_t position) { mapped.ReleaseBefore(position); });
    } else {
      // Not a file that can be mapped: read it line by line.
      LineReader reader;
      if (!reader.Open(dos, log_name)) return summary;
      ReaderLines log(reader);
      ScanLogLines(log, scan, universe, size);
    }
    summary.log_read = true;
  }
  const std::string dat_name = program.GameName + ".DAT";
  // The old .DAT has to be read before ReplaceFiles overwrites it. One that is missing or cannot
  // be opened is passed over, and nothing is then carried over from it.
  if (dos.FileExists(dat_name)) {
    LineReader reader;
    if (reader.Open(dos, dat_name)) {
      ReaderLines dat(reader);
      MergePreviousDat(dat, scan, universe, size);
    }
  }
  // Sorted after the merge, so that entries from the old .DAT take their place among the new ones.
  SortFoundList(scan);
  const std::string dat_text = DatFileText(scan, universe, size);
  // The asset listing is made from the new .DAT as it will read back, and
  // both files are replaced together: their waits for the disk overlap, and
  // the directory is made durable once.
  TextLines dat_lines(dat_text);
  const AssetListing listing = AssetListingText(dat_lines, SectorWidthFor(size));
  dos.ReplaceFiles({{dat_name, dat_text}, {program.GameName + ".AST", listing.text}});
  if (listing.overflow && notice) notice(text::kLimitsExceeded);

  summary.found_entries = static_cast<int>(FoundCount(scan));
  // Personal and corporate planets are separate lists in the scan but one figure in the summary.
  summary.own_planet_lines = CountStored(scan.personal) + CountStored(scan.corporate);
  summary.fleet_entries = CountStored(scan.fleet);
  summary.fighter_entries = CountStored(scan.fighters);
  summary.armid_entries = CountStored(scan.armid);
  summary.limpet_entries = CountStored(scan.limpet);
  summary.busted_marks = scan.busted_marks;
  summary.limit_warnings = scan.limit_warnings;
  summary.asset_sectors = listing.sectors;
  return summary;
}

// Rebuilds the .AST from the .DAT on disk without scanning the log. Returns the number of sectors
// listed, or -1 when there is no .DAT or it cannot be opened; the .AST is then left alone. An
// overflow only gives a notice, and the listing is still written.
int WriteAssetListing(Program& program, const LogscanNotice& notice) {
  Dos& dos = program.machine.dos;
  const std::string dat_name = program.GameName + ".DAT";
  if (!dos.FileExists(dat_name)) return -1;
  LineReader reader;
  if (!reader.Open(dos, dat_name)) return -1;
  ReaderLines dat(reader);
  AssetListing listing = AssetListingText(dat, GameSectorWidth(program));
  if (listing.overflow && notice) notice(text::kLimitsExceeded);
  dos.ReplaceFile(program.GameName + ".AST", listing.text);
  return listing.sectors;
}

int WriteAssetListing(Program& program) {
  return WriteAssetListing(program,
                           [&](std::string_view message) { StatusAlert(program, message, 1); });
}

void ScanLogFile(Program& program) {
  Display& display = program.machine.display;
  GraphicsPrint(display, 0, text::kPleaseWait, kPleaseWaitX, kStatusTextY, kYellow, kLightBlue, 8);
  // The log must be complete, and must not grow while it is read.
  if (program.capture.CaptureOn) ToggleCapture(program);
  // Cleared whatever the toggle did. Capture is not switched on again after the scan.
  program.capture.CaptureOn = false;
  ScanLogToFiles(program, [&](std::string_view message) { StatusAlert(program, message, 1); });
  ClearStatusLine(display);
}

}  // namespace kz
