// Haggling figures: first offers from the port's price, counter-offers.

#include "macro/haggle.h"

#include <gtest/gtest.h>

#include "context/macro_variables.h"

namespace kz {
namespace {

TEST(HaggleTest, FirstOffersAreTruncatedSinglePrecisionFigures) {
  struct Case {
    std::string sign;
    float percent;
    std::string line;
    std::string offer;
  };
  const Case cases[] = {
      {"+", 5.5f, "Your offer [150] ? ", "158"},         // 158.25
      {"-", 4.5f, "Your offer [150] ? ", "143"},         // 143.25
      {"x", 4.5f, "Your offer [150] ? ", "143"},         // any other sign buys
      {"+", 5.5f, "Your offer [1,234,567] ? ", "1301"},  // read as 1234
      {"+", 0.0f, "We'll buy them for [2,500] ? ", "2500"},
      {"+", 6.0f, "[T] [99]", "0"},              // the first bracket counts
      {"+", 5.5f, "no bracket 200] ?", "0"},     // the whole line up to "]"
      {"+", 5.5f, "Your offer [250]? ", "263"},  // 263.75 truncated, never rounded
      // A price beyond seven digits keeps all its integer digits.
      {"+", 5.5f, "Your offer [10000000] ? ", "10550000"},
  };
  for (const Case& c : cases) {
    MacroVariables vars;
    EXPECT_TRUE(ComputeOffer(c.sign, c.percent / 100.0f, c.line, vars)) << c.line;
    EXPECT_EQ(vars[17], c.offer) << c.sign << " " << c.line;
  }
}

TEST(HaggleTest, ALineWithoutAClosingBracketGivesNoOffer) {
  MacroVariables vars;
  vars[17] = "old";
  EXPECT_FALSE(ComputeOffer("+", 0.055f, "Your offer [150 ? ", vars));
  EXPECT_EQ(vars[17], "old");
}

TEST(HaggleTest, CounterOffersGiveWayByTheStep) {
  EXPECT_EQ(CounterOffer("+", 0.012f, "158"), "156\r");
  EXPECT_EQ(CounterOffer("-", 0.012f, "143"), "144\r");
  // The carriage return a counter leaves in %17 does not disturb the next.
  EXPECT_EQ(CounterOffer("+", 0.012f, "156\r"), "154\r");
  // A step of 0 repeats the offer.
  EXPECT_EQ(CounterOffer("+", 0.0f, "158\r"), "158\r");
  EXPECT_EQ(CounterOffer("-", 0.0f, "143"), "143\r");
  // Anything but "-" sells.
  EXPECT_EQ(CounterOffer("", 0.012f, "158"), "156\r");
}

TEST(HaggleTest, CappedRobberies) {
  struct Case {
    std::string amount;
    double limit;
    std::string sent;
    bool stop;
  };
  const Case cases[] = {
      {"150", 110, "110\r", false},
      {"200", 110, "0\r", true},
      {"100", 110, "100\r", false},
      {"110.5", 110.5, "110.5\r", false},
  };
  for (const Case& c : cases) {
    bool stop = false;
    EXPECT_EQ(CapRobAmount(c.amount, c.limit, stop), c.sent) << c.amount;
    EXPECT_EQ(stop, c.stop) << c.amount;
  }
}

}  // namespace
}  // namespace kz
