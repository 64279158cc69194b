/*
 * Checks the one-line question on the status line and the editing field behind it, from keys to
 * answer, pixels and sounds. Each test that expects an answer queues its whole key sequence first,
 * because the prompt reads it inside a single call and returns at Enter. Expected pictures are
 * drawn by hand on a separate Display and compared with the host's copy, which still shows the
 * prompt after the program's own page has been cleared. Sounds are judged from the fixture's log.
 */
#include "ui/status_prompt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "sound/sound_fixture.h"
#include "ui/graphics.h"

namespace kz::test {
namespace {

using Kind = SoundEvent::Kind;

class StatusPromptTest : public SoundFixture {
 protected:
  // Each string is pushed as one key press, so a list must hold one entry per key, not a whole
  // word. Call it before the prompt: nothing can be queued while the prompt is reading.
  void Type(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) machine_->keyboard.Push(key);
  }
  size_t Beeps() const { return Events(Kind::kBeep).size(); }
};

// One-character strings, so that these keys can stand beside letters in the lists given to Type.
const std::string kEnter(1, keys::kEnter);
const std::string kBackspace(1, keys::kBackspace);
const std::string kEscape(1, keys::kEscape);

TEST_F(StatusPromptTest, LaysOutThePromptAndFieldOnTheStatusLine) {
  const std::string prompt = "Enter the sector to warp to:  ";  // 30 characters
  ASSERT_EQ(prompt.size(), 30u);
  // A recognisable position, so that the check at the end can tell a restored cursor from one left
  // in the field.
  display().SetCursor(7, 12);
  std::string answer = "old";
  Type({"1", "2", "3", "4", kEnter});
  StatusPrompt(program(), prompt, answer, 4, PromptStyle{14, 0, 9}, 0);
  EXPECT_EQ(answer, "1234");

  // Just before Enter: X = (623 - 240 - 32) / 2 = 175.5, rounded to 176; the
  // typed text at column (416 + 24) / 8 = 55, in colour 0 (137 XOR 9).
  Display expected;
  ClearStatusLine(expected);
  GraphicsPrint(expected, 0, prompt, 176, 337, 14, 9, 8);
  // The field starts where the prompt ends, 176 + 30 * 8 = 416, and its background runs on to x
  // 634, well past the four characters it accepts.
  expected.FilledBox(416, 335, 634, 345, 9);
  expected.SetCursor(43, 55);
  expected.PrintText("1234", 137);
  for (int y = 336; y <= 344; ++y)
    for (int x = 4; x <= 634; ++x)
      ASSERT_EQ(host_->Pixel(x, y), expected.Pixel(0, x, y)) << x << "," << y;

  // Afterwards the line is clear and the cursor back.
  for (int x = 4; x <= 634; ++x) ASSERT_EQ(display().Pixel(0, x, 340), 9);
  EXPECT_EQ(display().cursor_row(), 7);
  EXPECT_EQ(display().cursor_column(), 12);
  EXPECT_EQ(Beeps(), 0u);
}

// The style's background of 1 must not colour the line, which stays 9, but it does enter the
// text's colour: 143 XOR 1 = 142.
TEST_F(StatusPromptTest, PromptIsAlwaysOnLightBlue) {
  Type({"y", kEnter});
  std::string answer;
  StatusPrompt(program(), "Sure?", answer, 1, PromptStyle{14, 15, 1}, 0);
  EXPECT_EQ(answer, "y");
  // X = (623 - 40 - 8) / 2 = 287.5, rounded to 288; text column 44.
  Display expected;
  ClearStatusLine(expected);
  GraphicsPrint(expected, 0, "Sure?", 288, 337, 14, 9, 8);
  expected.SetCursor(43, 44);
  expected.PrintText("y", (128 + 15) ^ 1);  // exclusive-or with 14: white on light blue
  for (int y = 336; y <= 344; ++y)
    for (int x = 4; x <= 634; ++x)
      ASSERT_EQ(host_->Pixel(x, y), expected.Pixel(0, x, y)) << x << "," << y;
}

// The program's questions use the default style: yellow prompt, black text
// on the light-blue field, drawn exactly as a style of those colours.
TEST_F(StatusPromptTest, TheQuestionStyleIsYellowAndBlackOnLightBlue) {
  const std::string prompt = "Sector?";
  // Runs the same question once and returns the status line's pixels row by row, so two runs can
  // be compared as plain vectors. Keys are queued on each call because the previous run has used
  // up its own.
  auto screen_before_enter = [&](bool styled) {
    Type({"4", "2", kEnter});
    std::string answer;
    // The host's copy shows the status line just before Enter was read.
    std::vector<int> pixels;
    if (styled)
      StatusPrompt(program(), prompt, answer, 2);
    else
      StatusPrompt(program(), prompt, answer, 2, PromptStyle{kYellow, kBlack, kLightBlue}, 0);
    EXPECT_EQ(answer, "42");
    for (int y = 336; y <= 344; ++y)
      for (int x = 4; x <= 634; ++x) pixels.push_back(host_->Pixel(x, y));
    return pixels;
  };
  const std::vector<int> loose = screen_before_enter(false);
  const std::vector<int> styled = screen_before_enter(true);
  EXPECT_EQ(styled, loose);
  EXPECT_EQ(kQuestionStyle.prompt_colour, kYellow);
  EXPECT_EQ(kQuestionStyle.text_colour, kBlack);
  EXPECT_EQ(kQuestionStyle.background_colour, kLightBlue);
}

// One editing sequence with its expected result. The keys must end with Enter, or the prompt runs
// out of script; the name becomes part of the test's name, so it may hold only letters, digits and
// underscores.
struct EditCase {
  const char* name;
  std::vector<std::string> keys;
  std::string answer;
  size_t beeps;
};

class EditKeys : public StatusPromptTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EditKeys, Answer) {
  const EditCase& c = GetParam();
  Type(c.keys);
  // Text already in the variable must be dropped, not offered for editing: Enter alone gives an
  // empty answer.
  std::string answer = "preset";
  StatusPrompt(program(), "Name:", answer, 4, PromptStyle{14, 0, 9}, 0);
  EXPECT_EQ(answer, c.answer);
  EXPECT_EQ(Beeps(), c.beeps);
}

