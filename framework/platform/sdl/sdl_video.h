#pragma once
// The video back end on SDL2: a real window, a streaming texture in the screen's 16-bit layout,
// the window system's events as window messages, system pointers and message boxes.

#include <memory>
#include <string>

#include "framework/platform/video.h"

namespace platform {

// Opens SDL's video subsystem; null with the reason when no display is available.
std::unique_ptr<Video> create_sdl_video(std::string* why_not);

// The virtual-key code of an SDL key, or 0 when the key has none.
int virtual_key_from_sdl(int sdl_keycode);

}  // namespace platform
