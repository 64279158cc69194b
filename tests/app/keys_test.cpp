// Keys typed at the terminal: which reach the game, which command each key
// starts, and the small commands of the dispatcher (the reset menu, the data
// menu's key loop, the framing of the sector map and of the other screens).

#include "app/keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "analysis/data_menu.h"
#include "context/macro_variables.h"
#include "context/program.h"
#include "macro/macro_presets.h"
#include "platform/keyboard.h"
#include "platform/test_line.h"
#include "support/temp_dir.h"
#include "support/test_machine.h"
#include "ui/graphics.h"
#include "universe/universe.h"

namespace kz {
namespace {

const std::string kEnter(1, keys::kEnter);
const std::string kEscape(1, keys::kEscape);
const std::string kCtrlY(1, '\x19');
const std::string kCtrlZ(1, '\x1a');

std::string Ctrl(char letter) { return std::string(1, static_cast<char>(letter - 'A' + 1)); }

TEST(CommandOfKeyTest, TheDispatchTable) {
  struct Case {
    std::string key;
    KeyCommand command;
  };
  const Case cases[] = {
      {Ctrl('P'), KeyCommand::kPrinterMenu},
      {Ctrl('B'), KeyCommand::kFlightRecorder},
      {Ctrl('C'), KeyCommand::kDownload},
      {Ctrl('Y'), KeyCommand::kResetMenu},
      {Ctrl('Z'), KeyCommand::kDisplayMode},
      {"a", KeyCommand::kSendToGame},
      {"\r", KeyCommand::kSendToGame},
      {Ctrl('X'), KeyCommand::kSendToGame},  // the exit prompt's answer
      {keys::FunctionKey(1), KeyCommand::kLibrary},
      {keys::FunctionKey(2), KeyCommand::kShipControl},
      {keys::FunctionKey(3), KeyCommand::kCapture},
      {keys::FunctionKey(4), KeyCommand::kDataMenu},
      {keys::FunctionKey(5), KeyCommand::kSectorMap},
      {keys::FunctionKey(6), KeyCommand::kLevelOrProbe},
      {keys::FunctionKey(7), KeyCommand::kMacroMenu},
      {keys::FunctionKey(8), KeyCommand::kConfiguration},
      {keys::FunctionKey(9), KeyCommand::kDosShell},
      {keys::FunctionKey(10), KeyCommand::kUtilityMenu},
      {keys::Extended(keys::AltScanCode('A')), KeyCommand::kMacro},
      {keys::Extended(keys::kUp), KeyCommand::kMacro},
      {keys::AltFunctionKey(1), KeyCommand::kMacro},
      {"", KeyCommand::kNone},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CommandOfKey(c.key), c.command) << testing::PrintToString(c.key);
}

TEST(DataMenuChoiceTest, KeysSelectTheirItemInEitherCase) {
  EXPECT_EQ(DataMenuChoice("C"), 1);
  EXPECT_EQ(DataMenuChoice("c"), 1);
  EXPECT_EQ(DataMenuChoice("M"), 2);
  EXPECT_EQ(DataMenuChoice("h"), 10);
  EXPECT_EQ(DataMenuChoice("A"), 14);
  EXPECT_EQ(DataMenuChoice("x"), 15);
  EXPECT_EQ(DataMenuChoice("Z"), 0);
  EXPECT_EQ(DataMenuChoice("1"), 0);
  EXPECT_EQ(DataMenuChoice(keys::FunctionKey(3)), 0);
}

// A program on a test line, with a game set up.
class KeysTest : public ::testing::Test {
 protected:
  KeysTest() : machine_(MakeTestMachine(dir_.path())) {
    auto line = std::make_unique<TestLine>();
    line_ = line.get();
    machine_->SetSerial(std::move(line));
    program_ = std::make_unique<Program>(*machine_, Options{});
    program_->GameName = "GAME";
    StoreMacroPresets(program_->vars, 0);
    CreateSectorTable(program_->universe, 1000);
    CreateBustedTable(program_->universe, 1000);
  }

