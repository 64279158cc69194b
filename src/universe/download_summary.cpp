/*
 * Counts what the universe tables hold and words it for the status line, so the figures cover the
 * whole database, not just the latest download.
 */
#include "universe/download_summary.h"

#include "context/program.h"
#include "ui/alerts.h"
#include "universe/universe.h"

namespace kz {

namespace {
// The summary stays a little longer than a notice: it has numbers to read.
constexpr int kSummaryTicks = 36;
}  // namespace

std::string DownloadSummary(const UniverseTables& tables, bool stopped) {
  int sectors = 0;
  int ports = 0;
  for (int sector = 1; sector <= SectorTableSize(tables); ++sector) {
    if (HasData(tables, sector)) ++sectors;
    // Tested apart from HasData: a sector without data still adds its port.
    if (ClassDigit(tables, sector) != ' ') ++ports;
  }
  // Only exactly 1 takes the singular, so zero reads "0 sectors, "; the percentage is the stored
  // one, not derived from these counts.
  return std::string(stopped ? kDownloadStopped : kDownloadDone) + std::to_string(sectors) +
         (sectors == 1 ? " sector, " : " sectors, ") + std::to_string(ports) +
         (ports == 1 ? " port, " : " ports, ") + std::to_string(tables.ExploredPercent) +
         "% explored";
}

void TellDownloadSummary(Program& program, bool stopped) {
  StatusNotice(program, DownloadSummary(program.universe, stopped), kSummaryTicks);
}

}  // namespace kz
