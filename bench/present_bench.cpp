// Presenting the whole screen against one memcpy of the back surface: on the null back end
// (the copy into the front surface alone) and, when a display is available, on a real window.

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/graphics_start.h"
#include "bench/pixel_copy.h"
#include "bench/ratio_report.h"
#include "framework/graphics/graph.h"
#include "framework/platform/null/null_video.h"
#include "framework/platform/sdl/sdl_video.h"
#include "framework/platform/video.h"

namespace {

constexpr int width = 1280;
constexpr int height = 802;

void present(benchmark::State& state) {
  for (auto _ : state) {
    blit_to_front(0, 0, width - 1, height - 1);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * width * height * 2);
}

void present_null(benchmark::State& state) {
  if (!bench::start_graphics(std::make_unique<platform::NullVideo>())) {
    state.SkipWithError("graphics did not start");
    return;
  }
  present(state);
}

void present_sdl(benchmark::State& state) {
  std::string why_not;
  auto video = platform::create_sdl_video(&why_not);
  if (!video || !bench::start_graphics(std::move(video))) {
    state.SkipWithError(("no display: " + why_not).c_str());
    return;
  }
  present(state);
}

void memcpy_back_surface(benchmark::State& state) {
  bench::copy_pixels(state, width, height);
}

BENCHMARK(memcpy_back_surface);
BENCHMARK(present_null);
BENCHMARK(present_sdl);

}  // namespace

int main(int argc, char** argv) {
  return bench::run_with_ratios(
      argc, argv,
      {{"present_null", "memcpy_back_surface"}, {"present_sdl", "memcpy_back_surface"}});
}