  void Type(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) machine_->keyboard.Push(key);
  }
  // Dispatches the key as the main loop does.
  void Press(const std::string& key) {
    if (key.size() == 2)
      HandleExtendedKey(program(), key);
    else
      HandleKey(program(), key);
  }
  // The keys left unread, in order.
  std::vector<std::string> Unread() {
    std::vector<std::string> keys;
    while (auto key = machine_->keyboard.Pop()) keys.push_back(*key);
    return keys;
  }

  Program& program() { return *program_; }
  Display& display() { return machine_->display; }

  test::TempDir dir_;
  std::unique_ptr<Machine> machine_;
  TestLine* line_ = nullptr;
  std::unique_ptr<Program> program_;
};

TEST_F(KeysTest, OrdinaryKeysGoToTheGameOnlyWithACarrierOrACommandModeLine) {
  struct Case {
    bool carrier;
    bool accepts_commands_offline;
    std::string key;
    std::string sent;
    std::vector<std::string> typed = {};  // the keys the command reads
  };
  const Case cases[] = {
      {true, false, "a", "a"},
      {true, false, Ctrl('X'), Ctrl('X')},  // Ctrl-X as the exit prompt's answer
      {true, false, "\r", "\r"},
      {false, false, "a", ""},       // off-line: dropped
      {false, true, "a", "a"},       // the modem takes commands without a carrier
      {true, false, Ctrl('Z'), ""},  // a command, not for the game
      {true, false, Ctrl('C'), ""},
      {true, false, Ctrl('P'), "", {kEnter}},  // the printer menu, left at once
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.key));
    line_->TakeSent();
    line_->SetCarrier(c.carrier);
    line_->set_accepts_commands_offline(c.accepts_commands_offline);
    Type(c.typed);
    HandleKey(program(), c.key);
    EXPECT_EQ(line_->Sent(), c.sent);
    EXPECT_TRUE(Unread().empty());
  }
}

TEST_F(KeysTest, CtrlZSwitchesTheTerminalSizeAlsoOffLine) {
  line_->SetCarrier(false);
  HandleKey(program(), kCtrlZ);
  EXPECT_EQ(program().terminal.TerminalRows, 40);
  HandleKey(program(), kCtrlZ);
  EXPECT_EQ(program().terminal.TerminalRows, 24);
  EXPECT_EQ(line_->Sent(), "");
}

TEST_F(KeysTest, ResetMenuLeavesOnABlankEnterOrEscapeAndIgnoresOtherKeys) {
  for (const std::string& leave : {std::string(" "), kEnter, kEscape}) {
    SCOPED_TRACE(testing::PrintToString(leave));
    program().vars[kSellPercentVar] = "9";
    Type({"x", "7", keys::FunctionKey(1), leave, "next"});
    HandleKey(program(), kCtrlY);
    EXPECT_EQ(Unread(), std::vector<std::string>{"next"});
    EXPECT_EQ(program().vars[kSellPercentVar], "9");
  }
  // "x" alone keeps the menu waiting.
  Type({"x"});
  EXPECT_THROW(HandleKey(program(), kCtrlY), ScriptEnded);
}

TEST_F(KeysTest, ResetMenuDrawsItsChoicesOnTheStatusLineAndClearsIt) {
  Type({" "});
  HandleKey(program(), kCtrlY);
  for (int y = kStatusLineTop; y <= kStatusLineBottom; ++y)
    for (int x = kStatusLineLeft; x <= kStatusLineRight; ++x)
      ASSERT_EQ(display().Pixel(0, x, y), 9) << x << "," << y;
  // Without a key the menu waits with its text up.
  EXPECT_THROW(HandleKey(program(), kCtrlY), ScriptEnded);
  Display expected;
  GraphicsPrint(expected, 0, kResetMenuText, 24, 337, 14, 9, 8);
  GraphicsPrint(expected, 0, "P", 199, 337, 0, 9, 8);
  GraphicsPrint(expected, 0, "D", 391, 337, 0, 9, 8);
  GraphicsPrint(expected, 0, "F", 519, 337, 0, 9, 8);
  for (int y = 337; y < 345; ++y)
    for (int x = 24; x < 24 + 8 * static_cast<int>(kResetMenuText.size()); ++x)
      ASSERT_EQ(display().Pixel(0, x, y), expected.Pixel(0, x, y)) << x << "," << y;
}

