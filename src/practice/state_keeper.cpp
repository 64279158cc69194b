/*
 * Carries one player state from file to session and back under a mutex, skipping disk writes when
 * its formatted text is unchanged.
 */
#include "practice/state_keeper.h"

namespace kz::practice {

bool StateKeeper::Load(const Universe& universe, std::string& error) {
  PlayerState state;
  bool missing = false;
  if (!LoadPlayerState(path_, state, missing, error)) {
    if (!missing) return false;
    // With no file, state_ stays empty: Begin leaves the session alone and Save writes nothing
    // until Update.
    error.clear();
    return true;
  }
  if (state.seed != universe.seed || state.sectors != universe.size) {
    error = path_ + " holds a game of another universe (seed " + std::to_string(state.seed) + ", " +
            std::to_string(state.sectors) + " sectors)";
    return false;
  }
  std::lock_guard lock(mutex_);
  // Must precede the move, which would leave nothing to format.
  written_ = FormatPlayerState(state);
  state_ = std::move(state);
  return true;
}

void StateKeeper::Begin(Session& session) const {
  std::lock_guard lock(mutex_);
  if (state_) session.Restore(*state_);
}

void StateKeeper::Update(const Session& session) {
  PlayerState state = session.State();
  std::lock_guard lock(mutex_);
  state_ = std::move(state);
}

bool StateKeeper::Save(std::string& error) {
  std::lock_guard lock(mutex_);
  if (!state_) return true;
  std::string text = FormatPlayerState(*state_);
  if (text == written_) return true;
  if (!SavePlayerState(path_, *state_, error)) return false;
  // Set only after a successful write, so a failed one is retried by the next Save.
  written_ = std::move(text);
  return true;
}

}  // namespace kz::practice
