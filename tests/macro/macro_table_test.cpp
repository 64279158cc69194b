// The player's macro table: the .mac files and "kzmacros.fil" as loaded,
// the lookup by key, and StartMacro running what a key is bound to.

#include <gtest/gtest.h>

#include "macro/macro_fixture.h"

namespace kz::test {
namespace {

// LoadMacroTable reads the fixture's temporary directory, so the tests write their files first,
// load, and then look a slot up or press its key through StartMacro.
class MacroTableTest : public MacroFixture {};

// CR LF is one line end, and LF or CR alone is one too.
TEST(MacroFileLinesTest, EveryLineEndCounts) {
  EXPECT_EQ(MacroFileLines("a\r\nb\nc\rd"), (std::vector<std::string>{"a", "b", "c", "d"}));
  // The blank line is kept, since slots in "kzmacros.fil" are counted by lines. The DOS
  // end-of-file mark makes no line of its own.
  EXPECT_EQ(MacroFileLines("a\r\n\r\nb\r\n\x1a"), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(MacroFileLines(""), std::vector<std::string>{});
}

// ALT-0 to ALT-9 are slots 1 to 10, the eight letters 11 to 18 in this order, which is not
// alphabetical, and ALT-F1 to ALT-F5 19 to 23. Slot 0 means the key is not the player's.
TEST(UserMacroSlotTest, TheTwentyThreeKeys) {
  EXPECT_EQ(UserMacroSlot(keys::AltScanCode('0')), 1);
  EXPECT_EQ(UserMacroSlot(keys::AltScanCode('1')), 2);
  EXPECT_EQ(UserMacroSlot(keys::AltScanCode('9')), 10);
  const std::string letters = "BHIJNDVW";
  for (size_t i = 0; i < letters.size(); ++i)
    EXPECT_EQ(UserMacroSlot(keys::AltScanCode(letters[i])), 11 + static_cast<int>(i));
  for (int n = 1; n <= 5; ++n)
    EXPECT_EQ(UserMacroSlot(static_cast<uint8_t>(keys::kAltF1 + n - 1)), 18 + n);
  EXPECT_EQ(UserMacroSlot(keys::AltScanCode('P')), 0);  // a built-in key
  EXPECT_EQ(UserMacroSlot(static_cast<uint8_t>(keys::kAltF1 + 5)), 0);
}

TEST_F(MacroTableTest, MoreThanTenMacroFilesBindTheFirstTenInSearchOrder) {
  for (char c = 'a'; c <= 'l'; ++c)
    dir_.Write(std::string(1, c) + ".mac", std::string("{send ") + c + "}{}");
  dir_.Write("notes.txt", "");
  LoadMacroTable(program());
  // The table holds the file's name, not its script. Slot 10 is 'a' + 9, "j.mac"; the files k and
  // l get no key.
  for (int slot = 1; slot <= 10; ++slot)
    EXPECT_EQ(macro().UserMacros[static_cast<size_t>(slot)],
              std::string(1, static_cast<char>('a' + slot - 1)) + ".mac");
  EXPECT_EQ(GetUserMacro(program(), 10), "{send j}{}");  // ALT-9 runs the tenth
}

TEST_F(MacroTableTest, AMacroFileIsItsFirstTenLinesJoined) {
  std::string text;
  // Two lines more than are read: 11 and 12 must be missing from the script.
  for (int i = 1; i <= 12; ++i) text += "{send " + std::to_string(i) + "}{}\r\n";
  dir_.Write("long.mac", text);
  // Split anywhere, LF line ends as a Linux editor writes them.
  dir_.Write("split.mac", "{se\nnd x}{\n] ?}\n");
  LoadMacroTable(program());
  std::string expected;
  for (int i = 1; i <= 10; ++i) expected += "{send " + std::to_string(i) + "}{}";
  EXPECT_EQ(GetUserMacro(program(), 1), expected);
  // The lines are joined with nothing between them, so a command broken across two lines becomes
  // whole again.
  EXPECT_EQ(GetUserMacro(program(), 2), "{send x}{] ?}");
  EXPECT_EQ(GetUserMacro(program(), 3), "");  // no third file

  // Read at every press: a change counts at once.
  dir_.Write("split.mac", "{send y}{}");
  // No LoadMacroTable in between: the slot's name is enough to read the new text.
  EXPECT_EQ(GetUserMacro(program(), 2), "{send y}{}");
}

// A line beginning with an apostrophe describes the slot of the next script line and takes no slot
// itself. Other lines, blank ones included, fill the slots from 11 on.
TEST_F(MacroTableTest, TheMacroLinesFileWithItsCutsAndComments) {
  const std::string long_line(80, 'x');
  const std::string text =
      "'first description\r\n"
      "{send b}{}\r\n"  // slot 11, ALT-B
      "'replaced\r\n"
      "'second wins\r\n"  // two comments: the second counts
      "{send h}{}\r\n"    // slot 12
      "\r\n"              // slot 13 empty
      + long_line +
      "\r\n"  // slot 14, cut to 72
      "'" +
      long_line +
      "\r\n"            // description of slot 15, cut to 72
      "{send n}{}\r\n"  // slot 15
      "6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12\r\n"
      "{send f5}{}\r\n"  // slot 23, ALT-F5
      "after the last slot\r\n";
  dir_.Write("kzmacros.fil", text);
  // No comment precedes slot 13's line, so loading must leave this description alone.
  macro().MacroDescriptions[13] = "kept from before";
  LoadMacroTable(program());
  // References to the live table, so the checks after the second load see its new contents.
  const auto& macros = macro().UserMacros;
  const auto& descriptions = macro().MacroDescriptions;
  EXPECT_EQ(macros[11], "{send b}{}");
  EXPECT_EQ(descriptions[11], "first description");
  EXPECT_EQ(macros[12], "{send h}{}");
  EXPECT_EQ(descriptions[12], "second wins");
  EXPECT_EQ(macros[13], "");
  EXPECT_EQ(descriptions[13], "kept from before");
  EXPECT_EQ(macros[14], std::string(72, 'x'));
  // The apostrophe is taken off before the cut: 72 characters of the text remain.
  EXPECT_EQ(descriptions[15], std::string(72, 'x'));
  EXPECT_EQ(macros[15], "{send n}{}");
  EXPECT_EQ(macros[22], "12");
  EXPECT_EQ(macros[23], "{send f5}{}");
  EXPECT_EQ(GetUserMacro(program(), 23), "{send f5}{}");

  // A comment as the last line leaves its slot's script empty.
  dir_.Write("kzmacros.fil", "{send b}{}\r\n'only a description");
  LoadMacroTable(program());
  EXPECT_EQ(macros[11], "{send b}{}");
  // This slot held "{send h}{}" after the first load, so an empty script shows that loading clears
  // what the file no longer gives.
  EXPECT_EQ(macros[12], "");
  EXPECT_EQ(descriptions[12], "only a description");
}

TEST_F(MacroTableTest, AltKeysRunThePlayersMacros) {
  Keys("");
  // The four blank lines hold slots 12 to 15, so the last script lands on 16, ALT-D.
  dir_.Write("kzmacros.fil", "{send b}{}\r\n\r\n\r\n\r\n\r\n{send d}{}\r\n");
  dir_.Write("a.mac", "{send a0}{}");
  dir_.Write("b.mac", "{send a1}{}");
  LoadMacroTable(program());
  StartMacro(program(), keys::Extended(keys::AltScanCode('B')));
  StartMacro(program(), keys::Extended(keys::AltScanCode('D')));  // the player's, not a built-in
  StartMacro(program(), keys::Extended(keys::AltScanCode('1')));
  StartMacro(program(), keys::Extended(keys::AltScanCode('H')));  // an empty slot
  StartMacro(program(), keys::Extended(keys::AltScanCode('2')));  // no third file
  EXPECT_EQ(line_->sent_texts(), (std::vector<std::string>{"b", "d", "a1"}));
}

TEST_F(MacroTableTest, StartMacroNeedsTheCarrierAndRefreshesTheFractions) {
  Keys("");
  dir_.Write("kzmacros.fil", "{send b}{}\r\n");
  LoadMacroTable(program());
  line_->SetCarrier(false);
  StartMacro(program(), keys::Extended(keys::AltScanCode('B')));
  EXPECT_TRUE(line_->sends.empty());

  line_->SetCarrier(true);
  // The percentages are kept as text and turned into fractions when a macro starts: "10" becomes
  // 0.1. They replace the presets the fixture stored.
  var(kSellPercentVar) = "10";
  var(kBuyPercentVar) = "2";
  var(kStepPercentVar) = "0";
  StartMacro(program(), keys::Extended(keys::AltScanCode('B')));
  EXPECT_EQ(line_->sent_texts(), std::vector<std::string>{"b"});
  EXPECT_FLOAT_EQ(macro().sell_fraction, 0.1f);
  EXPECT_FLOAT_EQ(macro().buy_fraction, 0.02f);
  EXPECT_FLOAT_EQ(macro().step_fraction, 0.0f);
}

TEST_F(MacroTableTest, OnFortyRowsRegisterNineIsTintedWhileTheMacroRuns) {
  Keys("");
  dir_.Write("kzmacros.fil", "{send b}{}\r\n");
  LoadMacroTable(program());
  Display& display = program().machine.display;
  std::vector<int> tint;
  // The game is called from within Send, so it reads the register while the macro is still
  // running.
  line_->game = [&](const std::string&) {
    tint.push_back(display.PaletteRegister(9));
    return std::vector<std::string>{};
  };
  const int normal = display.PaletteRegister(9);
  StartMacro(program(), keys::Extended(keys::AltScanCode('B')));
  program().terminal.TerminalRows = 40;
  StartMacro(program(), keys::Extended(keys::AltScanCode('B')));
  // The first run, before the switch to 40 rows, leaves the register as it was; only the second
  // tints it.
  EXPECT_EQ(tint, (std::vector<int>{normal, 21}));
  EXPECT_EQ(display.PaletteRegister(9), 57);
}

TEST_F(MacroTableTest, ADeletedMacroFileIsReportedAndRunsNothing) {
  Keys("");
  dir_.Write("gone.mac", "{send x}{}");
  LoadMacroTable(program());
  // Removed after loading, so the slot still names the file and the loss is noticed at the key
  // press.
  std::filesystem::remove(dir_.path() / "gone.mac");
  StartMacro(program(), keys::Extended(keys::AltScanCode('0')));
  EXPECT_TRUE(line_->sends.empty());
  // The fixture watches for this message with "gone.mac" in it; under another file name the alert
  // would not be recorded.
  EXPECT_EQ(host_->seen, std::vector<std::string>{"Macro File Not Found: gone.mac"});
}

}  // namespace
}  // namespace kz::test
