// The macro menu driven by keys: which key edits which slot, the views, the
// table loaded at every opening, and "kzmacros.fil" as written after edits.

#include "macro/macro_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "context/program.h"
#include "macro/macro.h"
#include "macro/macro_texts.h"
#include "platform/key_script.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "sound/sound.h"
#include "support/status_line_watch.h"
#include "support/temp_dir.h"
#include "ui/alerts.h"

namespace kz::test {
namespace {

using namespace macro_texts;

std::string Extended(uint8_t scan_code) {
  return std::string(1, '\0') + static_cast<char>(scan_code);
}

TEST(MacroMenuSlotTest, KeysAreTakenByTheirLastCharacter) {
  const struct {
    std::string key;
    int slot;
  } cases[] = {
      {"B", 11},
      {"b", 11},
      {"H", 12},
      {"I", 13},
      {"J", 14},
      {"N", 15},
      {"D", 16},
      {"d", 16},
      {"V", 17},
      {"W", 18},
      {"w", 18},
      {";", 19},
      {"<", 20},
      {"=", 21},
      {">", 22},
      {"?", 23},
      // F1 to F5 end in ";" to "?".
      {Extended(keys::kF1), 19},
      {Extended(keys::kF1 + 4), 23},
      // So does any extended key ending in a slot's letter: the up arrow is "H".
      {Extended(keys::kUp), 12},
      {Extended(keys::kPageUp), 13},
      // The menu's own buttons and keys of no slot.
      {"F", 0},
      {"M", 0},
      {"A", 0},
      {"1", 0},
      {"", 0},
      {"BB", 0},
      {Extended(keys::kF1 + 5), 0},
      {Extended(keys::kAltF1), 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MacroMenuSlot(c.key), c.slot) << "key size " << c.key.size();
}

class MacroMenuTest : public ::testing::Test {
 protected:
  MacroMenuTest()
      : machine_(MakeWatchingMachine(dir_.path(), host_, {std::string(kMacroLinesNotSaved)},
                                     {AlertX(std::string(kMacroLinesNotSaved))})) {
    machine_->SetSpeaker(std::make_unique<RecordingSpeaker>(sounds_));
    program_ = std::make_unique<Program>(*machine_, Options{});
    program_->config.SpaceGraphics = 0;
    program_->config.SoundOn = 0;
    program_->GameName = "GAME";
  }

  // Opens the menu and types the keys; the last of them must leave it.
  void Run(const std::string& keys) {
    machine_->SetKeyScript(ParseKeyScript(keys));
    MacroMenu(*program_);
    EXPECT_TRUE(machine_->script_exhausted()) << "the menu was left before the keys ran out";
  }

  int Beeps() const {
    return static_cast<int>(std::count_if(sounds_.begin(), sounds_.end(), [](const SoundEvent& e) {
      return e.kind == SoundEvent::Kind::kBeep;
    }));
  }

  // The file as written for slots 11 to 23, each given as its lines.
  static std::string FileOf(const std::vector<std::string>& slots) {
    std::string text;
    for (const std::string& lines : slots) text += lines;
    return text;
  }
  static std::string EmptySlots(int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += "\r\n";
    return text;
  }

  std::string& Script(int slot) { return program_->macro.UserMacros[static_cast<size_t>(slot)]; }
  std::string& Description(int slot) {
    return program_->macro.MacroDescriptions[static_cast<size_t>(slot)];
  }

  TempDir dir_;
  WatchingHost* host_ = nullptr;
  std::vector<SoundEvent> sounds_;
  std::unique_ptr<Machine> machine_;
  std::unique_ptr<Program> program_;
};

TEST_F(MacroMenuTest, ADescriptionAndAScriptAreEditedAndSaved) {
  // The list opens on the descriptions; FLIP turns it to the scripts.
  Run("Dmove next door{ENTER}FD{LBRACE}send 5;{RBRACE}{LBRACE}%0{RBRACE}{ENTER}{ENTER}");
  EXPECT_EQ(Description(16), "move next door");
  EXPECT_EQ(Script(16), "{send 5;}{%0}");
  EXPECT_EQ(dir_.Read("kzmacros.fil"),
            EmptySlots(5) + "'move next door\r\n{send 5;}{%0}\r\n" + EmptySlots(7));
  EXPECT_EQ(Beeps(), 0);
}

TEST_F(MacroMenuTest, EveryEditIsSavedAtOnce) {
  // The run ends with the menu still open: the edit is on disk already.
  machine_->SetKeyScript(ParseKeyScript("Bfirst{ENTER}"));
  EXPECT_THROW(MacroMenu(*program_), ScriptEnded);
  EXPECT_EQ(dir_.Read("kzmacros.fil"), "'first\r\n" + EmptySlots(13));
}

TEST_F(MacroMenuTest, SeventyThreeCharactersAreSavedAndCutToSeventyTwoAtTheNextLoad) {
  const std::string typed(75, 'x');
  Run("FB" + typed + "{ENTER}{ENTER}");
  // The field holds 73 characters: the 73rd leaves the cursor on itself at
  // the last column with a beep, and the two keys beyond it only beep.
  const std::string kept(73, 'x');
  EXPECT_EQ(Script(11), kept);
  EXPECT_EQ(Beeps(), 3);
  EXPECT_EQ(dir_.Read("kzmacros.fil"), kept + "\r\n" + EmptySlots(12));
  Run("{ENTER}");
  EXPECT_EQ(Script(11), std::string(72, 'x'));
}

TEST_F(MacroMenuTest, FOneAndTheSemicolonBothEditTheAltFOneMacro) {
  Run("{F1}abc{ENTER};{END}def{ENTER}F{F1}{LBRACE}beep{RBRACE}{ENTER}{ENTER}");
  EXPECT_EQ(Description(19), "abcdef");
  EXPECT_EQ(Script(19), "{beep}");
  EXPECT_EQ(dir_.Read("kzmacros.fil"), EmptySlots(8) + "'abcdef\r\n{beep}\r\n" + EmptySlots(4));
}

TEST_F(MacroMenuTest, MoreTwiceAfterFlipShowsTheDescriptionsAgainAndEditsThem) {
  Run("FMMBdescribed{ENTER}{ENTER}");
  EXPECT_EQ(Description(11), "described");
  EXPECT_EQ(Script(11), "");
}

TEST_F(MacroMenuTest, TheBuiltInViewIgnoresTheSlotKeysAndFlip) {
  // Were B taken as an edit, the Enter would end the edit and not the menu.
  Run("MBF{F1}{ENTER}");
  EXPECT_FALSE(dir_.Exists("kzmacros.fil"));
}

TEST_F(MacroMenuTest, TheTableIsLoadedAtEveryOpening) {
  dir_.Write("kzmacros.fil", "'sell\r\n{send s}{}\r\n");
  Run("{ESC}");
  EXPECT_EQ(Description(11), "sell");
  EXPECT_EQ(Script(11), "{send s}{}");
  EXPECT_EQ(Script(1), "");
  // A macro file added and a file that no longer describes slot 11: the
  // description is kept, the script and the file slots are read anew.
  dir_.Write("trade.mac", "{send t}{}");
  dir_.Write("kzmacros.fil", "{send x}{}\r\n");
  Run("{ESC}");
  EXPECT_EQ(Script(1), "trade.mac");
  EXPECT_EQ(Description(11), "sell");
  EXPECT_EQ(Script(11), "{send x}{}");
}

TEST_F(MacroMenuTest, ACommentAsTheLastLineKeepsItsSlotScriptEmptyThroughAnEdit) {
  dir_.Write("kzmacros.fil", "one\r\n'two has no script yet\r\n");
  Run("Hfirst {ENTER}{ENTER}");
  EXPECT_EQ(Script(11), "one");
  EXPECT_EQ(Description(12), "first two has no script yet");
  EXPECT_EQ(Script(12), "");
  EXPECT_EQ(dir_.Read("kzmacros.fil"),
            "one\r\n'first two has no script yet\r\n\r\n" + EmptySlots(11));
}

TEST_F(MacroMenuTest, AFileThatCannotBeWrittenKeepsTheEditAndTheMenuGoingOn) {
  // A directory in the file's place: it can be neither read nor replaced.
  std::filesystem::create_directory(dir_.path() / "kzmacros.fil");
  Run("FW{LBRACE}send w{RBRACE}{LBRACE}{RBRACE}{ENTER}MM{ENTER}");
  EXPECT_EQ(host_->seen, std::vector<std::string>{std::string(kMacroLinesNotSaved)});
  EXPECT_EQ(Script(18), "{send w}{}");
  // The key runs the edit for the rest of the run.
  EXPECT_EQ(GetUserMacro(*program_, 18), "{send w}{}");
}

TEST_F(MacroMenuTest, LeavingPutsTheScreenTheButtonAndTheCursorBack) {
  Display& display = machine_->display;
  display.FilledBox(0, 0, 639, 349, kGreen);
  PressButton(*program_, 7, kButtonReleasedBorder, kButtonReleasedShadow);
  display.SetCursor(12, 34);
  // The menu's area, the top 201 pixel rows; the console below is the
  // program test's to compare.
  constexpr int kMenuPixels = kScreenWidth * 201;
  const std::vector<uint8_t> before(display.PageData(0), display.PageData(0) + kMenuPixels);
  Run("MFMB{ENTER}{ENTER}");
  const std::vector<uint8_t> after(display.PageData(0), display.PageData(0) + kMenuPixels);
  const auto differs = std::mismatch(before.begin(), before.end(), after.begin());
  EXPECT_TRUE(differs.first == before.end())
      << "differs at x " << (differs.first - before.begin()) % kScreenWidth << ", y "
      << (differs.first - before.begin()) / kScreenWidth;
  EXPECT_EQ(ButtonFrame(display, 7), 15);
  EXPECT_EQ(display.cursor_row(), 12);
  EXPECT_EQ(display.cursor_column(), 34);
}

}  // namespace
}  // namespace kz::test
