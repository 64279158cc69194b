#pragma once
// The program context: the machine it runs on, the command line, and every
// table and variable of the program, as plain structs. One Program exists per
// run; a test builds a fresh one.

#include <string>

#include "core/config.h"
#include "core/options.h"
#include "core/random.h"
#include "core/settings.h"
#include "macro/macro_variables.h"
#include "platform/machine.h"
#include "ui/graphics.h"
#include "universe/universe.h"

namespace kz {

struct Program {
  Program(Machine& machine, Options options) : machine(machine), options(std::move(options)) {}

  Machine& machine;
  Options options;
  Random random;
  ScreenBuffer screen_buffer;

  Settings settings;  // the settings file
  Configuration config;
  std::string GameName;   // at most 8 characters, upper case
  int MajorBbsMode = 0;   // 1 when the game runs under MajorBBS ("/M")
  MacroVariables vars;    // %0 .. %34
  UniverseTables universe;  // sector, busted and special-port tables

  // Each subsystem's state is added here as its own plain struct.
};

}  // namespace kz
