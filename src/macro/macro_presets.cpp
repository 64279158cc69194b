/*
 * Fills the macro variables with the starting values of the chosen game flavour. Prompt endings
 * come from the flavour's table and percentages from the presets here.
 */
#include "macro/macro_presets.h"

#include "context/flavour.h"
#include "context/macro_variables.h"

namespace kz {

namespace {

// One variable number with its value for each flavour.
struct Preset {
  int variable;
  const char* standard;
  const char* major_bbs;
};

// The haggling and port percentages; the prompt endings come from the
// flavour's table.
constexpr Preset kPresets[] = {
    {30, "5.5", "6"},
    {31, "4.5", "4.5"},
    {32, "1.2", "1"},
    {33, " 92", " 92"},
};

}  // namespace

// Only mode 1 selects the MajorBBS values; any other number gets the standard ones.
void StoreMacroPresets(MacroVariables& vars, int major_bbs_mode) {
  StorePromptEndings(vars, DefaultFlavourTexts(major_bbs_mode == 1 ? GameFlavour::kMajorBbs
                                                                   : GameFlavour::kStandard));
  for (const Preset& preset : kPresets)
    vars[preset.variable] = major_bbs_mode == 1 ? preset.major_bbs : preset.standard;
}

void StoreGamePresets(MacroVariables& vars, int major_bbs_mode) {
  // Clearing keeps one game's ship settings from carrying over into the next.
  for (int var : {kShipPasswordVar, kTranswarpVar, kPlanetScannerVar}) vars[var].clear();
  StoreMacroPresets(vars, major_bbs_mode);
}

}  // namespace kz
