/*
 * Maps DOS-style file names onto a Linux directory tree and reads, searches, replaces, appends,
 * renames and deletes files through them. A name is normalised, then Resolve matches it one
 * component at a time against what is on disk, and the other operations work on the path it gives.
 * Replacements go to a hidden temporary file beside the target, which is synced to disk and then
 * renamed over it, so the old contents stay in place until the new ones are complete.
 * FileReplacement holds one such write as a small state machine: open, synced, then renamed or
 * abandoned. Write failures travel as errno values until they are thrown as RunError.
 */
#include "platform/dos.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>

#include "platform/keyboard.h"
#include "platform/run_error.h"

namespace kz {

namespace fs = std::filesystem;

namespace {

// DOS writes "C:\DIR\NAME"; here directories are separated by "/" and there
// are no drives.
std::string Normalise(std::string_view name) {
  // Only the letter and colon go, so "C:\DATA\A.FIL" becomes "/DATA/A.FIL", taken from the root,
  // while "C:A.FIL" becomes "A.FIL", taken from the directory of the services.
  if (name.size() >= 2 && name[1] == ':' &&
      ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'))) {
    name.remove_prefix(2);
  }
  std::string result(name);
  std::replace(result.begin(), result.end(), '\\', '/');
  return result;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (UpperChar(a[i]) != UpperChar(b[i])) return false;
  }
  return true;
}

bool HasWildcard(std::string_view name) {
  return name.find_first_of("*?") != std::string_view::npos;
}

// A name that names no file ("", "C:", a directory ending in a separator)
// must not resolve to the directory itself.
bool NamesAFile(std::string_view name) {
  std::string normalised = Normalise(name);
  return !normalised.empty() && normalised.back() != '/';
}

// A normal file: a regular file (or a link to one) whose name does not start
// with "." (the Linux form of a hidden file).
bool IsNormalFile(const fs::path& path) {
  std::string name = path.filename().string();
  if (name.empty() || name[0] == '.') return false;
  // With an error code, a path that is missing or cannot be examined counts as not normal instead
  // of throwing.
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

// Greedy match with one point of return: a "*" first takes nothing, and each later mismatch goes
// back to the latest star and lets it take one character more. With "*ab" against "aab", the star
// takes nothing, "a" matches, "b" fails on the second "a", so the star takes the first "a" and
// "ab" matches the rest.
bool GlobMatch(std::string_view pattern, std::string_view name) {
  size_t p = 0, n = 0;
  size_t star = std::string_view::npos, mark = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || UpperChar(pattern[p]) == UpperChar(name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string_view::npos) {
      // Only the latest star needs remembering, since whatever an earlier star could take instead
      // can be taken by the later one.
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // The name is used up here, so the match holds only if nothing but stars was left in the
  // pattern.
  return p == pattern.size();
}

int ErrorCodeOfErrno(int err) {
  // A used-up quota is reported like a full disk, as both mean that no more space can be had.
  return (err == ENOSPC || err == EDQUOT) ? error_code::kDiskFull : error_code::kUndetermined;
}

[[noreturn]] void ThrowWriteError(const fs::path& path, int err) {
  throw RunError(ErrorCodeOfErrno(err),
                 "cannot write " + path.string() + ": " + std::strerror(err));
}

// Writes all bytes; false with errno set on failure.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // A write may take fewer bytes than offered: if 60 of 100 are taken, the view shrinks to the
    // last 40 and the loop goes on. A signal that interrupts the call before anything is written
    // only causes another try.
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

}  // namespace

Dos::Dos(fs::path directory) : directory_(std::move(directory)) {}

// Walks the name from left to right, choosing the stored spelling of each component. If the
// directory holds "Data" but nothing like "new.fil" in it, "DATA\new.fil" gives "Data/new.fil".
// The result need not exist, so callers must check for that themselves.
fs::path Dos::Resolve(std::string_view name) const {
  std::string normalised = Normalise(name);
  fs::path result = (!normalised.empty() && normalised[0] == '/') ? fs::path("/") : directory_;
  bool found_so_far = true;
  std::string_view rest = normalised;
  while (!rest.empty()) {
    size_t slash = rest.find('/');
    std::string component(rest.substr(0, slash));
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (component.empty()) continue;
    // Once one component is missing, nothing below it can exist, so the rest is appended as
    // written without searching. The dot names are passed through for the system to interpret.
    if (component == "." || component == ".." || !found_so_far) {
      result /= component;
      continue;
    }
    std::error_code ec;
    // An exact spelling wins over other cases and saves reading the directory. The link itself is
    // examined, so a link that points nowhere still counts as an existing entry.
    if (fs::exists(fs::symlink_status(result / component, ec))) {
      result /= component;
      continue;
    }
    // Several entries may differ only in case; the smallest name wins so the
    // choice does not depend on the order of the directory.
    std::string match;
    // A path that cannot be listed as a directory ends the loop at once through the error code,
    // and the component is then treated as not found.
    for (fs::directory_iterator it(result, ec), end; !ec && it != end; it.increment(ec)) {
      std::string entry = it->path().filename().string();
      if (SameName(entry, component) && (match.empty() || entry < match)) match = entry;
    }
    if (match.empty()) {
      found_so_far = false;
      result /= component;
    } else {
      result /= match;
    }
  }
  return result;
}

bool Dos::FileExists(std::string_view pattern) const { return !FindFiles(pattern).empty(); }

std::vector<std::string> Dos::FindFiles(std::string_view pattern) const {
  std::vector<std::string> names;
  std::string normalised = Normalise(pattern);
  if (normalised.empty() || normalised.back() == '/') return names;
  size_t slash = normalised.rfind('/');
  std::string leaf = slash == std::string::npos ? normalised : normalised.substr(slash + 1);

  // Without a wildcard at most one name is returned, the one Resolve picks, even when several
  // entries differ only in case. Wildcards are recognised in the last component only.
  if (!HasWildcard(leaf)) {
    fs::path path = Resolve(normalised);
    if (IsNormalFile(path)) names.push_back(path.filename().string());
    return names;
  }

  fs::path dir = slash == std::string::npos ? directory_
                 : slash == 0               ? fs::path("/")
                                            : Resolve(normalised.substr(0, slash));
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    // The text match comes first, so the file system is asked only about names that fit. The
    // second test drops hidden files, which "*" would otherwise let in.
    if (WildcardMatch(leaf, name) && IsNormalFile(it->path())) names.push_back(name);
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    std::string ua = UpperCase(a), ub = UpperCase(b);
    // Names equal but for case are ordered by their bytes, so "KZ.FIL" comes before "kz.fil"
    // however the directory lists them.
    return ua != ub ? ua < ub : a < b;
  });
  return names;
}

