#pragma once
// The window front end: the shown page in a resizable SDL2 window, the
// window's keys as the program's key texts.

#include <memory>
#include <string>

#include "platform/host.h"

namespace kz {

// Opens the window; nullptr, with the reason in error, when none can be
// opened (no display, no video driver).
std::unique_ptr<Host> MakeSdlHost(std::string& error);

}  // namespace kz
