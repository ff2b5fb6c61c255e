#pragma once
// The reference of the screen benchmarks: one memcpy of a picture of 16-bit pixels as large as
// the back surface.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace bench {

inline void copy_pixels(benchmark::State& state, int width, int height) {
  std::vector<uint16_t> from(static_cast<size_t>(width) * height, 0x1234);
  std::vector<uint16_t> to(from.size());
  const size_t bytes = from.size() * sizeof(uint16_t);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * int64_t(bytes));
}

}  // namespace bench
