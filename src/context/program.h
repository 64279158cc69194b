#pragma once
// The program context: the machine it runs on, the command line, and every
// table and variable of the program, as plain structs. One Program exists per
// run; a test builds a fresh one.

#include <string>

#include "base/random.h"
#include "context/capture_state.h"
#include "context/config.h"
#include "context/download_state.h"
#include "context/flavour.h"
#include "context/lifecycle.h"
#include "context/macro_state.h"
#include "context/macro_variables.h"
#include "context/options.h"
#include "context/screen_buffer.h"
#include "context/scrollback_state.h"
#include "context/settings.h"
#include "context/sound_state.h"
#include "context/terminal_state.h"
#include "context/ui_state.h"
#include "context/universe_tables.h"
#include "context/watch_state.h"
#include "platform/machine.h"

namespace kz {

struct Program {
  // Installs the terminal's clients (the watchers, the capture file, the
  // scroll-back and the download capture). Defined with the program's
  // start-up, the one place that sees every subsystem.
  Program(Machine& machine, Options options);

  Machine& machine;
  Options options;
  Random random;
  // The console lights draw from a stream of their own: they take a number on
  // every pass of the main loop, and that count depends on how fast the line
  // answers, so sharing the stream would make every other random choice (the
  // stars, the sounds) differ from run to run under the same seed.
  Random lights_random;
  ScreenBuffer screen_buffer;

  Settings settings;  // the settings file
  Configuration config;
  std::string GameName;                       // at most 8 characters, upper case
  int MajorBbsMode = 0;                       // 1 when the game runs under MajorBBS ("/M")
  FlavourState flavour;                       // the server's flavour and its texts
  MacroVariables vars;                        // %0 .. %34
  MacroState macro;                           // the macro run, the player's macro table
  UniverseTables universe;                    // sector, busted and special-port tables
  UiState ui;                                 // stroke pen, console sprites, planet picture
  SoundState sound;                           // sound driver found, tune settings
  TerminalState terminal;                     // the received line, colours, escape state
  ScrollBack scrollback;                      // the last 120 completed lines
  WatchState watch;                           // PromptState
  CaptureState capture;                       // CaptureOn, FlightMode
  DownloadAnimationState download_animation;  // the download's progress figure
  DownloadCapture download_capture;           // the report being captured
  LifecycleState lifecycle;                   // start-up progress, carrier notice, lights

  // Each subsystem's state is added here as its own plain struct.
};

}  // namespace kz
