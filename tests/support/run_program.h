#pragma once
// Runs the kzview executable as a player or a script would, for tests of the
// whole program.

#include <filesystem>
#include <string>
#include <vector>

namespace kz::test {

struct ProgramRun {
  int exit_status = -1;  // -1 when it did not end in time or was killed
  std::string out;       // standard output
  std::string err;       // standard error
};

// The built kzview executable.
std::filesystem::path KzviewPath();

// Runs `program args...` in the directory and waits at most timeout_s.
ProgramRun RunCommand(const std::filesystem::path& program, const std::vector<std::string>& args,
                      const std::filesystem::path& directory, int timeout_s = 120);

// The arguments of a seeded headless run without a line (port 0) and with an
// empty settings file in the directory, typing keys and ending in a screenshot.
std::vector<std::string> HeadlessArgs(const std::filesystem::path& directory,
                                      const std::string& keys, const std::string& shot,
                                      const std::string& game);

// Compares two PNG files pixel by pixel; empty when equal, else a description.
std::string ComparePngs(const std::string& expected, const std::string& actual);
// The same outside the console lights window, whose squares change colour at
// random on every pass of the main loop (and the number of passes of a run
// against a real peer depends on real time).
std::string ComparePngsOutsideLights(const std::string& expected, const std::string& actual);

// The golden file's path; with KZ_UPDATE_GOLDEN=1 in the environment the
// actual file is first copied over it (a person looks at it then).
std::string Golden(const std::string& name, const std::string& actual);

}  // namespace kz::test
