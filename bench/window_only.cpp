// window_only: opens the editor's window, presents it once and says when, for timing start-ups
// against (bench_editor_start). It links the platform layer alone, so that it loads only what a
// window needs.
//
//   window_only window START_NS   prints the nanoseconds of the steady clock since START_NS at
//                                 the presentation, and the back end's name

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "base/program_help.h"
#include "framework/platform/surface.h"
#include "framework/platform/video.h"

namespace {

constexpr const char* kUsage = "usage: window_only window START_NS\n";
constexpr const char* kHelp =
    "\n"
    "Opens the editor's window, presents it once and prints the nanoseconds of the steady clock\n"
    "since START_NS at that moment, and the back end's name: the start-up that\n"
    "bench_editor_start holds the editor's against.\n"
    "\n"
    "Exit codes:\n"
    "  0  presented\n"
    "  1  a wrong argument, or the window could not be opened\n";

constexpr int width = 1280;  // the editor's client area
constexpr int height = 802;

int64_t now_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Only what it takes to show the window: the window, its front surface, and one presentation of a
// black back surface.
int open_window(int64_t start_ns) {
  platform::Video& video = platform::video();
  platform::WindowPlacement placement;
  placement.title = "window only";
  placement.outer_width = placement.client_width = width;
  placement.outer_height = placement.client_height = height;
  if (!video.create_window(placement)) return 1;
  video.show_window();
  const platform::DisplayMetrics metrics = video.metrics();
  if (!video.open_device() || !video.set_cooperative_level(false) ||
      !video.set_display_mode(metrics.desktop_width, metrics.desktop_height, 16))
    return 1;
  platform::Surface* front = video.create_front_surface();
  const std::unique_ptr<platform::MemorySurface> back = video.create_memory_surface(width, height);
  if (!front || !back) return 1;
  const platform::PixelRect whole{0, 0, width, height};
  back->fill(whole, 0);
  if (!front->blit(whole, *back, whole)) return 1;
  std::printf("%lld %s\n", static_cast<long long>(now_ns() - start_ns), video.name());
  video.close_device();
  video.destroy_window();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (const auto code = answer_help(argc, argv, kUsage, kHelp)) return *code;
  if (argc != 3 || std::strcmp(argv[1], "window") != 0) {
    std::fputs(kUsage, stderr);
    return 1;
  }
  return open_window(std::strtoll(argv[2], nullptr, 10));
}
