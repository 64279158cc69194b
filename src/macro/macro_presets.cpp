/*
 * Fills numbered macro variables with fixed texts, choosing between two columns of one table by
 * the game's mode. StoreGamePresets first empties three further variables and then stores the same
 * table.
 */
#include "macro/macro_presets.h"

#include "context/macro_variables.h"

namespace kz {

namespace {

// Percentages are kept as text like the prompt endings, because macro variables hold strings.
struct Preset {
  int variable;
  const char* standard;
  const char* major_bbs;
};

// The prompt endings the macros wait for, and the haggling and port
// percentages.
constexpr Preset kPresets[] = {
    {0, "lp) :", "p)? :"},  {9, "p)?", "p)?"},       {23, "one ?", "one?"}, {24, "T] ?", "T]?"},
    {25, "tion?", "duct?"}, {26, "uit) ?", "uit)?"}, {27, "nt ?", "nt?"},   {28, "t ? :", "pet?"},
    {30, "5.5", "6"},       {31, "4.5", "4.5"},      {32, "1.2", "1"},      {33, " 92", " 92"},
};

}  // namespace

// Mode 1 selects the second column; any other value gets the standard one.
void StoreMacroPresets(MacroVariables& vars, int major_bbs_mode) {
  for (const Preset& preset : kPresets)
    vars[preset.variable] = major_bbs_mode == 1 ? preset.major_bbs : preset.standard;
}

void StoreGamePresets(MacroVariables& vars, int major_bbs_mode) {
  // Emptied so that values from an earlier game do not carry over.
  for (int var : {kShipPasswordVar, kTranswarpVar, kPlanetScannerVar}) vars[var].clear();
  StoreMacroPresets(vars, major_bbs_mode);
}

}  // namespace kz
