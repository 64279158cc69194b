#include "logscan/line_source.h"

namespace kz {

namespace {
constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';
constexpr char kEndOfFileMark = 26;
}  // namespace

std::optional<std::string_view> TextLines::Next() {
  if (position_ >= text_.size()) return std::nullopt;
  const char* start = text_.data();
  const char* found = FindLineEnd(start + position_, start + text_.size());
  if (found == nullptr) {
    std::string_view rest = text_.substr(position_);
    position_ = text_.size();
    if (!rest.empty() && rest.back() == kEndOfFileMark) rest.remove_suffix(1);
    if (rest.empty()) return std::nullopt;
    return rest;
  }
  const size_t end = static_cast<size_t>(found - start);
  std::string_view line = text_.substr(position_, end - position_);
  position_ = end + 1;
  if (text_[end] == kCarriageReturn && position_ < text_.size() && text_[position_] == kLineFeed)
    ++position_;
  return line;
}

}  // namespace kz
