// Darkening the whole screen against one memcpy of the same bytes.

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "bench/graphics_start.h"
#include "bench/pixel_copy.h"
#include "bench/ratio_report.h"
#include "framework/graphics/effects.h"
#include "framework/graphics/graph.h"
#include "framework/platform/null/null_video.h"
#include "framework/platform/video.h"

namespace {

// The size that start_graphics() gives the screen. The memcpy uses it too, so both sides of the
// ratio handle 2,053,120 bytes a pass.
constexpr int width = 1280;
constexpr int height = 802;
constexpr int64_t screen_bytes = int64_t{width} * height * 2;

void darken_whole_screen(benchmark::State& state) {
  if (!bench::start_graphics()) {
    state.SkipWithError("graphics did not start");
    return;
  }
  darken_screen(0, 0, width - 1, height - 1);  // builds the table outside the timing
  for (auto _ : state) {
    darken_screen(0, 0, width - 1, height - 1);
    // Makes the compiler treat the pixels as read, so that it can't drop the writes.
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * screen_bytes);
}

void memcpy_screen(benchmark::State& state) {
  bench::copy_pixels(state, width, height);
}

BENCHMARK(memcpy_screen);
BENCHMARK(darken_whole_screen);

}  // namespace

int main(int argc, char** argv) {
  // The strings must equal the registered function names; a pair with a name that has no measured
  // time is left out of the ratios without a message.
  return bench::run_with_ratios(argc, argv, {{"darken_whole_screen", "memcpy_screen"}});
}
