// Capturing the whole screen into a region and putting it back, as the message box and the menus
// do with a region they reuse, against copying the same bytes out and back with memcpy.

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "bench/graphics_start.h"
#include "bench/ratio_report.h"
#include "framework/graphics/graph.h"
#include "framework/graphics/region.h"
#include "framework/platform/null/null_video.h"
#include "framework/platform/video.h"

namespace {

constexpr int width = 1280;
constexpr int height = 802;
constexpr int64_t screen_bytes = int64_t{width} * height * 2;

void capture_and_restore(benchmark::State& state) {
  if (!bench::start_graphics()) {
    state.SkipWithError("graphics did not start");
    return;
  }
  REGION* region = capture_region(0, 0, width - 1, height - 1);
  for (auto _ : state) {
    region = capture_region(0, 0, width - 1, height - 1, region);
    restore_region(0, 0, region);
    benchmark::ClobberMemory();
  }
  free_region(region);
  state.SetBytesProcessed(state.iterations() * screen_bytes * 2);
}

void memcpy_out_and_back(benchmark::State& state) {
  std::vector<uint16_t> screen(static_cast<size_t>(width) * height, 0x1234);
  std::vector<uint16_t> saved(screen.size());
  for (auto _ : state) {
    std::memcpy(saved.data(), screen.data(), screen_bytes);
    benchmark::ClobberMemory();
    std::memcpy(screen.data(), saved.data(), screen_bytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * screen_bytes * 2);
}

BENCHMARK(memcpy_out_and_back);
BENCHMARK(capture_and_restore);

}  // namespace

int main(int argc, char** argv) {
  return bench::run_with_ratios(argc, argv, {{"capture_and_restore", "memcpy_out_and_back"}});
}
