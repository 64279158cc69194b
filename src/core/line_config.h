#pragma once
// The line settings of the settings file turned into the line factory's
// LineConfig. The command line (--serial, --dial) changes the result
// afterwards.

#include "context/options.h"
#include "context/settings.h"
#include "platform/line_factory.h"

namespace kz {

LineConfig LineConfigFromSettings(const Settings& settings);

// True when the run starts on a live line: a board dialed from the command
// line, or a serial device (--serial, or a port of the settings mapped to
// one; without --port any mapped port counts, as the game's own port is
// known only once its configuration is read). A live line's board keeps real
// time, so a headless run then uses the real clock unless told otherwise.
bool StartsOnLiveLine(const Options& options, const Settings& settings);
// The clock of the run: virtual when asked for (--virtual-clock), real when
// asked for (--real-clock), else virtual for a headless run off-line.
bool UseVirtualClock(const Options& options, const Settings& settings);

}  // namespace kz