std::string Dos::CurrentDirectoryText() const {
  std::error_code ec;
  fs::path absolute = fs::absolute(directory_, ec);
  if (ec) absolute = directory_;
  // Normalising "/games/." leaves "/games/", so trailing separators are cut afterwards, but the
  // root keeps its single "/".
  std::string text = absolute.lexically_normal().string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

int64_t Dos::FreeMemoryBytes() {
  std::ifstream meminfo("/proc/meminfo");
  std::string line;
  while (std::getline(meminfo, line)) {
    if (line.rfind("MemAvailable:", 0) == 0) {
      // 13 is the length of "MemAvailable:". The number after it is in kilobytes, so 2048 gives
      // 2097152 bytes.
      std::istringstream fields(line.substr(13));
      int64_t kilobytes = 0;
      if (fields >> kilobytes) return kilobytes * 1024;
    }
  }
  // Used when the line was not found or not readable: free physical pages times the page size, or
  // 0 when the system cannot tell.
  long pages = sysconf(_SC_AVPHYS_PAGES);
  long page_size = sysconf(_SC_PAGESIZE);
  if (pages < 0 || page_size < 0) return 0;
  return static_cast<int64_t>(pages) * page_size;
}

int Dos::RunCommand(std::string_view command_line) const {
  // Everything the child needs is prepared before the fork: between fork and
  // exec only async-signal-safe calls are allowed.
  std::string command(command_line);
  std::string dir = directory_.string();
  const char* argv[] = {"sh", "-c", command.c_str(), nullptr};

  // The child reports a failed chdir or exec through this pipe; a successful
  // exec closes it unwritten.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return -1;
  pid_t pid = fork();
  if (pid < 0) {
    close(report[0]);
    close(report[1]);
    return -1;
  }
  if (pid == 0) {
    close(report[0]);
    // Reaching the next line means that chdir or execv failed, because a successful execv does not
    // return.
    if (chdir(dir.c_str()) == 0) execv("/bin/sh", const_cast<char* const*>(argv));
    int err = errno;
    ssize_t ignored = write(report[1], &err, sizeof err);
    (void)ignored;
    // Leaves without running exit handlers or flushing stdio buffers, which are copies of the
    // parent's and would otherwise take effect twice.
    _exit(127);
  }
  // The parent must drop its own writing end first, or the read below would never see the end of
  // the pipe and would wait for ever after a successful exec.
  close(report[1]);
  int child_errno = 0;
  ssize_t got;
  do {
    got = read(report[0], &child_errno, sizeof child_errno);
  } while (got < 0 && errno == EINTR);
  close(report[0]);

  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  // Tested only after waitpid, so a child that failed to start is still collected and leaves no
  // zombie.
  if (got > 0) return -1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // The shell's convention for a death by signal: signal 9 gives 137.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

std::optional<std::string> Dos::ReadFile(std::string_view name) const {
  fs::path path = Resolve(name);
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  // The check is made on the open descriptor, so it concerns the very file that is read.
  // Directories and devices give nothing, while an empty file gives an empty string.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return std::nullopt;
  }
  std::string contents;
  char buffer[65536];
  for (;;) {
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      close(fd);
      return std::nullopt;
    }
    if (got == 0) break;
    contents.append(buffer, static_cast<size_t>(got));
  }
  close(fd);
  return contents;
}

