/*
 * Yields the text after the last line end once, less one closing end-of-file mark, or nothing when
 * empty.
 */
#include "logscan/line_source.h"

namespace kz {

namespace {
constexpr char kEndOfFileMark = 26;
}  // namespace

std::optional<std::string_view> TextLines::LastPiece() {
  std::string_view rest = text_.substr(position_);
  position_ = text_.size();
  if (!rest.empty() && rest.back() == kEndOfFileMark) rest.remove_suffix(1);
  if (rest.empty()) return std::nullopt;
  return rest;
}

}  // namespace kz