TEST_F(KeysTest, ResetPercentagesReadsTheFileAndKeepsItsStarThreshold) {
  struct Case {
    int major_bbs_mode;
    std::string sell;
    std::string step;
  };
  for (const Case& c : {Case{0, "5.5", "1.2"}, Case{1, "6", "1"}}) {
    SCOPED_TRACE(c.major_bbs_mode);
    program().MajorBbsMode = c.major_bbs_mode;
    dir_.Write("GAME.cfg",
               " 1  1 LPT1\r\n 2  0 Class 0 Class 9\r\n 5  2400  1000 \r\n"
               "*             *             pw\r\n"
               "12.5          9             3              50\r\n");
    MacroVariables& vars = program().vars;
    vars[kSellPercentVar] = "1";
    vars[kBuyPercentVar] = "2";
    vars[kStepPercentVar] = "3";
    vars[kPairedThresholdVar] = " 77";
    vars[kShipPasswordVar] = "";
    program().config.IrqLine = 3;
    Type({"p"});
    HandleKey(program(), kCtrlY);
    EXPECT_EQ(vars[kSellPercentVar], c.sell);
    EXPECT_EQ(vars[kBuyPercentVar], "4.5");
    EXPECT_EQ(vars[kStepPercentVar], c.step);
    EXPECT_EQ(vars[kPairedThresholdVar], " 50");  // as stored in the file
    EXPECT_EQ(vars[kShipPasswordVar], "pw");
    EXPECT_EQ(program().config.IrqLine, 5);
  }
}

TEST_F(KeysTest, ReloadDatabaseWritesTheBustsFirst) {
  dir_.Write("GAME.SCT", "   5    6    7\r\n");
  SetBusted(program().universe, 12, 1);  // learned during the run
  Type({"D"});
  HandleKey(program(), kCtrlY);
  EXPECT_TRUE(HasData(program().universe, 5));
  EXPECT_TRUE(Busted(program().universe, 12));
  EXPECT_NE(dir_.Read("GAME.DAT").find("12"), std::string::npos);
}

TEST_F(KeysTest, FormatPortFileAsksOnlyInTheMajorBbsGame) {
  program().config.SoundOn = 0;
  Type({"F", "next"});
  HandleKey(program(), kCtrlY);  // "Doesn't need it!" and nothing read
  EXPECT_EQ(Unread(), std::vector<std::string>{"next"});

  program().MajorBbsMode = 1;
  Type({"F", "l", kEnter, "next"});
  HandleKey(program(), kCtrlY);  // the version question reads its answer
  EXPECT_EQ(Unread(), std::vector<std::string>{"next"});
}

TEST_F(KeysTest, DataMenuRunsUntilEnterOrEscape) {
  for (const std::string& leave : {kEnter, kEscape}) {
    SCOPED_TRACE(testing::PrintToString(leave));
    // "h" asks for the kind of path and the two sectors.
    Type({"c", "Z", "h", "x", "1", kEnter, "2", kEnter, keys::FunctionKey(2), leave, "next"});
    display().SetCursor(9, 33);
    HandleExtendedKey(program(), keys::FunctionKey(4));
    EXPECT_EQ(Unread(), std::vector<std::string>{"next"});
    EXPECT_EQ(program().terminal.TerminalRows, 24);
    EXPECT_EQ(display().cursor_row(), 9);
    EXPECT_EQ(display().cursor_column(), 33);
  }
  // "Z" selects nothing and the menu stays.
  Type({"c", "Z"});
  EXPECT_THROW(HandleExtendedKey(program(), keys::FunctionKey(4)), ScriptEnded);
  EXPECT_EQ(program().terminal.TerminalRows, 41);  // the whole screen while it runs
}

