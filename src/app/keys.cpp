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
    copy = display.Capture(0, 200, kScreenWidth - 1, kScreenHeight - 1);
    panel = &copy;
  }
  display.SetDrawPage(to_page);
  display.Place(0, 200, *panel, PlaceMode::kReplace);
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
    panel.Save(display, 0, 200, kScreenWidth - 1, kScreenHeight - 1);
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
      DrawFramedBox(display, 0, 331, 640, 18, kWhite, kDarkGrey, kLightGrey, 0);
      DrawFramedBox(display, 2, 333, 636, 14, kDarkGrey, kWhite, kLightGrey, 0);
      display.FilledBox(kStatusLineLeft, 335, kStatusLineRight, 345, kLightBlue);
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

}  // namespace

KeyCommand CommandOfKey(std::string_view key) {
  if (key.size() == 1) {
    switch (key[0]) {
      case kCtrlP:
        return KeyCommand::kPrinterMenu;
      case kCtrlB:
        return KeyCommand::kFlightRecorder;
      case kCtrlC:
        return KeyCommand::kDownload;
      case kCtrlY:
        return KeyCommand::kResetMenu;
      case kCtrlZ:
        return KeyCommand::kDisplayMode;
      default:
        return KeyCommand::kSendToGame;
    }
  }
  if (key.size() != 2) return KeyCommand::kNone;
  switch (static_cast<uint8_t>(key[1])) {
    case keys::kF1:
      return KeyCommand::kLibrary;
    case keys::kF1 + 1:
      return KeyCommand::kShipControl;
    case keys::kF1 + 2:
      return KeyCommand::kCapture;
    case keys::kF1 + 3:
      return KeyCommand::kDataMenu;
    case keys::kF1 + 4:
      return KeyCommand::kSectorMap;
    case keys::kF1 + 5:
      return KeyCommand::kLevelOrProbe;
    case keys::kF1 + 6:
      return KeyCommand::kMacroMenu;
    case keys::kF1 + 7:
      return KeyCommand::kConfiguration;
    case keys::kF1 + 8:
      return KeyCommand::kDosShell;
    case keys::kF1 + 9:
      return KeyCommand::kUtilityMenu;
    default:
      return KeyCommand::kMacro;
  }
}

void HandleKey(Program& program, const std::string& key) {
  if (key.size() != 1) return;
  switch (CommandOfKey(key)) {
    case KeyCommand::kPrinterMenu:
      PrinterMenu(program);
      return;
    case KeyCommand::kFlightRecorder:
      ToggleFlightRecorder(program);
      return;
    case KeyCommand::kDownload:
      DownloadUniverse(program, StepScriptCommand);
      return;
    case KeyCommand::kResetMenu:
      ResetMenu(program);
      return;
    case KeyCommand::kDisplayMode:
      ToggleDisplayMode(program);
      // The console comes back as start-up drew it: the list of the
      // location the player is at is drawn again (a Stardock shop keeps
      // the tile, which may be its look).
      if (program.terminal.ConsoleShown() && program.watch.PromptState != kNoPromptSeen &&
          program.watch.PromptState != kStardockShop)
        LocationPanel(program);
      return;
    default:
      break;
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
  switch (CommandOfKey(key)) {
    case KeyCommand::kLibrary:
      ShipsLibrary(program);
      break;
    case KeyCommand::kShipControl:
      ShipControl(program);
      break;
    case KeyCommand::kCapture:
      ToggleCapture(program);
      break;
    case KeyCommand::kDataMenu:
      DataMenu(program);
      break;
    case KeyCommand::kSectorMap:
      SectorMapCommand(program);
      break;
    case KeyCommand::kLevelOrProbe:
      LevelOrProbeChoice(program);
      break;
    case KeyCommand::kMacroMenu:
      MacroMenu(program);
      break;
    case KeyCommand::kConfiguration:
      ConfigurationCommand(program);
      break;
    case KeyCommand::kDosShell:
      DosShell(program);
      // The game is asked to repeat its prompt.
      if (CarrierPresent(program)) program.machine.serial().Send("\r");
      break;
    case KeyCommand::kUtilityMenu: {
      int carrier_flag = 0;
      UtilityMenu(program, carrier_flag);
      if (carrier_flag == 1) program.machine.serial().Send("\r");
      break;
    }
    default:
      WithButtonPressed(program, kMacroButton, [&] { StartMacro(program, key); });
      break;
  }
}

}  // namespace kz
