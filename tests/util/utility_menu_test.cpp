#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/text.h"
#include "platform/keyboard.h"
#include "ui/graphics.h"
#include "util/dos_shell.h"
#include "util/file_lines.h"
#include "util/util_fixture.h"
#include "util/util_texts.h"

namespace kz::test {
namespace {

const std::string kEnter(1, keys::kEnter);
const std::string kEscape(1, keys::kEscape);

std::string Padded(std::string_view text) {
  std::string record(text.substr(0, 76));
  record.resize(76, ' ');
  return record;
}

class UtilityMenuTest : public UtilFixture {
 protected:
  UtilityMenuTest()
      : UtilFixture({std::string(util_text::kCommandDidNotStart),
                     std::string(util_text::kUtilityFileNotWritten)}) {}

  // Opens the menu with the typed keys; returns the carrier flag.
  int RunMenu(const std::vector<std::string>& keys) {
    Type(keys);
    int carrier_flag = 0;
    UtilityMenu(program(), carrier_flag);
    return carrier_flag;
  }

  // The records of the rewritten file; fails the test unless it holds 18
  // lines of 76 characters.
  std::vector<std::string> WrittenRecords() {
    // Matched in any case: an old file keeps its name, a new one is
    // "kzutil.fil".
    const std::string text = machine_->dos.ReadFile("KZutil.FIL").value_or("");
    std::vector<std::string> records;
    for (std::string_view line : FileLines(text)) records.emplace_back(line);
    EXPECT_EQ(records.size(), 18u);
    EXPECT_EQ(text.size(), 18u * 78u);  // every line ends in CR LF
    for (const std::string& record : records) EXPECT_EQ(record.size(), 76u);
    return records;
  }

