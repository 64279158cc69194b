/*
 * Checks how LineReader cuts a file into lines, by writing files to a temporary directory and
 * reading them back. Expected lines come from a fixed case table and from ModelLines, a second
 * implementation of the same rules that works on the whole text in memory. The reader is driven in
 * three ways: Open with repeated Next, Tell with a later Seek in a second reader, and ReadLine,
 * where the caller keeps an end flag and a state word between calls.
 */
#include "universe/line_reader.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "support/temp_dir.h"

namespace kz {
namespace {

// Next hands out views, so each line is copied into an owned string before the following call.
// Once Next has returned nothing, the reader must have closed the file by itself, which the
// is_open check holds it to.
std::vector<std::string> ReadAll(const test::TempDir &dir, std::string_view contents) {
  dir.Write("file.txt", contents);
  LineReader reader;
  EXPECT_TRUE(reader.Open(dir.path() / "file.txt"));
  std::vector<std::string> lines;
  while (auto line = reader.Next()) lines.emplace_back(*line);
  EXPECT_FALSE(reader.is_open());
  return lines;
}

struct ReaderCase {
  const char *name;
  std::string contents;
  std::vector<std::string> lines;
};

std::vector<ReaderCase> ReaderCases() {
  // The lengths sit around a 4096-byte block. 4090 bytes plus CR LF make 4092, so the 100-byte
  // line after them starts in the first block and ends in the second. 4095 bytes put the CR at
  // offset 4095 and its LF at the start of the next block.
  std::string block_line(4090, 'a');
  std::string long_line(10000, 'L');
  std::string cr_at_block_end(4095, 'c');  // its CR is the block's last byte
  std::string huge(1 << 20, 'h');
  return {
      {"crlf_ends", "A\r\nB\r\n", {"A", "B"}},
      {"last_line_without_crlf_is_used", "A\r\nB", {"A", "B"}},
      {"single_line_without_crlf", "   5    6", {"   5    6"}},
      {"eof_mark_after_crlf", "A\r\nB\r\n\x1a", {"A", "B"}},
      {"eof_mark_after_last_line", "A\r\nB\x1a", {"A", "B"}},
      {"only_one_eof_mark_removed", "A\x1a\x1a", {"A\x1a"}},
      {"eof_mark_inside_a_line_kept", "x\x1ay\r\n", {"x\x1ay"}},
      {"empty_file", "", {}},
      {"empty_lines", "\r\n\r\n", {"", ""}},
      // Files from other systems or editors: a lone LF or a lone CR ends a
      // line as CR LF does; LF CR is two line ends.
      {"line_feed_alone_ends_a_line", "A\nB\r\n", {"A", "B"}},
      {"line_feed_only_file", "   1    2\n   2    1\n", {"   1    2", "   2    1"}},
      {"carriage_return_only_file", "A\rB\r", {"A", "B"}},
      {"lf_cr_is_two_line_ends", "A\n\rB", {"A", "", "B"}},
      {"lf_at_block_end", cr_at_block_end + "\nnext\n", {cr_at_block_end, "next"}},
      {"carriage_return_alone_ends_a_line", "A\rB\r\n", {"A", "B"}},
      {"crlf_ending_on_the_last_byte", "A\r", {"A"}},
      {"line_across_the_block_boundary",
       block_line + "\r\n" + std::string(100, 'b') + "\r\nz",
       {block_line, std::string(100, 'b'), "z"}},
      {"cr_at_block_end_lf_in_next_block",
       cr_at_block_end + "\r\nnext\r\n",
       {cr_at_block_end, "next"}},
      {"line_longer_than_a_block", long_line + "\r\ntail", {long_line, "tail"}},
      {"megabyte_line_without_end", "x\r\n" + huge, {"x", huge}},
  };
}

class LineReaderCases : public testing::TestWithParam<ReaderCase> {};

TEST_P(LineReaderCases, ReturnsEveryLine) {
  test::TempDir dir;
  EXPECT_EQ(ReadAll(dir, GetParam().contents), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(Files, LineReaderCases, testing::ValuesIn(ReaderCases()),
                         [](const auto &info) { return std::string(info.param.name); });

// A plain model of the line rules, checked against the block reader on
// random files rich in line ends and block boundaries.
std::vector<std::string> ModelLines(const std::string &s) {
  std::vector<std::string> lines;
  size_t pos = 0;
  for (;;) {
    // For "A\r\nB\x1a" the first end is found at 1 and "A" is stored; pos goes to 2, then past the
    // LF to 3. The next search finds nothing, so "B\x1a" is left as the rest.
    size_t end = s.find_first_of("\r\n", pos);
    if (end == std::string::npos) break;
    lines.push_back(s.substr(pos, end - pos));
    pos = end + 1;
    // Skipping the LF makes CR LF one line end. LF CR gets no such step, so "A\n\rB" yields an
    // empty line between A and B.
    if (s[end] == '\r' && pos < s.size() && s[pos] == '\n') ++pos;
  }
  std::string rest = pos < s.size() ? s.substr(pos) : "";
  // One end mark (byte 26) is dropped, and just from the very end of the file: "A\x1a\x1a" leaves
  // "A\x1a". A rest that was the mark alone becomes empty and adds no line.
  if (!rest.empty() && rest.back() == 26) rest.pop_back();
  if (!rest.empty()) lines.push_back(rest);
  return lines;
}

TEST(LineReader, AgreesWithTheLineRulesOnRandomFiles) {
  test::TempDir dir;
  // The fixed seed gives the same files on each run with a given standard library, so a failing
  // round can be repeated.
  std::mt19937 random(1234);
  const std::string alphabet = "ab \r\n\x1a";
  for (int round = 0; round < 200; ++round) {
    size_t length = std::uniform_int_distribution<size_t>(0, 3 * LineReader::kBlockSize)(random);
    // Some files have long runs without a line end.
    int spread = round % 4 == 0 ? 2 : 6;
    std::string contents;
    for (size_t i = 0; i < length; ++i) {
      // A spread of 2 draws just 'a' and 'b', so every fourth file is one unended line of up to
      // three blocks. A spread of 6 reaches the whole alphabet, and about a third of the bytes are
      // CR or LF.
      contents += alphabet[std::uniform_int_distribution<int>(0, spread - 1)(random) %
                           static_cast<int>(alphabet.size())];
    }
    ASSERT_EQ(ReadAll(dir, contents), ModelLines(contents)) << "round " << round;
  }
}

// A position from Tell, taken before any line, gives that line and every
// one after it again after a new Open and a Seek; CR LF split over two
// blocks included.
TEST(LineReader, ASeekToAToldPositionGoesOnFromThatLine) {
  test::TempDir dir;
  std::mt19937 random(4321);
  const std::string alphabet = "ab \r\n";
  for (int round = 0; round < 20; ++round) {
    std::string contents;
    // Two blocks is the shortest file; later rounds grow by 5000 bytes, so the block boundaries
    // fall at other places in the lines.
    const size_t length = LineReader::kBlockSize * 2 + 5000 * static_cast<size_t>(round);
    for (size_t i = 0; i < length; ++i)
      contents += alphabet[std::uniform_int_distribution<size_t>(0, alphabet.size() - 1)(random)];
    dir.Write("f.txt", contents);
    const std::vector<std::string> expected = ModelLines(contents);
    LineReader reader;
    ASSERT_TRUE(reader.Open(dir.path() / "f.txt"));
    std::vector<LineReader::Position> positions;
    for (;;) {
      // Tell runs before Next, so positions[k] belongs to line k. The last entry is taken before
      // the call that finds no line, hence one position more than there are lines.
      positions.push_back(reader.Tell());
      if (!reader.Next()) break;
    }
    ASSERT_EQ(positions.size(), expected.size() + 1);
    // A step of 97 samples the positions, since each check opens the file anew. Reading up to
    // three lines also shows that the reader carries on correctly after the first one.
    for (size_t k = 0; k < expected.size(); k += 97) {
      LineReader again;
      ASSERT_TRUE(again.Open(dir.path() / "f.txt"));
      ASSERT_TRUE(again.Seek(positions[k]));
      for (size_t j = k; j < std::min(expected.size(), k + 3); ++j) {
        const std::optional<std::string_view> line = again.Next();
        ASSERT_TRUE(line.has_value()) << "round " << round << " line " << j;
        ASSERT_EQ(*line, expected[j]) << "round " << round << " line " << j;
      }
    }
  }
}

// A failed Open must leave the reader closed but usable: Next then reports no line.
TEST(LineReader, MissingFileDoesNotOpen) {
  test::TempDir dir;
  LineReader reader;
  EXPECT_FALSE(reader.Open(dir.path() / "none.txt"));
  EXPECT_FALSE(reader.is_open());
  EXPECT_FALSE(reader.Next().has_value());
}

// The file is stored in lower case and asked for in upper case through Dos. The length of 11 is 9
// characters of text plus CR LF, so it counts bytes in the file, not in the line.
TEST(LineReader, OpensDosNamesInAnyCase) {
  test::TempDir dir;
  dir.Write("game.sct", "   1    2\r\n");
  Dos dos(dir.path());
  LineReader reader;
  ASSERT_TRUE(reader.Open(dos, "GAME.SCT"));
  EXPECT_EQ(reader.file_length(), 11);
  EXPECT_EQ(reader.Next().value_or("<none>"), "   1    2");
}

// The second Open comes while two lines of a.txt are still unread; none of them may show up among
// the lines of b.txt.
TEST(LineReader, ReopeningStartsAgainFromTheTop) {
  test::TempDir dir;
  dir.Write("a.txt", "1\r\n2\r\n3\r\n");
  dir.Write("b.txt", "x\r\n");
  LineReader reader;
  ASSERT_TRUE(reader.Open(dir.path() / "a.txt"));
  EXPECT_EQ(*reader.Next(), "1");
  ASSERT_TRUE(reader.Open(dir.path() / "b.txt"));
  EXPECT_EQ(*reader.Next(), "x");
  EXPECT_FALSE(reader.Next().has_value());
}

struct Call {
  std::string line;
  int end_flag;
  int state_word;
};

// Both words start at 0 and are handed back unchanged on each call, as the reader tracks its
// progress through them. The limit on calls keeps the loop finite if the end flag is not set to 1.
std::vector<Call> CallByCall(const test::TempDir &dir, std::string_view contents, int calls) {
  dir.Write("f.txt", contents);
  Dos dos(dir.path());
  LineReader reader;
  int end_flag = 0;
  int state_word = 0;
  std::vector<Call> out;
  for (int i = 0; i < calls; ++i) {
    std::string line = reader.ReadLine(dos, "F.TXT", end_flag, state_word);
    out.push_back({line, end_flag, state_word});
    if (end_flag == 1) break;
  }
  return out;
}

// A file ending in CR LF needs a third call, which brings an empty text with the flag. Without
// that CR LF, "B" itself arrives with the flag set, so a caller that drops the text when the flag
// is 1 would lose the last line.
TEST(LineReader, CallByCallFormHandsTheLastPieceWithTheEndFlag) {
  test::TempDir dir;
  auto with_crlf = CallByCall(dir, "A\r\nB\r\n", 10);
  ASSERT_EQ(with_crlf.size(), 3u);
  EXPECT_EQ(with_crlf[0].line, "A");
  EXPECT_EQ(with_crlf[0].end_flag, 0);
  EXPECT_EQ(with_crlf[0].state_word, -1);
  EXPECT_EQ(with_crlf[1].line, "B");
  EXPECT_EQ(with_crlf[2].line, "");
  EXPECT_EQ(with_crlf[2].end_flag, 1);
  EXPECT_EQ(with_crlf[2].state_word, 0);

  auto without = CallByCall(dir, "A\r\nB", 10);
  ASSERT_EQ(without.size(), 2u);
  EXPECT_EQ(without[0].line, "A");
  EXPECT_EQ(without[0].end_flag, 0);
  EXPECT_EQ(without[1].line, "B");
  EXPECT_EQ(without[1].end_flag, 1);
  EXPECT_EQ(without[1].state_word, 0);
}

TEST(LineReader, CallByCallFormOnAMissingFileEndsAtOnce) {
  test::TempDir dir;
  Dos dos(dir.path());
  LineReader reader;
  int end_flag = 0;
  int state_word = 0;
  EXPECT_EQ(reader.ReadLine(dos, "NONE.TXT", end_flag, state_word), "");
  EXPECT_EQ(end_flag, 1);
  EXPECT_EQ(state_word, 0);
}

}  // namespace
}  // namespace kz
