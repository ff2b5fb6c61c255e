#pragma once
// Starting the graphics layer for a benchmark: the editor's screen on a given back end, with
// the fonts that the build made.

#include <cstdlib>
#include <memory>

#include "framework/graphics/graph.h"
#include "framework/platform/null/null_video.h"
#include "framework/platform/video.h"

namespace bench {

constexpr int screen_width = 1280;
constexpr int screen_height = 802;

// Starts the graphics on `video` (the null back end by default), closing whatever ran before.
inline bool start_graphics(std::unique_ptr<platform::Video> video = nullptr) {
  setenv("BF_DATA", KIT_DATA_DIR, 0);
  close_graphics();
  platform::install_video(video ? std::move(video) : std::make_unique<platform::NullVideo>());
  return initialise_graphics(screen_width, screen_height, surface_flag_back_surface, 0, 0,
                             "bench") == 1;
}

}  // namespace bench
