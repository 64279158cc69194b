// The macro menu (F7) reached from the keys of the running program: its
// views as drawn (the stored screenshots have been looked at), the screen
// put back when it is left, and a macro written in the menu and then played
// on its ALT key against the practice universe.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "practice/universe.h"
#include "support/practice_server.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace kz::test {
namespace {

// No sound and no star-field graphics (so no console lights), COM 1, 1000
// sectors, the preset percentages.
constexpr const char kConfig[] =
    " 0  0 LPT1\r\n 1  0 Class 0 Class 9\r\n 4  2400  1000 \r\n*             *             *\r\n"
    "5.5           4.5           1.2            92\r\n";

// Slots 11 to 23 of a player who has written a few macros: B and D with
// descriptions, W with a script only, F5 described only, the rest empty.
constexpr const char kMacroLines[] =
    "'Sell a full load, haggling\r\n{send p}{%24}{send t}{]?}{send ;}{] ?}{haggle +}{] ?}\r\n"
    "\r\n\r\n\r\n\r\n"
    "'Show the sector again\r\n{send d}{%0}\r\n"
    "\r\n"
    "{send w}{}\r\n"
    "\r\n\r\n\r\n\r\n"
    "'Nothing here yet\r\n";

class MacroMenuProgramTest : public ::testing::Test {
 protected:
  MacroMenuProgramTest() {
    dir_.Write("TRADE.cfg", kConfig);
    dir_.Write("kzview.conf", "");
  }

  // Runs the program off-line with the keys; returns the path of its last screen.
  std::string Run(const std::string& keys, const std::string& name,
                  const std::string& game = "TRADE") {
    const std::string shot = (dir_.path() / name).string();
    const ProgramRun run = RunCommand(
        KzviewPath(),
        {"--headless", "--seed", "1", "--port", "0", "--settings",
         (dir_.path() / "kzview.conf").string(), "--keys", keys, "--screenshot", shot, game},
        dir_.path());
    EXPECT_EQ(run.exit_status, 0) << run.err;
    return shot;
  }

