/*
 * Edits one row of text in two layers: LineEditKey changes the text and column without drawing and
 * reports the effect, and LineEditor reads keys, turns that effect into drawing and sound, and
 * loops until Enter. Text and cursor are both written by exclusive-or, so the loop must know where
 * the block stands before it moves or removes it.
 */
#include "ui/line_editor.h"

#include "context/program.h"
#include "platform/colours.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "sound/sound.h"
#include "ui/console_lights.h"

namespace kz {

namespace {

// The cursor of the editor: a green block on the blue list.
constexpr char kBlock = static_cast<char>(219);
constexpr int kTextColour = kYellow;
constexpr int kCursorColour = kGreen;
constexpr int kListColour = kBlue;
// The row is cleared from this x on (just left of the first text column).
constexpr int kClearFromX = 35;

// An extended key arrives as two characters, a zero and then the scan code. The cast keeps codes
// above 127 comparable where char is signed.
bool IsExtended(std::string_view key, uint8_t scan_code) {
  return key.size() == 2 && key[0] == 0 && static_cast<uint8_t>(key[1]) == scan_code;
}

int Length(const LineEdit& edit) { return static_cast<int>(edit.text.size()); }

void ShowCursor(Display& display, int row, int column) {
  display.SetCursor(row, column);
  XorPrint(display, std::string_view(&kBlock, 1), kCursorColour, kListColour);
}

}  // namespace

void XorPrint(Display& display, std::string_view text, int colour, int background) {
  const int row = display.cursor_row();
  const int start = display.cursor_column();
  // Adding 128 selects exclusive-or writing. The background cancels out: yellow 14 on blue 1 is
  // written as 15, and 1 ^ 15 gives 14.
  const int colour_value = 128 + ((colour ^ background) & 15);
  for (size_t k = 0; k < text.size(); ++k) {
    const int column = start + static_cast<int>(k);
    // Only what fits on the row is drawn: the cursor text would otherwise
    // wrap onto the row below.
    if (column > kTextColumns) break;
    display.SetCursor(row, column);
    display.PrintText(text.substr(k, 1), colour_value);
    display.SetCursor(row, column);
  }
}

LineEditEffect LineEditKey(LineEdit& edit, std::string_view key, int first_column,
                           int last_column) {
  LineEditEffect effect;
  int& c = edit.column;
  // The character under the cursor, counted from 0.
  const int at = c - first_column;
  if (key.size() == 1) {
    const auto code = static_cast<uint8_t>(key[0]);
    if (code == keys::kEnter) {
      effect.done = true;
    } else if (code == keys::kBackspace) {
      effect.text_redrawn = true;
      if (c <= first_column) {
        effect.beep = true;
      } else {
        // A cursor beyond the end of the text has nothing to erase and just steps left; the test
        // also keeps erase within the string.
        if (at - 1 < Length(edit)) edit.text.erase(static_cast<size_t>(at - 1), 1);
        --c;
      }
    } else if (code >= 32 && code <= 125) {
      // A field from column 5 to 10 holds six characters: with five, 5 + 5 still passes; with six,
      // 11 is past 10 and the key is refused.
      if (Length(edit) + first_column > last_column) {
        effect.beep = true;
      } else {
        effect.text_redrawn = true;
        edit.text.insert(static_cast<size_t>(std::min(at, Length(edit))), 1, key[0]);
        if (++c > last_column) {
          c = last_column;
          effect.beep = true;
        }
      }
    }
    return effect;
  }
  if (IsExtended(key, keys::kRight)) {
    // The cursor can go one cell past the last character, where typing appends.
    if (c < Length(edit) + first_column) {
      effect.cursor_moved = true;
      if (++c > last_column) {
        c = last_column;
        effect.beep = true;
      }
    }
  } else if (IsExtended(key, keys::kLeft)) {
    effect.cursor_moved = true;
    if (--c < first_column) {
      c = first_column;
      effect.beep = true;
    }
  } else if (IsExtended(key, keys::kHome)) {
    effect.cursor_moved = true;
    c = first_column;
  } else if (IsExtended(key, keys::kEnd)) {
    effect.cursor_moved = true;
    c = Length(edit) + first_column;
  } else if (IsExtended(key, keys::kDelete)) {
    if (c < Length(edit) + first_column) {
      effect.text_redrawn = true;
      edit.text.erase(static_cast<size_t>(at), 1);
    }
  }
  return effect;
}

void LineEditor(Program& program, int row, int& column, std::string& text, int first_column,
                int last_column) {
  Display& display = program.machine.display;
  LineEdit edit{text, column};
  for (;;) {
    const std::string key = WaitKeyWithLights(program);
    const int old_column = edit.column;
    const LineEditEffect effect = LineEditKey(edit, key, first_column, last_column);
    if (effect.done) {
      ShowCursor(display, row, old_column);  // removes it
      break;
    }
    if (effect.text_redrawn) {
      // The fill wipes the old cursor with the text, so the block is drawn only once afterwards.
      // Row 10 covers y 72 to 79.
      display.FilledBox(kClearFromX, 8 * row - 8, 8 * last_column, 8 * row - 1, kListColour);
      display.SetCursor(row, first_column);
      XorPrint(display, edit.text, kTextColour, kListColour);
      ShowCursor(display, row, edit.column);
    } else if (effect.cursor_moved) {
      // Old place first, then new. If the column did not change, the two writes cancel and the
      // block stays visible.
      ShowCursor(display, row, old_column);
      ShowCursor(display, row, edit.column);
    }
    if (effect.beep) Beep(program);
  }
  // The caller's text and column change only here, so an exception from the key wait leaves both
  // as they were.
  text = edit.text;
  column = edit.column;
}

}  // namespace kz
