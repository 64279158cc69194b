#pragma once
// Outside programs run beside the program, never waited for blindly: the
// caller polls for output and for the end while it keeps its window alive,
// and can end a program that hangs. Three ways to connect one:
// - kPty: a pseudo-terminal of 80 x 25, whose output the caller draws and
//   whose input it types;
// - kTerminal: the terminal the program was started from, handed to the
//   child as the foreground job and taken back afterwards;
// - kPipes: standard input fed by the caller, standard output and error
//   collected.
// Arguments are passed as they are: nothing is read by a shell unless the
// caller runs one on purpose.

#include <sys/types.h>
#include <termios.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kz {

struct ChildSpec {
  enum class Io { kPty, kTerminal, kPipes };

  // argv[0] names the program: a path, or a name looked up in PATH.
  std::vector<std::string> argv;
  std::filesystem::path directory;
  Io io = Io::kPipes;
  // Variables set (or replaced) in the child's environment.
  std::vector<std::pair<std::string, std::string>> environment;
};

class ChildProcess {
 public:
  ChildProcess() = default;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  // A child still running is ended (see Terminate).
  ~ChildProcess();

  // False when the program could not be started (no such program, not
  // executable, no pseudo-terminal, a directory that is not there).
  bool Start(const ChildSpec& spec);
  bool running() const { return pid_ > 0 && !status_; }

  // What the child wrote since the last call, without waiting (empty when
  // nothing came).
  std::string ReadAvailable();
  // Gives bytes to the child's input without waiting; returns how many it
  // took (fewer when its input is full, 0 once it takes no more).
  size_t Write(std::string_view bytes);
  // Ends the child's input (pipes: closes it; pty: types the end-of-file
  // character).
  void CloseInput();

  // The exit status once the child has ended (128 + n after signal n),
  // without waiting; nothing while it runs.
  std::optional<int> ExitStatus();

  // Ends the child and whatever it started in its group: hang-up and
  // terminate, then kill when it has not gone after a moment.
  void Terminate();

 private:
  using Io = ChildSpec::Io;
  void Reap(bool wait);
  void TakeBackTerminal();

  pid_t pid_ = -1;
  std::optional<int> status_;
  int output_fd_ = -1;  // pty master, or the read end of stdout
  int input_fd_ = -1;   // pty master, or the write end of stdin
  Io io_ = Io::kPipes;
  // The starting terminal's settings, put back when it is taken back.
  bool terminal_saved_ = false;
  struct termios terminal_settings_ {};
};

}  // namespace kz
