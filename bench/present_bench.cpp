// Presenting the whole screen against one memcpy of the back surface.

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "bench/ratio_report.h"
#include "framework/graphics/graph.h"
#include "framework/platform/null/null_video.h"
#include "framework/platform/video.h"

namespace {

constexpr int width = 1280;
constexpr int height = 802;

void start_graphics() {
  static bool started = false;
  if (started) return;
  platform::install_video(std::make_unique<platform::NullVideo>());
  started = initialise_graphics(width, height, surface_flag_back_surface, 0, 0, "bench") == 1;
}

void present_whole_screen(benchmark::State& state) {
  start_graphics();
  for (auto _ : state) {
    blit_to_front(0, 0, width - 1, height - 1);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * width * height * 2);
}

void memcpy_back_surface(benchmark::State& state) {
  std::vector<uint16_t> from(static_cast<size_t>(width) * height, 0x1234);
  std::vector<uint16_t> to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * 2);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * width * height * 2);
}

BENCHMARK(memcpy_back_surface);
BENCHMARK(present_whole_screen);

}  // namespace

int main(int argc, char** argv) {
  return bench::run_with_ratios(argc, argv, {{"present_whole_screen", "memcpy_back_surface"}});
}
