/*
 * Saves a player's progress as lines of text and brings it back into a session. On the way out,
 * Session::State copies the session into a PlayerState, which FormatPlayerState turns into text
 * for SavePlayerState to write. On the way in, LoadPlayerState reads the text, ParsePlayerState
 * checks it, and Session::Restore applies the result. A saved state holds just the parts of the
 * universe that play can change, so Restore needs a session whose universe already has the same
 * seed and size.
 */
#include "practice/player_state.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "practice/session.h"

namespace kz::practice {
namespace {

// The parser compares the whole first line with this text, so changing a character makes files
// saved earlier unreadable.
constexpr std::string_view kHeader = "kzpractice player state 1";

// The enumerator's number goes into the file, so reordering Owner would change the meaning of
// saved planets.
int OwnerCode(Owner owner) { return static_cast<int>(owner); }

// Relies on kOther being the last enumerator; one added after it would be refused here. On failure
// owner is left as it was.
bool OwnerFromCode(long long code, Owner& owner) {
  if (code < 0 || code > static_cast<int>(Owner::kOther)) return false;
  owner = static_cast<Owner>(code);
  return true;
}

// "1-40 45 50-52": runs of consecutive sectors, so a universe explored in
// large part stays a short line.
std::string FormatRuns(const std::vector<int>& sectors) {
  // Expects ascending input. For 1, 2, 3, 7 the inner loop runs j to the 3 and writes "1-3", then
  // starts again at 7 and writes it alone.
  std::string text;
  for (std::size_t i = 0; i < sectors.size();) {
    std::size_t j = i;
    while (j + 1 < sectors.size() && sectors[j + 1] == sectors[j] + 1) ++j;
    if (!text.empty()) text += ' ';
    text += std::to_string(sectors[i]);
    if (j > i) text += '-' + std::to_string(sectors[j]);
    i = j + 1;
  }
  return text;
}

// Accepts decimal digits with an optional leading minus and nothing else, so "12x" and a lone "-"
// fail. The value may already have been overwritten when the range check fails, so callers must
// use the result first.
bool ParseNumber(const std::string& word, long long lo, long long hi, long long& value) {
  if (word.empty() || word.size() > 19) return false;
  std::size_t i = word[0] == '-' ? 1 : 0;
  if (i == word.size()) return false;
  value = 0;
  for (; i < word.size(); ++i) {
    if (word[i] < '0' || word[i] > '9') return false;
    value = value * 10 + (word[i] - '0');
  }
  if (word[0] == '-') value = -value;
  return value >= lo && value <= hi;
}

// Fits in a 32-bit int, so numbers checked against it can be narrowed without loss.
constexpr long long kLargest = 2000000000;

}  // namespace

std::string FormatPlayerState(const PlayerState& state) {
  std::ostringstream out;
  // Writes exactly three values; a change to kProducts must be carried through here and in the
  // parser's word counts and offsets.
  auto three = [](const std::array<int, kProducts>& values) {
    return std::to_string(values[0]) + ' ' + std::to_string(values[1]) + ' ' +
           std::to_string(values[2]);
  };
  out << kHeader << '\n';
  out << "universe " << state.seed << ' ' << state.sectors << '\n';
  out << "sector " << state.sector << '\n';
  out << "turns " << state.turns << '\n';
  out << "credits " << state.credits << '\n';
  out << "holds " << state.holds << '\n';
  out << "cargo " << three(state.cargo) << '\n';
  out << "colonists " << state.colonists << '\n';
  out << "fighters " << state.fighters << '\n';
  out << "shields " << state.shields << '\n';
  out << "probes " << state.probes << '\n';
  out << "photons " << state.photons << '\n';
  out << "disruptors " << state.disruptors << '\n';
  out << "transwarp " << (state.transwarp ? 1 : 0) << '\n';
  out << "experience " << state.experience << '\n';
  out << "alignment " << state.alignment << '\n';
  out << "moves " << state.moves << '\n';
  out << "clock " << state.clock_seconds << '\n';
  out << "explored " << FormatRuns(state.explored) << '\n';
  for (const PortState& port : state.ports)
    out << "port " << port.sector << ' ' << three(port.amount) << ' ' << (port.busted ? 1 : 0)
        << '\n';
  for (const PlanetState& planet : state.planets)
    out << "planet " << planet.sector << ' ' << planet.number << ' ' << OwnerCode(planet.owner)
        << ' ' << planet.citadel_level << ' ' << planet.fighters << ' ' << three(planet.colonists)
        << ' ' << three(planet.stock) << '\n';
  return out.str();
}

// Fills a local PlayerState and hands it over at the end, so the caller's state is untouched on
// failure. Lines may come in any order after the header. A repeated single-value key overwrites
// the earlier one, while ports, planets and explored sectors add up.
bool ParsePlayerState(std::string_view text, PlayerState& state, std::string& error) {
  std::istringstream in{std::string(text)};
  std::string line;
  if (!std::getline(in, line) || line != kHeader) {
    error = "not a kzpractice state file";
    return false;
  }
  PlayerState parsed;
  int line_number = 1;
  while (std::getline(in, line)) {
    ++line_number;
    if (line.empty()) continue;
    std::istringstream words(line);
    std::string key;
    words >> key;
    std::vector<long long> numbers;
    std::vector<std::string> rest;
    for (std::string word; words >> word;) rest.push_back(word);
    auto bad = [&] {
      error = "line " + std::to_string(line_number) + " of the state file is not understood";
      return false;
    };
    // Needs exactly count words, all within one shared range. Fields with tighter limits are
    // checked afterwards by the caller.
    auto take = [&](std::size_t count, long long lo, long long hi) {
      if (rest.size() != count) return false;
      numbers.clear();
      for (const std::string& word : rest) {
        long long value = 0;
        if (!ParseNumber(word, lo, hi, value)) return false;
        numbers.push_back(value);
      }
      return true;
    };
    auto one = [&](int& field, long long lo = 0) {
      if (!take(1, lo, kLargest)) return false;
      field = static_cast<int>(numbers[0]);
      return true;
    };
    bool ok = true;
    if (key == "universe") {
      ok = take(2, 0, 999999999999999999LL);
      if (ok) {
        parsed.seed = static_cast<std::uint64_t>(numbers[0]);
        parsed.sectors = static_cast<int>(std::min<long long>(numbers[1], kLargest));
      }
    } else if (key == "sector") {
      ok = one(parsed.sector, 1);
    } else if (key == "turns") {
      ok = one(parsed.turns);
    } else if (key == "credits") {
      ok = one(parsed.credits);
    } else if (key == "holds") {
      ok = one(parsed.holds);
    } else if (key == "cargo") {
      ok = take(3, 0, kLargest);
      if (ok)
        for (int i = 0; i < kProducts; ++i) parsed.cargo[i] = static_cast<int>(numbers[i]);
    } else if (key == "colonists") {
      ok = one(parsed.colonists);
    } else if (key == "fighters") {
      ok = one(parsed.fighters);
    } else if (key == "shields") {
      ok = one(parsed.shields);
    } else if (key == "probes") {
      ok = one(parsed.probes);
    } else if (key == "photons") {
      ok = one(parsed.photons);
    } else if (key == "disruptors") {
      ok = one(parsed.disruptors);
    } else if (key == "transwarp") {
      // one() alone would accept any number up to kLargest, so the flag is limited to 0 or 1
      // separately.
      int value = 0;
      ok = one(value) && value <= 1;
      parsed.transwarp = value == 1;
    } else if (key == "experience") {
      ok = one(parsed.experience);
    } else if (key == "alignment") {
      ok = one(parsed.alignment, -kLargest);
    } else if (key == "moves") {
      ok = one(parsed.moves);
    } else if (key == "clock") {
      ok = take(1, 0, 999999999999LL);
      if (ok) parsed.clock_seconds = numbers[0];
    } else if (key == "explored") {
      for (const std::string& run : rest) {
        const std::size_t dash = run.find('-');
        long long first = 0, last = 0;
        if (dash == std::string::npos) {
          ok = ParseNumber(run, 1, kMaxSectors, first);
          last = first;
        } else {
          // The second number may not be below the first. "50-52" adds 50, 51 and 52, while
          // "52-50" is refused.
          ok = ParseNumber(run.substr(0, dash), 1, kMaxSectors, first) &&
               ParseNumber(run.substr(dash + 1), first, kMaxSectors, last);
        }
        if (!ok) break;
        for (long long s = first; s <= last; ++s) parsed.explored.push_back(static_cast<int>(s));
      }
    } else if (key == "port") {
      // take() must come first: the later conditions index numbers, which holds five entries only
      // after it succeeds.
      ok = take(5, 0, kLargest) && numbers[0] >= 1 && numbers[0] <= kMaxSectors && numbers[4] <= 1;
      if (ok) {
        PortState port;
        port.sector = static_cast<int>(numbers[0]);
        for (int i = 0; i < kProducts; ++i) port.amount[i] = static_cast<int>(numbers[1 + i]);
        port.busted = numbers[4] == 1;
        parsed.ports.push_back(port);
      }
    } else if (key == "planet") {
      PlanetState planet;
      // The eleven numbers are sector, number, owner, citadel level, fighters, three colonist
      // counts and three stock counts, in the order FormatPlayerState writes them.
      ok = take(11, 0, kLargest) && numbers[0] >= 1 && numbers[0] <= kMaxSectors &&
           OwnerFromCode(numbers[2], planet.owner);
      if (ok) {
        planet.sector = static_cast<int>(numbers[0]);
        planet.number = static_cast<int>(numbers[1]);
        planet.citadel_level = static_cast<int>(numbers[3]);
        planet.fighters = static_cast<int>(numbers[4]);
        for (int i = 0; i < kProducts; ++i) {
          planet.colonists[i] = static_cast<int>(numbers[5 + i]);
          planet.stock[i] = static_cast<int>(numbers[8 + i]);
        }
        parsed.planets.push_back(planet);
      }
    } else {
      // Unknown keys reject the whole file, so a new field must be added to the parser along with
      // the writer.
      ok = false;
    }
    if (!ok) return bad();
  }
  // Runs in the file may overlap or be out of order. "4-6 1-5" ends up as 1 to 6, once each,
  // ascending as FormatRuns needs.
  std::sort(parsed.explored.begin(), parsed.explored.end());
  parsed.explored.erase(std::unique(parsed.explored.begin(), parsed.explored.end()),
                        parsed.explored.end());
  state = std::move(parsed);
  return true;
}

// Returns false with error set for a missing file too; the missing flag lets the caller tell that
// case from a file that exists but cannot be used.
bool LoadPlayerState(const std::string& path, PlayerState& state, bool& missing,
                     std::string& error) {
  missing = false;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    missing = errno == ENOENT;
    error = path + ": " + std::strerror(errno);
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (!ParsePlayerState(text.str(), state, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

// Writes a temporary file beside the target and renames it over the old one, so a failed write
// leaves the previous save in place.
bool SavePlayerState(const std::string& path, const PlayerState& state, std::string& error) {
  const std::string text = FormatPlayerState(state);
  // The process id keeps two processes saving to the same path from sharing a temporary file.
  const std::string temporary = path + ".tmp" + std::to_string(::getpid());
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = temporary + ": " + std::strerror(errno);
    return false;
  }
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    // A signal can interrupt write before any byte is stored; that is no failure, so the loop
    // tries again. Partial writes carry on from written.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  // The data is flushed before the rename, so that the final name is not given to contents still
  // waiting to reach the disk.
  const bool complete = written == text.size() && ::fsync(fd) == 0;
  // Kept because close may overwrite errno before the message is built.
  const int saved_errno = errno;
  ::close(fd);
  if (!complete || ::rename(temporary.c_str(), path.c_str()) != 0) {
    error = path + ": " + std::strerror(complete ? errno : saved_errno);
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

// Walks the sectors in ascending order, which gives FormatRuns the sorted list it needs.
PlayerState Session::State() const {
  PlayerState state;
  state.seed = universe_.seed;
  state.sectors = universe_.size;
  state.sector = sector_;
  state.turns = turns_;
  state.credits = credits_;
  state.holds = holds_;
  state.cargo = cargo_;
  state.colonists = colonists_;
  state.fighters = fighters_;
  state.shields = shields_;
  state.probes = probes_;
  state.photons = photons_;
  state.disruptors = disruptors_;
  state.transwarp = transwarp_;
  state.experience = experience_;
  state.alignment = alignment_;
  state.moves = moves_;
  state.clock_seconds = clock_seconds_;
  for (int s = 1; s <= universe_.size; ++s) {
    if (explored_[static_cast<std::size_t>(s)]) state.explored.push_back(s);
    const Sector& sector = universe_.At(s);
    // A negative class marks a sector without a port; Restore skips those as well.
    if (sector.port.port_class >= 0)
      state.ports.push_back({s, sector.port.amount, sector.port.busted});
    for (const Planet& planet : sector.planets)
      state.planets.push_back({s, planet.number, planet.owner, planet.citadel_level,
                               planet.fighters, planet.colonists, planet.stock});
  }
  return state;
}

// Does nothing if the seed or size differs, since sector and planet numbers would then refer to
// another universe.
void Session::Restore(const PlayerState& state) {
  if (state.seed != universe_.seed || state.sectors != universe_.size) return;
  // An invalid saved sector leaves the player in place, while the other values are still restored.
  if (universe_.Valid(state.sector)) sector_ = state.sector;
  turns_ = state.turns;
  credits_ = state.credits;
  holds_ = state.holds;
  cargo_ = state.cargo;
  colonists_ = state.colonists;
  fighters_ = state.fighters;
  shields_ = state.shields;
  probes_ = state.probes;
  photons_ = state.photons;
  disruptors_ = state.disruptors;
  transwarp_ = state.transwarp;
  experience_ = state.experience;
  alignment_ = state.alignment;
  moves_ = state.moves;
  clock_seconds_ = state.clock_seconds;
  std::fill(explored_.begin(), explored_.end(), false);
  explored_[1] = true;
  for (const int s : state.explored)
    if (universe_.Valid(s)) explored_[static_cast<std::size_t>(s)] = true;
  // Uses sector_ after the check above, so the player's position counts as explored even if the
  // saved list lacks it.
  explored_[static_cast<std::size_t>(sector_)] = true;
  for (const PortState& port : state.ports) {
    if (!universe_.Valid(port.sector)) continue;
    Port& kept = universe_.At(port.sector).port;
    if (kept.port_class < 0) continue;
    // Amounts are held between zero and the port's maximum: 900 saved against 500 becomes 500. The
    // inner max keeps the upper bound from falling below zero, where std::clamp would be
    // undefined.
    for (int i = 0; i < kProducts; ++i)
      kept.amount[i] = std::clamp(port.amount[i], 0, std::max(kept.maximum[i], 0));
    kept.busted = port.busted;
  }
  for (const PlanetState& planet : state.planets) {
    if (!universe_.Valid(planet.sector)) continue;
    // Matches by registry number within the sector; a saved planet that the universe lacks there
    // is passed over, not created.
    for (Planet& kept : universe_.At(planet.sector).planets) {
      if (kept.number != planet.number) continue;
      kept.owner = planet.owner;
      kept.citadel_level = planet.citadel_level;
      kept.fighters = planet.fighters;
      kept.colonists = planet.colonists;
      kept.stock = planet.stock;
    }
  }
  // Keeps the first fleet entry in the same sector as the player.
  if (!universe_.fleet.empty()) universe_.fleet[0].sector = sector_;
}

}  // namespace kz::practice
