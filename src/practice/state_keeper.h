#pragma once
// The player's game kept by the server between connections (--state FILE).
// Each connection starts from the latest state; every answer the game gives
// updates it in memory (so a player who dials again at once finds it), and a
// connection that ends writes it to the file.

#include <mutex>
#include <optional>
#include <string>

#include "practice/player_state.h"
#include "practice/session.h"
#include "practice/universe.h"

namespace kz::practice {

class StateKeeper {
 public:
  explicit StateKeeper(std::string path) : path_(std::move(path)) {}

  // Reads the file; no file yet is a new game. False with a message when
  // the file cannot be read or belongs to another universe (it is left as
  // it is).
  bool Load(const Universe& universe, std::string& error);
  // Picks up the latest game, before the session starts.
  void Begin(Session& session) const;
  // The game as it stands after the session's last answer.
  void Update(const Session& session);
  // Writes the latest game to the file when it changed since the last write.
  bool Save(std::string& error);

 private:
  mutable std::mutex mutex_;
  std::string path_;
  std::optional<PlayerState> state_;
  std::string written_;  // the text last read or written
};

}  // namespace kz::practice
