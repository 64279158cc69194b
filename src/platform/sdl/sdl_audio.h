#pragma once
// The audio back ends: the sound driver playing Creative Voice Files through
// SDL2_mixer, and the PC speaker as a square-wave generator mixed into the
// same output.

#include <memory>

#include "platform/speaker.h"

namespace kz {

// nullptr when no audio output can be opened.
std::unique_ptr<SoundDriver> MakeSdlSoundDriver();
std::unique_ptr<Speaker> MakeSdlSpeaker();

}  // namespace kz