// In the full-field case "abcd" fills the four places, "e" is refused with the one beep, Backspace
// removes "d" and "x" takes its place, giving "abcx". The last case marks the upper edge of what
// is accepted: "~" (0x7E) is taken, while 0x7F and 0x80 beep.
INSTANTIATE_TEST_SUITE_P(
    Keys, EditKeys,
    ::testing::Values(EditCase{"EmptyAnswer", {kEnter}, "", 0},
                      EditCase{"EscapeOnlyBeeps", {"a", kEscape, "b", kEnter}, "ab", 1},
                      EditCase{"FullFieldBeepsBackspaceStillWorks",
                               {"a", "b", "c", "d", "e", kBackspace, "x", kEnter},
                               "abcx",
                               1},
                      EditCase{"BackspaceOnEmptyBeeps", {kBackspace, "z", kEnter}, "z", 1},
                      EditCase{"ExtendedAndControlKeysBeep",
                               {keys::FunctionKey(1), std::string(1, keys::kTab),
                                std::string(1, '\x7f'), std::string(1, '\x80'), "~", kEnter},
                               "~",
                               4}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return info.param.name; });

TEST_F(StatusPromptTest, BackspaceErasesTheLastCharacter) {
  Type({"a", "b", kBackspace, kEnter});
  std::string answer;
  StatusPrompt(program(), "Name:", answer, 4, PromptStyle{14, 0, 9}, 0);
  EXPECT_EQ(answer, "a");
  // Just before Enter the field shows "a" alone.
  Display expected;
  ClearStatusLine(expected);
  // X = (623 - 40 - 32) / 2 = 275.5, rounded to 276, so the field starts at 316; (316 + 24) / 8 =
  // 42.5 gives text column 42.
  GraphicsPrint(expected, 0, "Name:", 276, 337, 14, 9, 8);
  expected.SetCursor(43, 42);
  expected.PrintText("a", 137);
  for (int x = 316; x <= 634; ++x)
    for (int y = 336; y <= 344; ++y) ASSERT_EQ(host_->Pixel(x, y), expected.Pixel(0, x, y)) << x;
}

// The whole log is compared, so the three tones must be the only sounds, in this order.
TEST_F(StatusPromptTest, SoundFlagPlaysTheAttentionSound) {
  Type({kEnter});
  std::string answer;
  StatusPrompt(program(), "Name:", answer, 4, PromptStyle{14, 0, 9}, 1);
  EXPECT_EQ(log_, (std::vector<SoundEvent>{Tone(3500, 49), Tone(3000, 50), Tone(4000, 49)}));
}

TEST_F(StatusPromptTest, ConsolePanelFieldIsClearedInCyan) {
  // Black first, so that any clearing of the status line would show up in the last check.
  display().FilledBox(0, 330, 639, 349, 0);
  Type({"7", kEnter});
  const std::string answer = EditField(program(), 3, 39, 58, 128 + 14, 456);
  EXPECT_EQ(answer, "7");
  EXPECT_EQ(display().Pixel(0, 456, 302), 3);
  EXPECT_EQ(display().Pixel(0, 480, 312), 3);
  EXPECT_EQ(display().Pixel(0, 500, 340), 0);  // the status line is not touched
}

// With no key queued the prompt throws instead of waiting for ever, which is why a forgotten Enter
// fails a test rather than hanging it.
TEST_F(StatusPromptTest, RunningOutOfScriptedKeysEndsTheRun) {
  std::string answer;
  EXPECT_THROW(StatusPrompt(program(), "Name:", answer, 4, PromptStyle{14, 0, 9}, 0), ScriptEnded);
}

}  // namespace
}  // namespace kz::test
