#pragma once
// The line settings of the settings file turned into the line factory's
// LineConfig. The command line (--serial, --dial) changes the result
// afterwards.

#include "context/settings.h"
#include "platform/line_factory.h"

namespace kz {

LineConfig LineConfigFromSettings(const Settings& settings);

}  // namespace kz
