// Loading a 1280 x 800 24-bit bitmap, converted to the screen's 16-bit layout, against reading
// the same file into a freshly allocated buffer with one fread: the conversion's cost over the
// bare read.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "bench/graphics_start.h"
#include "bench/ratio_report.h"
#include "framework/graphics/bitmap.h"
#include "framework/graphics/graph.h"
#include "framework/platform/null/null_video.h"
#include "framework/platform/video.h"
#include "tests/framework/graphics/bitmap_builder.h"

namespace {

constexpr int width = 1280;
constexpr int height = 800;

// A picture file in a folder of its own, removed at exit.
class PictureFile {
 public:
  PictureFile() {
    std::random_device random;
    // Two random numbers in the name make it unlikely that parallel runs share a folder, which
    // matters because the destructor removes it whole.
    folder_ = std::filesystem::temp_directory_path() /
              ("kit-bench-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(folder_);
    path_ = (folder_ / "picture.bmp").string();
    TestBitmap bitmap;
    bitmap.width = width;
    bitmap.height = height;
    const std::string bytes = bitmap.bytes();
    FILE* file = std::fopen(path_.c_str(), "wb");
    if (file) {
      std::fwrite(bytes.data(), 1, bytes.size(), file);
      std::fclose(file);
    }
    // The size is the intended one even if writing failed, so fread_whole_file notices the
    // difference and reports an error.
    size_ = bytes.size();
  }
  ~PictureFile() {
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  const std::string& path() const { return path_; }
  size_t size() const { return size_; }

 private:
  std::filesystem::path folder_;
  std::string path_;
  size_t size_ = 0;
};

// Built on first use and shared by the benchmarks, so the file is written once per process.
const PictureFile& picture() {
  static const PictureFile file;
  return file;
}

void load(benchmark::State& state, int flags) {
  if (!bench::start_graphics()) {
    state.SkipWithError("graphics did not start");
    return;
  }
  for (auto _ : state) {
    BITMAP* bitmap = load_bitmap(flags, picture().path().c_str());
    if (!bitmap) {
      state.SkipWithError("the bitmap did not load");
      return;
    }
    benchmark::DoNotOptimize(bitmap->pixels.get());
    // Freed within the loop so that bitmaps do not pile up over the iterations; the measured time
    // therefore includes the release.
    free_bitmap(bitmap);
  }
  // Counts the bytes of the file, not of the converted pixels, so the throughput compares directly
  // with that of fread_whole_file.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(picture().size()));
}

void load_bitmap_plain(benchmark::State& state) {
  load(state, 1);
}

void load_bitmap_dimmed(benchmark::State& state) {
  load(state, bitmap_flag_dim);
}

void fread_whole_file(benchmark::State& state) {
  // Asking for the size here also creates the picture before the timed loop starts.
  const size_t size = picture().size();
  for (auto _ : state) {
    FILE* file = std::fopen(picture().path().c_str(), "rb");
    // Plain `new` leaves the bytes uninitialised; std::make_unique would zero them and add that
    // cost to the baseline.
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[size]);
    // A file that did not open counts as 0 bytes read, so the size check below covers both
    // failures.
    const size_t got = file ? std::fread(bytes.get(), 1, size, file) : 0;
    if (file) std::fclose(file);
    if (got != size) {
      state.SkipWithError("the file did not read");
      return;
    }
    benchmark::DoNotOptimize(bytes.get());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(size));
}

BENCHMARK(fread_whole_file);
BENCHMARK(load_bitmap_plain);
BENCHMARK(load_bitmap_dimmed);

}  // namespace

int main(int argc, char** argv) {
  // Each pair names a measured benchmark and then its baseline. The strings repeat the names that
  // BENCHMARK takes from the functions, so renaming a function means changing them here too.
  return bench::run_with_ratios(
      argc, argv,
      {{"load_bitmap_plain", "fread_whole_file"}, {"load_bitmap_dimmed", "fread_whole_file"}});
}
