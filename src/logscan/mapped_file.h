#pragma once
// A whole file mapped into memory for reading: the log scan looks at every
// byte of logs of a hundred megabytes and more, from several threads at once,
// without copying them first.
//
//   MappedFile file;
//   if (file.Open(path)) Use(file.text());

#include <filesystem>
#include <string_view>

namespace kz {

class MappedFile {
 public:
  MappedFile() = default;
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  // Maps a regular file (an empty one gives an empty text); false when it
  // cannot be opened or mapped, the previous mapping is then gone too.
  bool Open(const std::filesystem::path& path);
  void Close();

  std::string_view text() const { return {data_, size_}; }

  // Lets go of the pages of the text before `position` that are read
  // already: a scan of a log larger than memory then holds only the part it
  // is reading. The text stays readable; a page read again comes back from
  // the file. Pages are let go in steps of some megabytes.
  void ReleaseBefore(size_t position);

 private:
  const char* data_ = nullptr;
  size_t size_ = 0;
  bool mapped_ = false;
  size_t released_ = 0;  // the text before this is let go of
};

}  // namespace kz
