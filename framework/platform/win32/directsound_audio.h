#pragma once
// The sound device on DirectSound: every buffer is a secondary buffer of its own, with pan and
// volume control, mixed by DirectSound itself.

#include <memory>
#include <string>

#include "framework/platform/audio.h"

namespace platform {

// Opens the system's default sound device, bound to this program's window (the console's or the
// desktop's when it has none yet); null with the reason when there is no device to open.
std::unique_ptr<Audio> open_directsound_audio(std::string* why_not);

// What a DirectSound result code means to the callers: ok for any success.
AudioResult audio_result_of(long result);

}  // namespace platform
