#include "logscan/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace kz {

MappedFile::~MappedFile() { Close(); }

namespace {
// Pages are let go of this many bytes at a time (a multiple of any page size).
constexpr size_t kReleaseStep = size_t{8} << 20;
}  // namespace

void MappedFile::Close() {
  if (mapped_) ::munmap(const_cast<char*>(data_), size_);
  data_ = nullptr;
  size_ = 0;
  mapped_ = false;
  released_ = 0;
}

void MappedFile::ReleaseBefore(size_t position) {
  if (!mapped_) return;
  position = std::min(position, size_) / kReleaseStep * kReleaseStep;
  if (position <= released_) return;
  // The mapping is private and never written: dropped pages are read from
  // the file again if they are touched.
  ::madvise(const_cast<char*>(data_) + released_, position - released_, MADV_DONTNEED);
  released_ = position;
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
