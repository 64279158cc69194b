/*
 * Runs a listening socket on the loopback address, with one thread that accepts callers and a
 * further thread per caller that plays a game over telnet. ParseOptions fills the options, the
 * constructor generates the universe, and Start loads any saved state, binds and launches the
 * accept thread. In Serve the received bytes pass through the link into the session, and the
 * session's output goes back through the link. The threads share stopping_, which they look at
 * between short polls, and state_; mutex_ guards the list of connections. Stop joins the accept
 * thread first and the game threads after it.
 */
#include "practice/server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "practice/telnet.h"

namespace kz::practice {
namespace {

// How often the threads look at the stop flag while waiting for the network.
constexpr int kPollMs = 50;
// Games played at the same time; further callers are turned away.
constexpr std::size_t kMaxConnections = 32;

// Takes plain decimal digits only, so an empty string, a sign, a blank or a trailing letter gives
// false. value may have been overwritten even then, so it counts only after true.
bool ParseInteger(const std::string& text, long long lo, long long hi, long long& value) {
  if (text.empty() || text.size() > 19) return false;
  value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return value >= lo && value <= hi;
}

}  // namespace

// Writes into options while it reads from left to right: a repeated option keeps its last value,
// and after a failure the options before it are already stored.
bool ParseOptions(const std::vector<std::string>& arguments, ServerOptions& options,
                  std::string& error) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    auto value_of = [&](std::string& value) {
      if (i + 1 >= arguments.size()) {
        error = argument + " needs a value";
        return false;
      }
      // Moving i here makes the loop step over the value, so in "--port 2323" the 2323 is not read
      // again as an argument of its own.
      value = arguments[++i];
      return true;
    };
    std::string value;
    long long number = 0;
    if (argument == "--port") {
      if (!value_of(value)) return false;
      if (!ParseInteger(value, 0, 65535, number)) {
        error = "the port must be a number from 0 to 65535";
        return false;
      }
      options.port = static_cast<int>(number);
    } else if (argument == "--sectors") {
      if (!value_of(value)) return false;
      if (!ParseInteger(value, 1, kMaxSectors, number)) {
        error = "the number of sectors must be from 1 to 30000";
        return false;
      }
      options.sectors = static_cast<int>(number);
    } else if (argument == "--seed") {
      if (!value_of(value)) return false;
      if (!ParseInteger(value, 0, 999999999999999999LL, number)) {
        error = "the seed must be a whole number";
        return false;
      }
      options.seed = static_cast<std::uint64_t>(number);
    } else if (argument == "--flavour") {
      if (!value_of(value)) return false;
      if (value == "major")
        options.flavour = Flavour::kMajor;
      else if (value == "today")
        options.flavour = Flavour::kToday;
      else if (value == "standard")
        options.flavour = Flavour::kStandard;
      else {
        error = "the flavour is standard, major or today";
        return false;
      }
    } else if (argument == "--explored") {
      if (!value_of(value)) return false;
      if (!ParseInteger(value, 0, 100, number)) {
        error = "the explored share must be a percentage from 0 to 100";
        return false;
      }
      options.explored_percent = static_cast<int>(number);
    } else if (argument == "--state") {
      if (!value_of(value)) return false;
      // An empty name would mean no state keeping at all, because Start tests state_file for being
      // empty.
      if (value.empty()) {
        error = "--state needs a file name";
        return false;
      }
      options.state_file = value;
    } else if (argument == "--exit-on-stdin-eof") {
      options.exit_on_stdin_eof = true;
    } else if (ParseInteger(argument, 0, 65535, number)) {
      // A bare 2323 does the same as "--port 2323", while 70000 is out of range and ends up as an
      // unknown argument.
      options.port = static_cast<int>(number);
    } else {
      error = "unknown argument: " + argument;
      return false;
    }
  }
  return true;
}

PracticeServer::PracticeServer(ServerOptions options)
    : options_(options), universe_(GenerateUniverse(options.sectors, options.seed)) {}

// Stop may already have run: a joined thread is no longer joinable and the descriptor is -1 by
// then, so the second call finds nothing to do.
PracticeServer::~PracticeServer() { Stop(); }

