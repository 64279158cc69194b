// The entry point of the window and sound module.

#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_host.h"
#include "platform/sdl_backend.h"

extern "C" __attribute__((visibility("default"))) const kz::SdlBackend* kz_sdl_backend(
    int version) {
  static const kz::SdlBackend backend{&kz::MakeSdlHost, &kz::MakeSdlSoundDriver,
                                      &kz::MakeSdlSpeaker};
  return version == kz::kSdlBackendVersion ? &backend : nullptr;
}
