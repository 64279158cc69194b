#pragma once
// What the terminal tells the rest of the program. The terminal knows its
// listeners (the watchers, the capture file, the scroll-back, the download
// capture) only through this interface; they are installed once, when the
// Program is built, and each is told every event in the order installed.

#include <string>

namespace kz {

struct Program;

class TerminalClient {
 public:
  virtual ~TerminalClient() = default;
  // A received line ended by its line feed while the terminal displays.
  virtual void CompletedLine(Program& /*program*/, const std::string& /*line*/) {}
  // An overlong line at the game's computer prompt, cut off at the screen's
  // width: it is kept (captured, stored) but not watched.
  virtual void CutLine(Program& /*program*/, const std::string& /*line*/) {}
  // The line being received has just reached exactly eight characters
  // while the terminal displays (the game's prompts end without a line
  // feed, so they are recognised from their beginning).
  virtual void EighthCharacter(Program& /*program*/, const std::string& /*line*/) {}
  // The line being received has just reached exactly fifteen characters
  // while the terminal displays: far enough into a main prompt to tell
  // which servers print it.
  virtual void FifteenthCharacter(Program& /*program*/, const std::string& /*line*/) {}
  // Line activity while the terminal only collects: a line ended with
  // QuietMode set to quiet_mode (not 0).
  virtual void QuietLine(Program& /*program*/, int /*quiet_mode*/, const std::string& /*line*/) {}
  // Asked while a line runs past the screen's width: true when such lines
  // are to be cut off rather than wrapped (the game's computer prompt prints
  // lines wider than the screen). A line is cut when any client says so.
  virtual bool CutsLongLines(const Program& /*program*/) const { return false; }
};

}  // namespace kz