bool PracticeServer::Start(std::string& error) {
  // Done before the socket is opened and before any thread runs, so a failed load leaves no socket
  // to close and universe_ is not yet shared.
  if (!options_.state_file.empty()) {
    state_ = std::make_unique<StateKeeper>(options_.state_file);
    if (!state_->Load(universe_, error)) return false;
  }
  listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listen_fd_ < 0) {
    error = std::string("socket: ") + std::strerror(errno);
    return false;
  }
  const int yes = 1;
  ::setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(options_.port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(listen_fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) < 0 ||
      ::listen(listen_fd_, 8) < 0) {
    // The message is put together before close, which may change errno.
    error =
        "cannot listen on 127.0.0.1:" + std::to_string(options_.port) + ": " + std::strerror(errno);
    ::close(listen_fd_);
    listen_fd_ = -1;
    return false;
  }
  // With port 0 the system chooses the port, so the real number is read back from the socket.
  socklen_t length = sizeof address;
  ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  // Must be cleared before the thread starts; left true by an earlier Stop, it would end
  // AcceptLoop at once.
  stopping_ = false;
  accept_thread_ = std::thread([this] { AcceptLoop(); });
  return true;
}

void PracticeServer::Stop() {
  stopping_ = true;
  // Joined before the listener is closed, since AcceptLoop still polls it, and before Reap, so
  // that no connection can be added after the last ones are collected.
  if (accept_thread_.joinable()) accept_thread_.join();
  if (listen_fd_ >= 0) {
    ::close(listen_fd_);
    listen_fd_ = -1;
  }
  Reap(true);
}

void PracticeServer::AcceptLoop() {
  while (!stopping_) {
    pollfd listening{listen_fd_, POLLIN, 0};
    // A timeout or an error leads back to the stop flag; a plain blocking accept would keep Stop
    // waiting for the next caller.
    if (::poll(&listening, 1, kPollMs) <= 0) continue;
    const int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    // Finished games are removed first so that they do not count towards the limit. Reap locks
    // mutex_ itself, so it has to be called before the lock below is taken.
    Reap(false);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (connections_.size() >= kMaxConnections) {
        // MSG_DONTWAIT keeps a slow caller from holding up the accept loop, and MSG_NOSIGNAL
        // prevents a SIGPIPE if the caller has already gone. The - 1 leaves out the terminating
        // NUL.
        static constexpr char kBusy[] = "Too many players at once; please call again later.\r\n";
        ::send(fd, kBusy, sizeof kBusy - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        ::close(fd);
        continue;
      }
    }
    auto connection = std::make_unique<Connection>();
    // The reference stays valid when the vector grows, because only the unique_ptr moves, and Reap
    // joins the thread before it destroys the object.
    Connection& ref = *connection;
    std::lock_guard<std::mutex> lock(mutex_);
    connection->thread = std::thread([this, fd, &ref] { Serve(fd, ref); });
    connections_.push_back(std::move(connection));
  }
}

void PracticeServer::Reap(bool all) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto it = connections_.begin(); it != connections_.end();) {
    if (all || (*it)->done) {
      // Joins while holding mutex_, which works because Serve never takes that mutex. With all
      // set, the wait lasts until the thread has seen stopping_ and left its loop.
      if ((*it)->thread.joinable()) (*it)->thread.join();
      it = connections_.erase(it);
    } else {
      ++it;
    }
  }
}

void PracticeServer::Serve(int fd, Connection& connection) {
  {
    // The inner block destroys the session and the link before the descriptor is closed.
    TelnetLink link(fd);
    // The session takes its universe by value, so this game changes its own copy and universe_
    // stays as it was for the other threads.
    Session session(universe_, options_.flavour, options_.explored_percent);
    // Comes before Start, which already writes the first sector display from the session's state.
    if (state_) state_->Begin(session);
    link.Negotiate();
    session.Start();
    link.Send(session.TakeOutput());
    char buffer[4096];
    while (!stopping_ && !link.failed() && !session.Finished()) {
      pollfd readable{fd, POLLIN, 0};
      const int ready = ::poll(&readable, 1, kPollMs);
      if (ready < 0 && errno != EINTR) break;
      // Nothing arrived within kPollMs, or a signal interrupted the wait: go round again to test
      // the loop conditions.
      if (ready <= 0) continue;
      const ssize_t received = ::recv(fd, buffer, sizeof buffer, 0);
      if (received == 0) break;
      if (received < 0) {
        if (errno == EINTR || errno == EAGAIN) continue;
        break;
      }
      session.Feed(link.Receive(std::string_view(buffer, static_cast<std::size_t>(received))));
      // Kept before the answer goes out, so a player who leaves after it
      // and dials again finds the game as the answer left it.
      if (state_) state_->Update(session);
      // Sent before the loop tests Finished, so the text written by the answer that ends the game
      // still goes out.
      link.Send(session.TakeOutput());
    }
    ::shutdown(fd, SHUT_RDWR);
    std::string error;
    if (state_ && !state_->Save(error)) std::fprintf(stderr, "kzpractice: %s\n", error.c_str());
  }
  ::close(fd);
  // Set last, so that Reap(false) joins a thread that has nothing left to do and the accept loop
  // is not held up.
  connection.done = true;
}

}  // namespace kz::practice
