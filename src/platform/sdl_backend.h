#pragma once
// The window and sound back ends live in a module of their own
// (kzview-sdl.so), loaded when a window is opened: batch commands and
// headless runs then start without SDL and the many libraries it brings in.

#include <memory>
#include <string>

#include "platform/host.h"
#include "platform/speaker.h"

namespace kz {

// What the module hands out. The version changes with this struct, so that
// a module of another build is refused rather than misread.
inline constexpr int kSdlBackendVersion = 1;
struct SdlBackend {
  // Opens the window; nullptr, with the reason in error, when none can be
  // opened (no display, no video driver).
  std::unique_ptr<Host> (*make_host)(std::string& error);
  // nullptr when no audio output can be opened.
  std::unique_ptr<SoundDriver> (*make_sound_driver)();
  std::unique_ptr<Speaker> (*make_speaker)();
};

// The module's entry point, by this name.
inline constexpr const char* kSdlBackendEntry = "kz_sdl_backend";
using SdlBackendEntry = const SdlBackend* (*)(int version);

// Loads the module from beside the program or from the installed
// library folder; nullptr, with the reason in error, when it cannot.
const SdlBackend* LoadSdlBackend(std::string& error);

}  // namespace kz
