// The trader scan and the purge of the trader file on the game's files.

#include <string>

#include "base/text.h"
#include "context/program.h"
#include "logscan/dates.h"
#include "logscan/line_source.h"
#include "logscan/log_operations.h"
#include "logscan/logscan_texts.h"
#include "logscan/trader_log.h"
#include "sound/sound.h"
#include "ui/alerts.h"
#include "ui/graphics.h"
#include "ui/status_prompt.h"
#include "universe/line_reader.h"
#include "universe/universe.h"

namespace kz {

namespace text = logscan_text;

namespace {

constexpr int kScanningX = 20;
constexpr int kViewHintX = 428;
constexpr uint32_t kReadableTicks = 36;  // about two seconds
// Two characters keep a numeric answer within the 0 to 99 days that PurgeTraderFile counts back
// from today.
constexpr int kDaysAnswerLength = 2;

// GAME.LOG -> GAME.TRD: the same base name.
std::string TraderFileOf(std::string_view log_file_name) {
  // A dot counts as the start of an extension only behind the last separator: "logs.old/GAME"
  // becomes "logs.old/GAME.TRD", not "logs.TRD".
  size_t dot = log_file_name.rfind('.');
  size_t separator = log_file_name.find_last_of("/\\");
  if (dot != std::string_view::npos && (separator == std::string_view::npos || dot > separator))
    log_file_name = log_file_name.substr(0, dot);
  return std::string(log_file_name) + ".TRD";
}

}  // namespace

// Appends one block per call, so scanning the same log twice adds its block twice. A log that
// cannot be opened returns with log_read unset and without a notice.
TraderScanSummary ScanTradersToFile(Program& program, std::string_view log_file_name,
                                    const LogscanNotice& notice) {
  TraderScanSummary summary;
  TraderScan scan;
  scan.sector_width = GameSectorWidth(program);
  {
    LineReader reader;
    if (!reader.Open(program.machine.dos, log_file_name)) return summary;
    ReaderLines log(reader);
    ScanTraderLines(log, scan);
    summary.log_read = true;
  }
  // Sorts the sightings in place and gives nothing when no stardate was set. The counts below are
  // filled in either way, so a summary can hold figures although nothing was appended.
  std::optional<std::string> block = TraderBlockText(scan);
  summary.stardate = scan.stardate;
  summary.day_old = static_cast<int>(scan.day_old.size());
  summary.sightings = static_cast<int>(scan.sightings.size());
  summary.traders = static_cast<int>(scan.traders.size());
  if (!block) {
    if (notice) notice(text::kNoDataFound);
    return summary;
  }
  program.machine.dos.AppendFile(TraderFileOf(log_file_name), *block);
  summary.appended = true;
  return summary;
}

void ScanTraders(Program& program, std::string_view log_file_name) {
  Machine& machine = program.machine;
  GraphicsPrint(machine.display, 0, text::kScanningTraders, kScanningX, kStatusTextY, kBlack,
                kLightBlue, 8);
  GraphicsPrint(machine.display, 0, text::kViewTraderFile, kViewHintX, kStatusTextY, kWhite,
                kLightBlue, 8);
  const uint32_t start = machine.clock().Ticks();
  ScanTradersToFile(program, log_file_name,
                    [&](std::string_view message) { StatusAlert(program, message, 1); });
  // The status texts stay up for about two seconds however fast the scan.
  const uint32_t elapsed = machine.clock().Ticks() - start;
  // A scan that took 10 ticks waits 26 more; one of 36 or more does not wait. Time spent showing
  // an alert counts as well.
  if (elapsed < kReadableTicks) WaitTicks(machine, static_cast<int>(kReadableTicks - elapsed));
}

// Drops the blocks in front of the first one dated after the cutoff. A missing file is reported
// before the answer is looked at, and an empty answer changes nothing.
PurgeOutcome PurgeTraderFile(Program& program, std::string_view answer) {
  Dos& dos = program.machine.dos;
  const std::string name = program.GameName + ".TRD";
  if (!dos.FileExists(name)) return PurgeOutcome::kNoFile;
  if (answer.empty()) return PurgeOutcome::kNothing;
  const std::string today = DateText(program.machine.clock().Now());
  const int days = ParseInt(answer);
  // A number of days from 0 to 99 is counted back from today; with any other number the answer
  // itself serves as the cutoff date.
  const std::string cutoff =
      days >= 0 && days <= 99 ? DateMinusDays(today, days) : std::string(answer);
  // The key has the form of the date in a block header, with its year taken from today. On
  // 06-14-2008 an answer of 4 gives "06/10/20", and keeping starts at the first header that is
  // greater as text, such as "06/11/20".
  const std::string cutoff_key = PurgeKey(cutoff, today);
  // A cutoff of today, as with 0 days, deletes the file without reading it.
  if (cutoff_key == PurgeKey(today, today)) {
    dos.DeleteFile(name);
    return PurgeOutcome::kDeleted;
  }
  std::optional<std::string> kept;
  std::optional<std::string> old;
  {
    // The block ends the reader's life before the file is deleted or replaced below.
    LineReader reader;
    if (!reader.Open(dos, name)) return PurgeOutcome::kNothing;
    ReaderLines trd(reader);
    kept = PurgedTraderText(trd, cutoff_key);
  }
  // No header was later than the cutoff, so no block is left to keep.
  if (!kept) {
    dos.DeleteFile(name);
    return PurgeOutcome::kDeleted;
  }
  old = dos.ReadFile(name);
  // The kept text is rebuilt with CR LF line ends, so it can differ from the file even when no
  // block was dropped. Only an exact match skips the write; if the old text cannot be read, the
  // file is replaced.
  if (old && *old == *kept) return PurgeOutcome::kKept;
  dos.ReplaceFile(name, *kept);
  return PurgeOutcome::kShortened;
}

// Checks for the file before asking, so that the player is not questioned about a file that is not
// there.
void PurgeTraderLog(Program& program) {
  const std::string name = program.GameName + ".TRD";
  if (!program.machine.dos.FileExists(name)) {
    StatusAlert(program, name + std::string(text::kNotInDirectory), 1);
    return;
  }
  std::string answer;
  StatusPrompt(program, text::kPurgeQuestion, answer, kDaysAnswerLength, kQuestionStyle,
               program.config.SoundOn == 1 ? 1 : 0);
  PurgeTraderFile(program, answer);
}

}  // namespace kz
