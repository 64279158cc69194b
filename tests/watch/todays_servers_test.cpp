// The texts of today's servers through the terminal, the watchers and the
// flavour detection: colour sequences between the words, the main prompt
// that shows the flavour, the Computer, corporation, planet and citadel
// prompts, and the bust line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "context/flavour.h"
#include "context/settings.h"
#include "context/watch_state.h"
#include "macro/macro_presets.h"
#include "ui/graphics.h"
#include "watch/prompt_watcher.h"
#include "watch/watch_fixture.h"
#include "watch/watch_texts.h"

namespace kz::test {
namespace {

// The main prompt as today's servers colour it.
const std::string kTodaysMainPrompt =
    "\x1b[35mCommand [\x1b[33mTL=\x1b[35m00:00:00]\x1b[35m:[\x1b[33m1\x1b[35m] (?=Help)? : ";

class TodaysServersTest : public WatchFixture {
 protected:
  TodaysServersTest() {
    StoreMacroPresets(program().vars, 0);
    UseGameFlavour(program());
  }
  // Starts the game again under a game name and settings.
  void Restart(int major_bbs_mode, const std::string& settings) {
    program().MajorBbsMode = major_bbs_mode;
    program().settings = ParseSettings(settings);
    StoreMacroPresets(program().vars, major_bbs_mode);
    UseGameFlavour(program());
  }
  bool StatusLineShows(const std::string& text) {
    Display expected;
    ClearStatusLine(expected);
    GraphicsPrint(expected, 0, text, (kScreenWidth - 8 * static_cast<int>(text.size())) / 2,
                  kStatusTextY, kYellow, kLightBlue, 8);
    for (int y = kStatusTextY; y < kStatusTextY + 8; ++y)
      for (int x = 0; x < kScreenWidth; ++x)
        if (Pixel(x, y) != expected.Pixel(0, x, y)) return false;
    return true;
  }
};

// Which main prompt gives which flavour, for which game and setting.
TEST_F(TodaysServersTest, TheMainPromptDecidesUnlessTheNameOrASettingDoes) {
  struct Case {
    const char* name;
    std::string prompt;
    int major_bbs_mode;
    std::string settings;
    GameFlavour flavour;
    const char* main_prompt_end;  // %0 afterwards
  };
  const std::vector<Case> cases = {
      {"today's", kTodaysMainPrompt, 0, "", GameFlavour::kToday, "p)? :"},
      {"plain text", "Command [TL=02:29:58]:[274] (?=Help)? : ", 0, "", GameFlavour::kToday,
       "p)? :"},
      {"minutes left", "Command [TL=150]:[274] (?=Help) : ", 0, "", GameFlavour::kStandard,
       "lp) :"},
      {"hosted game", kTodaysMainPrompt, 1, "", GameFlavour::kMajorBbs, "p)? :"},
      {"forced standard", kTodaysMainPrompt, 0, "flavour = standard", GameFlavour::kStandard,
       "lp) :"},
      {"forced today", "Command [TL=150]:[274] (?=Help) : ", 0, "flavour = today",
       GameFlavour::kToday, "p)? :"},
      {"auto", kTodaysMainPrompt, 0, "flavour = auto", GameFlavour::kToday, "p)? :"},
      {"own ending", kTodaysMainPrompt, 0, "today.%0 = \"? : \"", GameFlavour::kToday, "? : "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart(c.major_bbs_mode, c.settings);
    program().watch.PromptState = kNoPromptSeen;
    Feed("\r\n" + c.prompt);
    EXPECT_EQ(program().flavour.flavour, c.flavour);
    EXPECT_EQ(var(0), c.main_prompt_end);
    EXPECT_EQ(var(9), "p)?");
    EXPECT_EQ(program().watch.PromptState, kMainPrompt);
  }
}

// The flavour is shown once on the status line when it is not one of the
// two the game name tells.
TEST_F(TodaysServersTest, TheFlavourFoundIsShownOnceOnTheStatusLine) {
  const std::string shown =
      std::string(watch_texts::kFlavourShown) + std::string(watch_texts::kFlavourToday);
  Feed(kTodaysMainPrompt);
  EXPECT_TRUE(StatusLineShows(shown));
  ClearStatusLine(display());
  Feed("D\r\n" + kTodaysMainPrompt);
  EXPECT_FALSE(StatusLineShows(shown));
  EXPECT_TRUE(program().flavour.announced);

  Restart(0, "");
  Feed("\r\nCommand [TL=150]:[274] (?=Help) : ");
  EXPECT_FALSE(program().flavour.announced);
}

// The first sector display arrives before the first main prompt: once the
// prompt shows today's servers, that sector is the player's own.
TEST_F(TodaysServersTest, TheFirstDisplayBeforeTheFirstPromptIsThePlayersSector) {
  FeedLine("Sector  : 274 in uncharted space.");
  FeedLine("Warps to Sector(s) :  155 - (263) - 496");
  FeedLine("");
  Feed("Command [TL=00:00:00]:[274] (?=Help)? : ");
  EXPECT_EQ(var(kCurrentSectorVar), " 274");
  EXPECT_EQ(WarpsOf(program().universe, 274).size(), 3);
}

// Where each prompt of today's servers leaves the location.
TEST_F(TodaysServersTest, ThePromptsSetTheLocation) {
  struct Case {
    const char* name;
    int from;
    std::string prompt;
    int state;
  };
  const std::vector<Case> cases = {
      {"computer", kMainPrompt,
       "\x1b[1;36mComputer command [\x1b[1;33mTL=\x1b[1;36m00:00:00]:[\x1b[1;33m1\x1b[1;36m] "
       "(?=Help)? ",
       kComputerPrompt},
      {"corporation", kMainPrompt, "Corporate command [TL=00:00:00]:[1] (?=Help)? ",
       kCorporationMenu},
      {"planet after landing", kMainPrompt, "\x1b[32mPlanet \x1b[33mcommand \x1b[32m(?=help) [D] ",
       kPlanetPrompt},
      {"citadel from the planet", kPlanetPrompt, "Citadel command (?=help) ", kCitadel},
      {"planet from the citadel", kCitadel, "Planet command (?=help) [D] ", kPlanetPrompt},
      {"main again", kPlanetPrompt, kTodaysMainPrompt, kMainPrompt},
  };
  Feed(kTodaysMainPrompt);
  ASSERT_EQ(program().flavour.flavour, GameFlavour::kToday);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    program().watch.PromptState = c.from;
    Feed("\r\n" + c.prompt);
    EXPECT_EQ(program().watch.PromptState, c.state);
  }
}

// The flavour's prompts are only looked for in that flavour: the fixed
// table alone decides in the standard one.
TEST(TodaysServersPrompts, TheFlavoursOwnRows) {
  struct Case {
    int state;
    const char* opening;
    GameFlavour flavour;
    bool matched;
    int next;
  };
  const Case cases[] = {
      {kMainPrompt, "Planet c", GameFlavour::kToday, true, kPlanetPrompt},
      {kMainPrompt, "Planet c", GameFlavour::kStandard, false, kMainPrompt},
      {kMainPrompt, "Planet c", GameFlavour::kMajorBbs, false, kMainPrompt},
      {kPlanetPrompt, "Citadel ", GameFlavour::kToday, true, kCitadel},
      {kPlanetPrompt, "Citadel ", GameFlavour::kStandard, false, kPlanetPrompt},
      {kComputerPrompt, "Planet c", GameFlavour::kToday, false, kComputerPrompt},
      {kMainPrompt, "Planet #", GameFlavour::kToday, true, kPlanetPrompt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.opening) + " " + std::string(FlavourName(c.flavour)));
    const PromptTransition next =
        NextPromptState(c.state, c.opening, DefaultFlavourTexts(c.flavour));
    EXPECT_EQ(next.matched, c.matched);
    if (c.matched) {
      EXPECT_EQ(next.state, c.next);
      EXPECT_TRUE(next.panel);
    }
  }
}

// "Suddenly you're Busted!" marks the current sector, as the older bust
// line does, in every flavour.
TEST_F(TodaysServersTest, TheBustLineMarksTheCurrentSector) {
  for (const char* line : {"Suddenly you're Busted!", "The port Guards catch you in the act!"}) {
    SCOPED_TRACE(line);
    CreateBustedTable(program().universe, 1000);
    var(kCurrentSectorVar) = " 274";
    FeedLine(std::string("\x1b[1;31m") + line + "\x1b[0m");
    EXPECT_TRUE(Busted(program().universe, 274));
    EXPECT_FALSE(Busted(program().universe, 273));
  }
}

// The texts of a flavour from the settings: quoted values keep their
// blanks, a bad mode switch keeps the table's, the older key serves the
// standard and MajorBBS flavours only.
TEST(FlavourSettings, TheSettingsReplaceTextsPerFlavour) {
  const Settings settings = ParseSettings(
      "today.%24 = \"T] ? \"\n"
      "today.mode_switch = 94, 13\n"
      "today.planet_prompt = \"Planet  \"\n"
      "today.interrogation_prompt_alone = off\n"
      "standard.%0 = (?=Help) :\n"
      "major.mode_switch = 300\n"
      "interrogation.switch = 65 66\n"
      "today.%9 =\n");
  const FlavourTexts today = FlavourTextsFrom(GameFlavour::kToday, settings);
  EXPECT_EQ(today.prompt24, "T] ? ");
  EXPECT_EQ(today.mode_switch, "^\r");
  EXPECT_EQ(today.planet_prompt, "Planet  ");
  EXPECT_FALSE(today.interrogation_prompt_alone);
  EXPECT_EQ(today.computer_prompt, "p)?");  // an empty value keeps the table's
  EXPECT_EQ(today.main_prompt, "p)? :");
  const FlavourTexts standard = FlavourTextsFrom(GameFlavour::kStandard, settings);
  EXPECT_EQ(standard.main_prompt, "(?=Help) :");
  EXPECT_EQ(standard.mode_switch, "AB");
  EXPECT_EQ(standard.planet_prompt, "");
  const FlavourTexts major_bbs = FlavourTextsFrom(GameFlavour::kMajorBbs, settings);
  EXPECT_EQ(major_bbs.mode_switch, "AB");  // 300 is no byte
  EXPECT_EQ(major_bbs.prompt24, "T]?");

  EXPECT_EQ(ForcedFlavour(ParseSettings("flavour = Today")), GameFlavour::kToday);
  EXPECT_EQ(ForcedFlavour(ParseSettings("flavour = auto")), std::nullopt);
  EXPECT_EQ(ForcedFlavour(ParseSettings("")), std::nullopt);
}

TEST(FlavourSettings, TodaysMainPromptNeedsATimeOfDay) {
  struct Case {
    const char* line;
    bool today;
  };
  const Case cases[] = {
      {"Command [TL=00:00:00]:[1] (?=Help)? : ", true},
      {"Command [TL=12:34", true},
      {"Command [TL=150]:[1] (?=Help) : ", false},
      {"Command [TL=1:00:00]:[1]", false},
      {"Command [TL=00", false},
      {"Computer command [TL=00:00:00]", false},
  };
  for (const Case& c : cases) EXPECT_EQ(TodaysMainPrompt(c.line), c.today) << c.line;
}

}  // namespace
}  // namespace kz::test
