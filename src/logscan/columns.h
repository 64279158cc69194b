#pragma once
// Column access on game lines and file lines. The game's screens and the
// program's files are read by character positions counted from 1, so these
// helpers take 1-based positions; a part beyond the end of the text is
// simply shorter (or empty), never an error.

#include <cstddef>
#include <string_view>

#include "base/text.h"

namespace kz::logscan {

inline constexpr size_t kToEnd = std::string_view::npos;

using kz::Mid;

// The last n characters (all of text when it is shorter).
inline std::string_view Right(std::string_view text, size_t n) {
  return n >= text.size() ? text : text.substr(text.size() - n);
}

// 1-based position of the first `what` at or after position `from`; 0 when
// there is none.
inline size_t Find(std::string_view text, std::string_view what, size_t from = 1) {
  if (from == 0) from = 1;
  if (from > text.size() + 1) return 0;
  size_t at = text.find(what, from - 1);
  return at == std::string_view::npos ? 0 : at + 1;
}

inline bool Contains(std::string_view text, std::string_view what) {
  return text.find(what) != std::string_view::npos;
}

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace kz::logscan
