#pragma once
// A fresh directory for one test, removed afterwards.

#include <filesystem>
#include <string>
#include <string_view>

namespace kz::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Writes a file (bytes as given) and returns its path.
  std::filesystem::path Write(std::string_view name, std::string_view contents) const;
  // The whole file, or "<missing>".
  std::string Read(std::string_view name) const;
  bool Exists(std::string_view name) const;

 private:
  std::filesystem::path path_;
};

}  // namespace kz::test
