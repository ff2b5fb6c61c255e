#pragma once
// The sound device on SDL2 audio: the buffers are mixed in the device's callback, each with its
// own gain per side, so that levels down to -100 dB keep their exact value.

#include <memory>
#include <string>

#include "framework/platform/audio.h"

namespace platform {

// Opens SDL's audio output; null with the reason when no device can be opened.
std::unique_ptr<Audio> open_sdl_audio(std::string* why_not);

}  // namespace platform