std::optional<int64_t> Dos::FileTimeLocal(std::string_view name) const {
  struct stat info {};
  if (::stat(Resolve(name).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  const time_t seconds = info.st_mtime;
  struct tm local {};
  if (localtime_r(&seconds, &local) == nullptr) return std::nullopt;
  // Adding the zone's offset turns UTC into wall-clock seconds: 1000 with an offset of one hour
  // gives 4600. The offset is the one in force at the file's own time, daylight saving included.
  return static_cast<int64_t>(seconds) + local.tm_gmtoff;
}

namespace {

constexpr std::string_view kTemporaryPrefix = ".kzview-";
constexpr std::string_view kTemporarySuffix = ".tmp";

}  // namespace

// Writer 123 with tag "7-r0" gives ".kzview-123-7-r0.tmp". The number must follow the prefix
// directly, because RemoveStaleTemporaryFiles reads it from there.
std::string TemporaryFileName(long writer, std::string_view tag) {
  return std::string(kTemporaryPrefix) + std::to_string(writer) + "-" + std::string(tag) +
         std::string(kTemporarySuffix);
}

namespace {

// The file a replacement writes, and its directory: through a link, the
// file it points to (the link is kept).
struct ReplaceTarget {
  fs::path target;
  fs::path dir;
};

// The directory is taken after following a link, because rename works only within one file system
// and the temporary must lie beside the real file. A link that cannot be followed stays the target
// itself.
ReplaceTarget ReplaceTargetOf(const Dos& dos, std::string_view name) {
  fs::path target = dos.Resolve(name);
  if (!NamesAFile(name)) ThrowWriteError(target, EISDIR);
  std::error_code ec;
  if (fs::is_symlink(target, ec)) {
    fs::path real = fs::canonical(target, ec);
    if (!ec) target = real;
  }
  if (target.filename().empty()) ThrowWriteError(target, EISDIR);
  fs::path dir = target.parent_path();
  if (dir.empty()) dir = ".";
  return {target, dir};
}

// Creates a new temporary file beside the target and returns its
// descriptor. The name starts with "." so that no file search sees it.
int OpenTemporaryBeside(const ReplaceTarget& place, std::string_view kind, fs::path& temp) {
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  for (int attempt = 0;; ++attempt) {
    temp = place.dir / TemporaryFileName(getpid(), std::to_string(stamp) + "-" + std::string(kind) +
                                                       std::to_string(attempt));
    // O_EXCL makes the call fail if the name is already there, so a file of another write is never
    // opened or truncated.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    // Only a name already taken is worth another try, with the next attempt number; other errors
    // end the search at once. The message names the target, which the caller knows, not the
    // temporary.
    if (errno != EEXIST || attempt >= 100) ThrowWriteError(place.target, errno);
  }
}

}  // namespace

void Dos::ReplaceFile(std::string_view name, std::string_view contents, bool owner_only) const {
  const ReplaceTarget place = ReplaceTargetOf(*this, name);
  const fs::path& target = place.target;
  const fs::path& dir = place.dir;
  fs::path temp;
  const int fd = OpenTemporaryBeside(place, "", temp);

  int err = 0;
  struct stat old {};
  // Permissions are set before the contents are written, so the text is never readable under wider
  // ones. With no old regular file, the mode given at creation stands.
  if (owner_only)
    fchmod(fd, S_IRUSR | S_IWUSR);
  else if (stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode))
    fchmod(fd, old.st_mode & 07777);
  // The data must reach the disk before the rename; otherwise a crash could leave the name
  // pointing at an incomplete file.
  if (!WriteAll(fd, contents) || fsync(fd) != 0) err = errno;
  // The descriptor is closed even after a failure, and the first error is the one kept for the
  // report.
  if (close(fd) != 0 && err == 0) err = errno;
  if (err == 0 && rename(temp.c_str(), target.c_str()) != 0) err = errno;
  if (err != 0) {
    unlink(temp.c_str());
    ThrowWriteError(target, err);
  }
  // Makes the rename itself durable; the data are already on disk.
  int dir_fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Failures from here on are ignored, as the file has already been replaced.
  if (dir_fd >= 0) {
    fsync(dir_fd);
    close(dir_fd);
  }
}

FileReplacement Dos::BeginReplace(std::string_view name) const {
  const ReplaceTarget place = ReplaceTargetOf(*this, name);
  const fs::path& target = place.target;
  FileReplacement replacement;
  replacement.target_ = target;
  replacement.fd_ = OpenTemporaryBeside(place, "r", replacement.temp_);
  struct stat old {};
  if (stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode))
    fchmod(replacement.fd_, old.st_mode & 07777);
  return replacement;
}