  TempDir dir_;
};

TEST_F(MacroMenuProgramTest, TheDescriptionsAndTheFirstTenOfElevenMacroFiles) {
  dir_.Write("kzmacros.fil", kMacroLines);
  // Eleven files: the eleventh is not bound; long names show 12 characters.
  const std::vector<std::string> names = {
      "alpha.mac",    "buy_equipment_low.mac", "colonise.mac", "dock.mac",      "explore.mac",
      "fighters.mac", "go_home.mac",           "haggle.mac",   "ion_storm.mac", "jump.mac",
      "kilo.mac"};
  for (const std::string& name : names) dir_.Write(name, "{send x}{}");
  const std::string shot = Run("{WAIT 9}{F7}", "user_view.png");
  EXPECT_EQ(ComparePngs(Golden("macro_menu_user.png", shot), shot), "");
}

TEST_F(MacroMenuProgramTest, FlipShowsTheScriptsAndNoMacroFilesAreSaidSo) {
  dir_.Write("kzmacros.fil", kMacroLines);
  const std::string shot = Run("{WAIT 9}{F7}f", "scripts.png");
  EXPECT_EQ(ComparePngs(Golden("macro_menu_scripts.png", shot), shot), "");
}

TEST_F(MacroMenuProgramTest, AnEditInProgressShowsItsCursor) {
  dir_.Write("kzmacros.fil", kMacroLines);
  // The cursor is moved back two characters from the end of the ALT-D line.
  const std::string shot = Run("{WAIT 9}{F7}D{END}{LEFT}{LEFT}", "editing.png");
  EXPECT_EQ(ComparePngs(Golden("macro_menu_editing.png", shot), shot), "");
}

TEST_F(MacroMenuProgramTest, TheBuiltInMacros) {
  const std::string shot = Run("{WAIT 9}{F7}m", "built_in.png");
  EXPECT_EQ(ComparePngs(Golden("macro_menu_built_in.png", shot), shot), "");
}

TEST_F(MacroMenuProgramTest, TheHostedGameHasNoLowerAlignment) {
  const std::string shot = Run("{WAIT 9}{F7}m", "built_in_hosted.png", "TRADE/M");
  EXPECT_EQ(ComparePngs(Golden("macro_menu_built_in_hosted.png", shot), shot), "");
}

TEST_F(MacroMenuProgramTest, LeavingPutsTheScreenBack) {
  dir_.Write("kzmacros.fil", kMacroLines);
  const std::string before = Run("{WAIT 9}", "before.png");
  const std::string after = Run("{WAIT 9}{F7}mmfV{LBRACE}beep{RBRACE}{ENTER}{ESC}", "after.png");
  EXPECT_EQ(ComparePngs(before, after), "");
  // The edit was saved with every other slot as it was; the description
  // that ended the file now has its empty script line.
  std::string expected = kMacroLines;
  expected.replace(expected.find("{%0}\r\n\r\n"), 8, "{%0}\r\n{beep}\r\n");
  expected += "\r\n";
  EXPECT_EQ(dir_.Read("kzmacros.fil"), expected);
}

// The lines of the capture log.
std::vector<std::string> LogLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

TEST(MacroMenuPracticeTest, AMacroWrittenInTheMenuIsPlayedOnItsAltKey) {
  constexpr int kSeed = 7;
  const practice::Universe universe = practice::GenerateUniverse(1000, kSeed);
  ASSERT_FALSE(universe.At(1).warps.empty());
  const int next_door = universe.At(1).warps.front();
  PracticeServerProcess server({"--sectors", "1000", "--seed", std::to_string(kSeed)});
  ASSERT_TRUE(server.running()) << server.error();
  TempDir dir;
  dir.Write("kzview.conf", "");
  dir.Write("GAME.cfg", kConfig);
  // In the menu: D, the description, Enter; FLIP; D, the script, Enter;
  // Enter leaves. Then ALT-D moves the ship next door and waits for the
  // main prompt; D shows the sector by hand afterwards.
  const std::string script =
      "{LBRACE}send " + std::to_string(next_door) + ";{RBRACE}{LBRACE}%0{RBRACE}";
  const std::string next_prompt = "]:[" + std::to_string(next_door) + "] (?=Help)";
  const std::string keys = "{WAITFOR (?=Help)}{F3}trade{ENTER}{F7}DMove next door{ENTER}FD" +
                           script + "{ENTER}{ENTER}{ALT-D}{WAITFOR " + next_prompt +
                           "}D{WAITFOR Warps to Sector(s)}{WAITFOR " + next_prompt + "}";
  const ProgramRun run = RunCommand(
      KzviewPath(),
      {"--headless", "--seed", "1", "--settings", (dir.path() / "kzview.conf").string(), "--port",
       "1", "--dial", "127.0.0.1:" + std::to_string(server.port()), "--keys", keys, "GAME"},
      dir.path(), 120);
  ASSERT_EQ(run.exit_status, 0) << run.err;

  const std::string macro = "{send " + std::to_string(next_door) + ";}{%0}";
  EXPECT_EQ(dir.Read("kzmacros.fil"),
            "\r\n\r\n\r\n\r\n\r\n'Move next door\r\n" + macro + "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
  // The game received the move the macro typed and showed the new sector.
  const std::vector<std::string> log = LogLines(dir.Read("trade.LOG"));
  const std::string arrival = "Sector  : " + std::to_string(next_door);
  const auto arrived = std::find_if(
      log.begin(), log.end(), [&](const std::string& line) { return line.rfind(arrival, 0) == 0; });
  ASSERT_NE(arrived, log.end()) << dir.Read("trade.LOG");
}

}  // namespace
}  // namespace kz::test
