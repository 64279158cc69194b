/*
 * Tests line editing at two levels. LineEditKey is driven with one key at a time on a plain
 * LineEdit value, and its text, cursor column and beeps are compared with a table of cases.
 * LineEditor is then run whole, with its keys queued beforehand, and the screen it leaves is
 * compared with one drawn directly. Between them, XorPrint is checked for the property the cursor
 * display rests on: printing the same thing twice at the same place restores the background.
 */
#include "ui/line_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "sound/sound_fixture.h"
#include "ui/graphics.h"

namespace kz::test {
namespace {

// A key is a string, not a char, because the arrows and the other extended keys come from
// keys::Extended as strings. The count of 1 makes a one-character string from the key code.
const std::string kEnter(1, keys::kEnter);
const std::string kBackspace(1, keys::kBackspace);
const std::string kEscape(1, keys::kEscape);
const std::string kLeft = keys::Extended(keys::kLeft);
const std::string kRight = keys::Extended(keys::kRight);
const std::string kHome = keys::Extended(keys::kHome);
const std::string kEnd = keys::Extended(keys::kEnd);
const std::string kDelete = keys::Extended(keys::kDelete);

// Columns are screen columns counted from 1, and the field starts at column 6, so the cursor
// stands on text[column - 6]. The name becomes part of the test's name, so it must be unique and
// made of letters and digits.
struct EditCase {
  const char* name;
  std::string text;
  int column;
  std::vector<std::string> keys;
  // The field holds last_column - 6 + 1 characters: 67 for 72 and 73 for 78.
  int last_column;
  std::string expected_text;
  int expected_column;
  // The total over all keys of the case, not the beeps of the last key.
  int beeps;
};

// Neighbouring characters differ, so a lost or misplaced one in a long text changes the
// comparison.
std::string Chars(size_t n) {
  std::string text;
  for (size_t i = 0; i < n; ++i) text += static_cast<char>('a' + i % 26);
  return text;
}

class LineEditKeys : public ::testing::TestWithParam<EditCase> {};

TEST_P(LineEditKeys, EditsTheTextAndMovesTheCursor) {
  const EditCase& c = GetParam();
  LineEdit edit{c.text, c.column};
  int beeps = 0;
  for (const std::string& key : c.keys) {
    const LineEditEffect effect = LineEditKey(edit, key, 6, c.last_column);
    // No case in the table contains Enter, so no key may end the edit.
    EXPECT_FALSE(effect.done);
    if (effect.beep) ++beeps;
  }
  EXPECT_EQ(edit.text, c.expected_text);
  EXPECT_EQ(edit.column, c.expected_column);
  EXPECT_EQ(beeps, c.beeps);
}

// With 66 characters in columns 6 to 71, one more fills column 72; the cursor would move to 73 and
// is held at 72 with a beep. In MacroFieldTakes73 "x" beeps for that reason and "y" because the
// field is full, hence 2. EditAMiddleWord goes to column 12, back to 10, deletes the "a" at 9 and
// inserts "x" there; Home and Delete then drop the "c", and "m" takes its place, leaving the
// cursor at 7.
INSTANTIATE_TEST_SUITE_P(
    Keys, LineEditKeys,
    ::testing::Values(
        // Backspace removes the character left of the cursor; at the first
        // column it only beeps.
        EditCase{"BackspaceAtFirstColumnBeeps", "abc", 6, {kBackspace}, 72, "abc", 6, 1},
        EditCase{"BackspaceInside", "abc", 8, {kBackspace}, 72, "ac", 7, 0},
        EditCase{"BackspaceAtEnd", "abc", 9, {kBackspace, kBackspace}, 72, "a", 7, 0},
        // The arrows stay within the text and the field.
        EditCase{"RightStopsBehindTheText", "ab", 6, {kRight, kRight, kRight}, 72, "ab", 8, 0},
        EditCase{"LeftAtFirstColumnBeeps", "ab", 7, {kLeft, kLeft}, 72, "ab", 6, 1},
        EditCase{"RightPastTheLastColumnBeeps", Chars(70), 72, {kRight}, 72, Chars(70), 72, 1},
        EditCase{"HomeAndEnd", "hello", 8, {kEnd}, 72, "hello", 11, 0},
        EditCase{"Home", "hello", 10, {kHome}, 72, "hello", 6, 0},
        // Characters are inserted at the cursor.
        EditCase{"InsertAtTheCursor", "abc", 7, {"x", "y"}, 72, "axybc", 9, 0},
        EditCase{"TypeAtTheEnd", "", 6, {"l", "s", " ", "-", "l"}, 72, "ls -l", 11, 0},
        EditCase{"InsertIntoAFullFieldBeeps", Chars(67), 73, {"x"}, 72, Chars(67), 73, 1},
        // The last character that fits moves the cursor past the field: it
        // stays on the last column with a beep.
        EditCase{"LastCharacterThatFits", Chars(66), 72, {"x"}, 72, Chars(66) + "x", 72, 1},
        // The macro menu's field takes 73 characters.
        EditCase{"MacroFieldTakes73", Chars(72), 78, {"x", "y"}, 78, Chars(72) + "x", 78, 2},
        // Delete removes the character under the cursor, only on the text.
        EditCase{"DeleteUnderTheCursor", "abc", 7, {kDelete}, 72, "ac", 7, 0},
        EditCase{"DeleteBehindTheTextDoesNothing", "abc", 9, {kDelete}, 72, "abc", 9, 0},
        // Other keys do nothing: Escape, "~" (126), a function key.
        EditCase{
            "OtherKeysDoNothing", "abc", 7, {kEscape, "~", keys::FunctionKey(1)}, 72, "abc", 7, 0},
        EditCase{"EditAMiddleWord",
                 "cp a b",
                 6,
                 {kEnd, kLeft, kLeft, kBackspace, "x", kHome, kDelete, "m"},
                 72,
                 "mp x b",
                 7,
                 0}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

TEST(LineEditKey, EnterEndsTheEdit) {
  LineEdit edit{"abc", 7};
  // Enter in the middle of the text neither splits it nor moves the cursor; done is the only thing
  // that reports it.
  EXPECT_TRUE(LineEditKey(edit, kEnter, 6, 72).done);
  EXPECT_EQ(edit.text, "abc");
  EXPECT_EQ(edit.column, 7);
}

TEST(XorPrint, ShowsTheColourOnItsBackgroundAndRemovesItTheSecondTime) {
  Display display;
  display.FilledBox(0, 0, 639, 63, kBlue);
  // Row 4, column 10 is pixel (10 - 1) * 8 = 72 across and (4 - 1) * 8 = 24 down, the position
  // given to GraphicsPrint below.
  display.SetCursor(4, 10);
  XorPrint(display, "Ab", kYellow, kBlue);
  EXPECT_EQ(display.cursor_column(), 11);  // on the last character
  Display expected;
  expected.FilledBox(0, 0, 639, 63, kBlue);
  GraphicsPrint(expected, 0, "Ab", 72, 24, kYellow, kBlue, 8);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 640; ++x) ASSERT_EQ(display.Pixel(0, x, y), expected.Pixel(0, x, y));
  // The first print moved the cursor to column 11, so it has to be set back for the second one to
  // cover the same pixels.
  display.SetCursor(4, 10);
  XorPrint(display, "Ab", kYellow, kBlue);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 640; ++x) ASSERT_EQ(display.Pixel(0, x, y), kBlue) << x << "," << y;
}

class LineEditorTest : public SoundFixture {};

TEST_F(LineEditorTest, TheRowShowsTheEditedTextAndTheCursorIsGoneAfterEnter) {
  Display& screen = display();
  screen.FilledBox(33, 11, 600, 160, kBlue);
  // Pixel 40,32 is column 6 of row 5, where the editor is told its field begins. The text drawn
  // here must match the string handed to LineEditor.
  GraphicsPrint(screen, 0, "ls", 40, 32, kYellow, kBlue, 8);
  screen.SetCursor(5, 6);
  XorPrint(screen, "\xdb", kGreen, kBlue);  // the caller shows the cursor
  // All keys are queued before the call, and Enter comes last so that LineEditor returns. End goes
  // to column 8, the three characters make "ls -l" with the cursor at 11, Home returns to 6, and
  // Backspace can only beep there.
  for (const std::string& key :
       {kEnd, std::string(" "), std::string("-"), std::string("l"), kHome, kBackspace, kEnter})
    machine_->keyboard.Push(key);
  std::string text = "ls";
  int column = 6;
  // Text and column are both input and result: the edit begins with "ls" at column 6, and the
  // checks below read the same variables.
  LineEditor(program(), 5, column, text, 6, 72);
  EXPECT_EQ(text, "ls -l");
  EXPECT_EQ(column, 6);
  EXPECT_EQ(Events(SoundEvent::Kind::kBeep).size(), 1u);  // Backspace at the first column

  Display expected;
  expected.FilledBox(33, 11, 600, 160, kBlue);
  GraphicsPrint(expected, 0, "ls -l", 40, 32, kYellow, kBlue, 8);
  // Pixel rows 24 to 47 are the edited row and one text row on either side, so a cursor block left
  // behind or drawn on the wrong row shows up.
  for (int y = 24; y < 48; ++y)
    for (int x = 33; x <= 600; ++x)
      ASSERT_EQ(screen.Pixel(0, x, y), expected.Pixel(0, x, y)) << x << "," << y;
}

}  // namespace
}  // namespace kz::test
