/*
 * Draws the panel that shows which single keys work where the player is. LocationPanel reads
 * PromptState, PanelListFor picks the table and the column positions for it, and DrawItem prints
 * the items one by one. TiledLocationPanel is a separate path for shops without a table.
 * PromptWatcher stores the new PromptState before it calls in here, because the list is chosen
 * from that value.
 */
#include "watch/location_panel.h"

#include <string>

#include "context/program.h"
#include "ui/console_layout.h"
#include "ui/graphics.h"
#include "ui/panel_tile.h"

namespace kz {

namespace {

namespace t = watch_texts;

constexpr console::Rect kPanel = console::kLocationPanel;

constexpr int kListTop = 206;
constexpr int kMiddleTop = 214;
constexpr int kRowPitch = 8;
constexpr int kAdvance = 7;
// Eleven rows of 8 pixels run from y 206 to 286; the 12th place starts the right column at the top
// again.
constexpr int kPlacesPerColumn = 11;

constexpr int kWideListX = 290;    // lists with long names
constexpr int kNarrowListX = 338;  // the planet, Stardock and tavern lists
constexpr int kRightColumnX = 496;
constexpr int kMainMiddleX = 432;
// Further left than in the main list: "( ) Traders" is 11 characters, 77 pixels, so it ends at
// 489, just short of the right column at 496.
constexpr int kComputerMiddleX = 412;

// "(K) Name": the key letter stands in red between the parentheses.
void DrawItem(Display& display, const t::PanelItem& item, int x, int y) {
  // A blank place prints nothing, but the caller still moves down a row, so it shows as a gap.
  if (item.name.empty()) return;
  const std::string text = "( ) " + std::string(item.name);
  GraphicsPrint(display, 0, text, x, y, kBlack, kLightGrey, kAdvance);
  const char key = item.key;
  GraphicsPrint(display, 0, std::string_view(&key, 1), x + kAdvance, y, kRed, kLightGrey, kAdvance);
}

}  // namespace

PanelList PanelListFor(int prompt_state) {
  switch (prompt_state) {
    case kComputerPrompt:
      return {&t::kComputerList, t::kComputerMiddle, kWideListX, kComputerMiddleX};
    case kPlanetPrompt:
      return {&t::kPlanetList, {}, kNarrowListX, 0};
    case kStardock:
      return {&t::kStardockList, {}, kNarrowListX, 0};
    case kCorporationMenu:
      return {&t::kCorporationList, {}, kWideListX, 0};
    case kCitadel:
      return {&t::kCitadelList, {}, kWideListX, 0};
    // Other shops share this state, but their transitions have `panel` false and draw the tiled
    // box, so in the transition table only the hardware prompt brings up this list.
    case kStardockShop:
      return {&t::kHardwareList, {}, kWideListX, 0};
    case kTavern:
      return {&t::kTavernList, {}, kNarrowListX, 0};
    default:  // none seen yet, or the main prompt
      return {&t::kMainList, t::kMainMiddle, kWideListX, kMainMiddleX};
  }
}

void LocationPanel(Program& program) {
  if (!program.terminal.ConsoleShown()) return;
  Display& display = program.machine.display;
  CursorGuard cursor(display);
  display.FilledBox(kPanel.left, kPanel.top, kPanel.right, kPanel.bottom, kLightGrey);

  const PanelList list = PanelListFor(program.watch.PromptState);
  int x = list.left_x;
  int y = kListTop;
  for (int i = 0; i < static_cast<int>(list.places->size()); ++i) {
    if (i == kPlacesPerColumn) {
      x = kRightColumnX;
      y = kListTop;
    }
    DrawItem(display, (*list.places)[static_cast<size_t>(i)], x, y);
    y += kRowPitch;
  }
  y = kMiddleTop;
  for (const t::PanelItem& item : list.middle) {
    DrawItem(display, item, list.middle_x, y);
    y += kRowPitch;
  }
  cursor.Restore();
}

void TiledLocationPanel(Program& program) {
  if (!program.terminal.ConsoleShown()) return;
  Display& display = program.machine.display;
  display.Box(kPanel.left, kPanel.top, kPanel.right, kPanel.bottom, kDarkGrey);
  display.FloodFillPattern(console::kLocationPanelSeedX, console::kLocationPanelSeedY,
                           PanelPattern(), kDarkGrey);
}

}  // namespace kz
