// Fuzzes the log scanners with arbitrary capture logs: the statistics scan
// with the .DAT merge and writer, the asset listing read back from the
// written .DAT and from the input itself, the trader scan and the purge.
// Whatever the input, every scanner must finish without a crash, and the
// scan of the text in pieces must find what the line-by-line scan finds.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "logscan/asset_listing.h"
#include "logscan/line_source.h"
#include "logscan/log_scan.h"
#include "logscan/trader_log.h"
#include "universe/universe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  constexpr int kUniverseSize = 5000;

  kz::UniverseTables universe;
  kz::CreateBustedTable(universe, kUniverseSize);
  kz::StatsScan scan;
  kz::TextLines log(input);
  kz::ScanLogLines(log, scan, universe, kUniverseSize);
  {
    // The scan of the text in pieces finds the same, wherever they are cut.
    kz::UniverseTables pieces_universe;
    kz::CreateBustedTable(pieces_universe, kUniverseSize);
    kz::StatsScan pieces;
    kz::ScanLogText(input, pieces, pieces_universe, kUniverseSize, 1, 1 + size % 61);
    if (kz::DatFileText(pieces, pieces_universe, kUniverseSize) !=
            kz::DatFileText(scan, universe, kUniverseSize) ||
        pieces.limit_warnings != scan.limit_warnings || pieces.block.entries != scan.block.entries)
      __builtin_trap();
  }
  // The same text as the previous .DAT file.
  kz::TextLines previous(input);
  kz::MergePreviousDat(previous, scan, universe, kUniverseSize);
  kz::SortFoundList(scan);
  const std::string dat = kz::DatFileText(scan, universe, kUniverseSize);

  kz::TextLines written(dat);
  kz::AssetListingText(written);
  kz::TextLines raw(input);
  kz::AssetListingText(raw);

  kz::TraderScan traders;
  kz::TextLines trader_log(input);
  kz::ScanTraderLines(trader_log, traders);
  auto block = kz::TraderBlockText(traders);

  kz::TextLines trd(block ? std::string_view(*block) : input);
  kz::PurgedTraderText(trd, kz::PurgeKey(input.substr(0, 10), "06-14-1996"));
  if (size >= 22) kz::DockingTime(input.substr(0, 11), input.substr(11));
  return 0;
}
