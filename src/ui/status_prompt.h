#pragma once
// Questions on the status line: a prompt centred there with an input field,
// and the one-line editor behind it, which a few screens use with a field of
// their own.

#include <string>
#include <string_view>

namespace kz {

struct Program;

// How a status-line question is drawn: the prompt's colour (on light blue),
// the typed text's colour and the field's background.
struct PromptStyle {
  int prompt_colour = 14;     // yellow
  int text_colour = 0;        // black
  int background_colour = 9;  // light blue
};
// Nearly every question is asked in these colours.
inline constexpr PromptStyle kQuestionStyle{};

// Asks one question on the status line and stores the answer in target
// (replacing what was there; it is not offered for editing). The prompt is
// drawn in prompt_colour on light blue; typed text appears in text_colour
// when the field's background is background_colour. sound_flag 1 plays the
// attention sound first. Any answer is accepted, the empty one included;
// Escape only beeps. A masked field echoes "*" for every character (secrets).
// A digits-only field refuses every other character at once, with a beep.
void StatusPrompt(Program& program, std::string_view prompt, std::string& target, int max_length,
                  const PromptStyle& style = kQuestionStyle, int sound_flag = 0,
                  bool masked = false, bool digits_only = false);

// Reads a line of at most max_length printable characters at the text cell
// (row, column), starting empty, echoing in colour_value (128 + c draws by
// exclusive-or in colour c). Enter ends it; Backspace removes the last
// character; anything else beeps. Each change first clears the field area:
// from clear_from_x to the right end of the status line, or for a
// clear_from_x of 456 the field inside the console panel. The console lights
// keep running while the console is shown.
std::string EditField(Program& program, int max_length, int row, int column, int colour_value,
                      int clear_from_x, bool masked = false, bool digits_only = false);

}  // namespace kz
