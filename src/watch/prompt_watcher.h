#pragma once
// The prompt watcher: the game ends its prompts without a line feed, so
// prompts are recognised from the first eight characters of a line.

#include <string_view>

#include "context/flavour.h"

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
// The same with the prompts of a flavour's table besides the fixed ones.
PromptTransition NextPromptState(int state, std::string_view t, const FlavourTexts& flavour);

// Called by the terminal when the line being received (CurrentLine) has just
// reached exactly eight characters (QuietMode 0).
void PromptWatcher(Program& program);

// Called by the terminal when the line being received has just reached
// fifteen characters (QuietMode 0): a main prompt of today's servers
// switches a game of neither a forced flavour nor MajorBBS to today's
// flavour. A flavour other than the one the game name gives is shown once
// on the status line.
void FlavourWatcher(Program& program);

}  // namespace kz
