// The configuration menu and its Advanced Settings dialog, driven by keys.

#include "universe/config_menu.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "context/config.h"
#include "context/macro_variables.h"
#include "context/program.h"
#include "core/config_file.h"
#include "macro/macro_presets.h"
#include "platform/keyboard.h"
#include "support/temp_dir.h"
#include "ui/graphics.h"
#include "universe/universe.h"

namespace kz {
namespace {

// Parentheses matter here: they choose the constructor taking a count and a character. Braces
// would make a string of two characters, the first with code 1.
const std::string kEnter(1, keys::kEnter);
const std::string kEscape(1, keys::kEscape);

// Keeps a copy of page 0 each time the program pumps the window, so the
// last copy shows what was up while the last key was awaited.
class SnapshotHost : public HeadlessHost {
 public:
  void Pump(Display& display, Keyboard&) override {
    // One byte a pixel, row after row, so pixel (x, y) is at y * kScreenWidth + x, the index Shows
    // uses.
    last.assign(display.PageData(0), display.PageData(0) + kScreenWidth * kScreenHeight);
  }
  std::vector<uint8_t> last;
};

class ConfigMenuTest : public ::testing::Test {
 protected:
  ConfigMenuTest() {
    auto host = std::make_unique<SnapshotHost>();
    // The pointer is taken before the move on the next line hands the host to the machine. It
    // stays usable as long as machine_ lives.
    host_ = host.get();
    machine_ = std::make_unique<Machine>(std::make_unique<VirtualClock>(), std::move(host),
                                         Dos(dir_.path()));
    program_ = std::make_unique<Program>(*machine_, Options{});
    // The game name gives the names of the files the tests read back, GAME.cfg and GAME.DAT.
    program_->GameName = "GAME";
    StoreMacroPresets(program_->vars, 0);
    // The table fits the default universe size of 1000, so the tests can mark sectors up to 1000
    // before any size question rebuilds it.
    CreateBustedTable(program_->universe, 1000);
  }

  // One string is one key press, so the two bytes of an extended key stay together as a single
  // entry in the queue.
  void Type(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) machine_->keyboard.Push(key);
  }
  // Runs the menu with the keys typed, and Enter at the end to leave it.
  void RunMenu(std::vector<std::string> keys) {
    keys.push_back(kEnter);
    Type(keys);
    ConfigurationMenu(program());
    // A menu that left before the final Enter would leave keys in the queue. One that wanted more
    // keys would not return at all: the wait throws ScriptEnded when the queue is empty.
    EXPECT_TRUE(machine_->keyboard.empty());
  }

  // True when the text shows at (x, y) in colour fg on bg in the last
  // snapshot.
  bool Shows(std::string_view text, int x, int y, int fg, int bg) const {
    // Draws the text on a blank display of its own and compares just its cells, 8 by 8 pixels a
    // character, so glyphs and background must both match. Anything outside those cells is
    // ignored. The program must have pumped at least once before, as the snapshot starts empty.
    Display expected;
    GraphicsPrint(expected, 0, text, x, y, fg, bg, 8);
    for (int py = y; py < y + 8; ++py)
      for (int px = x; px < x + 8 * static_cast<int>(text.size()); ++px)
        if (host_->last[py * kScreenWidth + px] != expected.Pixel(0, px, py)) {
          // Names the first differing pixel. The caller's EXPECT_TRUE then fails as well and tells
          // which text was looked for.
          ADD_FAILURE() << "differs at " << px << "," << py;
          return false;
        }
    return true;
  }

  Program& program() { return *program_; }
  Configuration& config() { return program_->config; }