  // True when text row k + 2 of the list shows text (yellow on blue) from x 40.
  bool ListShows(int k, std::string_view text) const {
    Display expected;
    expected.FilledBox(0, 0, 639, 200, kBlue);
    GraphicsPrint(expected, 0, text, 40, 16 + 8 * (k - 1), kYellow, kBlue, 8);
    const int y0 = 16 + 8 * (k - 1);
    for (int y = y0; y < y0 + 8; ++y)
      for (int x = 40; x < 40 + 8 * static_cast<int>(text.size()); ++x)
        if (machine_->display.Pixel(0, x, y) != expected.Pixel(0, x, y)) return false;
    return true;
  }
};

TEST_F(UtilityMenuTest, ThreeShortLinesAreListedAndRewrittenAsEighteenRecords) {
  dir_.Write("KZutil.FIL", "ls\r\necho hi\r\npwd\r\n");
  // The keys run out while the menu is up: the list is still on the screen,
  // and the menu is left with the file written.
  EXPECT_THROW(RunMenu({}), ScriptEnded);
  EXPECT_TRUE(ListShows(1, "ls"));
  EXPECT_TRUE(ListShows(2, "echo hi"));
  EXPECT_TRUE(ListShows(3, "pwd"));
  const std::vector<std::string> records = WrittenRecords();
  ASSERT_EQ(records.size(), 18u);
  EXPECT_EQ(records[0], Padded("ls"));
  EXPECT_EQ(records[1], Padded("echo hi"));
  EXPECT_EQ(records[2], Padded("pwd"));
  for (size_t k = 3; k < 18; ++k) EXPECT_EQ(records[k], std::string(76, ' ')) << k;
}

TEST_F(UtilityMenuTest, LeavingWithEscapeRestoresTheScreenAndCreatesTheFile) {
  display().FilledBox(100, 50, 200, 90, kMagenta);
  display().SetCursor(9, 17);
  RunMenu({kEscape});
  EXPECT_EQ(display().Pixel(0, 150, 70), kMagenta);
  EXPECT_EQ(display().Pixel(0, 300, 70), kBlack);
  EXPECT_EQ(display().cursor_row(), 9);
  EXPECT_EQ(display().cursor_column(), 17);
  EXPECT_EQ(WrittenRecords(), std::vector<std::string>(18, std::string(76, ' ')));
}

TEST_F(UtilityMenuTest, ALongLineIsCutTo76AndShownWithItsFirst72) {
  std::string line;
  for (int k = 0; k < 80; ++k) line += static_cast<char>('A' + k % 26);
  dir_.Write("kzutil.fil", line + "\r\n");
  EXPECT_THROW(RunMenu({}), ScriptEnded);
  EXPECT_TRUE(ListShows(1, line.substr(0, 72)));
  // Character 73 is not drawn: the blue list goes on behind character 72.
  for (int x = 40 + 8 * 72; x < 40 + 8 * 72 + 7; ++x)
    for (int y = 16; y < 24; ++y) EXPECT_EQ(display().Pixel(0, x, y), kBlue) << x;
  EXPECT_EQ(WrittenRecords()[0], line.substr(0, 76));
}

TEST_F(UtilityMenuTest, CThenRRunsEntryThreeAndTheDatabaseComesBack) {
  dir_.Write("KZutil.FIL",
             "echo one > one.txt\r\necho two > two.txt\r\necho three > three.txt\r\n");
  const std::string directory = CurrentDirectory();
  const int carrier_flag = RunMenu({"c", "r"});
  EXPECT_EQ(dir_.Read("three.txt"), "three\n");
  EXPECT_FALSE(dir_.Exists("one.txt"));
  EXPECT_FALSE(dir_.Exists("two.txt"));
  // Without a port the carrier counts as present: the game is to be asked
  // for its prompt.
  EXPECT_EQ(carrier_flag, 1);
  EXPECT_TRUE(DatabaseLoaded());
  EXPECT_FALSE(display().text_mode());
  EXPECT_EQ(display().text_rows(), 43);
  EXPECT_EQ(CurrentDirectory(), directory);
  EXPECT_EQ(display().cursor_row(), 1);
  EXPECT_EQ(display().cursor_column(), 1);
  EXPECT_EQ(WrittenRecords()[2], Padded("echo three > three.txt"));
  EXPECT_TRUE(host_->seen.empty());
}

TEST_F(UtilityMenuTest, CThenAnotherKeyGoesBackToTheLetters) {
  dir_.Write("KZutil.FIL",
             "echo one > one.txt\r\necho two > two.txt\r\necho three > three.txt\r\n");
  RunMenu({"C", "X", "B", "R"});
  EXPECT_EQ(dir_.Read("two.txt"), "two\n");
  EXPECT_FALSE(dir_.Exists("three.txt"));
}

TEST_F(UtilityMenuTest, CThenEscapeLeavesTheMenu) {
  dir_.Write("KZutil.FIL", "echo one > one.txt\r\n");
  int carrier_flag = RunMenu({"A", kEscape, "R"});
  EXPECT_EQ(carrier_flag, 0);
  EXPECT_FALSE(dir_.Exists("one.txt"));
  EXPECT_EQ(machine_->keyboard.Pop(), std::optional<std::string>("R"));  // not read
}

TEST_F(UtilityMenuTest, AnEditedEntryIsStoredAndRun) {
  std::vector<std::string> keys = {"A", "E"};
  for (char c : std::string("touch made.txt")) keys.emplace_back(1, c);
  keys.insert(keys.end(), {kEnter, "A", "R"});
  RunMenu(keys);
  EXPECT_TRUE(dir_.Exists("made.txt"));
  EXPECT_EQ(WrittenRecords()[0], Padded("touch made.txt"));
}

TEST_F(UtilityMenuTest, ACommandThatCannotStartGivesAnAlert) {
  dir_.Write("KZutil.FIL", "no-such-program-of-kzview\r\n");
  RunMenu({"A", "R"});
  EXPECT_EQ(host_->seen, std::vector<std::string>{std::string(util_text::kCommandDidNotStart)});
  EXPECT_TRUE(DatabaseLoaded());
}

TEST_F(UtilityMenuTest, EscapeEndsACommandThatHangs) {
  dir_.Write("KZutil.FIL", "sleep 1000\r\n");
  RunMenu({"A", "R", kEscape});
  EXPECT_TRUE(DatabaseLoaded());
  EXPECT_FALSE(display().text_mode());
  EXPECT_TRUE(host_->seen.empty());
}

TEST_F(UtilityMenuTest, TheCommandsOutputIsOnTheTextScreen) {
  // The output stays on the text screen until the next command clears it.
  dir_.Write("KZutil.FIL", "printf 'out\\nput'\r\n");
  RunMenu({"A", "R"});
  const TextScreen& screen = display().text_screen();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(screen.chars.data()), 3), "out");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(screen.chars.data()) + 80, 3), "put");
}

TEST(CurrentDirectory, IsTheSystemsPathWithARootOfOneCharacter) {
  const std::filesystem::path before = std::filesystem::current_path();
  ASSERT_EQ(chdir("/"), 0);
  EXPECT_EQ(CurrentDirectory(), "/");
  ASSERT_EQ(chdir("/tmp/"), 0);
  EXPECT_EQ(CurrentDirectory(), std::filesystem::canonical("/tmp").string());
  std::filesystem::current_path(before);
}

TEST(UtilityList, ReadAndWritten) {
  const UtilityList list = ReadUtilityList("a\nb\r\n\r\nlast");
  EXPECT_EQ(list[0], Padded("a"));
  EXPECT_EQ(list[1], Padded("b"));
  EXPECT_EQ(list[2], Padded(""));
  EXPECT_EQ(list[3], Padded("last"));
  // Lines after the eighteenth are not read.
  std::string many;
  for (int k = 1; k <= 20; ++k) many += std::to_string(k) + "\r\n";
  EXPECT_EQ(ReadUtilityList(many)[17], Padded("18"));
  std::string blank_file;
  for (int k = 0; k < 18; ++k) blank_file += std::string(76, ' ') + "\r\n";
  EXPECT_EQ(UtilityFileText(ReadUtilityList("")), blank_file);
}

}  // namespace
}  // namespace kz::test
