// The status-line prompt and its input field.

#include "ui/status_prompt.h"

#include "base/text.h"
#include "context/program.h"
#include "platform/keyboard.h"
#include "sound/sound.h"
#include "ui/console_layout.h"
#include "ui/console_lights.h"
#include "ui/graphics.h"

namespace kz {

namespace {

constexpr int kAttentionEffect = effect::kTripleTone;
constexpr int kPromptRow = 43;
// The field inside the console panel is cleared in the panel's own colour.
void ClearField(Display& display, int clear_from_x) {
  const console::Rect& panel = console::kPanelInputField;
  // The start position doubles as the choice of field: exactly the panel's left edge means the
  // panel, any other x means the status band from there to its right end.
  if (clear_from_x == panel.left) {
    display.FilledBox(panel.left, panel.top, panel.right, panel.bottom, kCyan);
  } else {
    display.FilledBox(clear_from_x, console::kStatusBand.top, console::kStatusBand.right,
                      console::kStatusBand.bottom, kLightBlue);
  }
}

}  // namespace

// Collects keys until Enter and returns the text, which may be empty. Each accepted key clears and
// redraws the whole field; a refused one (field full, not a digit when digits_only, Backspace with
// nothing to erase) beeps and leaves the screen alone.
std::string EditField(Program& program, int max_length, int row, int column, int colour_value,
                      int clear_from_x, bool masked, bool digits_only) {
  Display& display = program.machine.display;
  display.SetCursor(row, column);
  std::string text;
  for (;;) {
    const std::string key = WaitKeyWithLights(program);
    // Keys that arrive as more than one byte get code 0 and end in the beep.
    const unsigned char code = key.size() == 1 ? static_cast<unsigned char>(key[0]) : 0;
    bool erased = false;
    if (key.size() == 1 && code == keys::kEnter) break;
    if (key.size() == 1 && code == keys::kBackspace && !text.empty()) {
      text.pop_back();
      erased = true;
    } else if (key.size() == 1 && code >= 32 && code <= 126 &&
               static_cast<int>(text.size()) < max_length &&
               (!digits_only || (code >= '0' && code <= '9'))) {
      text.push_back(key[0]);
    } else {
      Beep(program);
      continue;
    }
    ClearField(display, clear_from_x);
    display.SetCursor(row, column);
    // A blank after the text covers the removed character where the field
    // is not cleared under it.
    const std::string shown = masked ? std::string(text.size(), '*') : text;
    display.PrintText(erased ? shown + " " : shown, colour_value);
    display.SetCursor(row, column + static_cast<int>(text.size()));
  }
  return text;
}

void StatusPrompt(Program& program, std::string_view prompt, std::string& target, int max_length,
                  const PromptStyle& style, int sound_flag, bool masked, bool digits_only) {
  if (sound_flag == 1) PlayEffect(program, kAttentionEffect);
  Display& display = program.machine.display;
  CursorGuard cursor(display);
  const int prompt_width = 8 * static_cast<int>(prompt.size());
  const int field_width = 8 * max_length;
  // Prompt and field are centred as one block. With an 11-character prompt and a 5-character
  // field, (623 - 88 - 40) / 2 = 247.5 gives x 248, the field follows at 336, and its text column
  // is (336 + 24) / 8 = 45.
  const int x = static_cast<int>(RoundEven((623 - prompt_width - field_width) / 2.0));
  // Adding 128 selects exclusive-or drawing, so the background is folded in beforehand to make the
  // text come out in text_colour. Yellow (14) on light blue (9) gives 142 ^ 9 = 135, and 7 ^ 9 is
  // 14 again on the screen.
  const int colour_value = (128 + style.text_colour) ^ style.background_colour;
  ClearStatusLine(display);
  // The prompt always sits on the status line's own light blue.
  GraphicsPrint(display, 0, prompt, x, kStatusTextY, style.prompt_colour, kLightBlue, 8);
  const int field_x = x + prompt_width;
  const int field_column = static_cast<int>(RoundEven((field_x + 24) / 8.0));
  // The old value of target is neither shown nor kept: Enter on an empty field leaves it empty.
  target = EditField(program, max_length, kPromptRow, field_column, colour_value, field_x, masked,
                     digits_only);
  ClearStatusLine(display);
  cursor.Restore();
}

}  // namespace kz
