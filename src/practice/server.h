#pragma once
// The practice game served over telnet on a loopback address. Every
// connection plays a fresh game of the same universe, concurrently with any
// others; Stop() closes the listener and every connection and joins their
// threads, so nothing is left running.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "practice/session.h"
#include "practice/state_keeper.h"
#include "practice/universe.h"

namespace kz::practice {

struct ServerOptions {
  int port = 2002;  // 0 picks a free port
  int sectors = 1000;
  std::uint64_t seed = 1;
  Flavour flavour = Flavour::kStandard;
  // The share of the universe (0 to 100 %) every new game starts explored.
  int explored_percent = 0;
  // kzpractice ends when its standard input reaches its end (the process
  // that started it, a test, has gone).
  bool exit_on_stdin_eof = false;
  // Where the player's game is kept between connections; empty: every
  // connection is a fresh game.
  std::string state_file{};
};

// Reads the command line of kzpractice. Returns false with a message for the
// player when it is not understood.
bool ParseOptions(const std::vector<std::string>& arguments, ServerOptions& options,
                  std::string& error);

class PracticeServer {
 public:
  explicit PracticeServer(ServerOptions options);
  ~PracticeServer();
  PracticeServer(const PracticeServer&) = delete;
  PracticeServer& operator=(const PracticeServer&) = delete;

  // Binds 127.0.0.1 and starts accepting; false with a message on failure.
  bool Start(std::string& error);
  // The port actually bound (after Start).
  int port() const { return port_; }
  void Stop();
  const Universe& universe() const { return universe_; }

 private:
  struct Connection {
    std::thread thread;
    std::atomic<bool> done{false};
  };
  void AcceptLoop();
  void Serve(int fd, Connection& connection);
  void Reap(bool all);

  ServerOptions options_;
  Universe universe_;
  std::unique_ptr<StateKeeper> state_;  // with --state
  int listen_fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread accept_thread_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<Connection>> connections_;
};

}  // namespace kz::practice
