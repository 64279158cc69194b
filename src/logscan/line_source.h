#pragma once
// Where the scanners take their lines from: a file through the program's
// LineReader, or text already in memory (tests, the fuzzer). Both cut lines
// the same way: at CR LF, a lone CR or a lone LF;
// the last piece counts as a line when it is not empty, without a trailing
// end-of-file mark (code 26).

#include <optional>
#include <string_view>

#include "universe/line_reader.h"

namespace kz {

class LineSource {
 public:
  virtual ~LineSource() = default;
  // The next line; nothing at the end. The view stays valid until the next
  // call.
  virtual std::optional<std::string_view> Next() = 0;
};

class ReaderLines : public LineSource {
 public:
  explicit ReaderLines(LineReader& reader) : reader_(reader) {}
  std::optional<std::string_view> Next() override { return reader_.Next(); }

 private:
  LineReader& reader_;
};

class TextLines final : public LineSource {
 public:
  explicit TextLines(std::string_view text) : text_(text) {}
  std::optional<std::string_view> Next() override {
    if (position_ >= text_.size()) return std::nullopt;
    const char* start = text_.data();
    const char* found = FindLineEnd(start + position_, start + text_.size());
    if (found == nullptr) return LastPiece();
    const size_t end = static_cast<size_t>(found - start);
    std::string_view line = text_.substr(position_, end - position_);
    position_ = end + 1;
    if (*found == '\r' && position_ < text_.size() && text_[position_] == '\n') ++position_;
    return line;
  }

  // Where the next line starts: an offset into the text (its size at the end).
  size_t position() const { return position_; }
  // Goes on from a line start found otherwise (see IsLineStart).
  void Seek(size_t position) { position_ = position; }

 private:
  // The rest of the text, which has no line end.
  std::optional<std::string_view> LastPiece();

  std::string_view text_;
  size_t position_ = 0;
};

// True when a line of `text` starts at `position` (0 < position <= size),
// judged from the bytes around it alone: after a LF, or after a CR that no LF
// follows. The lines of TextLines start exactly there, so a search may begin
// anywhere in the text.
inline bool IsLineStart(std::string_view text, size_t position) {
  const char before = text[position - 1];
  return before == '\n' || (before == '\r' && (position == text.size() || text[position] != '\n'));
}

}  // namespace kz
