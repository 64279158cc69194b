// kzpractice: the practice universe on 127.0.0.1, until SIGINT or SIGTERM.
//   kzpractice [PORT] [--port PORT] [--sectors N] [--seed S]
//              [--flavour standard|major|today] [--explored PERCENT]
//              [--state FILE] [--exit-on-stdin-eof]

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "practice/server.h"

namespace {

constexpr const char* kUsage =
    "usage: kzpractice [PORT] [--port PORT] [--sectors N] [--seed S]\n"
    "                  [--flavour standard|major|today] [--explored PERCENT]\n"
    "                  [--state FILE] [--exit-on-stdin-eof]\n";

}  // namespace

int main(int argc, char** argv) {
  kz::practice::ServerOptions options;
  std::string error;
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  for (const std::string& argument : arguments) {
    if (argument == "--help" || argument == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
  }
  if (!kz::practice::ParseOptions(arguments, options, error)) {
    std::fprintf(stderr, "kzpractice: %s\n", error.c_str());
    std::fputs(kUsage, stderr);
    return 2;
  }
  // The signals are taken by sigwait below, not by the server's threads.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  std::signal(SIGPIPE, SIG_IGN);

  kz::practice::PracticeServer server(options);
  if (!server.Start(error)) {
    std::fprintf(stderr, "kzpractice: %s\n", error.c_str());
    return 1;
  }
  std::printf("kzpractice: listening on 127.0.0.1:%d (%d sectors, seed %llu)\n", server.port(),
              server.universe().size, static_cast<unsigned long long>(options.seed));
  std::fflush(stdout);
  if (options.exit_on_stdin_eof) {
    // Reads standard input to its end, then ends the server like SIGTERM.
    std::thread([] {
      char buffer[256];
      while (::read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
      }
      ::kill(::getpid(), SIGTERM);
    }).detach();
  }
  int received = 0;
  sigwait(&signals, &received);
  server.Stop();
  return 0;
}
