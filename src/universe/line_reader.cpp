#include "universe/line_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/dos.h"
#include "platform/run_error.h"

namespace kz {

namespace {
constexpr char kCarriageReturn = 13;
constexpr char kLineFeed = 10;
constexpr char kEndOfFileMark = 26;
}  // namespace

LineReader::~LineReader() { Close(); }

bool LineReader::Open(const std::filesystem::path &path) {
  Close();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  file_length_ = info.st_size;
  // A small file is read in one block of its own size (plus one byte, to
  // see its end in the same read): most data files are far below 64 KiB,
  // and every open would otherwise clear a 128 KiB buffer.
  block_ = std::clamp<size_t>(static_cast<size_t>(info.st_size) + 1, kMinBlockSize, kBlockSize);
  if (buffer_.size() < 2 * block_) buffer_.resize(2 * block_);
  begin_ = end_ = 0;
  read_bytes_ = 0;
  at_eof_ = false;
  skip_line_feed_ = false;
  last_ended_with_cr_ = false;
  return true;
}

LineReader::Position LineReader::Tell() const {
  return {read_bytes_ - static_cast<int64_t>(end_) + static_cast<int64_t>(begin_), skip_line_feed_};
}

bool LineReader::Seek(Position position) {
  if (fd_ < 0 || ::lseek(fd_, position.offset, SEEK_SET) != position.offset) return false;
  begin_ = end_ = 0;
  read_bytes_ = position.offset;
  at_eof_ = false;
  skip_line_feed_ = position.skip_line_feed;
  last_ended_with_cr_ = false;
  return true;
}

bool LineReader::Open(const Dos &dos, std::string_view name) { return Open(dos.Resolve(name)); }

void LineReader::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  file_length_ = 0;
}

bool LineReader::Fill() {
  if (at_eof_) return false;
  // Keep the unfinished line: move it to the front, and make room for a whole
  // block behind it (a line may be longer than any buffer so far).
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  if (buffer_.size() - end_ < block_) buffer_.resize(2 * buffer_.size());
  for (;;) {
    ssize_t got = ::read(fd_, buffer_.data() + end_, block_);
    if (got > 0) {
      end_ += static_cast<size_t>(got);
      read_bytes_ += got;
      return true;
    }
    if (got == 0) {
      at_eof_ = true;
      return false;
    }
    if (errno != EINTR) {
      int error = errno;
      at_eof_ = true;
      throw RunError(error_code::kUndetermined, std::string("read error: ") + std::strerror(error));
    }
  }
}

std::optional<std::string_view> LineReader::Next() {
  if (fd_ < 0) return std::nullopt;
  if (skip_line_feed_) {
    if (begin_ == end_) Fill();
    if (begin_ < end_ && buffer_[begin_] == kLineFeed) ++begin_;
    skip_line_feed_ = false;
  }
  size_t searched = begin_;  // bytes before this hold no line end
  for (;;) {
    const char *start = buffer_.data();
    const char *end = start + end_;
    const char *found = FindLineEnd(start + searched, end);
    if (found != nullptr) {
      size_t at = static_cast<size_t>(found - start);
      std::string_view line(start + begin_, at - begin_);
      begin_ = at + 1;
      // CR LF is one line end; a lone CR or a lone LF (files from other
      // systems and editors) ends a line too.
      if (*found == kCarriageReturn) {
        if (begin_ < end_) {
          if (buffer_[begin_] == kLineFeed) ++begin_;
        } else {
          skip_line_feed_ = true;
        }
      }
      last_ended_with_cr_ = true;
      return line;
    }
    size_t scanned = end_ - begin_;
    if (!Fill()) {
      // The last piece of the file: a line without CR LF, or nothing.
      std::string_view rest(buffer_.data() + begin_, end_ - begin_);
      if (!rest.empty() && rest.back() == kEndOfFileMark) rest.remove_suffix(1);
      begin_ = end_;
      Close();
      last_ended_with_cr_ = false;
      if (rest.empty()) return std::nullopt;
      return rest;
    }
    searched = begin_ + scanned;
  }
}

std::string LineReader::ReadLine(const Dos &dos, std::string_view name, int &end_flag,
                                 int &state_word) {
  if (state_word != -1) {
    state_word = -1;
    end_flag = 0;
    Open(dos, name);
  }
  auto line = Next();
  if (line && last_ended_with_cr_) return std::string(*line);
  // Used up: hand over the last piece (empty when the file ended with CR LF).
  std::string piece = line ? std::string(*line) : std::string();
  Close();
  end_flag = 1;
  state_word = 0;
  return piece;
}

}  // namespace kz
