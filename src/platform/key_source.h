#pragma once
// Keys from somewhere other than the window: a source the Machine is given
// (the key script of --keys and --keys-file, key_script.h). The Machine asks
// it for the keys that are due on every Pump and tells it what the line and
// the terminal do, which its pauses wait on.

#include <string_view>

namespace kz {

class Machine;

class KeySource {
 public:
  virtual ~KeySource() = default;
  // Puts the keys now due into machine.keyboard. May throw ScriptFailed.
  virtual void Feed(Machine& machine) = 0;
  // True once every key has been handed to the keyboard: no more will come.
  virtual bool Used() const = 0;
  // True while the virtual clock is to stand still as the machine idles
  // (a pause that waits on the line, whose peer runs in real time).
  virtual bool HoldsClock(const Machine& /*machine*/) const { return false; }
  // The line received data.
  virtual void LineActivity() {}
  // The terminal completed a line (or showed its current one).
  virtual void LineShown(const Machine& /*machine*/, std::string_view /*line*/) {}
};

}  // namespace kz