TEST_F(KeysTest, DataMenuPutsThePictureBackAndRedrawsTheConsoleFields) {
  display().FilledBox(0, 128, 639, 329, 5);
  program().vars[kStardockSectorVar] = "  55";
  program().universe.ExploredPercent = 42;
  Type({kEscape});
  HandleExtendedKey(program(), keys::FunctionKey(4));
  // The picture outside the console fields is as it was.
  EXPECT_EQ(display().Pixel(0, 10, 130), 5);
  EXPECT_EQ(display().Pixel(0, 600, 329), 5);
  // The game-name, Stardock and explored boxes are cyan again, with their
  // texts.
  Display expected;
  expected.FilledBox(128, 242, 218, 251, 3);
  GraphicsPrint(expected, 0, "GAME", 156, 244, 1, 3, 8);  // centred
  expected.FilledBox(231, 243, 271, 251, 3);
  GraphicsPrint(expected, 0, "  55", 237, 244, 14, 3, 8);
  for (int y = 242; y <= 251; ++y)
    for (int x = 128; x <= 218; ++x) ASSERT_EQ(display().Pixel(0, x, y), expected.Pixel(0, x, y));
  for (int y = 243; y <= 251; ++y)
    for (int x = 231; x <= 271; ++x) ASSERT_EQ(display().Pixel(0, x, y), expected.Pixel(0, x, y));
  // "  42%" at text row 35, column 16: the digits show over the cyan box.
  int drawn = 0;
  for (int y = 272; y < 280; ++y)
    for (int x = 136; x < 160; ++x) drawn += display().Pixel(0, x, y) != 3;
  EXPECT_GT(drawn, 0);
  EXPECT_EQ(display().Pixel(0, 127, 270), 3);
}

TEST_F(KeysTest, SectorMapNeedsTheSectorFile) {
  program().watch.PromptState = kMainPrompt;
  display().SetCursor(7, 20);
  RunExtendedKeyCommand(program(), keys::FunctionKey(5));
  EXPECT_EQ(display().cursor_row(), 7);
  EXPECT_EQ(display().cursor_column(), 20);
  // At the main prompt the game is asked to show the sector again anyway.
  EXPECT_EQ(line_->TakeSent(), "D\r");
}

TEST_F(KeysTest, SectorMapAsksForTheSectorOnlyAtTheMainPromptWithACarrier) {
  dir_.Write("GAME.SCT", "   1    2\r\n");
  struct Case {
    int prompt_state;
    bool carrier;
    std::string sent;
  };
  const Case cases[] = {{1, true, "D\r"}, {2, true, ""}, {0, true, ""}, {1, false, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prompt_state);
    program().watch.PromptState = c.prompt_state;
    line_->SetCarrier(c.carrier);
    Type({"L"});  // leaves the map
    HandleExtendedKey(program(), keys::FunctionKey(5));
    EXPECT_EQ(line_->TakeSent(), c.sent);
  }
}