  test::TempDir dir_;
  // Not owned: the machine holds the host.
  SnapshotHost* host_ = nullptr;
  // Members are destroyed in reverse order, so the program goes before the machine it was built
  // on, and the temporary directory goes last.
  std::unique_ptr<Machine> machine_;
  std::unique_ptr<Program> program_;
};

TEST_F(ConfigMenuTest, SettingKeysStepTheirSettings) {
  using Change = std::function<void(Configuration&)>;
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    Change before;  // from the defaults
    Change after;   // what the keys change
  };
  auto none = [](Configuration&) {};
  // The ALT cases follow from the scan codes: those of B, N and M are 48, 49 and 50, which are
  // also the character codes of "0", "1" and "2", so the menu takes the second byte for a digit.
  // The other non-digit keys fall to key 0, except Escape and the blank, which change nothing.
  const Case cases[] = {
      {"1 toggles the printer port", {"1"}, none, [](Configuration& c) { c.PrinterPort = "LPT2"; }},
      {"1 twice", {"1", "1"}, none, none},
      {"2 wraps after port 4",
       {"2"},
       [](Configuration& c) { c.CommPort = 4; },
       [](Configuration& c) { c.CommPort = 0; }},
      {"3 wraps after ALL",
       {"3"},
       [](Configuration& c) { c.Handshaking = 3; },
       [](Configuration& c) { c.Handshaking = 0; }},
      {"4 from IRQ 7 gives 2",
       {"4"},
       [](Configuration& c) { c.IrqLine = 7; },
       [](Configuration& c) { c.IrqLine = 2; }},
      {"4 from IRQ 3 gives 4", {"4"}, none, [](Configuration& c) { c.IrqLine = 4; }},
      {"5 from 57600 gives 2400",
       {"5"},
       [](Configuration& c) { c.BaudRate = 57600; },
       [](Configuration& c) { c.BaudRate = 2400; }},
      {"5 steps 2400, 9600, 14400", {"5", "5"}, none, [](Configuration& c) { c.BaudRate = 14400; }},
      {"5 leaves a rate it does not know",
       {"5"},
       [](Configuration& c) { c.BaudRate = 1200; },
       [](Configuration& c) { c.BaudRate = 1200; }},
      {"7 wraps class 9 to class 0",
       {"7"},
       [](Configuration& c) { c.PortAlert1 = "Class 9"; },
       [](Configuration& c) { c.PortAlert1 = "Class 0"; }},
      {"8 steps class 9 to class 0 and on",
       {"8", "8", "8"},
       none,
       [](Configuration& c) { c.PortAlert2 = "Class 2"; }},
      {"9 toggles the sound", {"9"}, none, [](Configuration& c) { c.SoundOn = 0; }},
      {"0 toggles the space graphics", {"0"}, none, [](Configuration& c) { c.SpaceGraphics = 0; }},
      {"a letter counts as key 0", {"X"}, none, [](Configuration& c) { c.SpaceGraphics = 0; }},
      {"a lower-case letter too", {"q"}, none, [](Configuration& c) { c.SpaceGraphics = 0; }},
      {"a function key too",
       {keys::FunctionKey(1)},
       none,
       [](Configuration& c) { c.SpaceGraphics = 0; }},
      {"ALT-B (second byte 48) acts as 0",
       {keys::Extended(keys::AltScanCode('B'))},
       none,
       [](Configuration& c) { c.SpaceGraphics = 0; }},
      {"ALT-N (49) acts as 1",
       {keys::Extended(keys::AltScanCode('N'))},
       none,
       [](Configuration& c) { c.PrinterPort = "LPT2"; }},
      {"ALT-M (50) acts as 2",
       {keys::Extended(keys::AltScanCode('M'))},
       none,
       [](Configuration& c) { c.CommPort = 3; }},
      {"Escape does nothing", {kEscape}, none, none},
      {"a blank does nothing", {" "}, none, none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Configuration start;
    c.before(start);
    // The expectation starts as a copy of the starting values, so "after" names only what the keys
    // change and the checks below also catch a key that disturbs another setting. For the wrap of
    // key 2, the port goes from 4 to 0 and the rest must stay at the defaults.
    Configuration expected = start;
    c.after(expected);
    // The fixture is shared by the whole loop, so the values left by the previous case are
    // replaced in full.
    config() = start;
    RunMenu(c.keys);
    EXPECT_EQ(config().PrinterPort, expected.PrinterPort);
    EXPECT_EQ(config().CommPort, expected.CommPort);
    EXPECT_EQ(config().Handshaking, expected.Handshaking);
    EXPECT_EQ(config().IrqLine, expected.IrqLine);
    EXPECT_EQ(config().BaudRate, expected.BaudRate);
    EXPECT_EQ(config().UniverseSize, expected.UniverseSize);
    EXPECT_EQ(config().PortAlert1, expected.PortAlert1);
    EXPECT_EQ(config().PortAlert2, expected.PortAlert2);
    EXPECT_EQ(config().SoundOn, expected.SoundOn);
    EXPECT_EQ(config().SpaceGraphics, expected.SpaceGraphics);
    // Leaving writes what was set.
    Configuration written;
    // The file holds the percentages besides the configuration. A separate set of variables keeps
    // this check away from the program's own.
    MacroVariables vars;
    ParseConfigFile(dir_.Read("GAME.cfg"), written, vars);
    EXPECT_EQ(written.BaudRate, expected.BaudRate);
    EXPECT_EQ(written.SpaceGraphics, expected.SpaceGraphics);
  }
}

TEST_F(ConfigMenuTest, EnterLeavesAtOnceAndPutsTheTerminalBack) {
  Display& display = machine_->display;
  display.FilledBox(0, 0, 639, 200, 5);
  // A second box in another colour makes the background uneven, so a menu that merely filled its
  // area with one colour on leaving would be noticed.
  display.FilledBox(100, 50, 300, 60, 12);
  // 201 rows are rows 0 to 200, just those the first box covers.
  const std::vector<uint8_t> before(display.PageData(0), display.PageData(0) + kScreenWidth * 201);
  Type({kEnter, "z"});
  ConfigurationMenu(program());
  EXPECT_EQ(machine_->keyboard.Pop(), "z");  // only Enter was read
  const std::vector<uint8_t> after(display.PageData(0), display.PageData(0) + kScreenWidth * 201);
  EXPECT_EQ(before, after);
  // The file is written on leaving even though no setting was changed, here with the default
  // configuration.
  EXPECT_EQ(dir_.Read("GAME.cfg"), ConfigFileText(Configuration{}, program().vars));
}

TEST_F(ConfigMenuTest, ShowsTheValuesAsTheyChange) {
  // The sound is off before the menu opens and the space graphics go off by key 0. The two "  OFF"
  // checks at y 88 and 103 thus cover a value drawn at the start and one redrawn after a key.
  config().SoundOn = 0;
  // The snapshot of the wait for the second key shows the values after "0".
  RunMenu({"0", kEscape});
  EXPECT_TRUE(Shows("GAME    ", 464, 16, 0, 7));
  EXPECT_TRUE(Shows("LPT1", 256, 43, 1, 7));
  EXPECT_TRUE(Shows(" 2 ", 256, 58, 1, 7));
  EXPECT_TRUE(Shows("NONE", 256, 73, 1, 7));
  EXPECT_TRUE(Shows(" 2400 ", 256, 103, 1, 7));
  EXPECT_TRUE(Shows(" 1000 ", 488, 43, 1, 7));
  EXPECT_TRUE(Shows("Class 9", 488, 73, 1, 7));
  EXPECT_TRUE(Shows("  OFF", 488, 88, 1, 7));
  EXPECT_TRUE(Shows("  OFF", 488, 103, 1, 7));
  EXPECT_TRUE(Shows("6", 320, 43, 4, 7));  // the key digits in red
  EXPECT_TRUE(Shows(") ..Universe Size:", 340, 43, 0, 7));
}

// After any setting key every key digit and label is still whole, and so is
// the value it changed.
TEST_F(ConfigMenuTest, KeyDigitsAndLabelsStayWholeAsValuesChange) {
  struct Case {
    std::vector<std::string> keys;
    std::string value;
    int x;
    int y;
  };
  const Case cases[] = {
      {{"1"}, "LPT2", 256, 43},          {{"2"}, " 3 ", 256, 58},
      {{"3"}, "XON/XOFF", 256, 73},      {{"3", "3"}, "CTS/RTS", 256, 73},
      {{"3", "3", "3"}, "ALL", 256, 73}, {{"4"}, " 4 ", 256, 88},
      {{"5"}, " 9600 ", 256, 103},       {{"7"}, "Class 1", 488, 58},
      {{"8"}, "Class 0", 488, 73},       {{"9"}, "  OFF", 488, 88},
      {{"0"}, "  OFF", 488, 103},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // Every case counts from the defaults: key 2 shows port 3 because the default is 2.
    config() = Configuration{};
    RunMenu(c.keys);
    EXPECT_TRUE(Shows(c.value, c.x, c.y, 1, 7));
    // The keys stand in two columns of five rows, 15 pixels apart: 1 to 5 at x 90, and 6 to 9 and
    // then 0 at x 320. For i = 4, y is 43 + 60 = 103, the left digit is 5 and the right one (6 +
    // 4) % 10 = 0.
    for (int i = 0; i < 5; ++i) {
      const int y = 43 + 15 * i;
      EXPECT_TRUE(Shows(std::string(1, static_cast<char>('1' + i)), 90, y, 4, 7)) << i;
      EXPECT_TRUE(Shows(std::string(1, static_cast<char>('0' + (6 + i) % 10)), 320, y, 4, 7)) << i;
    }
    EXPECT_TRUE(Shows(") ...Printer Port:", 110, 43, 0, 7));
    EXPECT_TRUE(Shows(") ....Handshaking:", 110, 73, 0, 7));
    EXPECT_TRUE(Shows(") ...........Baud:", 110, 103, 0, 7));
    EXPECT_TRUE(Shows(") ...Port Alert 1:", 340, 58, 0, 7));
    EXPECT_TRUE(Shows(") .Space Graphics:", 340, 103, 0, 7));
  }
}

TEST_F(ConfigMenuTest, UniverseSizeAnswers) {
  struct Case {
    std::string answer;
    int size;
  };
  // Sizes from 1 to 30000 are taken and anything else keeps the old 1500. Digits count up to the
  // first other character, so "12ab" gives 12. 65537 would become 1 if it were cut to 16 bits, and
  // must be refused like the other large numbers.
  const Case cases[] = {
      {"2500", 2500},  {"6000", 6000},  {"5000", 5000},  {"0", 1500},      {"abc", 1500},
      {"", 1500},      {"-5", 1500},    {"12ab", 12},    {"20000", 20000}, {"30000", 30000},
      {"30001", 1500}, {"99999", 1500}, {"65537", 1500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    // Configuration and table are both put back to 1500, a size no answer asks for, so a refused
    // answer can be told from an accepted one.
    config().UniverseSize = 1500;
    CreateBustedTable(program().universe, 1500);
    std::vector<std::string> keys = {"6"};
    // Each character is a key press of its own; the empty answer adds none and leaves just the
    // Enter.
    for (char ch : c.answer) keys.emplace_back(1, ch);
    keys.push_back(kEnter);  // the answer
    RunMenu(keys);
    EXPECT_EQ(config().UniverseSize, c.size);
    // Leaving loaded the configuration again: the table has the new size.
    EXPECT_EQ(program().universe.BustedTable.size(), static_cast<size_t>(c.size) + 1);
  }
}

TEST_F(ConfigMenuTest, BustsAreKeptThroughAUniverseSizeChange) {
  SetBusted(program().universe, 7, 1);
  SetBusted(program().universe, 900, 1);
  // Two answers in one visit; the second is the size that stays.
  RunMenu({"6", "2", "0", "0", "0", kEnter, "6", "3", "0", "0", "0", kEnter});
  EXPECT_EQ(config().UniverseSize, 3000);
  // One entry more than the size, as sectors count from 1: the last index is 3000.
  EXPECT_EQ(program().universe.BustedTable.size(), 3001u);
  EXPECT_TRUE(Busted(program().universe, 7));
  EXPECT_TRUE(Busted(program().universe, 900));
  EXPECT_NE(dir_.Read("GAME.DAT").find("Busted"), std::string::npos);
}

// Only a size question makes the menu save and rebuild the busted table. Changing the sound must
// neither drop the bust held in memory nor write it to a .DAT.
TEST_F(ConfigMenuTest, WithoutASizeQuestionTheBustedTableIsLeftAlone) {
  SetBusted(program().universe, 7, 1);
  RunMenu({"9"});
  EXPECT_TRUE(Busted(program().universe, 7));
  EXPECT_FALSE(dir_.Exists("GAME.DAT"));
}

TEST_F(ConfigMenuTest, AdvancedSettingsSetThePercentages) {
  struct Case {
    std::vector<std::string> keys;  // in the dialog
    int var;
    std::string before;
    std::string after;
  };
  // In the first case "1" picks the sell percentage and "12.5" is the answer. Answers are held to
  // limits: 2 to 20 for selling, 1 to 20 for buying, 0 to 7 for the step. So 25 becomes 20, and
  // "x", which has no number, becomes 2. Key 4 asks nothing: each press lowers the threshold by
  // one, and below 21 it starts again at 100.
  const Case cases[] = {
      {{"1", "1", "2", ".", "5", kEnter}, kSellPercentVar, "5.5", "12.5"},
      {{"1", "2", "5", kEnter}, kSellPercentVar, "5.5", "20"},
      {{"1", "1", kEnter}, kSellPercentVar, "5.5", "2"},
      {{"1", "x", kEnter}, kSellPercentVar, "5.5", "2"},
      {{"2", "0", kEnter}, kBuyPercentVar, "4.5", "1"},
      {{"2", "3", ".", "3", "3", kEnter}, kBuyPercentVar, "4.5", "3.33"},
      {{"3", "0", ".", "5", kEnter}, kStepPercentVar, "1.2", ".5"},
      {{"3", "9", kEnter}, kStepPercentVar, "1.2", "7"},
      {{"3", "0", kEnter}, kStepPercentVar, "1.2", "0"},
      {{"4"}, kPairedThresholdVar, " 21", "100"},
      {{"4"}, kPairedThresholdVar, "100", " 99"},
      {{"4", "4"}, kPairedThresholdVar, " 92", " 90"},
      {{"x"}, kSellPercentVar, "5.5", "5.5"},  // any other key only redraws
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after);
    // The variables live through the whole loop, so each case sets the one it checks.
    program().vars[c.var] = c.before;
    std::vector<std::string> keys = {"a"};
    keys.insert(keys.end(), c.keys.begin(), c.keys.end());
    // Escape closes just the dialog; the Enter from RunMenu is then read by the menu itself.
    keys.push_back(kEscape);  // closes the dialog
    RunMenu(keys);
    EXPECT_EQ(program().vars[c.var], c.after);
  }
}

TEST_F(ConfigMenuTest, AFractionalPercentageIsWrittenWholeAndReadBack) {
  // Three Enters are needed in all: one ends the answer 12.5, one closes the dialog, and the one
  // RunMenu adds leaves the menu and writes the file.
  RunMenu({"A", "1", "1", "2", ".", "5", kEnter, kEnter});
  const std::string file = dir_.Read("GAME.cfg");
  // The values start 14 columns apart. The threshold is kept as three characters, " 92", so its
  // digits stand one column further right.
  EXPECT_NE(file.find("\r\n12.5          4.5           1.2            92\r\n"), std::string::npos)
      << file;
  // Overwrites the value in memory, so that 12.5 can only come back from the file.
  program().vars[kSellPercentVar] = "5.5";
  ReadConfigFile(program());
  EXPECT_EQ(program().vars[kSellPercentVar], "12.5");
}

TEST_F(ConfigMenuTest, TheDialogShowsTheCurrentPercentages) {
  program().vars[kStepPercentVar] = "2.25";
  // No key follows "A": the run ends in the dialog's wait, whose snapshot
  // is the last.
  Type({"A"});
  // RunMenu does not fit here, as its closing Enter would be read by the dialog. The wait finds no
  // key and throws ScriptEnded after the window was pumped.
  EXPECT_THROW(ConfigurationMenu(program()), ScriptEnded);
  EXPECT_TRUE(Shows("2.25", 308, 92, 9, 7));
  EXPECT_TRUE(Shows(" 92", 416, 122, 9, 7));
}

TEST(PercentTextTest, ShortestFormWithinTheLimitsCutToFourCharacters) {
  struct Case {
    std::string answer;
    double low;
    double high;
    std::string text;
  };
  // The number is held to the limits before it becomes text: 7.125 with a limit of 7 gives "7". A
  // zero before the point is dropped, and text beyond four characters is cut, not rounded: 19.99
  // gives "19.9". An answer without a number counts as 0 and then meets the lower limit, so ""
  // gives "1" when that is 1.
  const Case cases[] = {
      {"12.5", 2, 20, "12.5"}, {"6", 2, 20, "6"},   {"6.0", 2, 20, "6"},   {"25", 2, 20, "20"},
      {"-3", 2, 20, "2"},      {"", 1, 20, "1"},    {"0.25", 0, 7, ".25"}, {"19.99", 2, 20, "19.9"},
      {"1e1", 1, 20, "10"},    {" 5x", 2, 20, "5"}, {".", 0, 7, "0"},      {"7.125", 0, 7, "7"},
  };
  for (const Case& c : cases) EXPECT_EQ(PercentText(c.answer, c.low, c.high), c.text) << c.answer;
}

TEST(NextStarThresholdTest, StepsDownAndWrapsBelow21) {
  struct Case {
    std::string current;
    std::string next;
  };
  // Results are three characters wide, with a blank before two digits. A value outside the range
  // goes to 100 as well: the empty text counts as 0, and 250 is too high.
  const Case cases[] = {
      {" 92", " 91"}, {"100", " 99"},  {" 22", " 21"},
      {" 21", "100"}, {"92.5", " 91"},  // rounded half to even first: 92, then 91
      {"", "100"},    {"250", "100"},
  };
  for (const Case& c : cases) EXPECT_EQ(NextStarThreshold(c.current), c.next) << c.current;
}

}  // namespace
}  // namespace kz
