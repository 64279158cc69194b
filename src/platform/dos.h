#pragma once
// DOS services over the Linux file system. The program names its files as
// DOS did, in any case ("KZutil.FIL" and "kzutil.fil" are one file): a name
// is matched case-insensitively against the files of its directory, and a
// file the program creates keeps the case it was written with. Relative names
// are taken from the directory the services were made for (the current
// directory in the program, a temporary one in tests).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kz {

// The name of a temporary file that process `writer` writes beside the file
// it will become, "tag" telling the writes apart: hidden (it starts with
// "."), and the name RemoveStaleTemporaryFiles clears once that process has
// ended.
std::string TemporaryFileName(long writer, std::string_view tag);

class Dos {
 public:
  explicit Dos(std::filesystem::path directory = std::filesystem::current_path());

  const std::filesystem::path& directory() const { return directory_; }

  // The path that a DOS name stands for: an existing entry whose name matches
  // case-insensitively (in each path component), else the name as written.
  // Backslashes separate directories as well as slashes; a drive letter
  // prefix ("C:") is dropped.
  std::filesystem::path Resolve(std::string_view name) const;

  // True when a normal file (not hidden, not a directory) matches; the name
  // may hold a directory path and the wildcards "*" and "?". The empty name
  // matches nothing.
  bool FileExists(std::string_view pattern) const;

  // The names (as stored, without directory) of the normal files matching the
  // pattern, in a stable order: sorted by upper-cased name, then by name.
  std::vector<std::string> FindFiles(std::string_view pattern) const;

  // The current directory as the program prints it.
  std::string CurrentDirectoryText() const;

  // Bytes of memory available to the program.
  static int64_t FreeMemoryBytes();

  // Runs a command line through /bin/sh in the directory; returns its exit
  // status (-1 when it could not run).
  int RunCommand(std::string_view command_line) const;

  // Whole-file access. ReadFile returns nothing for a missing or unreadable
  // file. ReplaceFile writes a temporary file in the same directory and
  // renames it over the old one, so a failure leaves the old file whole; it
  // throws RunError (disk full: 61) when the write fails. AppendFile adds to
  // the end (creating the file) and throws RunError as ReplaceFile does; a
  // failed append takes back what it wrote, so the file gains the whole text
  // or nothing.
  std::optional<std::string> ReadFile(std::string_view name) const;
  // When the file was last changed, as seconds since 1970 on the local
  // wall clock (the local date and time counted as if they were UTC), the
  // way other programs of the game stamp their data; nothing for a missing
  // file.
  std::optional<int64_t> FileTimeLocal(std::string_view name) const;
  // With owner_only the new file may be read and written by its owner only
  // (set on the file written, before its contents; never on what a name
  // points to). Otherwise it keeps the old file's permissions.
  void ReplaceFile(std::string_view name, std::string_view contents, bool owner_only = false) const;
  // Removes the temporary files that a save cut short (the program was
  // killed) left in the directory. Those of a program still running are
  // left alone. Returns how many were removed.
  int RemoveStaleTemporaryFiles() const;
  void AppendFile(std::string_view name, std::string_view contents) const;
  bool DeleteFile(std::string_view name) const;
  bool RenameFile(std::string_view from, std::string_view to) const;

  // A file written piece by piece into a temporary file beside it, which
  // replaces it only at Commit (see FileReplacement).
  class FileReplacement BeginReplace(std::string_view name) const;
  // Replaces several files (name, contents) as ReplaceFile does, with their
  // waits for the disk overlapped: all the temporary files are written and
  // made durable at once, then renamed, then each directory is made durable
  // once. A failure before the renames leaves every file as it was.
  void ReplaceFiles(const std::vector<std::pair<std::string, std::string_view>>& files) const;

  // DOS wildcard match of one name, case-insensitively: "*" any run, "?" any
  // one character; a name without a dot also matches "X.*" and "X." when it
  // matches "X", so "*.*" matches every name.
  static bool WildcardMatch(std::string_view pattern, std::string_view name);

 private:
  std::filesystem::path directory_;
};

// A replacement being written: what Write gives goes to the temporary file
// through a small buffer, so a large text never sits in memory; Commit
// renames the temporary over the file, as ReplaceFile does; Abandon (or the
// destructor, without a Commit) removes the temporary and leaves the file as
// it was. Write and Commit throw RunError as ReplaceFile does.
class FileReplacement {
 public:
  FileReplacement() = default;
  FileReplacement(FileReplacement&& other) noexcept;
  FileReplacement& operator=(FileReplacement&& other) noexcept;
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;
  ~FileReplacement();

  bool open() const { return fd_ >= 0; }
  void Write(std::string_view bytes);
  // Bytes given to Write so far.
  uint64_t size() const { return size_; }
  // The temporary file, for a look at what was written before the Commit
  // (flush first).
  const std::filesystem::path& temporary() const { return temp_; }
  void Flush();
  void Commit();
  void Abandon();

 private:
  friend class Dos;
  // The two halves of Commit: the temporary made durable and closed, then
  // renamed over the file.
  void Sync();
  void Rename();
  bool synced_ = false;
  static constexpr size_t kBufferBytes = 64 * 1024;
  int fd_ = -1;
  std::filesystem::path target_;
  std::filesystem::path temp_;
  std::string buffer_;
  uint64_t size_ = 0;
};

}  // namespace kz
