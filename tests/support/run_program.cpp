/*
 * Runs a program with its output captured and compares the picture such a run leaves behind.
 * RunCommand forks the child and gathers both output streams under one deadline; HeadlessArgs
 * builds an argument list for it that names the screenshot to write. A test can then pass that
 * screenshot to Golden for the reference path and to one of the PNG comparisons, which share
 * Compare and report a difference as text instead of failing the test themselves.
 */
#include "support/run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/screenshot.h"

extern char** environ;

namespace kz::test {

std::filesystem::path KzviewPath() { return std::filesystem::path(KZ_BINARY_DIR) / "kzview"; }

ProgramRun RunCommand(const std::filesystem::path& program, const std::vector<std::string>& args,
                      const std::filesystem::path& directory, int timeout_s) {
  ProgramRun run;
  int out_pipe[2], err_pipe[2];
  if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0) return run;
  std::vector<std::string> argv_text = {program.string()};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  // The pointers are taken only after the last string is in place, since a growing vector would
  // move the strings.
  std::vector<char*> argv;
  for (std::string& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);

  pid_t pid = fork();
  if (pid == 0) {
    dup2(out_pipe[1], 1);
    dup2(err_pipe[1], 2);
    int null_in = open("/dev/null", O_RDONLY);
    dup2(null_in, 0);
    close(out_pipe[0]);
    close(err_pipe[0]);
    // The child can report a failure only through its exit status: 126 for the directory, 127 for
    // the program. As the directory changes first, a relative program path is looked up from
    // there.
    if (chdir(directory.c_str()) != 0) _exit(126);
    execv(argv[0], argv.data());
    _exit(127);
  }
  // If the parent kept these write ends open, read would never see the end of the streams and the
  // loop would run to its deadline.
  close(out_pipe[1]);
  close(err_pipe[1]);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_s);
  pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
  int open_count = 2;
  bool timed_out = false;
  while (open_count > 0) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now())
                    .count();
    if (left <= 0) {
      timed_out = true;
      break;
    }
    // A poll that times out or is interrupted goes back to the deadline check.
    if (poll(fds, 2, static_cast<int>(left)) <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
      char buffer[4096];
      ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      // At the end of a stream its descriptor becomes -1, which poll ignores; the loop ends when
      // both are closed.
      if (n <= 0) {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open_count;
      } else {
        (i == 0 ? run.out : run.err).append(buffer, static_cast<size_t>(n));
      }
    }
  }
  if (timed_out) kill(pid, SIGKILL);
  for (pollfd& f : fds)
    if (f.fd >= 0) close(f.fd);
  int status = 0;
  waitpid(pid, &status, 0);
  // An exit with 3 gives 3; death by a signal gives -1, just as a timeout does.
  run.exit_status = (!timed_out && WIFEXITED(status)) ? WEXITSTATUS(status) : -1;
  return run;
}

namespace {

std::string Compare(const std::string& expected, const std::string& actual, bool skip_lights) {
  int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
  std::vector<uint32_t> p1, p2;
  if (!ReadPng(expected, w1, h1, p1)) return "cannot read " + expected;
  if (!ReadPng(actual, w2, h2, p2)) return "cannot read " + actual;
  // The sizes must agree before the loop, which uses one index for both pixel arrays.
  if (w1 != w2 || h1 != h2) {
    std::ostringstream text;
    text << "size " << w2 << "x" << h2 << ", expected " << w1 << "x" << h1;
    return text.str();
  }
  size_t differing = 0, first = 0;
  for (size_t i = 0; i < p1.size(); ++i) {
    // Pixels are stored row by row: at a width of 640, index 1300 is x 20, y 2.
    const size_t x = i % static_cast<size_t>(w1), y = i / static_cast<size_t>(w1);
    if (skip_lights && x >= 120 && x <= 176 && y >= 208 && y <= 231) continue;
    // The count goes up only for a differing pixel, and the first one also leaves its index.
    if (p1[i] != p2[i] && differing++ == 0) first = i;
  }
  if (differing == 0) return "";
  std::ostringstream text;
  text << differing << " pixels differ, the first at (" << first % w1 << ", " << first / w1 << ")";
  return text.str();
}

}  // namespace

std::string ComparePngs(const std::string& expected, const std::string& actual) {
  return Compare(expected, actual, false);
}

std::string ComparePngsOutsideLights(const std::string& expected, const std::string& actual) {
  return Compare(expected, actual, true);
}

std::string Golden(const std::string& name, const std::string& actual) {
  std::string golden = std::string(KZ_TEST_DATA_DIR) + "/" + name;
  // Only the exact value 1 updates. The golden file then equals the actual one, so comparing the
  // two finds no difference.
  if (const char* update = std::getenv("KZ_UPDATE_GOLDEN"); update && std::string(update) == "1")
    std::filesystem::copy_file(actual, golden, std::filesystem::copy_options::overwrite_existing);
  return golden;
}

std::vector<std::string> HeadlessArgs(const std::filesystem::path& directory,
                                      const std::string& keys, const std::string& shot,
                                      const std::string& game) {
  const std::filesystem::path settings = directory / "kzview.conf";
  // Opening the temporary stream creates or empties the file, and its destructor closes it at
  // once.
  std::ofstream(settings, std::ios::binary | std::ios::trunc);
  return {"--headless",      "--seed", "1",  "--port",       "0",  "--settings",
          settings.string(), "--keys", keys, "--screenshot", shot, game};
}

}  // namespace kz::test
