#pragma once
// The built-in macros on their ALT keys: the key table, the game location
// each one needs, and the steps several of them share.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kz {

struct Program;
struct ScrollBack;

inline constexpr int kBuiltInMacroCount = 18;

// One entry of the built-in key table.
struct BuiltInMacro {
  uint8_t scan_code;
  std::string_view name;
};

// The table entry at position 1 .. 18.
const BuiltInMacro& BuiltInMacroAt(int position);
// The position of the built-in macro on the ALT key with this scan code, 0
// when the key has none.
int BuiltInMacroPosition(uint8_t scan_code);

// What stops the macro at `position` from starting in the game location
// `prompt_state`: nothing (no value), the requirement message, or an empty
// text for an alert that is only the alert sound.
std::optional<std::string> BuiltInRequirement(int position, int prompt_state, int major_bbs_mode);

// True when the macro at `position` may not start here: the requirement
// message has been shown and further presses of its key waiting in the
// keyboard are dropped. Nothing else is touched.
bool RefuseBuiltInMacro(Program& program, int position);

// Called by StartMacro with a position of the key table: a refused macro
// (RefuseBuiltInMacro) changes nothing; otherwise %10 - %13 are emptied and
// the macro runs.
void RunBuiltInMacro(Program& program, int position);

// The newest scroll-back entry that contains `text` (mode 1; `column` gets
// its position, counted from 1) or begins with it (mode 2); 0 when none.
int FindRecentLine(const ScrollBack& scroll_back, std::string_view text, int mode,
                   int* column = nullptr);

// What a sector number typed for a two-port macro becomes in %12 and %13:
// numbers below 600 are sent with a carriage return, since the game takes
// larger ones as complete.
std::string AdjacentSectorText(std::string_view answer);

// Asks for the sector to trade with into %12 and puts the current sector
// into %13, both ready to send. False when the answer is 0 or empty: the
// macro ends.
bool AskAdjacentSector(Program& program);

}  // namespace kz
