#pragma once
// What the keys typed at the terminal do: ordinary keys go to the game, a
// few control keys and the function keys start the program's own commands,
// and every other extended key runs the macro bound to it. The menus' key
// loops live with the subsystem that owns each menu; only the framing of the
// sector map (F5), of F8 and of the macro keys is done here.

#include <string>
#include <string_view>

#include "analysis/data_menu.h"
#include "analysis/scan_choice.h"
#include "universe/reset_menu.h"

namespace kz {

struct Program;

inline constexpr std::string_view kNoSectorData = "Unable to map. No sector data found.";

// What a key starts.
enum class KeyCommand {
  kSendToGame,      // any other ordinary key
  kPrinterMenu,     // Ctrl-P
  kFlightRecorder,  // Ctrl-B
  kDownload,        // Ctrl-C
  kResetMenu,       // Ctrl-Y
  kDisplayMode,     // Ctrl-Z
  kLibrary,         // F1
  kShipControl,     // F2
  kCapture,         // F3
  kDataMenu,        // F4
  kSectorMap,       // F5
  kLevelOrProbe,    // F6
  kMacroMenu,       // F7
  kConfiguration,   // F8
  kDosShell,        // F9
  kUtilityMenu,     // F10
  kMacro,           // any other extended key
  kNone,            // the empty key
};
KeyCommand CommandOfKey(std::string_view key);

// A one-byte key.
void HandleKey(Program& program, const std::string& key);
// A two-byte key: NUL and the scan code.
void HandleExtendedKey(Program& program, const std::string& key);
// The command of a two-byte key, built or not (the framing of the screens
// still to come is kept ready, and tested, through this).
void RunExtendedKeyCommand(Program& program, const std::string& key);

}  // namespace kz