FileReplacement::FileReplacement(FileReplacement&& other) noexcept { *this = std::move(other); }

FileReplacement& FileReplacement::operator=(FileReplacement&& other) noexcept {
  if (this != &other) {
    // Whatever this object was still writing is given up and its temporary removed before it takes
    // over the other's. The exchanges below leave the source closed and unsynced, so its
    // destructor cannot delete the file handed over.
    Abandon();
    fd_ = std::exchange(other.fd_, -1);
    target_ = std::move(other.target_);
    temp_ = std::move(other.temp_);
    buffer_ = std::move(other.buffer_);
    size_ = std::exchange(other.size_, 0);
    synced_ = std::exchange(other.synced_, false);
  }
  return *this;
}

FileReplacement::~FileReplacement() { Abandon(); }

void FileReplacement::Write(std::string_view bytes) {
  // After a commit or an abandonment, further text is silently dropped and not counted.
  if (fd_ < 0) return;
  size_ += bytes.size();
  buffer_ += bytes;
  if (buffer_.size() >= kBufferBytes) Flush();
}

void FileReplacement::Flush() {
  if (fd_ < 0 || buffer_.empty()) return;
  if (!WriteAll(fd_, buffer_)) {
    // Saved first, because the close and unlink in Abandon may change errno.
    const int err = errno;
    const fs::path target = target_;
    Abandon();
    ThrowWriteError(target, err);
  }
  buffer_.clear();
}

namespace {

// Makes the renames in a directory durable; the data are already on disk.
void SyncDirectory(fs::path dir) {
  if (dir.empty()) dir = ".";
  int dir_fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd >= 0) {
    fsync(dir_fd);
    close(dir_fd);
  }
}

}  // namespace

