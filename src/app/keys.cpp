#include "app/keys.h"

#include "analysis/data_menu.h"
#include "analysis/scan_choice.h"
#include "app/main_loop.h"
#include "base/text.h"
#include "context/macro_variables.h"
#include "context/program.h"
#include "core/capture.h"
#include "core/config_file.h"
#include "core/display_mode.h"
#include "core/line_viewer.h"
#include "core/receive_pump.h"
#include "core/terminal.h"
#include "macro/macro_menu.h"
#include "macro/run_macro.h"
#include "macro/start_macro.h"
#include "platform/keyboard.h"
#include "screens/sector_map.h"
#include "screens/ship_control.h"
#include "screens/ships_library.h"
#include "sound/sound.h"
#include "ui/alerts.h"
#include "ui/console_layout.h"
#include "ui/graphics.h"
#include "ui/status_fields.h"
#include "ui/status_prompt.h"
#include "universe/config_menu.h"
#include "universe/download.h"
#include "universe/reset_menu.h"
#include "universe/universe.h"
#include "util/dos_shell.h"
#include "util/printer_menu.h"
#include "watch/location_panel.h"

namespace kz {

namespace {

constexpr char kCtrlB = 2;
constexpr char kCtrlC = 3;
constexpr char kCtrlP = 16;
constexpr char kCtrlY = 25;
constexpr char kCtrlZ = 26;

constexpr int kMacroButton = 7;
constexpr int kConfigurationButton = 8;

// --- F5 ---

// Copies the console panel area of one page onto the other (the drawing
// page is left as it was).
void CopyPanel(Display& display, int from_page, int to_page, const ImageBlock* panel) {
  const int draw_page = display.draw_page();
  ImageBlock copy;
  if (panel == nullptr) {
    display.SetDrawPage(from_page);
    copy = display.Capture(0, console::kTop, kScreenWidth - 1, kScreenHeight - 1);
    panel = &copy;
  }
  display.SetDrawPage(to_page);
  display.Place(0, console::kTop, *panel, PlaceMode::kReplace);
  display.SetDrawPage(draw_page);
}

void SectorMapCommand(Program& program) {
  Display& display = program.machine.display;
  CursorGuard cursor(display);
  if (!FileExists(program.machine.dos, program.GameName + ".SCT")) {
    StatusAlert(program, kNoSectorData, 1);
  } else {
    const bool console = program.terminal.ConsoleShown();
    const bool capture_on = program.capture.CaptureOn;
    const bool recorder_on = program.capture.FlightMode != kFlightNone;
    if (console) {
      if (capture_on) ReleaseButton(program, kCaptureButton);
      if (recorder_on) ReleaseButton(program, kRecorderButton);
    } else {
      // The terminal covers the console: the copy kept on the second page
      // is what the map's caller saves and puts back.
      CopyPanel(display, 1, 0, nullptr);
    }
    ScreenBuffer panel;
    panel.Save(display, 0, console::kTop, kScreenWidth - 1, kScreenHeight - 1);
    ShowSectorMap(program);
    // Back to the 8 x 8 grid on a blank screen, so no part of the map stays
    // under the terminal.
    display.SetTextRows(43);
    display.FilledBox(0, 0, kScreenWidth - 1, kScreenHeight - 1, kBlack);
    if (console) {
      CopyPanel(display, 0, 1, &panel.image);
      display.CopyPage1ToPage0();
      if (capture_on) PressButtonDown(program, kCaptureButton);
      if (recorder_on) PressButtonDown(program, kRecorderButton);
      SprinkleStars(program, kScreenWidth, 192, 0, 90);
    } else {
      console::DrawStatusBar(display);
      CopyPanel(display, 0, 1, &panel.image);
      SprinkleStars(program, kScreenWidth, 326, 0, 160);
    }
  }
  cursor.Restore();
  // At the main prompt the game is asked to show the sector again.
  if (CarrierPresent(program) && program.watch.PromptState == kMainPrompt)
    program.machine.serial().Send("D\r");
}

// --- F8 and the macro keys: framed by their console buttons ---

template <typename Command>
void WithButtonPressed(Program& program, int button, Command command) {
  const bool console = program.terminal.ConsoleShown();
  if (console) PressButtonDown(program, button);
  command();
  if (console) ReleaseButton(program, button);
}

void ConfigurationCommand(Program& program) {
  CursorGuard cursor(program.machine.display);
  WithButtonPressed(program, kConfigurationButton, [&] { ConfigurationMenu(program); });
  cursor.Restore();
}

void DownloadCommand(Program& program) { DownloadUniverse(program, StepScriptCommand); }

void DisplayModeCommand(Program& program) {
  ToggleDisplayMode(program);
  // The console comes back as start-up drew it: the list of the location
  // the player is at is drawn again (a Stardock shop keeps the tile, which
  // may be its look).
  if (program.terminal.ConsoleShown() && program.watch.PromptState != kNoPromptSeen &&
      program.watch.PromptState != kStardockShop)
    LocationPanel(program);
}

void LibraryCommand(Program& program) { ShipsLibrary(program); }

void DosShellCommand(Program& program) {
  DosShell(program);
  // The game is asked to repeat its prompt.
  if (CarrierPresent(program)) program.machine.serial().Send("\r");
}

void UtilityMenuCommand(Program& program) {
  int carrier_flag = 0;
  UtilityMenu(program, carrier_flag);
  if (carrier_flag == 1) program.machine.serial().Send("\r");
}

// The program's own key commands: an ordinary key by its byte, an extended
// key by its scan code. A key not listed goes to the game (ordinary) or
// runs the macro bound to it (extended).
struct KeyCommandEntry {
  bool extended;
  uint8_t code;
  KeyCommand command;
  void (*action)(Program&);
};

const KeyCommandEntry kKeyCommands[] = {
    {false, kCtrlP, KeyCommand::kPrinterMenu, PrinterMenu},
    {false, kCtrlB, KeyCommand::kFlightRecorder, ToggleFlightRecorder},
    {false, kCtrlC, KeyCommand::kDownload, DownloadCommand},
    {false, kCtrlY, KeyCommand::kResetMenu, ResetMenu},
    {false, kCtrlZ, KeyCommand::kDisplayMode, DisplayModeCommand},
    {true, keys::kF1, KeyCommand::kLibrary, LibraryCommand},
    {true, keys::kF1 + 1, KeyCommand::kShipControl, ShipControl},
    {true, keys::kF1 + 2, KeyCommand::kCapture, ToggleCapture},
    {true, keys::kF1 + 3, KeyCommand::kDataMenu, DataMenu},
    {true, keys::kF1 + 4, KeyCommand::kSectorMap, SectorMapCommand},
    {true, keys::kF1 + 5, KeyCommand::kLevelOrProbe, LevelOrProbeChoice},
    {true, keys::kF1 + 6, KeyCommand::kMacroMenu, MacroMenu},
    {true, keys::kF1 + 7, KeyCommand::kConfiguration, ConfigurationCommand},
    {true, keys::kF1 + 8, KeyCommand::kDosShell, DosShellCommand},
    {true, keys::kF1 + 9, KeyCommand::kUtilityMenu, UtilityMenuCommand},
};

const KeyCommandEntry* FindKeyCommand(std::string_view key) {
  if (key.size() != 1 && key.size() != 2) return nullptr;
  const bool extended = key.size() == 2;
  const uint8_t code = static_cast<uint8_t>(key.back());
  for (const KeyCommandEntry& entry : kKeyCommands)
    if (entry.extended == extended && entry.code == code) return &entry;
  return nullptr;
}

}  // namespace

KeyCommand CommandOfKey(std::string_view key) {
  if (const KeyCommandEntry* entry = FindKeyCommand(key)) return entry->command;
  if (key.size() == 1) return KeyCommand::kSendToGame;
  if (key.size() == 2) return KeyCommand::kMacro;
  return KeyCommand::kNone;
}

void HandleKey(Program& program, const std::string& key) {
  if (key.size() != 1) return;
  if (const KeyCommandEntry* entry = FindKeyCommand(key)) {
    entry->action(program);
    return;
  }
  SerialLine& line = program.machine.serial();
  // Off-line, typed keys are dropped, except by a line that takes commands
  // of its own while no call is up (the modem).
  if (!line.CarrierLost() || line.AcceptsCommandsOffline()) line.Send(key);
}

void HandleExtendedKey(Program& program, const std::string& key) {
  RunExtendedKeyCommand(program, key);
}

void RunExtendedKeyCommand(Program& program, const std::string& key) {
  if (key.size() != 2) return;
  if (const KeyCommandEntry* entry = FindKeyCommand(key)) {
    entry->action(program);
    return;
  }
  WithButtonPressed(program, kMacroButton, [&] { StartMacro(program, key); });
}

}  // namespace kz
