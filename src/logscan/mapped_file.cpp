/*
 * Maps a regular file read-only through POSIX calls. Reopening, closing or destroying the object
 * unmaps it, and views taken from text() end with the mapping.
 */
#include "logscan/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kz {

MappedFile::~MappedFile() { Close(); }

void MappedFile::Close() {
  if (mapped_) ::munmap(const_cast<char*>(data_), size_);
  data_ = nullptr;
  size_ = 0;
  mapped_ = false;
}

bool MappedFile::Open(const std::filesystem::path& path) {
  Close();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= 0;
  // mmap rejects a length of zero, so an empty file succeeds without a mapping.
  if (ok && info.st_size > 0) {
    const size_t size = static_cast<size_t>(info.st_size);
    // The mapping stays valid after the descriptor is closed below.
    void* at = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    ok = at != MAP_FAILED;
    if (ok) {
      data_ = static_cast<const char*>(at);
      size_ = size;
      mapped_ = true;
    }
  }
  ::close(fd);
  return ok;
}

}  // namespace kz