// Moves from open to synced: the buffer is flushed, the data made durable and the descriptor
// closed. From then on synced_ alone records that a temporary is waiting to be renamed or removed.
void FileReplacement::Sync() {
  if (fd_ < 0) return;
  Flush();
  int err = 0;
  if (fsync(fd_) != 0) err = errno;
  if (close(fd_) != 0 && err == 0) err = errno;
  fd_ = -1;
  synced_ = err == 0;
  if (err != 0) {
    // Removed here directly, since Abandon does nothing once the descriptor is gone and synced_ is
    // false.
    unlink(temp_.c_str());
    ThrowWriteError(target_, err);
  }
}

void FileReplacement::Rename() {
  if (!synced_) return;
  // Cleared before the rename, so that Abandon will not touch the temporary's name afterwards,
  // whether the rename succeeds or fails.
  synced_ = false;
  if (rename(temp_.c_str(), target_.c_str()) != 0) {
    const int err = errno;
    unlink(temp_.c_str());
    ThrowWriteError(target_, err);
  }
}

void FileReplacement::Commit() {
  // Makes a second Commit, or one after Abandon, do nothing.
  if (fd_ < 0) return;
  Sync();
  Rename();
  SyncDirectory(target_.parent_path());
}

void FileReplacement::Abandon() {
  // There is a temporary to remove in just two states, open or synced. After a rename neither
  // holds, so the destructor leaves the new file alone.
  if (fd_ < 0 && !synced_) return;
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  synced_ = false;
  unlink(temp_.c_str());
  buffer_.clear();
  buffer_.shrink_to_fit();
}

// If a step throws before the renames, the destructors of the replacements remove the temporaries
// that were already made.
void Dos::ReplaceFiles(const std::vector<std::pair<std::string, std::string_view>>& files) const {
  std::vector<FileReplacement> replacements;
  replacements.reserve(files.size());
  for (const auto& [name, contents] : files) {
    replacements.push_back(BeginReplace(name));
    replacements.back().Write(contents);
  }
  // Each file's wait for the disk on a thread of its own, the first here.
  std::vector<std::exception_ptr> errors(replacements.size());
  {
    // The threads are joined at the end of this block, so the errors are read only when all have
    // finished. Each thread uses its own index, and neither vector changes size meanwhile, so no
    // lock is needed.
    std::vector<std::jthread> syncs;
    for (size_t i = 1; i < replacements.size(); ++i)
      syncs.emplace_back([&, i] {
        try {
          // An exception leaving a thread would end the program, so it is stored and rethrown
          // later on the calling thread.
          replacements[i].Sync();
        } catch (...) {
          errors[i] = std::current_exception();
        }
      });
    try {
      if (!replacements.empty()) replacements[0].Sync();
    } catch (...) {
      errors[0] = std::current_exception();
    }
  }
  // The temporaries left are removed as the replacements go.
  for (const std::exception_ptr& error : errors)
    if (error) std::rethrow_exception(error);
  std::vector<fs::path> synced_dirs;
  for (FileReplacement& replacement : replacements) {
    // Renames run one after the other in the order given. If the second of three fails, the first
    // file is already replaced and the other two keep their old contents.
    replacement.Rename();
    const fs::path dir = replacement.target_.parent_path();
    if (std::find(synced_dirs.begin(), synced_dirs.end(), dir) == synced_dirs.end())
      synced_dirs.push_back(dir);
  }
  for (const fs::path& dir : synced_dirs) SyncDirectory(dir);
}

int Dos::RemoveStaleTemporaryFiles() const {
  int removed = 0;
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory_, ec)) {
    const std::string name = entry.path().filename().string();
    // The length test keeps prefix and suffix from overlapping and makes the suffix position below
    // valid.
    if (name.size() <= kTemporaryPrefix.size() + kTemporarySuffix.size() ||
        name.compare(0, kTemporaryPrefix.size(), kTemporaryPrefix) != 0 ||
        name.compare(name.size() - kTemporarySuffix.size(), kTemporarySuffix.size(),
                     kTemporarySuffix) != 0)
      continue;
    // Only regular files; a link is not followed.
    struct stat status {};
    if (lstat(entry.path().c_str(), &status) != 0 || !S_ISREG(status.st_mode)) continue;
    // The name carries the process that wrote it: one still running may be
    // in the middle of a save.
    const pid_t writer = static_cast<pid_t>(std::atol(name.c_str() + kTemporaryPrefix.size()));
    // Signal 0 sends nothing and only asks whether the process exists; EPERM means that it does
    // but belongs to another user. Zero and negative numbers are kept from kill, where they would
    // stand for process groups.
    if (writer > 0 && (kill(writer, 0) == 0 || errno == EPERM)) continue;
    if (unlink(entry.path().c_str()) == 0) ++removed;
  }
  return removed;
}

