/*
 * Chooses the sound back end and holds the test that a buffer request has to pass. The format is
 * judged before the size, so a request wrong in both reports bad_format.
 */
#include "framework/platform/audio.h"

#include <cstdlib>
#include <cstring>

#include "framework/platform/null/null_audio.h"
#ifdef _WIN32
#include "framework/platform/win32/directsound_audio.h"
#else
#include "framework/platform/sdl/sdl_audio.h"
#endif

namespace platform {
namespace {

constexpr uint32_t slowest_rate = 100;
constexpr uint32_t fastest_rate = 200000;
constexpr size_t largest_buffer = 0x0FFFFFFF;

}  // namespace

AudioResult check_buffer_request(const WaveFormat& format, size_t bytes) {
  const bool pcm = format.format_tag == 1;
  const bool channels = format.channels == 1 || format.channels == 2;
  const bool bits = format.bits_per_sample == 8 || format.bits_per_sample == 16;
  if (!pcm || !channels || !bits) return AudioResult::bad_format;
  // Frames are packed without padding: 16-bit stereo needs 2 * 16 / 8 = 4 bytes.
  if (format.block_align != format.channels * format.bits_per_sample / 8)
    return AudioResult::bad_format;
  if (format.samples_per_second < slowest_rate || format.samples_per_second > fastest_rate)
    return AudioResult::bad_format;
  // block_align is at least 1 by now, so a request for zero bytes fails here.
  if (bytes < format.block_align || bytes > largest_buffer) return AudioResult::invalid_param;
  return AudioResult::ok;
}

std::unique_ptr<Audio> open_audio(std::string* why_not) {
  const char* wanted = std::getenv("PLATESHOP_AUDIO");
  // The match is exact; another value, "sdl" included, falls through to the device of this build.
  if (wanted && std::strcmp(wanted, "null") == 0) return std::make_unique<NullAudio>();
#ifdef _WIN32
  return open_directsound_audio(why_not);
#else
  return open_sdl_audio(why_not);
#endif
}

}  // namespace platform
