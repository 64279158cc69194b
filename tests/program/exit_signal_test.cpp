// Signals sent to the running program from outside: SIGINT, SIGTERM and
// SIGHUP end it through the orderly exit, which saves the database; a crash
// signal ends it at once with a warning and leaves the files alone.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <vector>

#include "context/program.h"
#include "core/config_file.h"
#include "support/run_program.h"
#include "support/telnet_peer.h"
#include "support/temp_dir.h"

namespace kz::test {
namespace {

// kzview as a child process whose standard error is collected.
struct Child {
  pid_t pid = -1;
  int err_fd = -1;
  std::string err;
  int status = 0;

  // Reads standard error until the child closes it and reaps the child;
  // false when that takes longer than the bound (the child is killed).
  bool Finish(int bound_s = 60) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(bound_s);
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                            deadline - std::chrono::steady_clock::now())
                            .count();
      if (left <= 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        close(err_fd);
        return false;
      }
      pollfd fd = {err_fd, POLLIN, 0};
      if (poll(&fd, 1, static_cast<int>(left)) <= 0) continue;
      char buffer[4096];
      const ssize_t n = read(err_fd, buffer, sizeof buffer);
      if (n <= 0) break;
      err.append(buffer, static_cast<size_t>(n));
    }
    close(err_fd);
    waitpid(pid, &status, 0);
    return true;
  }
};

Child Start(const TempDir& dir, const std::vector<std::string>& args) {
  Child child;
  int err_pipe[2];
  if (pipe(err_pipe) != 0) return child;
  std::vector<std::string> argv_text = {KzviewPath().string()};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);
  child.pid = fork();
  if (child.pid == 0) {
    dup2(err_pipe[1], 2);
    const int null_fd = open("/dev/null", O_RDWR);
    dup2(null_fd, 0);
    dup2(null_fd, 1);
    close(err_pipe[0]);
    if (chdir(dir.path().c_str()) != 0) _exit(126);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(err_pipe[1]);
  child.err_fd = err_pipe[0];
  return child;
}

// A game played before, whose sector file came from another system with
// LF-only line ends: the orderly exit writes it back with CR LF, a killed
// program leaves it as it was.
constexpr const char* kLineFeedSectors = "   1    2\n   2    1\n";
constexpr const char* kSavedSectors = "   1    2\r\n   2    1\r\n";

// Starts the program dialed to a board and waits until start-up is over:
// the carriage return it sends once the database is loaded.
Child StartedProgram(const TempDir& dir, TelnetPeer& board,
                     const std::string& keys = "{WAIT 65536}{WAIT 65536}x") {
  dir.Write("kzview.conf", "line.raw = yes\n");
  dir.Write("TEST.cfg", ConfigFileText(Configuration{}, MacroVariables{}));
  dir.Write("TEST.SCT", kLineFeedSectors);
  // The key script keeps the run going for a long while.
  Child child = Start(dir, {"--headless", "--settings", (dir.path() / "kzview.conf").string(),
                            "--port", "1", "--dial", board.address(), "--keys", keys, "TEST"});
  EXPECT_TRUE(board.WaitForReceived("\r", 30000));
  return child;
}

TEST(ExitSignalTest, TheSignalsToEndSaveTheDatabase) {
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal_number);
    TempDir dir;
    TelnetPeer board;
    Child child = StartedProgram(dir, board);
    ASSERT_GT(child.pid, 0);
    kill(child.pid, signal_number);
    ASSERT_TRUE(child.Finish()) << "the program did not end";
    ASSERT_TRUE(WIFEXITED(child.status)) << child.err;
    EXPECT_EQ(WEXITSTATUS(child.status), 0) << child.err;
    EXPECT_EQ(dir.Read("TEST.SCT"), kSavedSectors);
    EXPECT_EQ(board.Received().find('x'), std::string::npos);
  }
}

// A signal while an F9 shell or an F10 utility command runs a program that
// would go on for a long time: the child is ended, and the program leaves
// through the orderly exit at once.
TEST(ExitSignalTest, ASignalEndsAShellOrAUtilityCommandFirst) {
  // The child writes its process number, then becomes the long sleep.
  const std::string command = "echo $$ > child.pid; exec sleep 1000{ENTER}";
  for (const std::string& keys : {"{WAIT 2}{F9}" + command + "{WAIT 65536}x",
                                  "{WAIT 2}{F10}AE" + command + "AR{WAIT 65536}x"}) {
    SCOPED_TRACE(keys);
    TempDir dir;
    TelnetPeer board;
    Child child = StartedProgram(dir, board, keys);
    ASSERT_GT(child.pid, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    pid_t sleeper = 0;
    while (sleeper == 0 && std::chrono::steady_clock::now() < deadline) {
      const std::string text = dir.Read("child.pid");
      if (!text.empty() && text.back() == '\n') sleeper = std::stoi(text);
      poll(nullptr, 0, 10);
    }
    ASSERT_GT(sleeper, 0) << "the command did not start";
    kill(child.pid, SIGTERM);
    // Far less than the command's sleep, and less than the 30 s a headless
    // run gives a child whose input has ended.
    ASSERT_TRUE(child.Finish(20)) << "the program did not end";
    ASSERT_TRUE(WIFEXITED(child.status)) << child.err;
    EXPECT_EQ(WEXITSTATUS(child.status), 0) << child.err;
    EXPECT_EQ(dir.Read("TEST.SCT"), kSavedSectors);
    EXPECT_EQ(kill(sleeper, 0), -1) << "the command still runs";
  }
}

TEST(ExitSignalTest, ACrashSignalWarnsAndLeavesTheFiles) {
  for (int signal_number : {SIGSEGV, SIGABRT}) {
    SCOPED_TRACE(signal_number);
    TempDir dir;
    TelnetPeer board;
    Child child = StartedProgram(dir, board);
    ASSERT_GT(child.pid, 0);
    kill(child.pid, signal_number);
    ASSERT_TRUE(child.Finish()) << "the program did not end";
    EXPECT_FALSE(WIFEXITED(child.status) && WEXITSTATUS(child.status) == 0);
    EXPECT_NE(child.err.find("WARNING!\nKZVIEW has crashed and was stopped at once."),
              std::string::npos)
        << child.err;
    EXPECT_EQ(dir.Read("TEST.SCT"), kLineFeedSectors);
  }
}

}  // namespace
}  // namespace kz::test
