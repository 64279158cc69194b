// The notices of a player's macro: the status line says when it starts and
// when it ends, and why it ended.

#include <gtest/gtest.h>

#include "macro/macro_fixture.h"

namespace kz::test {
namespace {

// The status-line texts the fixture's front end watches for. A notice has to be listed here to
// reach host_->seen, so a new ending needs its text added. The last one carries only the first 12
// characters of "We're not interested."
std::vector<std::string> Notices() {
  return {"Macro ALT-B started",         "Macro ALT-B finished",
          "Macro ALT-B stopped: Escape", "Macro ALT-B stopped: busted sector",
          "Macro ALT-B stopped: error",  "Macro ALT-B stopped: We're not in"};
}

struct NoticeCase {
  const char* name;
  const char* script;
  const char* game;  // the game's answer to what the macro sends
  const char* keys;
  const char* end;
};

class MacroNoticeTest : public MacroFixture, public ::testing::WithParamInterface<NoticeCase> {
 protected:
  MacroNoticeTest() : MacroFixture(Notices()) {}
};

// Sector 5 is marked busted and made the current sector in every case, but only the script with
// {chkbust} ends because of it.
TEST_P(MacroNoticeTest, StartAndEndAreToldWithTheReason) {
  const NoticeCase& c = GetParam();
  SetBusted(program().universe, 5, 1);
  var(kCurrentSectorVar) = "5";
  const std::string game = c.game;
  // An empty answer must give no chunks at all, rather than one empty chunk.
  line_->game = [game](const std::string&) {
    return game.empty() ? std::vector<std::string>{} : std::vector<std::string>{game};
  };
  // The first line of the file fills slot 11, which is the ALT-B macro started below.
  dir_.Write("kzmacros.fil", std::string(c.script) + "\r\n");
  LoadMacroTable(program());
  Keys(c.keys);
  StartMacro(program(), keys::Extended(keys::AltScanCode('B')));
  // The whole list is compared, so a missing, repeated or extra notice fails too.
  EXPECT_EQ(host_->seen, (std::vector<std::string>{"Macro ALT-B started", c.end}));
}

// {never} waits for text the game doesn't send, so those runs can end only by Escape or the
// refusal.
INSTANTIATE_TEST_SUITE_P(
    Ends, MacroNoticeTest,
    ::testing::Values(
        NoticeCase{"finished", "{send d}{? : }", "Command [TL=00:00:00]:[1] (?=Help)? : ", "",
                   "Macro ALT-B finished"},
        NoticeCase{"escape", "{send d}{never}", "", "{ESC}", "Macro ALT-B stopped: Escape"},
        NoticeCase{"notin", "{send d}{never}", "We're not interested.\r\n", "",
                   "Macro ALT-B stopped: We're not in"},
        NoticeCase{"bust", "{chkbust}{send d}{}", "", "", "Macro ALT-B stopped: busted sector"},
        NoticeCase{"error", "{bogus}", "", "", "Macro ALT-B stopped: error"}),
    [](const ::testing::TestParamInfo<NoticeCase>& info) { return std::string(info.param.name); });

// Slots 1 to 10 are the digits, each one above its digit; letters and function keys follow, and
// numbers outside 1 to 23 give an empty name.
TEST(MacroKeyNameTest, EverySlotByItsKey) {
  EXPECT_EQ(UserMacroKeyName(1), "ALT-0");
  EXPECT_EQ(UserMacroKeyName(10), "ALT-9");
  EXPECT_EQ(UserMacroKeyName(11), "ALT-B");
  EXPECT_EQ(UserMacroKeyName(18), "ALT-W");
  EXPECT_EQ(UserMacroKeyName(19), "ALT-F1");
  EXPECT_EQ(UserMacroKeyName(23), "ALT-F5");
  EXPECT_EQ(UserMacroKeyName(0), "");
  EXPECT_EQ(UserMacroKeyName(24), "");
  // Each name is the key whose scan code finds the slot.
  EXPECT_EQ(UserMacroSlot(keys::AltScanCode('B')), 11);
  EXPECT_EQ(UserMacroSlot(keys::AltScanCode('0')), 1);
}

}  // namespace
}  // namespace kz::test
