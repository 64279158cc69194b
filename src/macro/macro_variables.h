#pragma once
// The 35 macro variables %0 to %34: prompt endings, haggling percentages,
// ship settings and the current situation, shared by the macros, the
// watchers and the analyses.

#include <array>
#include <string>

namespace kz {

inline constexpr int kMacroVariableCount = 35;
inline constexpr int kCurrentSectorVar = 18;   // %18
inline constexpr int kStardockSectorVar = 16;  // %16

struct MacroVariables {
  std::array<std::string, kMacroVariableCount> values;
  std::string& operator[](int n) { return values.at(n); }
  const std::string& operator[](int n) const { return values.at(n); }
};

}  // namespace kz
