/*
 * Keeps the one video back end of the process and picks it on first use. The first call of video()
 * reads the environment, tries the window system and falls back to the null back end, so callers
 * get a usable object even without a display. A back end put in by install_video() before that
 * call prevents the choice.
 */
#include "framework/platform/video.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "framework/platform/null/null_video.h"
#ifdef _WIN32
#include "framework/platform/win32/win32_video.h"
#else
#include "framework/platform/sdl/sdl_video.h"
#endif
#include "framework/support/message_log.h"

namespace platform {
namespace {

std::unique_ptr<Video>& current_video() {
  static std::unique_ptr<Video> video;
  return video;
}

// PLATESHOP_INPUT names a file of scripted input for a display-less run.
std::unique_ptr<Video> make_null_video() {
  auto null_video = std::make_unique<NullVideo>();
  const char* script_path = std::getenv("PLATESHOP_INPUT");
  if (script_path && *script_path) {
    std::ifstream file(script_path);
    std::stringstream script;
    script << file.rdbuf();
    std::string error;
    // A script that cannot be read or queued is only noted; the null back end is returned all the
    // same.
    if (!file || !null_video->queue_script(script.str(), &error)) {
      std::string note = "video() : unable to read the input script " + std::string(script_path);
      if (!error.empty()) note += " (" + error + ")";
      report_error("platform", __LINE__, note.c_str(), severity_note);
    }
  }
  return null_video;
}

std::unique_ptr<Video> choose_video() {
  const char* wanted = std::getenv("PLATESHOP_VIDEO");
  if (wanted && std::strcmp(wanted, "null") == 0) return make_null_video();
  std::string why_not;
#ifdef _WIN32
  std::unique_ptr<Video> windowed = create_win32_video(&why_not);
#else
  std::unique_ptr<Video> windowed = create_sdl_video(&why_not);
#endif
  if (windowed) return windowed;
  std::string note =
      "video() : no display could be opened (" + why_not + "), so the editor runs without a window";
  report_error("platform", __LINE__, note.c_str(), severity_note);
  return make_null_video();
}

}  // namespace

int64_t Video::dispatch_message(const Message& message) {
  // Without a procedure the message is dropped and counts as answered with 0.
  return procedure_ ? procedure_(message) : 0;
}

Video& video() {
  auto& video = current_video();
  if (!video) video = choose_video();
  return *video;
}

void install_video(std::unique_ptr<Video> video) {
  // Destroys the previous back end, so references obtained from video() earlier must not be used
  // afterwards. Installing null makes the next video() choose anew.
  current_video() = std::move(video);
}

bool wants_555_pixels() {
  const char* format = std::getenv("PLATESHOP_PIXEL_FORMAT");
  return format && std::strcmp(format, "555") == 0;
}

}  // namespace platform
