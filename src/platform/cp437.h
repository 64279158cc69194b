#pragma once
// Code page 437, the program's text, converted at the edges: to UTF-8 for the
// window title and the terminal the program was started from, and from the
// characters the window system types.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kz {

// The character that byte c shows on the screen (the control codes 1-31 and
// 127 as their pictures: smileys, arrows, the house).
char32_t Cp437Glyph(uint8_t c);

// Text for a UTF-8 terminal or title. Bytes 0-31 stay control codes (line
// ends and tabs keep working); every other byte becomes its character.
std::string Cp437ToUtf8(std::string_view text);

// The byte 32-126 or 128-255 that shows the character, or nothing. The
// pictures of the control codes are not mapped back, so typing one never
// produces a control key.
std::optional<uint8_t> UnicodeToCp437(char32_t c);

// Converts UTF-8 typed text to code page 437; ASCII control codes pass
// through, characters code page 437 does not have are dropped.
std::string Utf8ToCp437(std::string_view text);

}  // namespace kz
