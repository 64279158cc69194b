// The line watcher's table of game lines: which line starts it knows, in
// which order they win, and that every one of them is reached.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "watch/line_watcher.h"

namespace kz::test {
namespace {

// The rules in their order of precedence. Rules with the same group letter
// share one action; rules with different letters must not.
struct Expected {
  std::string_view start;
  std::string_view ending;
  char group;
};
constexpr Expected kExpected[] = {
    {"Ports   :", "", 'a'},
    {"Long Range", "", 'b'},
    {"Traders", "", 'c'},
    {"Ferreng", "", 'c'},
    {"Aliens ", "", 'c'},
    {"Mines", "(NOT yours!)", 'd'},
    {"Planets", "", 'e'},
    {"Blasting off", "", 'f'},
    {"-=-=-=- Trans", "", 'g'},
    {"You brin", "", 'h'},
    {"Security code", "", 'i'},
    {"You lost", "", 'j'},
    {"You laun", "", 'j'},
    {"<Attack>", "", 'k'},
    {"The battl", "", 'k'},
    {"Ships  ", "", 'l'},
    {"The griz", "", 'm'},
    {"Expansion", "", 'n'},
    {"Quasar B", "", 'o'},
    {"Photon Missile l", "", 'o'},
    {"As you g", "", 'p'},
    {"Alfred N", "", 'q'},
    {"Pornamou", "", 'q'},
    {"The Nimo", "", 'q'},
    {"For ", "", 'r'},
    {"Life Sup", "", 's'},
    {"Enter mess", "", 't'},
    {"Send radio", "", 't'},
    {"Disruptor launched", "", 'u'},
    {"Greetings H", "", 'v'},
    {"The port G", "", 'w'},
    {"Suddenly you're Busted!", "", 'w'},
};

std::string LineFor(const LineRule& rule) {
  return std::string(rule.start) + " and more " + std::string(rule.ending);
}

TEST(LineRulesTest, TheTableHoldsTheGameLinesInOrderOfPrecedence) {
  const auto rules = LineRules();
  ASSERT_EQ(rules.size(), std::size(kExpected));
  for (size_t i = 0; i < rules.size(); ++i) {
    EXPECT_EQ(rules[i].start, kExpected[i].start) << i;
    EXPECT_EQ(rules[i].ending, kExpected[i].ending) << i;
    EXPECT_NE(rules[i].action, nullptr) << i;
    for (size_t j = 0; j < i; ++j) {
      const bool same_group = kExpected[i].group == kExpected[j].group;
      EXPECT_EQ(rules[i].action == rules[j].action, same_group)
          << kExpected[j].start << " / " << kExpected[i].start;
    }
  }
}

// A rule placed after one whose start is a prefix of its own would never
// act; a start whose first two characters the filter drops would never be
// looked at.
TEST(LineRulesTest, EveryRuleIsReachedByALineOfItsOwn) {
  for (const LineRule& rule : LineRules()) {
    const std::string line = LineFor(rule);
    EXPECT_TRUE(PassesTriggerFilter(line)) << line;
    EXPECT_EQ(FindLineRule(line), &rule) << line;
  }
}

// A line that several rules would take (one rule's start and ending around
// another rule's line) goes to the first of them in the table.
TEST(LineRulesTest, TheFirstMatchingRuleWins) {
  const auto rules = LineRules();
  auto matches = [](const LineRule& rule, std::string_view line) {
    return line.starts_with(rule.start) && (rule.ending.empty() || line.ends_with(rule.ending));
  };
  for (const LineRule& outer : rules) {
    for (const LineRule& inner : rules) {
      const std::string line =
          std::string(outer.start) + LineFor(inner) + std::string(outer.ending);
      const LineRule* first = nullptr;
      for (const LineRule& rule : rules) {
        if (matches(rule, line)) {
          first = &rule;
          break;
        }
      }
      // The line matches outer, so the winner is outer or a rule before it.
      ASSERT_NE(first, nullptr) << line;
      EXPECT_LE(first, &outer) << line;
      EXPECT_EQ(FindLineRule(line), first) << line;
    }
  }
}

TEST(LineRulesTest, LinesNoRuleTakes) {
  const char* const lines[] = {
      "Mines   :  3 (Type 1 Armid) (yours)",  // the mines are the player's own
      " Ports   : Sol, Class 1",              // the start is not at the beginning
      "Ports  : Sol",                         // one blank short
      "Port",                                 // shorter than every start
      "",
      "Warps to Sector(s) :  2 - 3",
  };
  for (const char* line : lines) EXPECT_EQ(FindLineRule(line), nullptr) << line;

  const LineRule* mines = FindLineRule("Mines   :  3 (Type 1 Armid) (NOT yours!)");
  ASSERT_NE(mines, nullptr);
  EXPECT_EQ(mines->start, "Mines");
}

}  // namespace
}  // namespace kz::test