void Dos::AppendFile(std::string_view name, std::string_view contents) const {
  fs::path target = Resolve(name);
  if (!NamesAFile(name)) ThrowWriteError(target, EISDIR);
  int fd = ::open(target.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) ThrowWriteError(target, errno);
  int err = 0;
  struct stat before {};
  // The size before the append is the point to go back to: if the disk fills after 30 of 50 bytes
  // on a file of 100, it is cut back to 100.
  if (fstat(fd, &before) != 0) err = errno;
  if (err == 0 && !S_ISREG(before.st_mode)) err = EINVAL;
  if (err == 0 && (!WriteAll(fd, contents) || fsync(fd) != 0)) {
    err = errno;
    // A write cut short (a full disk) is taken back: the file gains the
    // whole block or nothing.
    [[maybe_unused]] const int undone = ftruncate(fd, before.st_size);
  }
  if (close(fd) != 0 && err == 0) err = errno;
  if (err != 0) ThrowWriteError(target, err);
}

bool Dos::DeleteFile(std::string_view name) const {
  fs::path path = Resolve(name);
  std::error_code ec;
  // Looks at the entry itself, so a link is removed rather than the file it points to, and a link
  // that points nowhere can be deleted too.
  fs::file_status status = fs::symlink_status(path, ec);
  if (ec || !fs::exists(status) || fs::is_directory(status)) return false;
  return unlink(path.c_str()) == 0;
}

bool Dos::RenameFile(std::string_view from, std::string_view to) const {
  fs::path source = Resolve(from);
  std::error_code ec;
  fs::file_status status = fs::symlink_status(source, ec);
  if (ec || !fs::exists(status) || fs::is_directory(status)) return false;

  std::string normalised = Normalise(to);
  size_t slash = normalised.rfind('/');
  // The last component is kept as written, because it sets the case of the new name; only the
  // directory part is resolved.
  std::string leaf = slash == std::string::npos ? normalised : normalised.substr(slash + 1);
  if (leaf.empty() || leaf == "." || leaf == "..") return false;
  // As on DOS, an existing file of the new name is not overwritten; renaming
  // a file to another case of its own name is allowed.
  fs::path existing = Resolve(normalised);
  // For "kz.fil" to "KZ.FIL", Resolve finds the old entry, which is the source itself, so the
  // rename goes ahead. If the comparison fails with an error, the rename is refused.
  if (fs::exists(fs::symlink_status(existing, ec)) && !fs::equivalent(source, existing, ec)) {
    return false;
  }
  fs::path dir = slash == std::string::npos ? directory_
                 : slash == 0               ? fs::path("/")
                                            : Resolve(normalised.substr(0, slash));
  return rename(source.c_str(), (dir / leaf).c_str()) == 0;
}

bool Dos::WildcardMatch(std::string_view pattern, std::string_view name) {
  if (GlobMatch(pattern, name)) return true;
  bool has_dot = name.find('.') != std::string_view::npos;
  if (has_dot || pattern.empty()) return false;
  // A name without an extension matches "X.*" and "X." when it matches "X"
  // (so "*.*" and "*." take every name that has no dot).
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*") {
    // "READ*.*" fails on "README" as it stands, for want of a dot; without its last two characters
    // it is "READ*", which matches.
    return GlobMatch(pattern.substr(0, pattern.size() - 2), name);
  }
  if (pattern.back() == '.') return GlobMatch(pattern.substr(0, pattern.size() - 1), name);
  return false;
}

}  // namespace kz