TEST_F(KeysTest, SectorMapWithTheConsoleLeavesAStarFieldAndTheConsoleAsItWas) {
  dir_.Write("GAME.SCT", "   1    2\r\n");
  display().FilledBox(0, 0, 639, 190, 15);   // the terminal's text
  display().FilledBox(0, 200, 639, 349, 6);  // the console
  display().FilledBox(300, 250, 400, 260, 2);
  const std::vector<uint8_t> console(display().PageData(0) + kScreenWidth * 200,
                                     display().PageData(0) + kScreenWidth * kScreenHeight);
  Type({"1", kEnter, "L"});  // a map, then leave
  HandleExtendedKey(program(), keys::FunctionKey(5));
  EXPECT_EQ(display().text_rows(), 43);
  const std::vector<uint8_t> after(display().PageData(0) + kScreenWidth * 200,
                                   display().PageData(0) + kScreenWidth * kScreenHeight);
  EXPECT_EQ(after, console);
  // The terminal is a fresh star field: black but for at most 90 stars.
  int lit = 0;
  for (int y = 0; y < 192; ++y)
    for (int x = 0; x < 640; ++x) lit += display().Pixel(0, x, y) != 0;
  EXPECT_GT(lit, 0);
  EXPECT_LE(lit, 90);
  // The second page keeps the console too.
  EXPECT_EQ(display().Pixel(1, 350, 255), 2);
}

TEST_F(KeysTest, SectorMapWithTheFullTerminalRedrawsTheStatusBar) {
  dir_.Write("GAME.SCT", "   1    2\r\n");
  program().terminal.TerminalRows = 40;
  display().SetDrawPage(1);
  display().FilledBox(0, 200, 639, 349, 6);  // the console kept on page 1
  display().SetDrawPage(0);
  display().FilledBox(0, 0, 639, 349, 15);  // the terminal over it all
  Type({"L"});
  HandleExtendedKey(program(), keys::FunctionKey(5));
  EXPECT_EQ(display().Pixel(1, 320, 300), 6);  // page 1's console is kept
  // The status bar: raised, with a sunken frame around the light blue band.
  EXPECT_EQ(display().Pixel(0, 320, 331), 15);
  EXPECT_EQ(display().Pixel(0, 320, 332), 7);
  EXPECT_EQ(display().Pixel(0, 320, 333), 8);
  EXPECT_EQ(display().Pixel(0, 320, 340), 9);
  EXPECT_EQ(display().Pixel(0, 320, 347), 15);
  EXPECT_EQ(display().Pixel(0, 320, 349), 8);
}

// F6 reads its one key; the level diagram (W) reads its choice, and the
// probe search (P) away from the game's prompts only says where to be.
TEST_F(KeysTest, LevelOrProbeReadsOneKey) {
  for (const std::vector<std::string>& keys :
       std::vector<std::vector<std::string>>{{"w", "x", "next"}, {"P", "next"}, {"q", "next"}}) {
    SCOPED_TRACE(keys.front());
    Type(keys);
    RunExtendedKeyCommand(program(), keys::FunctionKey(6));
    EXPECT_EQ(Unread(), std::vector<std::string>{"next"});
    EXPECT_EQ(display().Pixel(0, 140, 340), 9);  // the choice is cleared
  }
}

TEST_F(KeysTest, ConfigurationMenuOnF8KeepsTheCursorAndWritesTheFile) {
  display().SetCursor(12, 40);
  Type({"4", kEnter});
  HandleExtendedKey(program(), keys::FunctionKey(8));
  EXPECT_EQ(display().cursor_row(), 12);
  EXPECT_EQ(display().cursor_column(), 40);
  EXPECT_EQ(program().config.IrqLine, 4);
  EXPECT_NE(dir_.Read("GAME.cfg").find("\r\n 4  2400  1000 \r\n"), std::string::npos);
}

TEST_F(KeysTest, MacroMenuOnF7ReadsItsKeysUntilEnterAndSendsNothing) {
  display().SetCursor(12, 40);
  Type({"b", "x", kEnter, kEnter, "next"});
  HandleExtendedKey(program(), keys::FunctionKey(7));
  EXPECT_EQ(Unread(), std::vector<std::string>{"next"});
  EXPECT_EQ(line_->TakeSent(), "");
  EXPECT_EQ(program().macro.MacroDescriptions[11], "x");
  EXPECT_EQ(dir_.Read("kzmacros.fil").substr(0, 6), "'x\r\n\r\n");
  EXPECT_EQ(display().cursor_row(), 12);
  EXPECT_EQ(display().cursor_column(), 40);
}

