#pragma once
// Helpers of the log-analysis tests: logs written line by line, and a
// program on a test machine in a fresh directory.

#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "context/program.h"
#include "platform/machine.h"
#include "support/temp_dir.h"

namespace kz::test {

// The lines joined with CR LF, each one ended.
inline std::string Crlf(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (std::string_view line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

inline std::string Spaces(size_t n) { return std::string(n, ' '); }

inline std::string Fixture(std::string_view name) {
  std::ifstream in(std::string(KZ_TEST_DATA_DIR) + "/logscan/" + std::string(name),
                   std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A program for the game VOYAGE in a temporary directory; the clock starts
// at the given date.
struct GameDir {
  explicit GameDir(LocalTime start = {})
      : machine(std::make_unique<Machine>(std::make_unique<VirtualClock>(start),
                                          std::make_unique<HeadlessHost>(), Dos(dir.path()))),
        program(*machine, Options{}) {
    program.GameName = "VOYAGE";
  }
  TempDir dir;
  std::unique_ptr<Machine> machine;
  Program program;
};

}  // namespace kz::test
