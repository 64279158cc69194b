/*
 * Checks the sorting of a range of lines, the collecting of a directory's file names and their
 * display in columns. The sort gets a fixed list and then random ones, judged by a separate
 * upper-casing. Collecting and display run on temporary directories, and the screen is compared
 * with one drawn by the test itself. Names fill the list buffer from index 1.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "context/program.h"
#include "platform/machine.h"
#include "support/temp_dir.h"
#include "support/test_machine.h"

namespace kz {
namespace {

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

TEST(SortLines, AscendingByUpperCasedText) {
  std::vector<std::string> lines = {"skip", "b.txt", "A.DAT", "c.cfg", "B.LOG", "a.bst", "skip"};
  // Both bounds are inclusive: 1 to 5 covers the five names, and the "skip" lines at 0 and 6 must
  // stay put.
  SortLines(lines, 1, 5);
  EXPECT_EQ(lines.front(), "skip");
  EXPECT_EQ(lines.back(), "skip");
  std::vector<std::string> middle(lines.begin() + 1, lines.end() - 1);
  std::vector<std::string> keys;
  for (const std::string& line : middle) keys.push_back(Upper(line));
  EXPECT_EQ(keys, (std::vector<std::string>{"A.BST", "A.DAT", "B.LOG", "B.TXT", "C.CFG"}));
}

TEST(SortLines, RandomListsComeOutSorted) {
  std::mt19937 random(7);
  // '_' (95) lies between 'Z' (90) and 'a' (97), so sorting by lower-cased text would give a
  // different order.
  const std::string letters = "aAbBzZ09_.";
  for (int round = 0; round < 200; ++round) {
    std::vector<std::string> lines(1 + random() % 89);
    for (std::string& line : lines) {
      line.resize(random() % 4);
      for (char& c : line) c = letters[random() % letters.size()];
    }
    std::vector<std::string> sorted = lines;
    SortLines(sorted, 0, static_cast<int>(sorted.size()) - 1);
    EXPECT_TRUE(std::is_permutation(sorted.begin(), sorted.end(), lines.begin()));
    // Lines that differ only in case count as equal, so their order is left open.
    EXPECT_TRUE(std::is_sorted(
        sorted.begin(), sorted.end(),
        [](const std::string& a, const std::string& b) { return Upper(a) < Upper(b); }))
        << round;
  }
}

TEST(FileList, LeavesOutSoundFilesAndStopsAt88) {
  test::TempDir dir;
  Dos dos(dir.path());
  dir.Write("b.txt", "");
  dir.Write("A.DAT", "");
  dir.Write("kzvbuz.snd", "");
  dir.Write("OLD.SND.BAK", "");
  std::filesystem::create_directory(dir.path() / "SUBDIR");
  std::vector<std::string> buffer;
  // The directory and both names containing ".snd", in either case, are not counted.
  ASSERT_EQ(CollectFileList(dos, buffer), 2);
  ASSERT_EQ(buffer.size(), 89u);
  EXPECT_EQ(buffer[1], "A.DAT");
  EXPECT_EQ(buffer[2], "b.txt");

  // With the two earlier names this makes 97 candidates.
  for (int i = 0; i < 95; ++i) dir.Write("F" + std::to_string(100 + i) + ".TXT", "");
  EXPECT_EQ(CollectFileList(dos, buffer), 88);
}

TEST(FileList, ColumnsMoveLeftAsTheListGrows) {
  test::TempDir dir;
  auto machine = MakeTestMachine(dir.path());
  Program program(*machine, Options{});
  for (int i = 0; i < 20; ++i) dir.Write("NAME" + std::to_string(10 + i) + ".LONGEXT", "");
  std::vector<std::string> buffer;
  ASSERT_EQ(ShowFileList(program, buffer), 20);

  // 20 names: 19 in a column at 24, the last at the top of a column at 42,
  // cut to 12 characters, in white by exclusive-or on black.
  Display expected;
  for (int k = 0; k < 20; ++k) {
    // Name 18 lands on row 21, name 19 on row 3 again.
    expected.SetCursor(3 + k % 19, 24 + 18 * (k / 19));
    expected.PrintText(("NAME" + std::to_string(10 + k) + ".LONGEXT").substr(0, 12), 143);
  }
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 640; ++x)
      ASSERT_EQ(machine->display.Pixel(0, x, y), expected.Pixel(0, x, y)) << x << "," << y;
  // Only the display is cut; the buffer keeps all 14 characters.
  EXPECT_EQ(buffer[20], "NAME29.LONGEXT");
}

}  // namespace
}  // namespace kz