TEST_F(KeysTest, DosShellSendsACarriageReturnWhenTheCarrierIsThere) {
  Press(keys::FunctionKey(9));
  EXPECT_EQ(line_->TakeSent(), "\r");
  line_->SetCarrier(false);
  Press(keys::FunctionKey(9));
  EXPECT_EQ(line_->TakeSent(), "");
}

TEST_F(KeysTest, AStoredCommandRunFromF10AsksTheGameForItsPrompt) {
  dir_.Write("KZutil.FIL", "true\r\n");
  Type({"A", "R"});
  Press(keys::FunctionKey(10));
  EXPECT_EQ(line_->TakeSent(), "\r");
  // Nothing run: nothing sent.
  Type({kEscape});
  Press(keys::FunctionKey(10));
  EXPECT_EQ(line_->TakeSent(), "");
  // Run without a carrier: nothing sent either.
  line_->SetCarrier(false);
  Type({"A", "R"});
  Press(keys::FunctionKey(10));
  EXPECT_EQ(line_->TakeSent(), "");
  EXPECT_TRUE(Unread().empty());
}

// F6, W: the level diagram covers the terminal with console button 6
// pressed; a key that is not a choice leaves it, and the screen, the
// cursor and the line are as they were. F6 and any other key does nothing.
TEST_F(KeysTest, LevelDiagramOnF6LeavesOnAKeyThatIsNoChoice) {
  for (int y = 0; y < kScreenHeight; y += 7) display().FilledBox(0, y, 639, y + 2, 3);
  display().SetCursor(9, 33);
  const size_t panel_size = kScreenWidth * 201;
  const std::vector<uint8_t> terminal(display().PageData(0), display().PageData(0) + panel_size);
  struct Case {
    std::vector<std::string> typed;
  };
  for (const Case& c : {Case{{"W", "x", "next"}}, Case{{"w", "9", "next"}}, Case{{"z", "next"}}}) {
    SCOPED_TRACE(c.typed.front());
    Type(c.typed);
    Press(keys::FunctionKey(6));
    EXPECT_EQ(Unread(), std::vector<std::string>{"next"});
    EXPECT_EQ(line_->TakeSent(), "");
    EXPECT_EQ(display().cursor_row(), 9);
    EXPECT_EQ(display().cursor_column(), 33);
    EXPECT_TRUE(std::equal(terminal.begin(), terminal.end(), display().PageData(0)));
  }
}

// Ctrl-C at the Computer prompt: the mode switch goes to the game; keys
// typed meanwhile are taken by the script (one dropped before its command,
// one read while the game answers); a key other than S, P or B at the
// download's question leaves the game in interrogation.
TEST_F(KeysTest, CtrlCStartsTheDownload) {
  program().watch.PromptState = kComputerPrompt;
  line_->Receive("\r\n:");
  Type({"typed ahead", "read while the game answers", "x"});
  Press(Ctrl('C'));
  EXPECT_EQ(line_->TakeSent(), "\xC8\xC9\xCA\xCB\xCC\xCD");
  EXPECT_TRUE(Unread().empty());
  EXPECT_EQ(program().terminal.QuietMode, 0);
  EXPECT_EQ(program().terminal.CurrentLine, ":");
}

TEST_F(KeysTest, OtherExtendedKeysReadNoKeyAndSendNothing) {
  for (const std::string& key :
       {keys::Extended(keys::AltScanCode('A')), keys::Extended(keys::kLeft)}) {
    SCOPED_TRACE(testing::PrintToString(key));
    Type({"next"});
    Press(key);
    EXPECT_EQ(Unread(), std::vector<std::string>{"next"});
    EXPECT_EQ(line_->TakeSent(), "");
  }
}

}  // namespace
}  // namespace kz
