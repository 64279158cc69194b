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

class TextLines : public LineSource {
 public:
  explicit TextLines(std::string_view text) : text_(text) {}
  std::optional<std::string_view> Next() override;

 private:
  std::string_view text_;
  size_t position_ = 0;
};

}  // namespace kz
