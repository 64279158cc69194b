/*
 * Builds the emergency report as a list of coloured lines and prints it. Composing needs no
 * screen, and the printing loop just walks the finished list, so wording, order and colours can
 * change without touching the output code.
 */
#include "ui/emergency_report.h"

#include "platform/display.h"
#include "platform/run_error.h"

namespace kz {

namespace {

// Bit 7 makes the text blink and the low bits hold colour 12, together 0x8C.
constexpr uint8_t kBlinkingLightRed = 0x80 | 12;

constexpr const char* kWarning = "WARNING!";
constexpr const char* kExplanation[] = {
    "KZVIEW has detected an error that was about to crash the program and cause",
    "the loss of your data. Instead EMERGENCY procedures  have been initiated, ",
    "and most (if not all) data has been saved.  Unfortunatly, due to the",
    "following error, KZVIEW has been aborted.",
};

}  // namespace

std::string ErrorLineFor(int code) {
  switch (code) {
    case error_code::kOutOfMemory:
      return "OUT OF MEMORY";
    case error_code::kArrayLimits:
      return "ARRAY LIMITS EXCEEDED";
    case error_code::kDivisionByZero:
      return "YOU FOUND A BUG IN KZVIEW? Please notify me.";
    case error_code::kOutOfStringSpace:
      return "OUT OF STRING SPACE";
    case error_code::kDiskFull:
      return "DISK IS FULL";
    case error_code::kBadDataFile:
      return "BAD DATA FILE BEING READ";
    // A code without a case of its own still yields a text, so the report always has its error
    // line.
    default:
      return "UNDETERMINED ERROR";
  }
}

std::vector<ReportLine> EmergencyReportLines(int code) {
  std::vector<ReportLine> lines;
  lines.push_back({kWarning, kBlinkingLightRed});
  for (const char* text : kExplanation) lines.push_back({text, kWhite});
  // An empty text still takes a row: EmergencyReport starts a new line for it even with the cursor
  // at column 1.
  lines.push_back({"", kYellow});
  lines.push_back({ErrorLineFor(code), kYellow});
  return lines;
}

void EmergencyReport(TextScreen& screen, int code) {
  for (const ReportLine& line : EmergencyReportLines(code)) {
    // Set before printing, as Print is given no colour of its own.
    screen.attribute = line.attribute;
    screen.Print(line.text);
    // A text that filled the row has already moved the cursor on.
    if (line.text.empty() || screen.cursor_column != 1) screen.NewLine();
  }
}

}  // namespace kz
