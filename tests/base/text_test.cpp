#include "base/text.h"

#include <gtest/gtest.h>

namespace kz {
namespace {

TEST(ParseIntTest, ReadsNumbersAsTheProgramDoes) {
  struct Case {
    std::string text;
    int expected;
  };
  const Case cases[] = {
      {"  42abc", 42},
      {"-7", -7},
      {"- 7", 0},  // the sign must touch the digits
      {"", 0},
      {"   ", 32},  // only blanks: the code of the last one
      {"\r", 13},
      {" \t", 9},
      {"70000", 4464},  // 16-bit wrap-around
      {"32767", 32767},
      {"32768", -32768},
      {"-32768", -32768},
      {"+5", 0},  // there is no plus sign
      {"abc", 0},
      {"\x01\x02"
       "12",
       12},
      {"12 34", 12},
      {"0005", 5},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseInt(c.text), c.expected) << '"' << c.text << '"';
}

TEST(RoundEvenTest, HalvesGoToTheEvenNeighbour) {
  EXPECT_EQ(RoundEven(0.5), 0);
  EXPECT_EQ(RoundEven(1.5), 2);
  EXPECT_EQ(RoundEven(2.5), 2);
  EXPECT_EQ(RoundEven(-2.5), -2);
  EXPECT_EQ(RoundEven(2.51), 3);
  EXPECT_EQ(RoundEven(1000 / 5.0), 200);
}

TEST(NumberFormatTest, SignPositionDigitsAndTrailingBlank) {
  EXPECT_EQ(FormatNumber(42), " 42 ");
  EXPECT_EQ(FormatNumber(-7), "-7 ");
  EXPECT_EQ(FormatNumber(0), " 0 ");
  EXPECT_EQ(FormatNumberBare(2400), " 2400");
  EXPECT_EQ(FormatNumberBare(-15), "-15");
}

TEST(ZoneLineTest, ItemsStartOnFourteenColumnZones) {
  // "*" in columns 1, 15 and 29.
  EXPECT_EQ(ZoneLine().Add("*").NextZone("*").NextZone("*").text(),
            "*             *             *");
  // An item that fills its zone exactly pushes the next one a whole zone on,
  // so that at least one blank separates them.
  EXPECT_EQ(ZoneLine().Add("12345678901234").NextZone("X").text().find('X'), 28u);
  EXPECT_EQ(ZoneLine().Add("1234567890123").NextZone("X").text().find('X'), 14u);
}

TEST(FixedWidthTest, PadCutAndSectorColumns) {
  EXPECT_EQ(PadCut("abc", 5), "abc  ");
  EXPECT_EQ(PadCut("abcdef", 4), "abcd");
  EXPECT_EQ(Sector4(1), "   1");
  EXPECT_EQ(Sector4(5000), "5000");
  EXPECT_EQ(Sector4(0), "   0");
  EXPECT_EQ(TrimRight("ab  "), "ab");
  EXPECT_EQ(Trim("  ab c "), "ab c");
}

}  // namespace
}  // namespace kz
