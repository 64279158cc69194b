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

 private:
  const char* data_ = nullptr;
  size_t size_ = 0;
  bool mapped_ = false;
};

}  // namespace kz
