#pragma once
// The program's reader of text files: reads blocks of up to 64 KiB and cuts lines
// in memory at each line end: CR LF, and also a lone CR or a lone LF, as
// files from other systems or editors have them.
// Every data file, listing and capture log is read through it.
//
//   LineReader reader;
//   if (reader.Open(dos, name))
//     while (auto line = reader.Next()) Use(*line);
//
// Next() hands out every line, the last one too when the file does not end
// with CR LF; a trailing end-of-file mark (code 26) is dropped, and an empty
// last piece is not a line. Lines may be of any length.

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kz {

class Dos;

// The first CR or LF in [from, end), or nullptr. Lines are short, so the
// bytes are tested sixteen at a time rather than by a search per kind.
inline const char *FindLineEnd(const char *from, const char *end) {
#ifdef __SSE2__
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  for (; end - from >= 16; from += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from));
    const int hits =
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf)));
    if (hits != 0) return from + __builtin_ctz(static_cast<unsigned>(hits));
  }
#endif
  for (; from < end; ++from)
    if (*from == '\r' || *from == '\n') return from;
  return nullptr;
}

class LineReader {
 public:
  static constexpr size_t kBlockSize = 64 * 1024;
  static constexpr size_t kMinBlockSize = 4 * 1024;

  LineReader() = default;
  ~LineReader();
  LineReader(const LineReader &) = delete;
  LineReader &operator=(const LineReader &) = delete;

  // Opens a file (closing any file still open); false when it cannot be
  // opened, the reader is then closed.
  bool Open(const std::filesystem::path &path);
  // The same for a DOS name, matched case-insensitively in the directory of
  // the DOS services.
  bool Open(const Dos &dos, std::string_view name);

  // The next line without its line end; nothing once the file is used up,
  // which also closes it. The view stays valid until the next call.
  std::optional<std::string_view> Next();

  void Close();
  bool is_open() const { return fd_ >= 0; }

  // Where the next line starts, to come back to with Seek after a new Open
  // of the same file.
  struct Position {
    int64_t offset = 0;
    bool skip_line_feed = false;  // a CR ended the line before; an LF here belongs to it
  };
  Position Tell() const;
  // Goes on from a position Tell gave (the file open); false when it fails.
  bool Seek(Position position);
  // Size of the open file in bytes (0 when closed).
  int64_t file_length() const { return file_length_; }

  // The call-by-call form: (re)opens `name` when state_word is not -1 and
  // sets it to -1; returns the next line. The call that finds the file used
  // up sets end_flag to 1 and state_word to 0, closes the file and returns
  // the file's last piece: the line that had no CR LF, or empty. Callers must
  // use that piece when it is not empty.
  std::string ReadLine(const Dos &dos, std::string_view name, int &end_flag, int &state_word);

 private:
  // Reads the next block behind what is left in the buffer; false at the end
  // of the file.
  bool Fill();

  int fd_ = -1;
  int64_t file_length_ = 0;
  int64_t read_bytes_ = 0;  // file offset just past what is in buffer_
  std::vector<char> buffer_;
  size_t begin_ = 0;           // start of the next line in buffer_
  size_t end_ = 0;             // end of the bytes read into buffer_
  size_t block_ = kBlockSize;  // bytes asked of each read
  bool at_eof_ = false;
  bool skip_line_feed_ = false;      // the last line ended on a CR at a block end
  bool last_ended_with_cr_ = false;  // the last line had a line end
};

}  // namespace kz
