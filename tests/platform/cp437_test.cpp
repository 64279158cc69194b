#include "platform/cp437.h"

#include <gtest/gtest.h>

namespace kz {
namespace {

// 127 is shown as the house but typing the house must not make a control key.
TEST(Cp437, EveryCharacterButTheHouseSurvivesTheTripThroughUtf8) {
  EXPECT_EQ(Utf8ToCp437(Cp437ToUtf8("\x7F")), "");
  for (int c = 0; c < 256; ++c) {
    if (c == 0x7F) continue;
    std::string byte(1, static_cast<char>(c));
    EXPECT_EQ(Utf8ToCp437(Cp437ToUtf8(byte)), byte) << c;
  }
}

TEST(Cp437, Conversions) {
  EXPECT_EQ(Cp437ToUtf8("KZVIEW - \x82t\xE9\r\n"), "KZVIEW - \u00e9t\u0398\r\n");
  EXPECT_EQ(Cp437ToUtf8("\xB0\xC9\xCD\xDB\xFE\x7F"), "\u2591\u2554\u2550\u2588\u25a0\u2302");
  EXPECT_EQ(Utf8ToCp437("\u00c7a \u00bd\u2500\u20ac"),
            "\x80"
            "a \xAB\xC4");                             // no euro sign
  EXPECT_EQ(Utf8ToCp437("x\xFFy\xC3"), "xy");          // broken UTF-8 is skipped
  EXPECT_EQ(UnicodeToCp437(U'\u2665'), std::nullopt);  // the heart of control code 3
  EXPECT_EQ(Cp437Glyph(3), U'\u2665');
}

}  // namespace
}  // namespace kz
