#pragma once
// What the keys typed at the terminal do: ordinary keys go to the game, a
// few control keys and the function keys start the program's own commands,
// and every other extended key runs the macro bound to it. The small
// commands that live in the dispatcher itself are here too: the reset menu
// (Ctrl-Y), the framing of the sector map (F5) and the level/probe choice
// (F6). The data menu (F4) runs in analysis/.

#include <string>
#include <string_view>

namespace kz {

struct Program;

// The texts of the key commands.
inline constexpr std::string_view kResetMenuText =
    "Reset Default Trading Percentages      Reload Database        Format .PRT";
inline constexpr std::string_view kPortFormatQuestion =
    "Format for version L or version M of KZ 2.00? l/M";
inline constexpr std::string_view kNoFormatNeeded = "Doesn't need it!";
inline constexpr std::string_view kNoSectorData = "Unable to map. No sector data found.";
inline constexpr std::string_view kLevelOrProbeText =
    "Level Diagram Warps    Run Ether Probe Routines";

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

// False for the commands whose screens are not built yet: their keys do
// nothing at all.
bool CommandBuilt(KeyCommand command);

// A one-byte key.
void HandleKey(Program& program, const std::string& key);
// A two-byte key: NUL and the scan code.
void HandleExtendedKey(Program& program, const std::string& key);
// The command of a two-byte key, built or not (the framing of the screens
// still to come is kept ready, and tested, through this).
void RunExtendedKeyCommand(Program& program, const std::string& key);

}  // namespace kz
