#pragma once
// The preset values of the macro variables for the two flavours of the game.

namespace kz {

struct MacroVariables;

// Stores the prompt endings (%0, %9, %23 - %28) and the percentages
// (%30 - %33) of the game flavour: the MajorBBS game's when major_bbs_mode
// is 1. The game's configuration file is read afterwards and replaces the
// percentages it keeps.
void StoreMacroPresets(MacroVariables& vars, int major_bbs_mode);

// The variables a game starts with, before its configuration file is read:
// no ship settings (%20 - %22 belong to the game whose file kept them) and
// the presets of its flavour. Start-up and every change of game use it, so
// a game changed to reads exactly what a start with it would.
void StoreGamePresets(MacroVariables& vars, int major_bbs_mode);

}  // namespace kz
