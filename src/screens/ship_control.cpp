// The ship control screen: the fleet list of the .DAT file and the three
// ship settings the macros rely on.

#include "screens/ship_control.h"

#include <functional>
#include <string>
#include <vector>

#include "analysis/data_menu.h"
#include "base/text.h"
#include "context/macro_variables.h"
#include "context/program.h"
#include "core/config_file.h"
#include "core/line_viewer.h"
#include "platform/keyboard.h"
#include "sound/sound.h"
#include "ui/alerts.h"
#include "ui/console_lights.h"
#include "ui/graphics.h"
#include "ui/menu_frame.h"
#include "ui/ship_control_screen.h"
#include "ui/status_prompt.h"
#include "universe/line_reader.h"
#include "universe/universe.h"

namespace kz {

namespace {

constexpr int kShipControlButton = 2;
constexpr int kListX = 92;
constexpr int kListY = 47;
constexpr size_t kShownLength = 53;

// Leaves out the first letter, so a line ending in "Location:" matches as well as one ending in
// "location:".
constexpr std::string_view kFleetMark = "ocation:";
constexpr std::string_view kSectionEnd = "--------";
constexpr std::string_view kPasswordQuestion = "Enter Ships Password (max of 15 characters) :";

// The ships of the .DAT file's fleet section: every line there whose first
// four characters hold a number.
std::vector<std::string> ReadFleet(Program& program, const std::string& dat) {
  // Reads in two states: lines are skipped up to the one ending in kFleetMark, then collected
  // until a rule line, a full list or the end of the file. A missing file and a file without the
  // section both give an empty result.
  std::vector<std::string> ships;
  LineReader reader;
  if (!reader.Open(program.machine.dos, dat)) return ships;
  bool in_section = false;
  while (auto line = reader.Next()) {
    if (!in_section) {
      in_section = EndsWith(*line, kFleetMark);
      continue;
    }
    if (EndsWith(*line, kSectionEnd)) break;
    if (SectorFieldNumber(Mid(*line, 1, 4)) != 0) ships.emplace_back(*line);
    // ShipList stores the ships by index into kShipListLength prepared records, so more than that
    // must not be returned.
    if (ships.size() == static_cast<size_t>(kShipListLength)) break;
  }
  return ships;
}

// The fleet, or the lines that say why there is none.
ViewBuffer ShipList(Program& program, int& ship_count) {
  ViewBuffer list;
  // Adds all the records first, because the lines below assign by index and do not extend the
  // list.
  for (int i = 0; i < kShipListLength; ++i) list.Add(i == 0 ? std::string(kNoInformation) : "");
  const std::string dat = program.GameName + ".DAT";
  const std::array<std::string_view, 3>* why = &kNoDatFile;
  ship_count = 0;
  if (FileExists(program.machine.dos, dat)) {
    const std::vector<std::string> ships = ReadFleet(program, dat);
    ship_count = static_cast<int>(ships.size());
    for (size_t i = 0; i < ships.size(); ++i) list.records[i] = ViewBuffer::Padded(ships[i]);
    // Applies only if no ship was found: the file exists, so the message has to blame its
    // contents.
    why = &kNoFleetData;
  }
  // The reason goes into the third to fifth records, leaving a blank one under the kNoInformation
  // heading.
  if (ship_count == 0)
    for (size_t i = 0; i < why->size(); ++i) list.records[i + 2] = ViewBuffer::Padded((*why)[i]);
  return list;
}

void DrawShipList(Program& program, const ViewBuffer& list, bool ships_found) {
  Display& display = program.machine.display;
  for (int i = 1; i <= kShipListLength; ++i) {
    const std::string record = list.Record(i);
    std::string shown;
    // A five-digit sector fills column 10 (the blank after a four-digit
    // one), and every column after it stands one further right; the SECT
    // column shows it whole and the columns after it stay in place.
    const size_t s = record.size() >= 10 && record[9] >= '0' && record[9] <= '9' ? 1 : 0;
    if (ships_found)
      shown = std::string(Mid(record, 1, 10)) + "  " + std::string(Mid(record, 37 + s, 27)) + "  " +
              std::string(Mid(record, 64 + s, 8));
    else
      shown = record.substr(0, kShownLength);
    GraphicsPrint(display, 0, shown, kListX, kListY + 8 * (i - 1), kDarkGrey, kLightGrey, 8);
  }
}

// The password is shown as one "*" per character, as it is when typed, so
// that it never stands on the screen (or in a screenshot) in the clear.
void DrawSettings(Program& program) {
  Display& display = program.machine.display;
  const MacroVariables& vars = program.vars;
  GraphicsPrint(display, 0, std::string(vars[kShipPasswordVar].size(), '*'), 430, 16, kBlue,
                kLightGrey, 8);
  GraphicsPrint(display, 0, vars[kTranswarpVar], 181, 180, kBlue, kLightGrey, 8);
  GraphicsPrint(display, 0, vars[kPlanetScannerVar], 344, 180, kBlue, kLightGrey, 8);
}

}  // namespace

// The blank after NO makes it as long as YES, so printing it in the same place covers the whole
// old word. An empty setting becomes "YES".
std::string ToggledShipSetting(const std::string& value) { return value == "YES" ? "NO " : "YES"; }

void ShipControl(Program& program) {
  Display& display = program.machine.display;
  MenuFrame frame(program, {.button = kShipControlButton,
                            .saved = {70, 0, 570, 200},
                            .cleared = {70, 0, 570, 201},
                            .clear_status_line = true});
  DrawShipControl(program);

  int ship_count = 0;
  const ViewBuffer list = ShipList(program, ship_count);
  DrawShipList(program, list, ship_count > 0);

  MacroVariables& vars = program.vars;
  if (EndsWith(vars[kShipPasswordVar], ";")) vars[kShipPasswordVar].pop_back();
  for (int var : {kTranswarpVar, kPlanetScannerVar})
    if (StartsWith(vars[var], ";")) vars[var].clear();

  // The screen's keys and what each does.
  struct ShipKey {
    char key;
    std::function<void()> action;
  };
  const ShipKey ship_keys[] = {
      {'P',
       [&] {
         std::string password;
         StatusPrompt(program, kPasswordQuestion, password, 15, kQuestionStyle, 0, true);
         vars[kShipPasswordVar] = password;
         display.FilledBox(423, 14, 555, 24, kLightGrey);
       }},
      {'T', [&] { vars[kTranswarpVar] = ToggledShipSetting(vars[kTranswarpVar]); }},
      {'S', [&] { vars[kPlanetScannerVar] = ToggledShipSetting(vars[kPlanetScannerVar]); }},
      {'N',
       [&] {
         if (ship_count == 0) return;
         std::vector<std::string> ships(list.records.begin(), list.records.begin() + ship_count);
         NearbyShips(program, ships);
       }},
  };
  for (;;) {
    DrawSettings(program);
    std::string key = WaitKeyWithLights(program);
    if (key.size() == 1) key = UpperCase(key);
    if (key == "\r" || key == "\x1b") break;
    for (const ShipKey& entry : ship_keys)
      if (key.size() == 1 && key[0] == entry.key) entry.action();
  }

  WriteConfigFile(program);
}

}  // namespace kz
