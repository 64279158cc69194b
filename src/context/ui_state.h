#pragma once
// The user interface's share of the program's state.

#include <array>

#include "platform/display.h"

namespace kz {

// The stroke pen: where the next stroke starts and its colour. It is left
// wherever the last glyph put it.
struct StrokePen {
  int x = 0;
  int y = 0;
  int colour = 15;
};

// Each icon keeps its own image block for the whole run.
struct SpriteTable {
  ImageBlock IconLibrary;      // button 1, Ship's Library
  ImageBlock IconShipControl;  // button 2, Ship Control; also the ships status icon
  ImageBlock IconCaptureFile;  // button 3, Capture A File
  ImageBlock IconDataMenu;     // button 4, Data Menu
  ImageBlock IconMap;          // button 5, Display Map
  ImageBlock IconExplore;      // button 6, Exploration Menu
  ImageBlock IconMacro;        // button 7, Macro Menu
  ImageBlock IconConfig;       // button 8, Configuration Menu
  ImageBlock IconDos;          // button 9, Shell To DOS
  ImageBlock IconRunProgram;   // button 10, Run Another Program
  ImageBlock IconReset;        // button 11, Reset Database
  ImageBlock IconCim;          // button 12, Capture CIM Files
  ImageBlock IconPrinter;      // button 13, Printer Menu
  ImageBlock IconBlackBox;     // button 14, Black Box
  ImageBlock IconExit;         // the Exit key
  ImageBlock IconToggle;       // Toggle Display Mode
  ImageBlock IconStatus1;      // mines
  ImageBlock IconStatus2;      // planet
  ImageBlock IconStatus3;      // port alert
  ImageBlock IconStatus4;      // trader
};

struct UiState {
  StrokePen pen;           // the stroke fonts' pen
  SpriteTable sprites;     // the console's icons
  ImageBlock PlanetImage;  // the console's planet, captured by DrawMainScreen
  // The raised look of the inside of each console button (1..14) shown
  // pressed, kept from its press so that the release puts it back whole;
  // empty while the button is raised.
  std::array<ImageBlock, 15> raised_button_faces;
  // The panel of the next sector map: 0 left, 1 right; it alternates for the
  // whole run, so the last two maps stand side by side.
  int MapPanelRight = 0;
};

}  // namespace kz
