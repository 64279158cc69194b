// The log analysis as batch commands: the game's configuration and database
// are loaded as at start-up, then the scan runs without a window; warnings
// go to standard error, a short summary to standard output.

#include <cctype>
#include <iostream>
#include <string>

#include "base/text.h"
#include "context/program.h"
#include "core/config_file.h"
#include "logscan/dates.h"
#include "logscan/log_operations.h"
#include "logscan/logscan_texts.h"
#include "platform/run_error.h"
#include "universe/config_menu.h"
#include "universe/universe.h"

namespace kz {

namespace text = logscan_text;

namespace {

constexpr std::string_view kUsage =
    "usage: kzview --batch scanlog GAME\n"
    "       kzview --batch traders GAME\n"
    "       kzview --batch purge GAME DAYS   (DAYS 0 to 99)\n";

// GAME[/M] as at start-up: upper case, at most 8 characters.
void SetGame(Program& program, std::string game) {
  // The size test comes first because size() - 2 would wrap on a shorter text. "abc/m" sets the
  // mode and leaves "abc".
  if (game.size() >= 2 && game[game.size() - 2] == '/' &&
      std::toupper(static_cast<unsigned char>(game.back())) == 'M') {
    program.MajorBbsMode = 1;
    game.resize(game.size() - 2);
  }
  for (char& c : game) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // The cut comes after the suffix is off: cut first, "ABCDEFGH/M" would lose its "/M" and the
  // mode with it.
  program.GameName = game.substr(0, 8);
}

void Warn(std::string_view message) { std::cerr << "kzview: " << message << "\n"; }

// The warnings of a scan, which may be many on a long log: gathered and
// written to standard error in large pieces, the rest when the scan is over.
// A warning that repeats the one before is counted, not written again (a
// full list of found entries warns once for every screen after it, tens of
// thousands of the same line on a long log); the count follows the warning
// once a different one comes or the scan ends.
class Warnings {
 public:
  Warnings() = default;
  // Not copyable: a copy would write the gathered text a second time, and a callback from Notice
  // would still point at the first object.
  Warnings(const Warnings&) = delete;
  Warnings& operator=(const Warnings&) = delete;
  // When a scan throws, this writes the warnings gathered so far, ahead of the message the handler
  // in RunLogscanBatch prints.
  ~Warnings() { Flush(); }

  void Add(std::string_view message) {
    if (message == last_) {
      ++repeats_;
      return;
    }
    EndRepeats();
    last_ = message;
    Append(message);
    if (text_.size() >= kFlushBytes) Write();
  }
  void Flush() {
    EndRepeats();
    Write();
  }
  LogscanNotice Notice() {
    return [this](std::string_view message) { Add(message); };
  }

 private:
  void Append(std::string_view message) {
    text_ += "kzview: ";
    text_ += message;
    text_ += '\n';
  }
  void EndRepeats() {
    if (repeats_ == 0) return;
    Append("(the same warning " + std::to_string(repeats_) +
           (repeats_ == 1 ? " more time)" : " more times)"));
    repeats_ = 0;
  }
  void Write() {
    if (text_.empty()) return;
    std::cerr.write(text_.data(), static_cast<std::streamsize>(text_.size()));
    std::cerr.flush();
    text_.clear();
  }

  static constexpr size_t kFlushBytes = 32 * 1024;
  std::string text_;
  std::string last_;
  long repeats_ = 0;
};

int ScanLog(Program& program) {
  const std::string log_name = program.GameName + ".LOG";
  if (!program.machine.dos.FileExists(log_name)) {
    Warn(std::string(text::kUnableToFind) + log_name + std::string(text::kInCurrentDirectory));
    return 1;
  }
  Warnings warnings;
  LogScanSummary s = ScanLogToFiles(program, warnings.Notice());
  // Flushed before the outcome is looked at, so that the warnings come out ahead of both the error
  // message and the summary.
  warnings.Flush();
  if (!s.log_read) {
    Warn("cannot read " + log_name);
    return 1;
  }
  std::cout << log_name << " scanned: " << s.found_entries << " planets and ports found, "
            << s.own_planet_lines << " planet scan lines, " << s.fleet_entries << " ships, "
            << s.fighter_entries << " fighter lines, " << s.armid_entries + s.limpet_entries
            << " mine lines, " << s.busted_marks << " sectors newly busted\n";
  std::cout << "wrote " << program.GameName << ".DAT and " << program.GameName << ".AST ("
            << s.asset_sectors << " sectors)\n";
  return 0;
}

int Traders(Program& program) {
  const std::string log_name = program.GameName + ".LOG";
  if (!program.machine.dos.FileExists(log_name)) {
    Warn(log_name + std::string(text::kCannotBeFound));
    return 1;
  }
  Warnings warnings;
  TraderScanSummary s = ScanTradersToFile(program, log_name, warnings.Notice());
  warnings.Flush();
  if (!s.log_read) {
    Warn("cannot read " + log_name);
    return 1;
  }
  // A scan that appended nothing still counts as success, with exit code 0.
  if (!s.appended) {
    std::cout << program.GameName << ".TRD not changed\n";
    return 0;
  }
  std::cout << "appended to " << program.GameName << ".TRD: stardate" << s.stardate << ", "
            << s.day_old << " day-old entries, " << s.sightings << " sightings, " << s.traders
            << " trader lines\n";
  return 0;
}

// The days are checked as text because PurgeTraderFile takes them as text. One or two digits keep
// them within 0 to 99; "", "100" and "-1" end with the usage text and exit code 2, before the file
// is touched.
int Purge(Program& program, const std::string& days) {
  bool number = !days.empty() && days.size() <= 2;
  for (char c : days) number = number && c >= '0' && c <= '9';
  if (!number) {
    std::cerr << "kzview: DAYS must be a number from 0 to 99\n" << kUsage;
    return 2;
  }
  const std::string today = DateText(program.machine.clock().Now());
  switch (PurgeTraderFile(program, days)) {
    case PurgeOutcome::kNoFile:
      Warn(program.GameName + ".TRD" + std::string(text::kNotInDirectory));
      return 1;
    case PurgeOutcome::kDeleted:
      std::cout << program.GameName << ".TRD deleted (today " << today << ", keeping " << days
                << " days)\n";
      return 0;
    case PurgeOutcome::kShortened:
      std::cout << program.GameName << ".TRD shortened (today " << today << ", keeping " << days
                << " days)\n";
      return 0;
    case PurgeOutcome::kKept:
    case PurgeOutcome::kNothing:
      std::cout << program.GameName << ".TRD not changed (today " << today << ")\n";
      return 0;
  }
  // Each case above returns, so only a value that none of them names gets here.
  return 0;
}

}  // namespace

int RunLogscanBatch(Program& program, const std::vector<std::string>& args) {
  const std::string command = args.empty() ? std::string() : args[0];
  const size_t wanted = command == "purge" ? 3 : 2;
  if ((command != "scanlog" && command != "traders" && command != "purge") ||
      args.size() != wanted || args[1].empty()) {
    std::cerr << kUsage;
    return 2;
  }
  SetGame(program, args[1]);
  try {
    if (!LoadGameForBatch(program)) return 1;
    if (command == "scanlog") return ScanLog(program);
    if (command == "traders") return Traders(program);
    return Purge(program, args[2]);
  } catch (const RunError& error) {
    Warn(error.what());
    return 1;
  }
}

}  // namespace kz
