#pragma once
// The prompt watcher: the game ends its prompts without a line feed, so
// prompts are recognised from the first eight characters of a line.

#include <string_view>

namespace kz {

struct Program;

// What an eight-character opening does in a given PromptState.
struct PromptTransition {
  enum class Work {
    kNone,
    kMainPrompt,        // the main prompt again: warps of a new sector, scan over
    kFirstMainPrompt,   // the first main prompt: the display just before it
    kSectorFromHeader,  // "Warps to": the current sector from the sector header
    kOtherShop,         // a Stardock shop without a list: the tiled panel
  };
  bool matched = false;  // false: everything stays as it is
  int state = 0;         // the new PromptState
  bool panel = false;    // redraw the location panel for the new state
  bool stardock_sound = false;
  bool end_sound = false;       // end the digitised sound still playing
  std::string_view sound_file;  // played when not empty
  Work work = Work::kNone;
};

// The transition for opening t (the line's first eight characters) in the
// current state.
PromptTransition NextPromptState(int state, std::string_view t);

// Called by the terminal when the line being received (CurrentLine) has just
// reached exactly eight characters (QuietMode 0).
void PromptWatcher(Program& program);

}  // namespace kz
