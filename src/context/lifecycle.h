#pragma once
// What start-up has brought up and what the main loop keeps between passes.

#include <functional>
#include <memory>
#include <string>

#include "platform/serial.h"

namespace kz {

// Whether the one-time "NO CARRIER" line has been printed in this run.
enum class CarrierNotice { kNotShown, kShown };

struct LifecycleState {
  // The text screen's colours before the program took it over, put back at
  // the end.
  int saved_foreground = 7;
  int saved_background = 0;
  CarrierNotice carrier_notice = CarrierNotice::kNotShown;
  // Position of ConsoleLights in its cycle of ten.
  int light_counter = 0;

  // What start-up has brought up, so that the exit only writes what was
  // read: a run that fails before its configuration or database has been
  // loaded must not overwrite the files on disk with empty tables.
  bool line_opened = false;
  bool config_loaded = false;
  bool database_loaded = false;
  // The call made as the line was opened (--dial) is still under way.
  bool opening_call = false;
  // The port the line was opened on (0 = none), and the window title last
  // set, which follows the line's state.
  int line_port = 0;
  std::string window_title;

  // Builds the line for a port in place of the configured devices (tests
  // put an in-process line here).
  std::function<std::unique_ptr<SerialLine>(int port)> line_factory;

  // The message of the error that ended the run, for standard error.
  std::string error_text;
};

}  // namespace kz
