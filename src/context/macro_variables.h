#pragma once
// The 35 macro variables %0 to %34: prompt endings, haggling percentages,
// ship settings and the current situation, shared by the macros, the
// watchers and the analyses.

#include <array>
#include <string>

namespace kz {

inline constexpr int kMacroVariableCount = 35;
// The endings of the game's prompts, preset from the flavour.
inline constexpr int kMainPromptVar = 0;       // %0, the main command prompt
inline constexpr int kComputerPromptVar = 9;   // %9, the Computer prompt
inline constexpr int kPromptEnding23Var = 23;  // %23 .. %28, further prompt endings
inline constexpr int kPromptEnding24Var = 24;  //   (%24 ends the port's menu)
inline constexpr int kPromptEnding25Var = 25;
inline constexpr int kPromptEnding26Var = 26;
inline constexpr int kPromptEnding27Var = 27;
inline constexpr int kPromptEnding28Var = 28;
// The built-in macros' parameters %10 .. %13; %10 and %11 are also the
// "from" and "to" sectors of a course plot.
inline constexpr int kCourseFromVar = 10;      // %10
inline constexpr int kCourseToVar = 11;        // %11
inline constexpr int kTradeSectorVar = 12;     // %12, the adjacent sector traded with
inline constexpr int kReturnSectorVar = 13;    // %13, the sector the trade started in
inline constexpr int kLastOfferVar = 17;       // %17, the offer haggling computed last
inline constexpr int kLastMoveVar = 15;        // %15, the last move shown on the console
inline constexpr int kCurrentSectorVar = 18;   // %18
inline constexpr int kPortClassVar = 19;       // %19, "Class n" of the last port seen
inline constexpr int kLastTheftVar = 29;       // %29, the sector of the last theft
inline constexpr int kStardockSectorVar = 16;  // %16
// The ship settings and the trading percentages kept in the game's .cfg.
inline constexpr int kShipPasswordVar = 20;     // %20, at most 15 characters
inline constexpr int kTranswarpVar = 21;        // %21, "YES" or "NO "
inline constexpr int kPlanetScannerVar = 22;    // %22, "YES" or "NO "
inline constexpr int kSellPercentVar = 30;      // %30
inline constexpr int kBuyPercentVar = 31;       // %31
inline constexpr int kStepPercentVar = 32;      // %32
inline constexpr int kPairedThresholdVar = 33;  // %33

struct MacroVariables {
  std::array<std::string, kMacroVariableCount> values;
  std::string& operator[](int n) { return values.at(n); }
  const std::string& operator[](int n) const { return values.at(n); }
};

}  // namespace kz
