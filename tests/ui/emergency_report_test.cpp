// The emergency report on the text screen.

#include "ui/emergency_report.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/display.h"

namespace kz {
namespace {

// Rows count from 1, so row 3 starts at index 2 * kTextColumns. Trailing blanks are cut; in a
// blank row nothing is found, and npos + 1 wraps to 0, which gives an empty string.
std::string RowText(const TextScreen& screen, int row) {
  std::string text;
  for (int column = 0; column < kTextColumns; ++column)
    text.push_back(static_cast<char>(screen.chars[(row - 1) * kTextColumns + column]));
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// Looks at the first column only, which stands for the whole row.
uint8_t RowAttribute(const TextScreen& screen, int row) {
  return screen.attributes[(row - 1) * kTextColumns];
}

// Codes 5 and 255 have no text of their own here and check the fallback.
TEST(EmergencyReportTest, NamesTheErrorOfEachCode) {
  const std::pair<int, std::string> cases[] = {
      {7, "OUT OF MEMORY"},
      {9, "ARRAY LIMITS EXCEEDED"},
      {11, "YOU FOUND A BUG IN KZVIEW? Please notify me."},
      {14, "OUT OF STRING SPACE"},
      {61, "DISK IS FULL"},
      {62, "BAD DATA FILE BEING READ"},
      {5, "UNDETERMINED ERROR"},
      {255, "UNDETERMINED ERROR"},
  };
  for (const auto& [code, text] : cases) EXPECT_EQ(ErrorLineFor(code), text) << code;
}

// The odd spelling "Unfortunatly" is part of the expected text and must stay.
TEST(EmergencyReportTest, KeepsItsTextsExactly) {
  const std::vector<ReportLine> lines = EmergencyReportLines(62);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0].text, "WARNING!");
  EXPECT_EQ(lines[1].text,
            "KZVIEW has detected an error that was about to crash the program and cause");
  // The double blank after "procedures" and the trailing blank are part of it.
  EXPECT_EQ(lines[2].text,
            "the loss of your data. Instead EMERGENCY procedures  have been initiated, ");
  EXPECT_EQ(lines[3].text, "and most (if not all) data has been saved.  Unfortunatly, due to the");
  EXPECT_EQ(lines[4].text, "following error, KZVIEW has been aborted.");
  EXPECT_EQ(lines[5].text, "");
  EXPECT_EQ(lines[6].text, "BAD DATA FILE BEING READ");
}

TEST(EmergencyReportTest, PrintsEachTextOnARowOfItsOwnInItsColour) {
  TextScreen screen;
  screen.Clear();
  EmergencyReport(screen, 61);
  EXPECT_EQ(RowText(screen, 1), "WARNING!");
  EXPECT_EQ(RowAttribute(screen, 1), 0x80 | 12);  // blinking light red on black
  // The beginning is enough here, as the test above compares the full wording.
  EXPECT_EQ(RowText(screen, 2).substr(0, 6), "KZVIEW");
  EXPECT_EQ(RowText(screen, 5), "following error, KZVIEW has been aborted.");
  for (int row = 2; row <= 5; ++row) EXPECT_EQ(RowAttribute(screen, row), 15) << row;
  // The trailing blank of the third line is on the screen too.
  EXPECT_EQ(screen.chars[2 * kTextColumns + 73], ' ');
  // The third text has 74 characters, so its last blank is at column index 73. A blank could also
  // be a cell that was not printed, so the colour is checked as well.
  EXPECT_EQ(screen.attributes[2 * kTextColumns + 73], 15);
  EXPECT_EQ(RowText(screen, 6), "");
  EXPECT_EQ(RowText(screen, 7), "DISK IS FULL");
  EXPECT_EQ(RowAttribute(screen, 7), 14);
  // Seven lines were printed, the empty one included, so the cursor waits at the start of the
  // eighth row.
  EXPECT_EQ(screen.cursor_row, 8);
  EXPECT_EQ(screen.cursor_column, 1);
}

}  // namespace
}  // namespace kz
