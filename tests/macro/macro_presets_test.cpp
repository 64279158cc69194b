// The preset macro variables of the two game flavours.

#include "macro/macro_presets.h"

#include <gtest/gtest.h>

#include "context/macro_variables.h"

namespace kz {
namespace {

TEST(MacroPresetsTest, EachFlavourGetsItsPromptEndingsAndPercentages) {
  struct Case {
    int variable;
    std::string standard;
    std::string major_bbs;
  };
  const Case cases[] = {
      {0, "lp) :", "p)? :"},  {9, "p)?", "p)?"},       {23, "one ?", "one?"}, {24, "T] ?", "T]?"},
      {25, "tion?", "duct?"}, {26, "uit) ?", "uit)?"}, {27, "nt ?", "nt?"},   {28, "t ? :", "pet?"},
      {30, "5.5", "6"},       {31, "4.5", "4.5"},      {32, "1.2", "1"},      {33, " 92", " 92"},
  };
  MacroVariables standard;
  MacroVariables major_bbs;
  standard[20] = "password";  // not a preset: left alone
  StoreMacroPresets(standard, 0);
  StoreMacroPresets(major_bbs, 1);
  for (const Case& c : cases) {
    EXPECT_EQ(standard[c.variable], c.standard) << c.variable;
    EXPECT_EQ(major_bbs[c.variable], c.major_bbs) << c.variable;
  }
  EXPECT_EQ(standard[20], "password");
  EXPECT_EQ(standard[18], "");

  // Changing the flavour replaces every preset.
  StoreMacroPresets(major_bbs, 0);
  EXPECT_EQ(major_bbs[0], "lp) :");
  EXPECT_EQ(major_bbs[30], "5.5");
}

}  // namespace
}  // namespace kz
