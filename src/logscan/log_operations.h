#pragma once
// Log analysis: the capture log (GameName + ".LOG") turned into the
// game-statistics file (".DAT"), the asset listing (".AST") and the trader
// log (".TRD"). The pure scanners are in log_scan.h, asset_listing.h and
// trader_log.h; these operations run them on the game's files and show their
// messages.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kz {

struct Program;

// Where an operation reports a warning or a message: the status line in the
// program, standard error in a batch command.
using LogscanNotice = std::function<void(std::string_view text)>;

struct LogScanSummary {
  bool log_read = false;
  int found_entries = 0;  // planets and special ports in the found list
  int own_planet_lines = 0;
  int fleet_entries = 0;
  int fighter_entries = 0;
  int armid_entries = 0;
  int limpet_entries = 0;
  int busted_marks = 0;  // sectors newly marked busted
  int limit_warnings = 0;
  int asset_sectors = -1;  // -1: no .AST written
};

// The whole scan: closes the capture, reads GameName.LOG, merges the previous
// GameName.DAT, writes the new .DAT and the .AST, marks busted sectors.
void ScanLogFile(Program& program);
// The same without the screen: messages go to `notice`, the capture is left
// alone.
LogScanSummary ScanLogToFiles(Program& program, const LogscanNotice& notice);

// Writes GameName.AST from GameName.DAT; nothing when there is no .DAT.
// Returns the number of sector lines written, -1 when nothing was written.
int WriteAssetListing(Program& program);
int WriteAssetListing(Program& program, const LogscanNotice& notice);

struct TraderScanSummary {
  bool log_read = false;
  bool appended = false;  // false: "No Data Found", the .TRD is untouched
  std::string stardate;
  int day_old = 0;
  int sightings = 0;
  int traders = 0;
};

// The trader scan of the named .LOG file; appends a block to the .TRD file
// of the same base name.
void ScanTraders(Program& program, std::string_view log_file_name);
TraderScanSummary ScanTradersToFile(Program& program, std::string_view log_file_name,
                                    const LogscanNotice& notice);

enum class PurgeOutcome { kNoFile, kNothing, kDeleted, kKept, kShortened };

// Asks for the number of days to keep and deletes the older blocks of
// GameName.TRD.
void PurgeTraderLog(Program& program);
// The purge with the answer given; today is the machine clock's date.
PurgeOutcome PurgeTraderFile(Program& program, std::string_view answer);

// `--batch scanlog GAME`, `--batch traders GAME`, `--batch purge GAME DAYS`;
// args[0] is the command word. Returns the exit status.
int RunLogscanBatch(Program& program, const std::vector<std::string>& args);

}  // namespace kz
