#pragma once
// Plays a practice session in-process: bytes in, the game's text out.

#include <string>
#include <string_view>
#include <vector>

#include "practice/session.h"
#include "practice/universe.h"
#include "support/practice_server.h"

namespace kz::practice::test {

inline bool EndsWith(std::string_view text, std::string_view ending) {
  return text.size() >= ending.size() && text.substr(text.size() - ending.size()) == ending;
}

// The game's text cut into lines without their CR LF; the last element is
// the unfinished last line (a prompt).
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (const char c : text) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else if (c != '\r') {
      line += c;
    }
  }
  lines.push_back(line);
  return lines;
}

class SessionDriver {
 public:
  explicit SessionDriver(int sectors = 300, std::uint64_t seed = 7,
                         Flavour flavour = Flavour::kStandard)
      : session_(GenerateUniverse(sectors, seed), flavour) {
    session_.Start();
    last_ = kz::test::StripAnsi(session_.TakeOutput());
  }

  // Types the bytes and returns the text the game printed in answer.
  const std::string& Type(std::string_view bytes) {
    session_.Feed(bytes);
    last_ = kz::test::StripAnsi(session_.TakeOutput());
    return last_;
  }

  // Flies to `sector` (express autopilot when it is not adjacent).
  void GoTo(int sector) {
    if (sector == session_.current_sector()) return;
    Type(std::to_string(sector) + "\r");
    if (EndsWith(last_, "[Y] ")) Type("E");
  }

  const std::string& last() const { return last_; }
  Session& session() { return session_; }
  const Universe& universe() const { return session_.universe(); }

 private:
  Session session_;
  std::string last_;
};

}  // namespace kz::practice::test
