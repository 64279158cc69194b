#pragma once
// The emergency report: shown on the text screen when a run-time error ended
// the program, after the data has been saved.

#include <cstdint>
#include <string>
#include <vector>

namespace kz {

struct TextScreen;

struct ReportLine {
  std::string text;
  uint8_t attribute;  // text-screen attribute: colour, bit 7 blink
};

// The line that names the error of the given code.
std::string ErrorLineFor(int code);

// The report's lines in order, with their colours.
std::vector<ReportLine> EmergencyReportLines(int code);

// Prints the report for code (not 0) on the text screen, each text as a line
// of its own on black.
void EmergencyReport(TextScreen& screen, int code);

}  // namespace kz
